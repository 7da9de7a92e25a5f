#pragma once

// One one-off appointment in memory, copied by value between the appointment
// window, its dialog and the reminder. Texts are Windows-1252 byte strings.

#include "util/DateTimeKey.h"

#include <cstdint>
#include <string>

namespace orvita {

// Values of STATUS.
enum AppointmentStatus : std::int16_t {
    StatusOpen = 0,
    StatusDone = 1,
    StatusReminderArmed = 2,
    StatusReminderShown = 3,
};

struct AppointmentRecord {
    std::int32_t RecordNo = 0; // table record number, 0 when not yet stored
    std::string Termin;        // DateTimeKey of the start, up to 10 characters
    std::string Mahner;        // DateTimeKey of the reminder, up to 10 characters
    std::int16_t Status = StatusOpen;
    std::string Text; // up to 80 characters (the table keeps 50)
    std::string Info; // up to 256 characters (the table keeps 255), may hold CR LF
    std::int16_t WithFile = 0;
    std::string File; // up to 256 characters (the table keeps 255)

    friend bool operator==(const AppointmentRecord&, const AppointmentRecord&) = default;
};

// The key of the moment leadMinutes before the start. A lead that reaches back
// past midnight carries into the previous day (6 March 0:10 with a lead of 15
// minutes gives 5 March 23:55), so no key with a negative time is ever stored.
DateTimeKey ReminderKey(DayNumber startDay, ClockTime startTime, int leadMinutes);
DateTimeKey ReminderKey(const DateTimeKey& start, int leadMinutes);

} // namespace orvita
