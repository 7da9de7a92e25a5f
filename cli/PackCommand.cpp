/*
 * Packs a table and brings the field indexes beside it back in step. The deleted records are
 * counted beforehand, so the number really removed can be checked against it before an index is
 * touched. Engine messages decide the status along with the return paths here, as Pack itself is
 * called without looking at a result.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"
#include "cli/TableIndexFiles.h"

#include "database/RecordUids.h"
#include "engine/DbfIndex.h"

namespace orvita::cli {

int RunPack(const Arguments& args, std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    int status = ExitOk;
    DataDirectoryLock lock;
    auto table = OpenTableArgument(args, 1, "pack TABELLE", Access::Write, lock, out, err, status);
    if (!table)
        return status;
    const std::int32_t before = table->RecordCount();
    const std::int32_t deleted = CountDeleted(*table);
    KeepRecordUids(*table); // the records' UIDs follow them to their new numbers
    table->Pack();
    KeepRecordUids(*table);
    // Checked before the counts below are used, as they mean nothing after a failed pack.
    if (messages.Count() > 0 || !table->IsOpen())
        return ExitFailed;
    out << About(table->FileName(), std::to_string(before - table->RecordCount()) +
                                        " gel\xF6schte Datens\xE4tze entfernt, " +
                                        std::to_string(table->RecordCount()) + " bleiben")
        << '\n';
    // With 100 records, 7 of them deleted, 93 must remain; 94 would make the difference 6 and end
    // the command before the indexes are rebuilt.
    if (before - table->RecordCount() != deleted) {
        err << About(table->FileName(), "erwartet waren " + std::to_string(deleted) + " gel\xF6schte") << '\n';
        return ExitFailed;
    }
    // Record numbers have changed: the field indexes beside the table would
    // point at the wrong records.
    for (const FieldIndexFile& index : ExistingFieldIndexes(*table)) {
        const std::string name = table->FieldName(index.field);
        table->BuildIndex(name, name);
        if (table->ControllingIndex() == nullptr) {
            err << ForTerminal(index.path + Utf8(" konnte nicht neu aufgebaut werden")) << '\n';
            return ExitFailed;
        }
        out << ForTerminal(table->ControllingIndex()->FileName() + " neu aufgebaut") << '\n';
    }
    table->Close();
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
