#pragma once

// Times of day as ClockTime: hour * 100 + minute (20:22 is 2022), not a count
// of minutes. All divisions truncate toward zero.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/Dates.h"

namespace orvita {

using ClockTime = std::int16_t;

// The present time of day from the installed clock, seconds dropped.
ClockTime Now();

// FormatTime of Now.
std::string NowText();

// Adds minutes without wrapping at midnight: 23:50 plus 15 is 2405; totals
// below zero give negative results.
ClockTime AddMinutes(ClockTime t, int minutes);

// a - b in minutes.
int MinutesBetween(ClockTime a, ClockTime b);

// HH:MM with leading zeros. A value whose hour is below 0 or above 24, or whose
// minute is below 0 or above 60, is replaced by the present time first.
std::string FormatTime(std::int32_t t);

// H:MM as the time entry fields show it; hour clamped to 0..23, minute to 0..59.
std::string FormatTimeField(ClockTime t);

// Reads H:MM or HH:MM; valid when 0 <= hour <= 23 and 0 <= minute <= 59. The
// time is returned even when it is not valid (24:00 gives 2400, not valid).
struct ParsedTime {
    ClockTime time = 0;
    bool valid = false;
};
ParsedTime ParseTime(std::string_view text);

// One step of an hour or a quarter up or down, wrapping within the day.
enum class TimeUnit { Hour, Quarter };
ClockTime StepTime(ClockTime t, TimeUnit unit, StepDirection direction);

// Which unit a time entry field steps at the caret: hour at 0..1, else quarter.
TimeUnit TimeUnitAtCaret(int caretPosition);

} // namespace orvita
