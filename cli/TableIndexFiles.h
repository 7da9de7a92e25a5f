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

// What the walk over an index found, as UTF-8 texts naming the file.
struct IndexFindings {
    // The file itself is broken: not an index, keys out of order, a record
    // entered twice (a page loop or a damaged page).
    std::vector<std::string> faults;
    // The index lags behind the table (records added or removed since it
    // was built). ORVITA builds an order's index afresh whenever it opens
    // the tables in that order or the order is chosen, so this is no damage.
    std::vector<std::string> notes;
};

// Opens the index and walks it in key order: every entry must name a record
// of the table, each record exactly once, the keys in ascending order.
IndexFindings CheckFieldIndex(const FieldIndexFile& index, std::int32_t recordCount);

} // namespace orvita::cli
