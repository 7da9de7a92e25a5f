#include "cli/TableIndexFiles.h"

#include "engine/DbfIndex.h"
#include "engine/FileCommit.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

namespace orvita::cli {

std::vector<FieldIndexFile> ExistingFieldIndexes(const DbfTable& table) {
    std::vector<FieldIndexFile> found;
    const std::string dir = DirectoryOf(table.FileName());
    for (int n = 1; n <= table.FieldCount(); ++n) {
        const std::string path = FindNameIgnoringCase(dir + table.FieldName(n) + ".NDX");
        if (!path.empty())
            found.push_back({n, path});
    }
    return found;
}

std::vector<std::string> CheckFieldIndex(const FieldIndexFile& index, std::int32_t recordCount) {
    std::vector<std::string> faults;
    const std::string base = index.path.substr(0, index.path.size() - 4);
    DbfIndex ndx;
    if (base + ".NDX" != index.path || !ndx.Open(base)) {
        faults.push_back(index.path + ": ung\xFCltige Indexdatei");
        return faults;
    }
    std::vector<bool> seen(static_cast<std::size_t>(recordCount) + 1, false);
    std::int64_t entries = 0;
    for (std::int32_t record = ndx.IndexSkip(-3); !ndx.AtEnd(); record = ndx.IndexSkip(-1)) {
        if (++entries > recordCount) {
            faults.push_back(index.path + ": mehr Eintr\xE4ge als Datens\xE4tze (" + std::to_string(recordCount) + ")");
            break;
        }
        if (record < 1 || record > recordCount) {
            faults.push_back(index.path + ": Eintrag f\xFCr Datensatz " + std::to_string(record) +
                             ", den es nicht gibt");
            continue;
        }
        if (seen[static_cast<std::size_t>(record)])
            faults.push_back(index.path + ": Datensatz " + std::to_string(record) + " doppelt eingetragen");
        seen[static_cast<std::size_t>(record)] = true;
    }
    if (faults.empty() && entries < recordCount)
        faults.push_back(index.path + ": " + std::to_string(entries) + " Eintr\xE4ge f\xFCr " +
                         std::to_string(recordCount) + " Datens\xE4tze (veraltet, mit index neu anlegen)");
    ndx.CloseIndex();
    return faults;
}

} // namespace orvita::cli
