/*
 * Builds an index over one field of a table, named after that field, and reports its file and the
 * record count. It opens the table for writing, resolves the field, builds, and then judges
 * success from the controlling index and the engine's messages.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"

#include "engine/DbfIndex.h"

namespace orvita::cli {

int RunIndex(const Arguments& args, std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    int status = ExitOk;
    DataDirectoryLock lock;
    auto table = OpenTableArgument(args, 2, "index TABELLE FELD", Access::Write, lock, out, err, status);
    if (!table)
        return status;
    const int field = table->FieldNumber(args[1]);
    if (field == 0) {
        err << ForTerminal(table->FileName() + ": kein Feld " + MixedTextToUtf8(args[1])) << '\n';
        return ExitFailed;
    }
    // The name is taken from the table, so the index carries the table's spelling and not the one
    // typed.
    const std::string name = table->FieldName(field);
    table->BuildIndex(name, name);
    DbfIndex* index = table->ControllingIndex();
    // An engine message counts as failure even if an index is in place.
    if (index == nullptr || messages.Count() > 0) {
        err << ForTerminal(table->FileName() + ": Index " + Utf8(name) + ".NDX konnte nicht angelegt werden") << '\n';
        return ExitFailed;
    }
    out << ForTerminal(index->FileName() + ": " + std::to_string(table->RecordCount()) +
                       Utf8(" Eintr\xE4ge, sortiert nach " + name))
        << '\n';
    table->Close();
    return ExitOk;
}

} // namespace orvita::cli
