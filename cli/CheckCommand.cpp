/*
 * Runs the check command over one table or over the data files of a whole directory. RunCheck
 * builds the list of tables and takes them one by one through checkTable, whose findings report
 * prints and whose faults are added up. For a directory, the periodic appointments file then goes
 * the same way through checkPeriodic. The fault total decides the exit status; findings go to out,
 * the total and wrong use to err.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"
#include "cli/TableArgument.h"
#include "cli/TableIndexFiles.h"

#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/DbfTable.h"
#include "engine/FileCommit.h"
#include "engine/PackCommit.h"
#include "engine/TableCheck.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>

namespace orvita::cli {

namespace {

// What check found about one table, as UTF-8 texts.
struct TableFindings {
    std::vector<std::string> faults;
    // Printed but not counted: a table with notes and no faults is still reported as in order and
    // leaves the exit status at 0.
    std::vector<std::string> notes;
};

// The faults of one table: its files, an unfinished pack, its field indexes.
TableFindings checkTable(const TableLocation& location) {
    // The tests go from the outside in and stop at the first stage that finds a fault, because
    // each later one builds on the earlier: a located table, no half-finished pack, sound files, a
    // table object that opens, and last the indexes, which are compared with its record count.
    TableFindings findings;
    if (!location.problem.empty()) {
        findings.faults.push_back(location.problem);
        return findings;
    }
    if (HasUnfinishedPack(location.baseName)) {
        findings.faults.push_back(UnfinishedPackText(location.dataFile));
        return findings;
    }
    for (const std::string& fault : CheckTableFiles(location.baseName))
        findings.faults.push_back(MixedTextToUtf8(fault));
    if (!findings.faults.empty())
        return findings;
    // Sound files: the table object reads them without a message.
    RecordingEngineErrorSink quiet;
    DbfTable table(location.baseName);
    if (!table.IsUsable()) {
        // The octal escape ends after three digits; a hexadecimal one would swallow the two
        // letters f that follow.
        findings.faults.push_back(location.dataFile + Utf8(": wird nicht ge\366ffnet"));
        return findings;
    }
    for (const FieldIndexFile& index : ExistingFieldIndexes(table)) {
        IndexFindings found = CheckFieldIndex(index, table.RecordCount());
        findings.faults.insert(findings.faults.end(), found.faults.begin(), found.faults.end());
        findings.notes.insert(findings.notes.end(), found.notes.begin(), found.notes.end());
    }
    return findings;
}

std::vector<std::string> tablesInDirectory(const std::string& dir) {
    std::vector<std::string> tables;
    std::error_code error;
    // With the error code a directory that cannot be opened gives an empty loop instead of an
    // exception, and RunCheck then reports that it found no table.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The type test keeps out a subdirectory whose name ends like a data file.
        if (HasDataFileExtension(name) && entry.is_regular_file(error))
            tables.push_back((dir.back() == '/' ? dir : dir + "/") + name);
    }
    // The iterator promises no order, so sorting keeps the output the same from run to run.
    std::sort(tables.begin(), tables.end());
    return tables;
}

// The periodic appointments in the file at path: a fault when it does not
// read cleanly, as info and agenda refuse it then.
TableFindings checkPeriodic(const std::string& path) {
    TableFindings findings;
    PeriodicCollection periodic;
    switch (LoadPeriodicAppointments(path, periodic)) {
    case PeriodicLoadStatus::Read: break;
    case PeriodicLoadStatus::Damaged:
        // The literal is split after \xE4 because the d of the next part is itself a hexadecimal
        // digit and would be read into the escape.
        findings.faults.push_back(path + Utf8(": besch\xE4"
                                              "digt (lesbar sind " +
                                              std::to_string(periodic.Count()) + " periodische Termine)"));
        break;
    case PeriodicLoadStatus::NotARegularFile:
        findings.faults.push_back(path + Utf8(": keine gew\xF6hnliche Datei"));
        break;
    case PeriodicLoadStatus::NotReadable: findings.faults.push_back(path + Utf8(": l\xE4sst sich nicht lesen")); break;
    }
    return findings;
}

void report(const std::string& name, const TableFindings& findings, std::ostream& out) {
    if (findings.faults.empty())
        out << ForTerminal(name + ": in Ordnung") << '\n';
    for (const std::string& fault : findings.faults)
        out << ForTerminal("FEHLER: " + fault) << '\n';
    for (const std::string& note : findings.notes)
        out << ForTerminal("HINWEIS: " + note) << '\n';
}

} // namespace

int RunCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << Say("Aufruf: orvita-cli check VERZEICHNIS|TABELLE\n");
        return ExitUsage;
    }
    std::error_code error;
    // A single table is a list of one, so both forms of the command share the loop below.
    std::vector<std::string> tables{args[0]};
    std::string directory = DirectoryOf(args[0]);
    const bool wholeDirectory = std::filesystem::is_directory(args[0], error);
    if (wholeDirectory) {
        directory = args[0];
        tables = tablesInDirectory(args[0]);
        if (tables.empty()) {
            err << ForTerminal(args[0] + ": keine Tabelle (.DBF) im Verzeichnis") << '\n';
            return ExitFailed;
        }
    }
    DataDirectoryLock lock;
    // The result is not looked at: for reading, the check goes on with or without the lock.
    LockDataDirectory(directory, Access::Read, lock, err);
    int faultCount = 0;
    for (const std::string& argument : tables) {
        const TableLocation location = LocateTable(argument);
        const TableFindings findings = checkTable(location);
        // A table that could not be located may have no data file name; the argument then stands
        // in for it.
        const std::string name = location.dataFile.empty() ? argument : location.dataFile;
        report(name, findings, out);
        // Two tables with 1 and 2 faults and a damaged periodic file give 1 + 2 + 1 = 4, hence "4
        // Fehler gefunden" and exit status 1.
        faultCount += static_cast<int>(findings.faults.size());
    }
    // A fresh directory has no periodic appointments file yet.
    const std::string periodicPath = ExistingOrGivenName(WithClosingSlash(directory) + PeriodicFileName);
    if (wholeDirectory && PathExists(periodicPath)) {
        const TableFindings periodic = checkPeriodic(periodicPath);
        report(periodicPath, periodic, out);
        faultCount += static_cast<int>(periodic.faults.size());
    }
    if (faultCount > 0) {
        err << ForTerminal(std::to_string(faultCount) + " Fehler gefunden") << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace orvita::cli
