#pragma once

// The two-list pattern of "CLIPBOARDDLG" and "DOUBLEDLG": the offered field
// names (list 106) and the chosen ones in their order (list 107), with
// "Hin&zufuegen" (561) and "&Entfernen" (562) moving the selected entry to
// the end of the other list. The source list then selects the entry now at
// the same place (none when the place is past its end); without a selection
// nothing moves. The chosen list is stored as "FELDZAHL" and "FELD"1..n.

#include <QObject>

#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QListWidget;

namespace orvita {

class TwoListPicker : public QObject {
    Q_OBJECT
public:
    TwoListPicker(QListWidget& offered, QListWidget& chosen, QAbstractButton& add, QAbstractButton& remove,
                  QObject* parent);

    // The offered names, then each chosen name appended to the chosen list
    // and taken out of the offered one (Windows-1252 texts).
    void fill(const std::vector<std::string>& offered, const std::vector<std::string>& chosen);
    void add();
    void remove();
    std::vector<std::string> chosenNames() const;

private:
    QListWidget& offered_;
    QListWidget& chosen_;
};

// The names of the address fields with these numbers, in the order given.
std::vector<std::string> AddressFieldNamesOf(const std::vector<int>& numbers);

// "FELD"1..n of the section, n = "FELDZAHL" (default 0); each name at most
// 39 characters; empty names skipped.
std::vector<std::string> ReadFieldList(std::string_view section);
// "FELDZAHL" first, then "FELD"1..n; keys of a longer earlier list stay.
void WriteFieldList(std::string_view section, const std::vector<std::string>& names);

} // namespace orvita
