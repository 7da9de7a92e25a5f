#pragma once

// The common start of the table commands: exactly `count` arguments, the
// first a TABLE, located, constructed and opened. On failure the reason is
// printed and `status` holds the exit status.

#include <memory>
#include <ostream>

#include "cli/Commands.h"
#include "engine/DbfTable.h"

namespace orvita::cli {

std::unique_ptr<DbfTable> OpenTableArgument(const Arguments& args, std::size_t count, const char* usage,
                                            std::ostream& err, int& status);

// Number of records flagged deleted (moves the cursor).
std::int32_t CountDeleted(DbfTable& table);

} // namespace orvita::cli
