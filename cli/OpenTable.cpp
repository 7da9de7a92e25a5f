#include "cli/OpenTable.h"

#include "cli/CliOutput.h"
#include "cli/TableArgument.h"

namespace orvita::cli {

std::unique_ptr<DbfTable> OpenTableArgument(const Arguments& args, std::size_t count, const char* usage,
                                            std::ostream& err, int& status) {
    if (args.size() != count) {
        err << ForTerminal(std::string("Aufruf: orvita-cli ") + usage + "\n");
        status = ExitUsage;
        return nullptr;
    }
    const TableLocation location = LocateTable(args[0]);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        status = ExitFailed;
        return nullptr;
    }
    auto table = std::make_unique<DbfTable>(location.baseName);
    // An unusable table has already said why through the engine's messages.
    if (!table->IsUsable() || !table->Open()) {
        if (table->IsUsable())
            err << ForTerminal(location.dataFile + " kann nicht ge\366ffnet werden") << '\n';
        status = ExitFailed;
        return nullptr;
    }
    status = ExitOk;
    return table;
}

std::int32_t CountDeleted(DbfTable& table) {
    std::int32_t deleted = 0;
    for (std::int32_t i = 1; i <= table.RecordCount(); ++i)
        if (table.GoToRecord(i) && table.IsDeleted())
            ++deleted;
    return deleted;
}

} // namespace orvita::cli
