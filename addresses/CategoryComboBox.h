#pragma once

// The category drop-down list of the address list and the address entry
// window: "[ALLE]" first, then the names of the category table sorted.
// In the list "[ALLE]" means no filter; the entry window keeps it as the
// address's category like any name. Names are shown whole (up to the 40
// characters of the table), so the list's filter compares the full name.
// Both windows give it the control number 95.

#include <QComboBox>

#include <functional>
#include <string>

namespace orvita {

class DbfTable;

// Where the category table is found at each load. The table set replaces
// the table object when the categories are saved, so it is asked afresh
// every time instead of being kept. It may give nullptr (no database): then
// only "[ALLE]" is offered.
using CategorySource = std::function<DbfTable*()>;

class CategoryComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int ControlId = 95;

    CategoryComboBox(QWidget* parent, CategorySource categories);

    // Empties the list, adds "[ALLE]" and the non-empty names of the live
    // category records, and selects "[ALLE]".
    void load();

    // The selected entry in Windows-1252 ("[ALLE]" when nothing else is chosen).
    std::string selectedEntry() const;
    // Selects the entry with exactly this text; false (selection unchanged) when none.
    bool selectEntry(const std::string& win1252);

private:
    CategorySource categories_;
};

} // namespace orvita
