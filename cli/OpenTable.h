#pragma once

// The common start of the table commands: exactly `count` arguments, the
// first a TABLE, located, its data directory locked, constructed and opened.
// On failure the reason is printed and `status` holds the exit status.
//
// Writing commands take the data directory's lock exclusively and refuse
// while another program (ORVITA, as a rule) holds it; they finish a pack a
// crash interrupted before they read the table. Reading commands take the
// lock shared when it is free and say in one line when the program has the
// data open; they write nothing, so they never finish an interrupted pack:
// they refuse to read across one.

#include <memory>
#include <ostream>

#include "cli/Commands.h"
#include "cli/TableArgument.h"
#include "database/DataDirectoryLock.h"
#include "engine/DbfTable.h"

namespace orvita::cli {

enum class Access { Read, Write };

std::unique_ptr<DbfTable> OpenTableArgument(const Arguments& args, std::size_t count, const char* usage, Access access,
                                            DataDirectoryLock& lock, std::ostream& out, std::ostream& err, int& status);

// The lock for a command on the data directory `directory`. False (the
// refusal printed) when a writing command cannot have it.
bool LockDataDirectory(const std::string& directory, Access access, DataDirectoryLock& lock, std::ostream& err);

// Whether the table waits for the rest of an interrupted pack; then the
// message saying how to finish it is printed.
bool ReportUnfinishedPack(const TableLocation& location, std::ostream& err);

// The message ReportUnfinishedPack prints (UTF-8, without the line end).
std::string UnfinishedPackText(const std::string& dataFile);

// The pack state a command may read or write on: a reading command refuses a
// table waiting for the rest of an interrupted pack, a writing one finishes
// it first and says so. False, the reason printed, when the table is not to
// be used.
bool SettlePackState(const TableLocation& location, Access access, std::ostream& out, std::ostream& err);

// The located table constructed and opened; nullptr when it cannot be (an
// unusable table has already said why through the engine's messages).
template <typename Table> std::unique_ptr<Table> OpenLocatedTable(const TableLocation& location, std::ostream& err);

// Number of records flagged deleted (moves the cursor).
std::int32_t CountDeleted(DbfTable& table);

// Says that the data file cannot be opened.
void ReportNotOpened(const TableLocation& location, std::ostream& err);

template <typename Table> std::unique_ptr<Table> OpenLocatedTable(const TableLocation& location, std::ostream& err) {
    auto table = std::make_unique<Table>(location.baseName);
    if (!table->IsUsable())
        return nullptr;
    if (!table->Open()) {
        ReportNotOpened(location, err);
        return nullptr;
    }
    return table;
}

} // namespace orvita::cli
