/*
 * Reads the category names from their table and replaces the whole table with an edited list,
 * after which the shared table is reopened.
 */
#include "database/Categories.h"

#include "database/TableSet.h"

namespace orvita {

std::vector<std::string> CategoryFieldNames() { return {"KATEGORIEN"}; }

std::vector<std::string> CategoryFieldCodes() { return {"A40"}; }

std::vector<std::string> LoadCategoryNames(DbfTable& table) {
    std::vector<std::string> names;
    for (bool ok = table.First(); ok; ok = table.Next()) {
        std::string name = table.FieldText(1);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

bool SaveCategories(const std::vector<std::string>& names) {
    DbfTable* table = categoryTable();
    if (!table)
        return false;
    table->DeleteAll();
    bool ok = true;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        table->ClearBuffer();
        table->SetFieldText(1, name);
        // Append stands before ok, so one failed write does not keep the later names from being
        // tried.
        ok = table->Append() && ok;
    }
    // The local table pointer must not be used after this call.
    ReopenCategoryTable();
    return ok && categoryTable() != nullptr;
}

} // namespace orvita
