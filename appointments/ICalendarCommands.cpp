/*
 * Runs the calendar export and import on behalf of the main frame. Both first demand an open
 * database and have an open appointment window commit its notes, then work on the shared
 * appointment table and the periodic appointments. The import turns the whole file into a plan
 * before it stores anything, then writes the table and the periodic appointments separately, so
 * either part can fail alone and the summary says so.
 */
#include "appointments/ICalendarCommands.h"

#include "appointments/AppointmentWindow.h"
#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "database/DataDirectory.h"
#include "database/PeriodicFile.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QCursor>

namespace orvita {
namespace {

constexpr const char* ExportCaption = "iCalendar-Export";
constexpr const char* ImportCaption = "iCalendar-Import";
constexpr const char* Filter = "iCalendar-Dateien (*.ics)";

AppointmentWindow* appointmentWindow(MainFrame& frame) {
    // qobject_cast gives null for a null child as well as for one of another class, so the callers
    // test the window before using it.
    return qobject_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment));
}

void inform(MainFrame& frame, const std::string& text, const char* caption) {
    messageBox(&frame, text, caption, MessageIcon::Information, MessageButtons::Ok);
}

void exportCalendar(MainFrame& frame) {
    if (!frame.requireOpenDatabase())
        return;
    AppointmentWindow* window = appointmentWindow(frame);
    if (window)
        window->commitNotes(); // notes typed in the window belong in the file
    const std::string path = CurrentUserInteraction().ChooseSaveFile("iCalendar-Datei speichern",
                                                                     DataDirectory() + "termine.ics", Filter, &frame);
    if (path.empty())
        return;
    AppointmentTable& table = *appointmentTable();
    // Remembers the table's current record so that it can be put back after the export, whether or
    // not the file was written; a number of 0 or less is not restored.
    const std::int32_t position = table.RecordNo();
    ICalendarExportCounts counts;
    int error = 0;
    // Qt stacks override cursors, so this needs its matching restore before a message appears or
    // the function returns; otherwise the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = ExportICalendar(table, periodicAppointments(), DataDirectory(), path, counts, &error);
    QApplication::restoreOverrideCursor();
    if (position > 0)
        table.GoToRecord(position);
    if (!written) {
        warn(&frame, "Die Datei " + ShownPath(path) + " l\xE4sst sich nicht schreiben.");
        return;
    }
    inform(frame, ExportSummary(counts), ExportCaption);
}

// given: a file handed to the program, named in the question; otherwise
// the file is chosen after it.
void importCalendar(MainFrame& frame, const std::string& given = {}) {
    const std::string question =
        given.empty() ? std::string() : "iCalendar-Import aus\r\n" + ShownPath(given) + "\r\n\r\n";
    if (!frame.requireOpenDatabase() ||
        messageBox(&frame, question + "Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?", "Warnung!",
                   MessageIcon::Stop, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    AppointmentWindow* window = appointmentWindow(frame);
    if (window)
        window->commitNotes();
    // A file handed in skips the chooser; an empty path from the chooser ends the import without a
    // message.
    const std::string path = !given.empty() ? given
                                            : CurrentUserInteraction().ChooseOpenFile("iCalendar-Datei \xF6"
                                                                                      "ffnen",
                                                                                      DataDirectory(), Filter, &frame);
    if (path.empty())
        return;
    std::string bytes;
    std::string problem;
    ICalendarPlan plan;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ReadICalendar runs only on bytes that were loaded. Both steps share problem, which the
    // message below shows when either of them fails.
    const bool read = LoadCalendarFile(path, bytes, problem) && ReadICalendar(bytes, Today(), plan, problem);
    QApplication::restoreOverrideCursor();
    if (!read) {
        messageBox(&frame, ShownPath(path) + "\r\n" + problem + "\r\nEs wurde nichts importiert.", ImportCaption,
                   MessageIcon::Stop, MessageButtons::Ok);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ICalendarStored stored = StoreICalendarPlan(plan, *appointmentTable(), periodicAppointments());
    // Sync comes before the test of complete, so one-off appointments that did get stored are
    // synced even when storing stopped early. In that case the error from storing is kept and not
    // replaced by the one from Sync.
    if (stored.oneOff > 0 && !appointmentTable()->Sync() && stored.complete) {
        stored.complete = false;
        stored.error = appointmentTable()->LastWriteStatus();
    }
    int periodicError = 0;
    // Without new periodic appointments nothing is written and saved counts as true, which keeps
    // the extra line out of the summary.
    const bool saved = stored.periodic == 0 || SavePeriodicAppointments(periodicAppointments(), &periodicError);
    QApplication::restoreOverrideCursor();
    if (window)
        window->loadDay();
    std::string summary = ImportSummary(plan, stored);
    if (!saved)
        summary += "\r\nDie periodischen Termine lassen sich nicht speichern (" + SystemErrorText(periodicError) +
                   "); sie gelten bis zum Programmende.";
    inform(frame, summary, ImportCaption);
}

} // namespace

void RegisterICalendarCommands(MainFrame& frame) {
    // The handlers capture this pointer and not the local reference, so they must not run once the
    // frame is gone. The file handler passes its path on, the two menu commands go through the
    // choosers.
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::ICalendarExport, [host] { exportCalendar(*host); });
    frame.setCommandHandler(Command::ICalendarImport, [host] { importCalendar(*host); });
    frame.setFileHandler({".ics", ".ical", ".ifb"}, [host](const std::string& path) { importCalendar(*host, path); });
}

} // namespace orvita
