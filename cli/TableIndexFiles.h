#pragma once

// The index files that belong to a table: the system names each after the
// field it orders by (NAME1.NDX for NAME1) and keeps it beside the table.

#include <string>
#include <vector>

#include "engine/DbfTable.h"

namespace orvita::cli {

struct FieldIndexFile {
    int field = 0;
    std::string path; // as on disk, with ".NDX" in any letter case
};

std::vector<FieldIndexFile> ExistingFieldIndexes(const DbfTable& table);

// Opens the index and walks it in key order: every entry must name a record
// of the table, each record exactly once. Returns the faults as German texts.
std::vector<std::string> CheckFieldIndex(const FieldIndexFile& index, std::int32_t recordCount);

} // namespace orvita::cli
