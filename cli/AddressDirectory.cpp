/*
 * Opens a directory's address table for writing in a fixed order: take the lock, finish a pack
 * that was broken off, locate the table, report on the pack, open. The lock belongs to the caller,
 * so it outlasts this call and must be kept while the table is in use. A small helper splits
 * comma-separated arguments.
 */
#include "cli/AddressDirectory.h"

#include "cli/CliOutput.h"
#include "cli/OpenTable.h"
#include "database/DataFiles.h"
#include "engine/PackCommit.h"
#include "platform/Paths.h"

#include <filesystem>

namespace orvita::cli {

std::unique_ptr<AddressTable> OpenAddressDirectory(const std::string& directory, DataDirectoryLock& lock,
                                                   std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        err << ForTerminal(directory + Utf8(" ist kein Verzeichnis")) << '\n';
        return nullptr;
    }
    const std::string dir = WithClosingSlash(directory);
    if (!LockDataDirectory(dir, Access::Write, lock, err))
        return nullptr;
    // Before the table is looked for: its data file may wait under its new name.
    const InterruptedPack earlier = FinishInterruptedPack(dir + AddressTableName);
    const TableLocation location = LocateTable(dir + AddressTableName);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        return nullptr;
    }
    // The outcome of the pack is reported only now because the message names the data file, which
    // is known once the table is located.
    if (earlier == InterruptedPack::Completed)
        out << About(location.dataFile, "abgebrochenes Komprimieren zu Ende gef\xFChrt") << '\n';
    if (earlier == InterruptedPack::Failed) {
        err << About(location.dataFile, "abgebrochenes Komprimieren l\xE4sst sich nicht abschlie\337en") << '\n';
        return nullptr;
    }
    return OpenLocatedTable<AddressTable>(location, err);
}

// There is one part more than there are commas: "A,,B" gives "A", "" and "B", and an empty list
// gives one empty part.
std::vector<std::string> SplitAtCommas(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = list.find(',', begin);
        parts.push_back(list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos)
            return parts;
        begin = comma + 1;
    }
}

} // namespace orvita::cli
