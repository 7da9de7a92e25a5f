/*
 * Carries appointments between a data directory and an iCalendar file, one command for each
 * direction. Both lock the directory, open TERMINE through openAppointments and read the periodic
 * appointments through loadPeriodic before they exchange anything. The import reads the calendar
 * into a plan before it touches the directory, then stores the plan, brings the table to disk,
 * saves the periodic file and sets the order last. An engine message printed on the way makes
 * either command end with a failure status.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"
#include "cli/TableArgument.h"

#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/PackCommit.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace orvita::cli {

namespace {

// TERMINE of the directory, located, its pack state settled as the access
// allows, opened; nullptr with the reason printed.
std::unique_ptr<AppointmentTable> openAppointments(const std::string& dir, Access access, std::ostream& out,
                                                   std::ostream& err) {
    // The pack state has to be settled between locating and opening, since an interrupted pack may
    // leave the table files in a state that is not to be read yet.
    const TableLocation location = LocateTable(dir + AppointmentTableName);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        return nullptr;
    }
    if (!SettlePackState(location, access, out, err))
        return nullptr;
    return OpenLocatedTable<AppointmentTable>(location, err);
}

bool loadPeriodic(const std::string& dir, PeriodicCollection& periodic, std::ostream& err) {
    const PeriodicLoadStatus status = LoadPeriodicAppointments(ExistingOrGivenName(dir + PeriodicFileName), periodic);
    // A damaged file yields just the records that could be read. The import saves the collection
    // back, so going on from such a partial one would lose the rest.
    if (status == PeriodicLoadStatus::Damaged || status == PeriodicLoadStatus::NotARegularFile) {
        err << ForTerminal(periodic.FileName())
            << Say(": besch\xE4"
                   "digt oder keine gew\xF6hnliche Datei; erst ORVITA starten, das sie pr\xFC"
                   "ft und sichert.")
            << '\n';
        return false;
    }
    return true;
}

} // namespace

// ical DIR FILE: every appointment of the directory as an iCalendar file.
int RunICalendar(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || !std::filesystem::is_directory(args[0])) {
        err << Say("Aufruf: orvita-cli ical VERZ DATEI.ics") << '\n';
        return ExitUsage;
    }
    // Set up before the directory is touched, so that messages from opening the table are printed
    // and counted too.
    EngineMessagePrinter messages(err);
    const std::string dir = WithClosingSlash(args[0]);
    DataDirectoryLock lock;
    // Unlike the import, the export does not depend on getting the lock: its result is not looked
    // at.
    LockDataDirectory(dir, Access::Read, lock, err);
    auto table = openAppointments(dir, Access::Read, out, err);
    if (!table)
        return ExitFailed;
    PeriodicCollection periodic;
    if (!loadPeriodic(dir, periodic, err))
        return ExitFailed;
    ICalendarExportCounts counts;
    int error = 0;
    if (!ExportICalendar(*table, periodic, dir, args[1], counts, &error)) {
        err << ForTerminal(args[1]) << ": " << Say("l\xE4sst sich nicht schreiben (" + SystemErrorText(error) + ").")
            << '\n';
        return ExitFailed;
    }
    out << ForTerminal(args[1]) << ": " << Say(ExportSummary(counts)) << '\n';
    table->Close();
    // The file has been written by now, yet an engine message still turns the status to 1, as the
    // export may not rest on everything the table holds.
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

// import-ical DIR FILE: the calendar's events as new appointments; nothing is
// written unless the whole file could be read.
int RunImportICalendar(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || !std::filesystem::is_directory(args[0])) {
        err << Say("Aufruf: orvita-cli import-ical VERZ DATEI.ics") << '\n';
        return ExitUsage;
    }
    std::string bytes;
    std::string problem;
    ICalendarPlan plan;
    // The file is parsed only if it could be loaded, and problem holds the reason of whichever
    // step failed. All this comes before the lock, so an unreadable calendar leaves the directory
    // untouched.
    if (!LoadCalendarFile(args[1], bytes, problem) || !ReadICalendar(bytes, Today(), plan, problem)) {
        err << ForTerminal(args[1]) << ": " << Say(problem) << Say(" Nichts importiert.") << '\n';
        return ExitFailed;
    }
    EngineMessagePrinter messages(err);
    const std::string dir = WithClosingSlash(args[0]);
    // Declared before the table, so on every return the table object is destroyed before the lock.
    DataDirectoryLock lock;
    if (!LockDataDirectory(dir, Access::Write, lock, err))
        return ExitFailed;
    auto table = openAppointments(dir, Access::Write, out, err);
    if (!table)
        return ExitFailed;
    PeriodicCollection periodic;
    if (!loadPeriodic(dir, periodic, err))
        return ExitFailed;
    ICalendarStored stored = StoreICalendarPlan(plan, *table, periodic);
    // The table reaches the disk before its index and before success is told.
    if (stored.oneOff > 0 && !table->Sync() && stored.complete) {
        stored.complete = false;
        stored.error = table->LastWriteStatus();
    }
    int periodicError = 0;
    // With no new periodic appointments the file is not rewritten, and that counts as saved.
    const bool saved = stored.periodic == 0 || SavePeriodicAppointments(periodic, &periodicError);
    // The program's order: TERMIN.NDX over every record, the new ones too.
    if (stored.oneOff > 0)
        table->SetOrder(1);
    table->Close();
    std::string summary = ImportSummary(plan, stored);
    // ForTerminal would join the lines at CR LF, so the CR is dropped and the LF stays: "a\r\nb"
    // becomes "a\nb".
    for (std::size_t at = summary.find("\r\n"); at != std::string::npos; at = summary.find("\r\n", at))
        summary.erase(at, 1);
    const bool sound = stored.complete && saved;
    // Nothing in the calendar: the summary says why, and the exit status too.
    const bool nothing = stored.complete && stored.oneOff + stored.periodic == 0;
    (sound && !nothing ? out : err) << Say(summary) << (nothing ? Say(" Es wurde nichts importiert.") : "") << '\n';
    // With 3 single and 2 periodic appointments and a failed save, the 3 remain in the table, the
    // message names the 2 as missing, and the status is 1.
    if (!saved)
        err << ForTerminal(periodic.FileName())
            << Say(": l\xE4sst sich nicht schreiben (" + SystemErrorText(periodicError) +
                   "); die Datei bleibt, wie sie war, ohne die " + std::to_string(stored.periodic) +
                   " neuen periodischen Termine.")
            << '\n';
    return sound && !nothing && messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
