#pragma once

// When a reminder is due and what the user's answer changes, for one-off
// and periodic appointments. No widgets: the reminder check (Reminders.h)
// and the periodic appointment dialog use these, and tests call them
// directly.
//
// The day mark of a periodic reminder. RemindedToday says, for the running
// program, that today's reminder has been shown and not put off; it is
// cleared on loading and at every change of date. LastReminderDay carries
// the same across a restart: it holds today while today's reminder has been
// shown and not put off. Showing a reminder sets both; putting it off clears
// RemindedToday and gives LastReminderDay back the day it held before, so
// the reminder comes again at its new moment (and, after a restart, at the
// first tick); ending it keeps both, so neither a tick nor a restart on the
// same day shows it again.

#include "database/AppointmentRecord.h"
#include "database/PeriodicAppointment.h"
#include "util/DateTimeKey.h"

#include <cstdint>

namespace orvita {

// --- periodic appointments ------------------------------------------------------

// Occurs today, reminds, its ReminderTime has come, and today's reminder is
// neither on show nor ended.
bool PeriodicReminderDue(const PeriodicAppointment& record, DayNumber today, ClockTime now);

// The reminder is being shown: both day marks set. Returns the day mark held
// before, which PutOffPeriodicReminder gives back.
std::int16_t MarkPeriodicReminderShown(PeriodicAppointment& record, DayNumber today);

// Put off by minutes from now (no carrying: past midnight the reminder is
// dropped at the change of date, when ReminderTime goes back to Time).
void PutOffPeriodicReminder(PeriodicAppointment& record, ClockTime now, int minutes, std::int16_t previousDayMark);

// What "S&peichern" in the periodic appointment dialog stores: the edited
// record with the reminder state of the stored one (before is nullptr for a
// new appointment). A tick may have shown or ended a reminder while the
// dialog was open, and an edit of the texts must not bring back a reminder
// already ended today. A new appointment, or one whose Time moved, starts
// today's reminder afresh at its Time.
PeriodicAppointment PeriodicAfterEdit(const PeriodicAppointment& edited, const PeriodicAppointment* before,
                                      DayNumber today);

// --- one-off appointments ----------------------------------------------------------

// STATUS 2 and MAHNER not later than the present moment (years through the
// window, so a reminder in 2001 is not earlier than one in 1999).
bool OneOffReminderDue(const AppointmentRecord& record, const DateTimeKey& nowKey);

// The answer of the reminder dialog: put off by minutes from the present
// moment (carried into the next day past midnight) with STATUS 2, or ended
// with STATUS 0.
void PutOffOneOffReminder(AppointmentRecord& record, DayNumber today, ClockTime now, int minutes);
void EndOneOffReminder(AppointmentRecord& record);

} // namespace orvita
