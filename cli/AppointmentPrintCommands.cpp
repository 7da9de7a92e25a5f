/*
 * Prints appointments to a PDF, either one day or an overview of a period. Both commands turn
 * their arguments into an AppointmentPrintChoice and pass it to printChoice, which opens the data,
 * fills in the period if the whole table is wanted, and runs the print job. openAppointments
 * refuses to go on without an index that matches the table, but accepts a damaged periodic file
 * and only remembers it. That memory and the count of engine messages can turn a finished printout
 * into a failure status.
 */
#include "cli/PrintCommands.h"

#include "cli/CliOutput.h"
#include "cli/DayArgument.h"
#include "cli/OpenTable.h"
#include "cli/PdfPrinting.h"
#include "cli/TableIndexFiles.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "printing/AppointmentPrint.h"
#include "util/DateTimeKey.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace orvita::cli {
namespace {

const char* const DayUsage = "print-day VERZ TT.MM.JJJJ DATEI.pdf [--notes]";
const char* const OverviewUsage = "print-overview VERZ DATEI.pdf [TT.MM.JJJJ TT.MM.JJJJ]";
constexpr int TerminField = 1;

// TERMINE in TERMIN order and the periodic appointments of a data
// directory, read under the shared lock.
struct Appointments {
    // Declared first and so destroyed last: the table is gone before the lock is released.
    DataDirectoryLock lock;
    std::unique_ptr<AppointmentTable> table;
    PeriodicCollection periodic;
    bool periodicDamaged = false;
};

// Returns false once a reason has been printed and nothing can be printed from the data. A damaged
// periodic file does not count as such.
bool openAppointments(const std::string& directory, Appointments& data, std::ostream& err) {
    const std::string dir = WithClosingSlash(directory);
    LockDataDirectory(dir, Access::Read, data.lock, err);
    const TableLocation location = LocateTable(dir + AppointmentTableName);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        return false;
    }
    // A reading command does not finish the pack itself; it stops here.
    if (ReportUnfinishedPack(location, err))
        return false;
    data.table = OpenLocatedTable<AppointmentTable>(location, err);
    if (!data.table)
        return false;
    // The order comes from the TERMIN.NDX the program keeps; this command
    // writes nothing, so it does not build one, and an index that lags
    // behind the table would leave appointments out of the printout.
    if (data.table->RecordCount() > 0) {
        // Reached only with records in the table; an empty one has nothing an index could leave
        // out.
        const auto indexes = ExistingFieldIndexes(*data.table);
        const auto termin = std::find_if(indexes.begin(), indexes.end(),
                                         [](const FieldIndexFile& index) { return index.field == TerminField; });
        const std::string rebuild = "\"orvita-cli index " + location.baseName + " TERMIN\"";
        if (termin == indexes.end()) {
            err << ForTerminal(Utf8("Der Index TERMIN.NDX fehlt; ") + rebuild + Utf8(" legt ihn an; nichts gedruckt."))
                << '\n';
            return false;
        }
        const IndexFindings findings = CheckFieldIndex(*termin, data.table->RecordCount());
        // Notes are treated as strictly as faults here, because a doubtful index could drop
        // appointments from the paper unnoticed.
        if (!findings.faults.empty() || !findings.notes.empty()) {
            err << ForTerminal(Utf8("Der Index TERMIN.NDX passt nicht zur Tabelle; ") + rebuild +
                               Utf8(" legt ihn neu an; nichts gedruckt."))
                << '\n';
            return false;
        }
        data.table->OpenIndexes("TERMIN");
    }
    const PeriodicLoadStatus status =
        LoadPeriodicAppointments(ExistingOrGivenName(dir + PeriodicFileName), data.periodic);
    if (status == PeriodicLoadStatus::Damaged) {
        err << Say("PERTERM.STM ist besch\xE4"
                   "digt; gelesen, soweit m\xF6glich.")
            << '\n';
        // Kept for printChoice, which prints what could be read and then returns the failure
        // status.
        data.periodicDamaged = true;
    }
    return true;
}

// The first and last day of the table's appointments; today for both when
// it has none.
std::pair<DayNumber, DayNumber> appointmentRange(AppointmentTable& table) {
    std::optional<DayNumber> first, last;
    // Goes through the records by number, so the range also counts those the index order would
    // reach late. Deleted and unreadable records are passed over.
    for (std::int32_t record = 1; record <= table.RecordCount(); ++record) {
        if (!table.GoToRecord(record) || table.IsDeleted())
            continue;
        const std::string key = table.FieldRawText(TerminField);
        // ParseKeyDate needs a date at the front of the key; a blank or garbled field is skipped
        // so that it cannot stretch the range.
        if (key.size() < 6 || !std::all_of(key.begin(), key.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const DayNumber day = ParseKeyDate(key);
        // For the first usable record both limits become its day. Days 120, 90 and 150 in turn
        // give 120 to 120, 90 to 120 and 90 to 150.
        first = std::min(first.value_or(day), day);
        last = std::max(last.value_or(day), day);
    }
    // Both limits are set together, so testing one is enough.
    if (!first)
        return {Today(), Today()};
    return {*first, *last};
}

int printChoice(const std::string& directory, const std::string& file, AppointmentPrintChoice choice, bool wholeTable,
                std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    Appointments data;
    if (!openAppointments(directory, data, err))
        return ExitFailed;
    // Replaces the days in choice, which the caller has left unset in this case.
    if (wholeTable)
        std::tie(choice.firstDay, choice.lastDay) = appointmentRange(*data.table);
    // Created after the data is open, so a refused directory ends the command without a session.
    GuiSession gui;
    const int status =
        PrintToPdf(file, out, err, [&](PrintJob& job) { printAppointments(job, *data.table, data.periodic, choice); });
    // The PDF may exist although this returns failure: the status of the print job counts only if
    // no engine message came and the periodic file was whole.
    return messages.Count() == 0 && !data.periodicDamaged ? status : ExitFailed;
}

} // namespace

int RunPrintDay(const Arguments& args, std::ostream& out, std::ostream& err) {
    // The option is accepted only as the fourth argument; four arguments with any other word there
    // lead to the usage text.
    const bool notes = args.size() == 4 && args[3] == "--notes";
    if (args.size() != 3 && !notes) {
        err << Say(std::string("Aufruf: orvita-cli ") + DayUsage) << '\n';
        return ExitUsage;
    }
    const std::optional<DayNumber> day = ParseDayArgument(args[1]);
    if (!day) {
        err << ForTerminal(Utf8(BadDayText(args[1])));
        return ExitUsage;
    }
    AppointmentPrintChoice choice;
    choice.mode = AppointmentPrintChoice::Day;
    // One day is a period whose first and last day are the same.
    choice.firstDay = choice.lastDay = *day;
    choice.withDone = choice.withPeriodic = true;
    choice.withNotes = notes;
    return printChoice(args[0], args[2], choice, false, out, err);
}

int RunPrintOverview(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 && args.size() != 4) {
        err << Say(std::string("Aufruf: orvita-cli ") + OverviewUsage) << '\n';
        return ExitUsage;
    }
    AppointmentPrintChoice choice;
    choice.mode = AppointmentPrintChoice::Overview;
    choice.withDone = choice.withPeriodic = true;
    if (args.size() == 4) {
        // The third argument becomes the first day, the fourth the last; a bad one ends the
        // command before the directory is opened.
        for (std::size_t i : {2u, 3u}) {
            const std::optional<DayNumber> day = ParseDayArgument(args[i]);
            if (!day) {
                err << ForTerminal(Utf8(BadDayText(args[i])));
                return ExitUsage;
            }
            (i == 2 ? choice.firstDay : choice.lastDay) = *day;
        }
    }
    // Without dates the period is taken from the table itself, after it has been opened.
    return printChoice(args[0], args[1], choice, args.size() == 2, out, err);
}

} // namespace orvita::cli
