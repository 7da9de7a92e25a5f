#pragma once

// The German names of weekdays and months, as Windows-1252 texts.

namespace orvita {

// By WeekDay, 0 = Sunday .. 6 = Saturday.
extern const char* const WeekDayNames[7];
extern const char* const ShortWeekDayNames[7];

// By Month, 1 = January .. 12 = December; slot 0 is empty.
extern const char* const MonthNames[13];

} // namespace orvita
