/*
 * Decides from a record and a given moment whether its reminder is due, and changes the record's
 * reminder fields to match what was shown, answered or edited. Nothing here reads the clock or
 * saves, so callers pass in the moment and store the result.
 */
#include "appointments/ReminderRules.h"

#include "database/PeriodicRules.h"

namespace orvita {

bool PeriodicReminderDue(const PeriodicAppointment& record, DayNumber today, ClockTime now) {
    // With <= a reminder whose minute passed unnoticed still comes later the same day: 900 is due
    // at 1415.
    return record.Remind == 1 && record.RemindedToday == 0 && record.ReminderTime <= now &&
           !RemindedOnDay(record, today) && OccursOn(record, today);
}

std::int16_t MarkPeriodicReminderShown(PeriodicAppointment& record, DayNumber today) {
    const std::int16_t before = record.LastReminderDay;
    record.RemindedToday = 1;
    record.LastReminderDay = NarrowDay(today);
    return before;
}

void PutOffPeriodicReminder(PeriodicAppointment& record, ClockTime now, int minutes, std::int16_t previousDayMark) {
    record.ReminderTime = AddMinutes(now, minutes);
    record.RemindedToday = 0;
    record.LastReminderDay = previousDayMark;
}

PeriodicAppointment PeriodicAfterEdit(const PeriodicAppointment& edited, const PeriodicAppointment* before,
                                      DayNumber today) {
    PeriodicAppointment stored = edited;
    if (before) {
        stored.ReminderTime = before->ReminderTime;
        stored.RemindedToday = before->RemindedToday;
        stored.LastReminderDay = before->LastReminderDay;
        if (stored.Time == before->Time)
            return stored;
    }
    // Example: the 900 reminder was ended and Time moves to 1500. ReminderTime becomes 1500 and
    // both marks stop naming today, so the reminder is due again from 1500.
    stored.ReminderTime = stored.Time;
    stored.RemindedToday = 0;
    // Moved to another time, the appointment reminds again today at its new
    // time, also when the old time's reminder was ended: the day mark then
    // names a day that is not today.
    if (RemindedOnDay(stored, today))
        stored.LastReminderDay = NarrowDay(today - 1);
    return stored;
}

bool OneOffReminderDue(const AppointmentRecord& record, const DateTimeKey& nowKey) {
    return record.Status == StatusReminderArmed && CompareMoments(record.Mahner, nowKey) <= 0;
}

void PutOffOneOffReminder(AppointmentRecord& record, DayNumber today, ClockTime now, int minutes) {
    // ReminderKey takes a lead counted back from the moment, so the minus sign moves forward: 10
    // minutes from 2355 gives 0005 on the next day.
    record.Mahner = ReminderKey(today, now, -minutes);
    record.Status = StatusReminderArmed;
}

void EndOneOffReminder(AppointmentRecord& record) { record.Status = StatusOpen; }

} // namespace orvita
