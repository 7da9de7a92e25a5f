#pragma once

// The category drop-down list of the address list and the address entry
// window: "[ALLE]" first, then the names of the category table sorted, at
// most 15 characters shown per entry. Selecting "[ALLE]" means no category.

#include <QComboBox>

#include <string>

namespace orvita {

class DbfTable;

class CategoryComboBox : public QComboBox {
    Q_OBJECT
public:
    // categories may be nullptr (no database): then only "[ALLE]" is offered.
    CategoryComboBox(QWidget* parent, int controlId, DbfTable* categories);

    // Empties the list, adds "[ALLE]" and the non-empty names of the live
    // category records, and selects "[ALLE]".
    void load();

    // The selected entry in Windows-1252 ("[ALLE]" when nothing else is chosen).
    std::string selectedEntry() const;
    // Selects the entry with exactly this text; false (selection unchanged) when none.
    bool selectEntry(const std::string& win1252);

private:
    DbfTable* categories_;
};

} // namespace orvita
