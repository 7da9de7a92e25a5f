/*
 * Turns day numbers and clock times into fixed-width digit texts and back. Readers cut the fields
 * out by position and pass the numbers on unchecked, so it is DateToDayNumber that settles odd
 * days and months. No state is kept.
 */
#include "util/DateTimeKey.h"
#include "util/Texts.h"

#include "util/NumberText.h"

#include <cstdio>

namespace orvita {

namespace {
// substr throws when start lies beyond the end; the empty result lets short texts through as
// missing fields.
std::string_view piece(std::string_view text, std::size_t start, std::size_t length) {
    if (start >= text.size())
        return {};
    return text.substr(start, length);
}
} // namespace

std::string FormatKeyDate(DayNumber n) {
    const CalendarDate d = DayNumberToDate(n);
    return TwoDigits(d.Year % 100) + TwoDigits(d.Month) + TwoDigits(d.Day);
}

DayNumber ParseKeyDate(std::string_view text) {
    const int year = TextNumber(piece(text, 0, 2));
    const int month = TextNumber(piece(text, 2, 2));
    const int day = TextNumber(piece(text, 4, 2));
    return DateToDayNumber(day, month, WindowedYear(year));
}

// 905 is 9:05 and gives "0905".
std::string FormatKeyTime(ClockTime t) { return TwoDigits(t / 100) + TwoDigits(t % 100); }

ClockTime ParseKeyTime(std::string_view key) {
    const int hour = TextNumber(piece(key, 6, 2));
    const int minute = TextNumber(piece(key, 8, 2));
    return static_cast<ClockTime>(hour * 100 + minute);
}

DateTimeKey MakeDateTimeKey(DayNumber day, ClockTime time) { return FormatKeyDate(day) + FormatKeyTime(time); }

DateTimeKey NowKey() { return MakeDateTimeKey(Today(), Now()); }

std::string FormatUsDate(DayNumber n) {
    const CalendarDate d = DayNumberToDate(n);
    return TwoDigits(d.Month) + "-" + TwoDigits(d.Day) + "-" + TwoDigits(d.Year % 100);
}

DayNumber ParseUsDate(std::string_view text) {
    const int month = TextNumber(piece(text, 0, 2));
    const int day = TextNumber(piece(text, 3, 2));
    const int year = TextNumber(piece(text, 6, 2));
    return DateToDayNumber(day, month, WindowedYear(year));
}

// Years need numbers: "60..." is 1960 and comes before "59...", 2059, though it sorts after it as
// text.
int CompareMoments(std::string_view a, std::string_view b) {
    const int yearA = WindowedYear(TextNumber(piece(a, 0, 2)));
    const int yearB = WindowedYear(TextNumber(piece(b, 0, 2)));
    if (yearA != yearB)
        return yearA < yearB ? -1 : 1;
    // Month to minute are zero-padded, so text order is time order.
    const int rest = piece(a, 2, std::string_view::npos).compare(piece(b, 2, std::string_view::npos));
    return rest < 0 ? -1 : (rest > 0 ? 1 : 0);
}

} // namespace orvita
