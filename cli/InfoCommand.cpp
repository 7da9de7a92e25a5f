/*
 * Prints a table's header data and field list, or hands a directory over to RunDirectoryInfo. For
 * a table, the path goes out first; the rest is gathered as Windows-1252 in text and converted in
 * one go. An engine message raised on the way turns the status to 1.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"

#include <cstdio>
#include <filesystem>

namespace orvita::cli {

int RunInfo(const Arguments& args, std::ostream& out, std::ostream& err) {
    // The hand-over comes before a printer is created, as RunDirectoryInfo sets up its own.
    if (args.size() == 1 && std::filesystem::is_directory(args[0]))
        return RunDirectoryInfo(args[0], out, err);
    EngineMessagePrinter messages(err);
    int status = ExitOk;
    DataDirectoryLock lock;
    auto table = OpenTableArgument(args, 1, "info TABELLE", Access::Read, lock, out, err, status);
    if (!table)
        return status;
    const auto& h = table->Header();
    char line[160];
    // The path is the file system's bytes; the rest is Windows-1252.
    out << ForTerminal("Tabelle:          " + table->FileName()) << '\n';
    std::string text;
    // snprintf cuts a line off at 159 characters instead of writing past the buffer.
    std::snprintf(line, sizeof line, "Version:          0x%02X (%s)\n", h[dbf::VersionOffset],
                  table->HasMemo() ? "mit Memodatei" : "ohne Memodatei");
    text += line;
    std::snprintf(line, sizeof line, "Letzte \xC4nderung:  %02d.%02d.%04d\n", h[dbf::UpdateDayOffset],
                  h[dbf::UpdateMonthOffset], h[dbf::UpdateYearOffset] + dbf::UpdateYearBase);
    text += line;
    std::snprintf(line, sizeof line, "Kopfl\xE4nge:        %u\nSatzl\xE4nge:        %u\n",
                  unsigned{table->HeaderLength()}, unsigned{table->RecordLength()});
    text += line;
    const std::int32_t deleted = CountDeleted(*table);
    std::snprintf(line, sizeof line, "Datens\xE4tze:       %d (davon gel\xF6scht: %d)\n", table->RecordCount(),
                  deleted);
    text += line;
    std::snprintf(line, sizeof line, "Felder:           %d\n   Nr  Name        Typ  L\xE4nge  Dez\n",
                  table->FieldCount());
    text += line;
    for (int n = 1; n <= table->FieldCount(); ++n) {
        // %-10s pads by bytes. The names are still one byte per character here; converted to UTF-8
        // first, an umlaut would shift the columns after it.
        std::snprintf(line, sizeof line, "  %3d  %-10s  %-3s  %5d  %3d\n", n, table->FieldName(n).c_str(),
                      table->FieldType(n).c_str(), table->FieldLength(n), table->FieldDecimals(n));
        text += line;
    }
    out << Say(text);
    table->Close();
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
