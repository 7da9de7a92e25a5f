/*
 * Takes a table argument to an open table in fixed steps: count, location, lock, pack state,
 * opening. A step that fails ends the chain, so a later one can rely on those before it. Access
 * decides how strict the middle steps are: writing needs the lock and may repair files, reading
 * goes on without the lock but stops at an unfinished pack. The lock object belongs to the caller,
 * so it stays held after the table is returned.
 */
#include "cli/OpenTable.h"

#include "cli/CliOutput.h"
#include "engine/PackCommit.h"
#include "platform/FileSystem.h"

namespace orvita::cli {

bool LockDataDirectory(const std::string& directory, Access access, DataDirectoryLock& lock, std::ostream& err) {
    // With "./" in place of an empty name, the lock file's name can be appended directly and the
    // messages still show a directory.
    const std::string dir = directory.empty() ? std::string("./") : directory;
    const LockResult result = lock.Acquire(dir, access == Access::Write ? LockKind::Exclusive : LockKind::Shared);
    // Reading goes on whatever the result. Unavailable passes without a word, since a reader does
    // not depend on having the lock file.
    if (access == Access::Read) {
        if (result == LockResult::HeldElsewhere)
            err << Say("Hinweis: ORVITA (oder ein anderes Programm) hat die Daten in ") << ForTerminal(dir)
                << Say(" ge\366ffnet; gezeigt wird der Stand der Dateien.") << '\n';
        return true;
    }
    if (result == LockResult::HeldElsewhere) {
        err << ForTerminal(MixedTextToUtf8(DataDirectoryInUseText(dir)))
            << Say(" Nichts ge\xE4ndert; erst ORVITA beenden.") << '\n';
        return false;
    }
    if (result == LockResult::Unavailable) {
        err << ForTerminal(dir + DataLockFileName)
            << Say(": Sperrdatei l\xE4sst sich nicht anlegen oder ist keine Datei; nichts ge\xE4ndert.") << '\n';
        return false;
    }
    return true;
}

std::string UnfinishedPackText(const std::string& dataFile) {
    return dataFile + Utf8(": Komprimieren wurde abgebrochen; orvita-cli pack oder der n\344chste Start von "
                           "ORVITA f\xFChrt es zu Ende");
}

bool ReportUnfinishedPack(const TableLocation& location, std::ostream& err) {
    if (!HasUnfinishedPack(location.baseName))
        return false;
    err << ForTerminal(UnfinishedPackText(location.dataFile)) << '\n';
    return true;
}

std::unique_ptr<DbfTable> OpenTableArgument(const Arguments& args, std::size_t count, const char* usage, Access access,
                                            DataDirectoryLock& lock, std::ostream& out, std::ostream& err,
                                            int& status) {
    // Failure is the starting value, so the early returns below need not set it; only a wrong
    // argument count and success replace it.
    status = ExitFailed;
    if (args.size() != count) {
        err << Say(std::string("Aufruf: orvita-cli ") + usage) << '\n';
        status = ExitUsage;
        return nullptr;
    }
    const TableLocation location = LocateTable(args[0]);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        return nullptr;
    }
    // The lock must come before SettlePackState, which for a writing command may change the
    // table's files while finishing a pack.
    if (!LockDataDirectory(DirectoryOf(location.dataFile), access, lock, err))
        return nullptr;
    if (!SettlePackState(location, access, out, err))
        return nullptr;
    auto table = OpenLocatedTable<DbfTable>(location, err);
    if (table)
        status = ExitOk;
    return table;
}

bool SettlePackState(const TableLocation& location, Access access, std::ostream& out, std::ostream& err) {
    if (access == Access::Read)
        return !ReportUnfinishedPack(location, err);
    // Before the table is read: its files may be mid-way through a pack.
    const InterruptedPack earlier = FinishInterruptedPack(location.baseName);
    // An outcome other than Completed or Failed means there is nothing to tell, and the command
    // simply goes on.
    if (earlier == InterruptedPack::Completed)
        out << About(location.dataFile, "abgebrochenes Komprimieren zu Ende gef\xFChrt") << '\n';
    if (earlier == InterruptedPack::Failed) {
        err << About(location.dataFile, "abgebrochenes Komprimieren l\xE4sst sich nicht abschlie\337en") << '\n';
        return false;
    }
    return true;
}

void ReportNotOpened(const TableLocation& location, std::ostream& err) {
    err << ForTerminal(location.dataFile + Utf8(" kann nicht ge\366ffnet werden")) << '\n';
}

std::int32_t CountDeleted(DbfTable& table) {
    std::int32_t deleted = 0;
    // Record numbers run from 1 to RecordCount inclusive. GoToRecord has to come first because
    // IsDeleted speaks of the current record; a record that cannot be reached is not counted.
    for (std::int32_t i = 1; i <= table.RecordCount(); ++i)
        if (table.GoToRecord(i) && table.IsDeleted())
            ++deleted;
    return deleted;
}

} // namespace orvita::cli
