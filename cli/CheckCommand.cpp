#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/TableArgument.h"
#include "cli/TableIndexFiles.h"

#include "engine/DbfTable.h"
#include "engine/FileCommit.h"
#include "engine/PackCommit.h"
#include "engine/TableCheck.h"

#include <algorithm>
#include <filesystem>

namespace orvita::cli {

namespace {

// The faults of one table: its files, an unfinished pack, its field indexes.
std::vector<std::string> checkTable(const TableLocation& location) {
    if (!location.problem.empty())
        return {location.problem};
    if (HasUnfinishedPack(location.baseName))
        return {location.dataFile + ": Komprimieren wurde abgebrochen; orvita-cli pack f\xFChrt es zu Ende"};
    std::vector<std::string> faults = CheckTableFiles(location.baseName);
    if (!faults.empty())
        return faults;
    // Sound files: the table object reads them without a message.
    RecordingEngineErrorSink quiet;
    DbfTable table(location.baseName);
    if (!table.IsUsable())
        return {location.dataFile + ": wird nicht ge\366ffnet"};
    for (const FieldIndexFile& index : ExistingFieldIndexes(table)) {
        const auto indexFaults = CheckFieldIndex(index, table.RecordCount());
        faults.insert(faults.end(), indexFaults.begin(), indexFaults.end());
    }
    return faults;
}

std::vector<std::string> tablesInDirectory(const std::string& dir) {
    std::vector<std::string> tables;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (HasDataFileExtension(name) && entry.is_regular_file(error))
            tables.push_back((dir.back() == '/' ? dir : dir + "/") + name);
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

} // namespace

int RunCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << ForTerminal("Aufruf: orvita-cli check VERZEICHNIS|TABELLE\n");
        return ExitUsage;
    }
    std::error_code error;
    std::vector<std::string> tables{args[0]};
    if (std::filesystem::is_directory(args[0], error)) {
        tables = tablesInDirectory(args[0]);
        if (tables.empty()) {
            err << ForTerminal(args[0] + ": keine Tabelle (.DBF) im Verzeichnis") << '\n';
            return ExitFailed;
        }
    }
    int faultCount = 0;
    for (const std::string& argument : tables) {
        const TableLocation location = LocateTable(argument);
        const std::vector<std::string> faults = checkTable(location);
        const std::string name = location.dataFile.empty() ? argument : location.dataFile;
        if (faults.empty())
            out << ForTerminal(name + ": in Ordnung") << '\n';
        for (const std::string& fault : faults)
            out << ForTerminal("FEHLER: " + fault) << '\n';
        faultCount += static_cast<int>(faults.size());
    }
    if (faultCount > 0) {
        err << ForTerminal(std::to_string(faultCount) + " Fehler gefunden") << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace orvita::cli
