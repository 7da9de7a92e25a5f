/*
 * Writes one table as CSV: a line of field names, then a line for each record not marked deleted.
 * Values pass from the table through Utf8 into CsvLine, and the finished line goes through put,
 * which picks the escaping for screen or file.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/CsvLine.h"
#include "cli/OpenTable.h"

namespace orvita::cli {

int RunDump(const Arguments& args, std::ostream& out, std::ostream& err, bool outputIsTerminal) {
    EngineMessagePrinter messages(err);
    Arguments rest;
    CsvValues values = CsvValues::Exact;
    // --safe-csv may stand anywhere among the arguments; the others keep their order for
    // OpenTableArgument.
    for (const std::string& arg : args) {
        if (arg == "--safe-csv")
            values = CsvValues::FormulasDefused;
        else
            rest.push_back(arg);
    }
    int status = ExitOk;
    DataDirectoryLock lock;
    auto table = OpenTableArgument(rest, 1, "dump [--safe-csv] TABELLE", Access::Read, lock, out, err, status);
    if (!table)
        return status;
    // Data for a file stays exact; on a screen it must not drive the terminal.
    const auto put = [&](const std::string& line) {
        // LineBreaks::Keep matters here: Join would turn the CR LF that ends each record into a
        // blank.
        out << (outputIsTerminal ? ForTerminal(line, LineBreaks::Keep) : WithoutC1Controls(line));
    };
    std::vector<std::string> fields;
    for (int n = 1; n <= table->FieldCount(); ++n)
        fields.push_back(Utf8(table->FieldName(n)));
    put(CsvLine(fields, values));
    for (std::int32_t i = 1; i <= table->RecordCount(); ++i) {
        // Lines already written stay in the output, so the status is what marks the dump as
        // incomplete.
        if (!table->GoToRecord(i)) {
            err << ForTerminal(table->FileName() + Utf8(": Datensatz ") + std::to_string(i) + " nicht lesbar") << '\n';
            return ExitFailed;
        }
        if (table->IsDeleted())
            continue;
        fields.clear();
        for (int n = 1; n <= table->FieldCount(); ++n) {
            // The text of an M field lies in the memo file, reached by the block number the record
            // holds.
            const bool memo = table->FieldType(n) == "M";
            fields.push_back(Utf8(memo ? table->ReadMemo(table->FieldMemoBlock(n)) : table->FieldText(n)));
        }
        put(CsvLine(fields, values));
    }
    table->Close();
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
