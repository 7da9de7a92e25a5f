/*
 * Prints the appointments of one or more consecutive days as text. The arguments are checked
 * completely before a table is touched; then the table is opened with its date index, the periodic
 * appointments are loaded, and AgendaText is called day by day into one string that is written at
 * the end. Wrong arguments give the usage status, while a missing table or index gives the failure
 * status without an agenda.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/TableIndexFiles.h"

#include "database/AppointmentDay.h"
#include "database/DataDirectory.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "util/NumberText.h"

#include <algorithm>
#include <filesystem>

namespace orvita::cli {

namespace {
// Also written out as 3660 in the error text below; change both together.
constexpr int MaxDays = 3660;
const char* const Usage = "Aufruf: orvita-cli agenda VERZ [TT.MM.JJJJ [TAGE]]\n";
} // namespace

// agenda DIR [DATE [DAYS]]: the days as the appointment window's day view
// lists them with done and periodic appointments shown, through the same
// walk. Reads only: the order comes from the TERMIN.NDX the program keeps.
int RunAgenda(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.size() > 3 || !std::filesystem::is_directory(args[0])) {
        err << ForTerminal(Usage);
        return ExitUsage;
    }
    DayNumber first = Today();
    if (args.size() >= 2) {
        const ParsedDate parsed = ParseDate(args[1]);
        // The day is compared with the length of its month, so 30.02.2026 is refused although its
        // form is right.
        if (!parsed.valid || parsed.date.Day > DaysInMonth(parsed.date) || parsed.date.Year < 1960 ||
            parsed.date.Year > 2059) {
            err << ForTerminal(
                EngineTextToUtf8("Das Datum \"" + args[1] + "\" ist ung\xFCltig (TT.MM.JJJJ, 1960 bis 2059).\n"));
            return ExitUsage;
        }
        first = DateToDayNumber(parsed.date);
    }
    int days = 1;
    if (args.size() == 3) {
        days = TextNumber(args[2]);
        // Writing the number back must reproduce the argument exactly, which refuses text that was
        // read only in part.
        if (days < 1 || days > MaxDays || NumberText(days) != args[2]) {
            err << ForTerminal(
                EngineTextToUtf8("Die Zahl der Tage \"" + args[2] + "\" ist ung\xFCltig (1 bis 3660).\n"));
            return ExitUsage;
        }
    }

    // Set up before the table is opened, because its message count decides the exit status at the
    // end.
    EngineMessagePrinter messages(err);
    const std::string dir = WithClosingSlash(args[0]);
    const std::string base = dir + AppointmentTableName;
    if (!TableExists(base)) {
        err << ForTerminal("Die Tabelle " + base + " fehlt.\n");
        return ExitFailed;
    }
    AppointmentTable table(base);
    if (!table.IsUsable() || !table.Open()) {
        err << ForTerminal("Die Tabelle " + base + " ist nicht lesbar.\n");
        return ExitFailed;
    }
    const auto indexes = ExistingFieldIndexes(table);
    const bool ordered =
        std::any_of(indexes.begin(), indexes.end(), [](const FieldIndexFile& f) { return f.field == 1; });
    // An empty table needs no order, so a missing index is an error only when there are records to
    // walk through.
    if (table.RecordCount() > 0) {
        if (!ordered) {
            err << ForTerminal("Der Index TERMIN.NDX fehlt; \"orvita-cli index " + base + " TERMIN\" legt ihn an.\n");
            return ExitFailed;
        }
        table.OpenIndexes("TERMIN");
    }
    PeriodicCollection periodic;
    const PeriodicLoadStatus status = LoadPeriodicAppointments(ExistingOrGivenName(dir + PeriodicFileName), periodic);
    if (status == PeriodicLoadStatus::Damaged)
        err << Say("PERTERM.STM ist besch\xE4"
                   "digt; gelesen, soweit m\xF6glich.\n");

    // Taken once for all days, so that a run lasting past a change of minute judges them by the
    // same moment.
    const DateTimeKey now = NowKey();
    std::int32_t from = 1;
    std::string text;
    for (int i = 0; i < days; ++i) {
        // A blank line separates the days, with none before the first or after the last.
        if (i > 0)
            text += "\n";
        text += AgendaText(table, periodic, first + i, now, from);
    }
    // The tables' texts are Windows-1252; the terminal reads UTF-8.
    out << Say(text);
    table.Close();
    // The agenda has been printed by now even if the periodic file was damaged or the engine
    // reported something; the exit status tells a script that it may be incomplete.
    return messages.Count() == 0 && status != PeriodicLoadStatus::Damaged ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
