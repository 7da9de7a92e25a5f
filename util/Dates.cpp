/*
 * Converts between calendar dates and day numbers and builds the weekday, stepping, formatting and
 * parsing functions around that pair. DateToDayNumber lets day and month run past their ranges;
 * DayNumberToDate returns a normal date whose weekday WeekDayOf fills in. The formatters that take
 * a day number convert it first, while ParseEntryDate puts stricter year rules on top of
 * ParseDate. Nothing is stored here; the present date comes from the installed clock through
 * Today.
 */
#include "util/Dates.h"
#include "util/Texts.h"

#include "platform/Clock.h"
#include "util/CalendarNames.h"
#include "util/NumberText.h"

#include <cstdio>

namespace orvita {

namespace {
constexpr std::int64_t JulianDayOfDayZero = 2436935;

// Converts a whole piece of text as a decimal integer with an optional sign.
bool convertWhole(std::string_view piece, long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) {
        negative = piece[i] == '-';
        ++i;
    }
    if (i == piece.size())
        return false;
    long v = 0;
    for (; i < piece.size(); ++i) {
        if (piece[i] < '0' || piece[i] > '9')
            return false;
        // Stops growing at seven digits, so a long run of digits cannot overflow, yet the value
        // stays at a million or more and still fails ParseDate's range checks.
        if (v < 1000000)
            v = v * 10 + (piece[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}
} // namespace

CalendarDate MakeDate(int day, int month, int year) {
    CalendarDate d;
    d.Day = static_cast<std::uint16_t>(day);
    d.Month = static_cast<std::uint16_t>(month);
    d.Year = static_cast<std::uint16_t>(year);
    return d;
}

DayNumber DateToDayNumber(int day, int month, int year) {
    // Fliegel and Van Flandern; every division truncates toward zero and each
    // product is divided as written.
    const std::int64_t Y = year, M = month, D = day;
    // A is -1 for January and February and 0 for March to December, so the counted year starts in
    // March and the leap day falls at its end. 1 January 1960 gives 1 - 32075 + 2468724 + 336 - 51
    // = 2436935, hence day 0.
    const std::int64_t A = (M - 14) / 12;
    const std::int64_t J =
        D - 32075 + 1461 * (Y + 4800 + A) / 4 + 367 * (M - 2 - 12 * A) / 12 - 3 * ((Y + 4900 + A) / 100) / 4;
    return static_cast<DayNumber>(J - JulianDayOfDayZero);
}

DayNumber DateToDayNumber(const CalendarDate& date) { return DateToDayNumber(date.Day, date.Month, date.Year); }

CalendarDate DayNumberToDate(DayNumber n) {
    std::int64_t L = static_cast<std::int64_t>(n) + JulianDayOfDayZero + 68569;
    // 146097 days make four Gregorian centuries, so N counts centuries and L keeps the days left
    // over.
    const std::int64_t N = 4 * L / 146097;
    L = L - (146097 * N + 3) / 4;
    const std::int64_t I = 4000 * (L + 1) / 1461001;
    L = L - 1461 * I / 4 + 31;
    const std::int64_t J = 80 * L / 2447;
    const std::int64_t day = L - 2447 * J / 80;
    // J counts months with March as 1; 11 and 12 are January and February, for which L becomes 1
    // and moves the year on.
    L = J / 11;
    const std::int64_t month = J + 2 - 12 * L;
    const std::int64_t year = 100 * (N - 49) + I + L;
    CalendarDate d = MakeDate(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
    d.WeekDay = static_cast<std::uint16_t>(
        WeekDayOf(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month), static_cast<std::int16_t>(year)));
    return d;
}

DayNumber Today() {
    const ClockReading r = CurrentClock().Read();
    return DateToDayNumber(r.day, r.month, r.year);
}

int WeekDayOf(std::int16_t day, std::int16_t month, std::int16_t year) {
    int d = day, m = month, y = year;
    if (m < 3) {
        m += 10;
        y -= 1;
    } else {
        m -= 2;
    }
    const int C = y / 100, Y = y % 100;
    // 1 March 2000 gives 1 + 2 + 0 + 0 + 5 - 40 = -32, remainder -4, which the correction below
    // turns into 3, Wednesday.
    int w = (d + (26 * m - 2) / 10 + Y + Y / 4 + C / 4 - 2 * C) % 7;
    if (w < 0)
        w += 7;
    return w;
}

// Looks at the weekday alone, so a public holiday on a Tuesday counts as a working day.
bool IsWorkingDay(DayNumber n) {
    const int w = DayNumberToDate(n).WeekDay;
    return w >= 1 && w <= 5;
}

int WeekDayOrdinal(const CalendarDate& date) { return (date.Day - 1) / 7 + 1; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(const CalendarDate& date) {
    switch (date.Month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(date.Year) ? 29 : 28;
    default: return 31;
    }
}

std::string FormatDate(DayNumber n) {
    const CalendarDate d = DayNumberToDate(n);
    return TwoDigits(d.Day) + "." + TwoDigits(d.Month) + "." + NumberText(d.Year);
}

std::string FormatDatePlain(const CalendarDate& date) {
    return NumberText(date.Day) + "." + NumberText(date.Month) + "." + NumberText(date.Year);
}

std::string FormatDateWithWeekDay(DayNumber n) {
    const CalendarDate d = DayNumberToDate(n);
    return std::string(ShortWeekDayNames[d.WeekDay]) + ", " + FormatDatePlain(d);
}

std::string TodayText() { return FormatDateWithWeekDay(Today()); }

ParsedDate ParseDate(std::string_view text) {
    ParsedDate result;
    text = text.substr(0, 15);
    // The search starts at the second character, so a leading point is no separator.
    const std::size_t first = text.find('.', text.empty() ? 0 : 1);
    if (first == std::string_view::npos)
        return result;
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string_view::npos)
        return result;
    long day = 0, month = 0, year = 0;
    const bool dayOk = convertWhole(text.substr(0, first), day);
    const bool monthOk = convertWhole(text.substr(first + 1, second - first - 1), month);
    const bool yearOk = convertWhole(text.substr(second + 1), year);
    // A part that failed to convert is 0 here, and the rest are cut to 16 bits, so a year of -1
    // becomes 65535; look at valid before using the date.
    result.date = MakeDate(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
    result.valid =
        dayOk && monthOk && yearOk && day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 9999;
    return result;
}

// Expects 0 to 99; 1995 would come out as 3895.
int WindowedYear(int twoDigitYear) { return twoDigitYear >= 60 ? 1900 + twoDigitYear : 2000 + twoDigitYear; }

ParsedDate ParseEntryDate(std::string_view text) {
    ParsedDate result = ParseDate(text);
    const std::size_t lastPoint = text.rfind('.');
    const std::string_view year = lastPoint == std::string_view::npos ? std::string_view() : text.substr(lastPoint + 1);
    // Without the digit test +5 would pass as a two-digit year, because ParseDate accepts a sign.
    const bool digitsOnly = !year.empty() && year.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly || (year.size() != 2 && year.size() != 4)) {
        result.valid = false;
        return result;
    }
    if (year.size() == 2)
        result.date.Year = static_cast<std::uint16_t>(WindowedYear(result.date.Year));
    return result;
}

DayNumber StepDate(DayNumber n, DatePart part, StepDirection direction) {
    const CalendarDate d = DayNumberToDate(n);
    const int step = direction == StepDirection::Up ? 1 : -1;
    int day = d.Day, month = d.Month, year = d.Year;
    switch (part) {
    case DatePart::Day: day += step; break;
    case DatePart::Month: month += step; break;
    case DatePart::Year: year += step; break;
    }
    // 31 March down a month becomes 31 February, which is 3 March in a common year, so a step down
    // and a step up need not cancel.
    return DateToDayNumber(day, month, year);
}

DatePart DatePartAtCaret(int caretPosition) {
    if (caretPosition <= 2)
        return DatePart::Day;
    if (caretPosition <= 5)
        return DatePart::Month;
    return DatePart::Year;
}

} // namespace orvita
