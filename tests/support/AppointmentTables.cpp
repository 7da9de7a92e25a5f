/*
 * Supplies appointments in two forms: one-off records appended straight to an open table, and
 * periodic ones only built in memory. The weekly and yearly builders start from the daily one and
 * add their rule.
 */
#include "tests/support/AppointmentTables.h"

#include "util/Dates.h"

namespace orvita::testing {

std::int32_t AppendAppointment(AppointmentTable& table, const std::string& key, const std::string& text,
                               std::int16_t status, const std::string& info, const std::string& file) {
    AppointmentRecord a;
    a.Termin = key;
    a.Mahner = key;
    a.Status = status;
    a.Text = text;
    a.Info = info;
    a.WithFile = file.empty() ? 0 : 1;
    a.File = file;
    table.ClearBuffer();
    StoreAppointment(a, table);
    if (!table.Append())
        return 0;
    // Append adds at the end, so the new count is the new record's number; 0 reports a failed
    // append.
    return table.RecordCount();
}

PeriodicAppointment DailyAppointment(ClockTime time, const std::string& title) {
    PeriodicAppointment p{};
    p.StartDate = DateToDayNumber(1, 1, 1990);
    p.EndDate = DateToDayNumber(31, 12, 2059);
    p.Time = time;
    p.ReminderTime = time;
    p.Title.Set(title);
    return p;
}

PeriodicAppointment YearlyAppointment(ClockTime time, const std::string& title, int day, int month) {
    PeriodicAppointment p = DailyAppointment(time, title);
    p.RuleKind = 3;
    // Day and month are stored counting from 0: 24 December gives Ordinal 23 and MonthWeekDay 11.
    p.Ordinal = static_cast<std::int16_t>(day - 1);
    p.MonthWeekDay = static_cast<std::int16_t>(month - 1);
    return p;
}

PeriodicAppointment WeeklyAppointment(ClockTime time, const std::string& title, int weekDay) {
    PeriodicAppointment p = DailyAppointment(time, title);
    p.RuleKind = 1;
    p.WeekDays[static_cast<std::size_t>(weekDay)] = 1;
    return p;
}

} // namespace orvita::testing
