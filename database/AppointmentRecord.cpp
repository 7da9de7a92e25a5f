/*
 * Computes reminder moments by turning an HHMM time into minutes, subtracting the lead and
 * carrying whole days over midnight.
 */
#include "database/AppointmentRecord.h"

namespace orvita {

DateTimeKey ReminderKey(DayNumber startDay, ClockTime startTime, int leadMinutes) {
    constexpr int MinutesPerDay = 24 * 60;
    int minutes = (startTime / 100) * 60 + startTime % 100 - leadMinutes;
    DayNumber day = startDay;
    // 0:10 with a lead of 1500 gives -1490; two passes reach 1390, 23:10 two days earlier.
    while (minutes < 0) {
        minutes += MinutesPerDay;
        --day;
    }
    while (minutes >= MinutesPerDay) {
        minutes -= MinutesPerDay;
        ++day;
    }
    return MakeDateTimeKey(day, static_cast<ClockTime>(minutes / 60 * 100 + minutes % 60));
}

DateTimeKey ReminderKey(const DateTimeKey& start, int leadMinutes) {
    return ReminderKey(ParseKeyDate(start), ParseKeyTime(start), leadMinutes);
}

} // namespace orvita
