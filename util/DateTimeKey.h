#pragma once

// The texts that carry dates with two-digit years: the DateTimeKey YYMMDDHHMM
// of the appointment table and the US form MM-DD-YY.
//
// Two-digit years are read through a window: 60..99 are 1960..1999, 00..59 are
// 2000..2059. Writing keeps the year modulo 100, so stored texts keep their
// form. Keys sort as text only within one century; CompareMoments compares
// them as the moments they name.

#include <string>
#include <string_view>

#include "util/Dates.h"
#include "util/Times.h"

namespace orvita {

using DateTimeKey = std::string;

// WindowedYear (util/Dates.h) reads their years.

// YYMMDD of a day number (year modulo 100).
std::string FormatKeyDate(DayNumber n);

// Reads YYMMDD (characters after the sixth are ignored, so a whole key may be
// passed); no check, a non-number counts as 0 and carries.
DayNumber ParseKeyDate(std::string_view text);

// HHMM with leading zeros.
std::string FormatKeyTime(ClockTime t);

// Characters 7-8 as the hour and 9-10 as the minute of a key.
ClockTime ParseKeyTime(std::string_view key);

// The key of a date and a time of day.
DateTimeKey MakeDateTimeKey(DayNumber day, ClockTime time);

// The key of the present moment.
DateTimeKey NowKey();

// MM-DD-YY; 5 March 1995 gives 03-05-95.
std::string FormatUsDate(DayNumber n);

// Characters 1-2 month, 4-5 day, 7-8 year; the separators may be anything.
DayNumber ParseUsDate(std::string_view text);

// Negative when a names an earlier moment than b, 0 for the same, positive for
// a later one; years through the window, the rest of the key as text.
int CompareMoments(std::string_view a, std::string_view b);

} // namespace orvita
