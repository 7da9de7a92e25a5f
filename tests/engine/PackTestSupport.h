#pragma once

// Helpers for the creation and packing tests: the address table's field list,
// tables filled through the engine, and snapshots of what a table holds
// (every record with its deletion flag, fields and memo texts) to tell an old
// table from a new one after a failed operation.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DbfTable.h"

namespace orvita::packtest {

// The 26 fields of ADRESSEN in the form CreateTable takes.
const std::vector<std::string>& AddressNames();
const std::vector<std::string>& AddressCodes();

// One record to append: field values by field number (1-based index into
// values; "" leaves a field blank), an optional memo for the field NOTIZ, and
// whether to delete it after appending.
struct RecordSpec {
    std::vector<std::string> values;
    std::string memo;
    bool deleted = false;
};

// Appends the records to an open table, writing each memo first. Dates are
// given as YYYYMMDD and numbers as plain text; SetFieldText is used for all.
void AppendRecords(DbfTable& table, const std::vector<RecordSpec>& records);

// Every record of the table: deletion flag, then each field trimmed, memo
// fields replaced by their memo text. Opens and closes the table itself.
std::vector<std::string> Snapshot(const std::string& baseName);
// Only the live records of a snapshot, in order, without the flag.
std::vector<std::string> LiveRecords(const std::vector<std::string>& snapshot);

// Names of the files in a directory, sorted.
std::vector<std::string> DirectoryListing(const std::string& dir);

} // namespace orvita::packtest
