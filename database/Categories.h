#pragma once

// The category names offered for addresses: table KATGORI with the one field
// KATEGORIEN, ordered by it. Nothing links an address to a category record;
// addresses keep the name as text.

#include "engine/DbfTable.h"

#include <string>
#include <vector>

namespace orvita {

// The category combo's first entry: in the list no filter, in the entry
// window the category of an address that names none. Never a category.
inline constexpr const char* AllCategoriesEntry = "[ALLE]";

std::vector<std::string> CategoryFieldNames();
std::vector<std::string> CategoryFieldCodes();

// The non-empty names of the live records in the table's order.
std::vector<std::string> LoadCategoryNames(DbfTable& table);

// What "Speichern" of the category dialog does: the table's whole content
// replaced by the non-empty names in list order (DeleteAll, one Append each),
// then categoryTable constructed anew, opened and ordered by its field.
// False when categoryTable is not open or a write failed.
bool SaveCategories(const std::vector<std::string>& names);

} // namespace orvita
