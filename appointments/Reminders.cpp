/*
 * Finds the reminders that are due, periodic ones first, and gives each by opening its document or
 * asking the user through the presenter. A reminder is marked as shown before either happens,
 * because the clock goes on ticking inside the dialog and a nested check would give it again. For
 * the same reason the appointment is fetched anew after the dialog, before the answer is applied.
 */
#include "appointments/Reminders.h"

#include "appointments/ReminderRules.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>

namespace orvita {
namespace {

// Only an existing regular file goes to the desktop, as a file to open.
bool openDocumentInstead(const std::string& path) {
    struct stat st {};
    // False, also for a folder or a path that cannot be read, makes the caller fall back to the
    // dialog.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return CurrentUserInteraction().OpenDocument(path);
}

// The same appointment, whatever its reminder state.
bool sameAppointment(PeriodicAppointment a, PeriodicAppointment b) {
    // Both parameters are copies, so levelling the reminder fields here changes no stored
    // appointment.
    a.ReminderTime = b.ReminderTime;
    a.RemindedToday = b.RemindedToday;
    a.LastReminderDay = b.LastReminderDay;
    return a == b;
}

int checkPeriodic(PeriodicCollection& periodic, DayNumber today, ClockTime now, ReminderPresenter& presenter) {
    int given = 0;
    for (int i = 0; i < periodic.Count(); ++i) {
        PeriodicAppointment* record = periodic.At(i);
        if (!record || !PeriodicReminderDue(*record, today, now))
            continue;
        const std::int16_t dayMarkBefore = MarkPeriodicReminderShown(*record, today);
        ++given;
        // An opened document asks nothing, so the day marks stay set and the reminder counts as
        // ended for today.
        if (record->HasDocument == 1 && openDocumentInstead(record->DocumentPath.Text()))
            continue;
        // While the dialog is open the collection may change, so record is not used afterwards.
        // The answer is applied only if index i still holds the same appointment; otherwise it is
        // dropped.
        const PeriodicAppointment shown = *record;
        const ReminderAnswer answer = presenter.remindPeriodic(shown, today);
        PeriodicAppointment* after = periodic.At(i);
        // Now() is read again because the dialog may have stood for a while: shown at 9:00 and put
        // off by 10 minutes at 9:20, the reminder comes at 9:30.
        if (after && sameAppointment(*after, shown) && answer.putOff)
            PutOffPeriodicReminder(*after, Now(), answer.minutes, dayMarkBefore);
    }
    return given;
}

int checkOneOff(AppointmentTable& table, const DateTimeKey& nowKey, ReminderPresenter& presenter) {
    const int statusField = table.FieldNumber("STATUS");
    int given = 0;
    for (bool on = table.First(); on; on = table.Next()) {
        // Tests the one field first, so that records without an armed reminder are not loaded in
        // full.
        if (table.FieldInteger(statusField) != StatusReminderArmed)
            continue;
        AppointmentRecord record = LoadAppointment(table);
        if (!OneOffReminderDue(record, nowKey))
            continue;
        // If this mark cannot be written the scan ends before anything is shown.
        record.Status = StatusReminderShown;
        StoreAppointment(record, table);
        if (!table.Update())
            break;
        ++given;
        if (record.WithFile == 1 && openDocumentInstead(record.File))
            continue;
        const ReminderAnswer answer = presenter.remindOneOff(record);
        // Ticks inside the dialog moved the cursor; back to this record.
        if (!table.GoToRecord(record.RecordNo) || table.RecordNo() != record.RecordNo)
            break;
        // Loaded afresh, so changes stored while the dialog was open are not overwritten by the
        // older record.
        AppointmentRecord stored = LoadAppointment(table);
        if (answer.putOff)
            PutOffOneOffReminder(stored, Today(), Now(), answer.minutes);
        else
            EndOneOffReminder(stored);
        StoreAppointment(stored, table);
        if (!table.Update())
            break;
    }
    // A reminder once given stays given after a power failure.
    if (given > 0)
        table.Sync();
    return given;
}

} // namespace

// Returns the number of reminders given, opened documents included. The time is taken once at the
// start, so a one-off reminder that falls due while a periodic dialog is open waits for a later
// check. A null or closed table skips the one-off part.
int CheckReminders(PeriodicCollection& periodic, AppointmentTable* table, ReminderPresenter& presenter) {
    const DayNumber today = Today();
    const ClockTime now = Now();
    const DateTimeKey nowKey = MakeDateTimeKey(today, now);
    int given = checkPeriodic(periodic, today, now, presenter);
    if (table && table->IsOpen())
        given += checkOneOff(*table, nowKey, presenter);
    return given;
}

} // namespace orvita
