#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/CsvLine.h"
#include "cli/OpenTable.h"

#include "platform/Charset.h"

namespace orvita::cli {

int RunDump(const Arguments& args, std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    int status = ExitOk;
    auto table = OpenTableArgument(args, 1, "dump TABELLE", err, status);
    if (!table)
        return status;
    std::vector<std::string> fields;
    for (int n = 1; n <= table->FieldCount(); ++n)
        fields.push_back(Win1252ToUtf8(table->FieldName(n)));
    out << CsvLine(fields);
    for (std::int32_t i = 1; i <= table->RecordCount(); ++i) {
        if (!table->GoToRecord(i)) {
            err << ForTerminal(table->FileName() + ": Datensatz " + std::to_string(i) + " nicht lesbar") << '\n';
            return ExitFailed;
        }
        if (table->IsDeleted())
            continue;
        fields.clear();
        for (int n = 1; n <= table->FieldCount(); ++n) {
            const bool memo = table->FieldType(n) == "M";
            fields.push_back(Win1252ToUtf8(memo ? table->ReadMemo(table->FieldMemoBlock(n)) : table->FieldText(n)));
        }
        out << CsvLine(fields);
    }
    table->Close();
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
