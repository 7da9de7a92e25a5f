#pragma once

// ADRESSEN of a data directory, opened for a command that writes: the
// directory locked exclusively (refused while ORVITA has it open), an
// interrupted pack finished, the table opened in record order. On failure
// the reason is printed and nullptr returned (exit status 1).

#include "database/AddressTable.h"
#include "database/DataDirectoryLock.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvita::cli {

std::unique_ptr<AddressTable> OpenAddressDirectory(const std::string& directory, DataDirectoryLock& lock,
                                                   std::ostream& out, std::ostream& err);

// Splits "A,B,C" at the commas; empty parts are kept (so they can be refused).
std::vector<std::string> SplitAtCommas(const std::string& list);

} // namespace orvita::cli
