#pragma once

// Calendar dates: day numbers, calendar records, weekdays, month lengths and
// the date texts the user sees and the tables store. Every other part of the
// program does its calendar arithmetic through these functions.
//
// A DayNumber counts days from Friday, 1 January 1960 (day 0); it equals the
// Julian Day Number minus 2436935. It is a full 32-bit value both ways, so
// dates after 17 September 2049 and before 14 April 1870 convert too.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvita {

using DayNumber = std::int32_t;

// Field order as the system's date service delivers it. Functions that take a
// CalendarDate ignore WeekDay unless they say otherwise.
struct CalendarDate {
    std::uint16_t Year = 0;    // the full year, 1995 not 95
    std::uint16_t WeekDay = 0; // 0 = Sunday .. 6 = Saturday
    std::uint16_t Day = 0;     // 1..31
    std::uint16_t Month = 0;   // 1..12

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Builds a CalendarDate from day, month and year (WeekDay left 0).
CalendarDate MakeDate(int day, int month, int year);

// Day and Month beyond their ranges carry into the neighbouring month or year:
// Day 32 of January is 1 February, Day 0 of January 31 December, Month 13
// January of the next year. Date stepping relies on this.
DayNumber DateToDayNumber(const CalendarDate& date);
DayNumber DateToDayNumber(int day, int month, int year);

// The calendar date of a day number, WeekDay set.
CalendarDate DayNumberToDate(DayNumber n);

// The present date from the installed clock.
DayNumber Today();

// 0 = Sunday .. 6 = Saturday.
int WeekDayOf(std::int16_t day, std::int16_t month, std::int16_t year);

// Monday to Friday.
bool IsWorkingDay(DayNumber n);

// Which occurrence of its weekday in the month the date is: 1..5.
int WeekDayOrdinal(const CalendarDate& date);

// The Gregorian rule: 2000 is a leap year, 1900 and 2100 are not.
bool IsLeapYear(int year);

// 28..31 for Year and Month of the date.
int DaysInMonth(const CalendarDate& date);

// DD.MM.YYYY, e.g. 05.03.1995.
std::string FormatDate(DayNumber n);

// D.M.YYYY, e.g. 5.3.1995.
std::string FormatDatePlain(const CalendarDate& date);

// Short weekday name, ", ", plain date: "So, 5.3.1995".
std::string FormatDateWithWeekDay(DayNumber n);

// FormatDateWithWeekDay of Today.
std::string TodayText();

// Reads D.M.Y with 1 <= day <= 31, 1 <= month <= 12, 0 <= year <= 9999. The day
// is not checked against the month's length and a two-digit year stays as it
// is (entry fields read through ParseEntryDate). Day, Month and Year are
// filled even when the text is not valid.
struct ParsedDate {
    CalendarDate date;
    bool valid = false;
};
ParsedDate ParseDate(std::string_view text);

// The full year of a two-digit year through the window: 60..99 are
// 1960..1999, 00..59 are 2000..2059.
int WindowedYear(int twoDigitYear);

// What a date entry field takes: ParseDate, but the year is exactly two or
// four digits. A two-digit year goes through the window (1.1.99 is 1999), a
// four-digit one stands for itself in any century; one, three or more digits
// and signs are not a date. The day is still not checked against the month.
ParsedDate ParseEntryDate(std::string_view text);

// Stepping a date by one day, month or year; the carrying of DateToDayNumber
// does the rest (31.01. plus a month is 03.03. in a common year).
enum class DatePart { Day, Month, Year };
enum class StepDirection { Up, Down };
DayNumber StepDate(DayNumber n, DatePart part, StepDirection direction);

// Which part of a DD.MM.YYYY entry field the caret stands in.
DatePart DatePartAtCaret(int caretPosition);

} // namespace orvita
