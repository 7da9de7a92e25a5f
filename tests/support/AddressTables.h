#pragma once

// Small real address tables for the grid and list tests: addresses built
// from a name and a few fields, written into ADRESSEN of a directory.

#include "database/AddressRecord.h"
#include "database/AddressTable.h"

#include <memory>
#include <string>
#include <vector>

namespace orvita::testing {

// An address with number, first name line and the fields the list shows.
AddressRecord ListAddress(std::int32_t nummer, const std::string& name1, const std::string& name2 = "",
                          const std::string& plz = "", const std::string& ort = "", const std::string& tel1 = "");

// Creates ADRESSEN in directory (with its closing '/') holding the addresses
// in this order; notes are written for those given in notes (same index).
void WriteAddressTable(const std::string& directory, const std::vector<AddressRecord>& addresses,
                       const std::vector<std::string>& notes = {});

// The table opened (record order).
std::unique_ptr<AddressTable> OpenAddressTable(const std::string& directory);

// Addresses numbered 1..count named "Name 01", "Name 02", ...
std::vector<AddressRecord> NumberedAddresses(int count);

// Whether the address with that number is marked / deleted (positions the cursor).
bool IsMarked(DbfTable& table, std::int32_t nummer);

} // namespace orvita::testing
