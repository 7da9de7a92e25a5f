#pragma once

// The reminder check of every clock tick, without widgets: which periodic
// and one-off appointments are due (ReminderRules.h), what is written
// before anything is shown, and what the answer changes. The dialogs are
// behind ReminderPresenter (ReminderDialog.h shows the real ones).
//
// Order of one check, with the present moment read once:
// 1. Periodic appointments, in collection order: a due one is marked shown
//    (RemindedToday and LastReminderDay) before anything else happens.
// 2. One-off appointments, in the table's order: a due one gets STATUS 3
//    written before anything is shown; a failed write shows nothing (the
//    engine has told the user) and ends the walk.
// A linked document that exists is opened through the user-interaction
// seam instead of a dialog (a one-off appointment then stays at STATUS 3);
// when it is missing the dialog is shown, so the reminder is not lost.
//
// A dialog runs its own event loop, in which later ticks run the check
// again: the marks written first keep an appointment on show from being
// shown a second time, while other due appointments are shown. The answer
// is applied to the appointment as it stands after the dialog (the table's
// cursor and the collection's records are reread), with the clock read
// again at that moment.

#include "database/AppointmentRecord.h"
#include "database/PeriodicAppointment.h"

namespace orvita {

class AppointmentTable;
class PeriodicCollection;

struct ReminderAnswer {
    bool putOff = false; // "&Wieder erinnern in"; otherwise "&Nicht mehr erinnern"
    int minutes = 0;
};

class ReminderPresenter {
public:
    virtual ~ReminderPresenter() = default;
    virtual ReminderAnswer remindOneOff(const AppointmentRecord& record) = 0;
    virtual ReminderAnswer remindPeriodic(const PeriodicAppointment& record, DayNumber today) = 0;
};

// Runs the check; table may be nullptr (no appointment table open). Returns
// how many reminders were given (dialogs and opened documents).
int CheckReminders(PeriodicCollection& periodic, AppointmentTable* table, ReminderPresenter& presenter);

} // namespace orvita
