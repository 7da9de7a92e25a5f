/*
 * Calculates with clock times held as one number, hour * 100 + minute, so 930 is 9:30. Such
 * numbers cannot be added or subtracted directly, so each function first splits them into hours
 * and minutes. Out-of-range times are treated differently by each formatter, and the parser
 * reports them in a flag.
 */
#include "util/Times.h"
#include "util/Texts.h"

#include "platform/Clock.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace orvita {

ClockTime Now() {
    const ClockReading r = CurrentClock().Read();
    return static_cast<ClockTime>(r.hour * 100 + r.minute);
}

std::string NowText() { return FormatTime(Now()); }

ClockTime AddMinutes(ClockTime t, int minutes) {
    // 930 plus 45 is 30 + 540 + 45 = 615 minutes, which gives 1015. There is no wrap at midnight:
    // 2330 plus 60 gives 2430.
    const int total = (t % 100) + (t / 100) * 60 + minutes;
    return static_cast<ClockTime>((total % 60) + (total / 60) * 100);
}

int MinutesBetween(ClockTime a, ClockTime b) { return (a / 100) * 60 + (a % 100) - (b / 100) * 60 - (b % 100); }

std::string FormatTime(std::int32_t t) {
    int hour = t / 100, minute = t % 100;
    // 24 and 60 still pass, so 2400 gives "24:00". Anything beyond is replaced by the current
    // time.
    if (hour < 0 || hour > 24 || minute < 0 || minute > 60) {
        const ClockTime now = Now();
        hour = now / 100;
        minute = now % 100;
    }
    return TwoDigits(hour) + ":" + TwoDigits(minute);
}

std::string FormatTimeField(ClockTime t) {
    // Clamps instead of asking the clock: 2475 gives "23:59".
    const int hour = std::clamp(t / 100, 0, 23);
    const int minute = std::clamp(t % 100, 0, 59);
    return NumberText(hour) + ":" + TwoDigits(minute);
}

ParsedTime ParseTime(std::string_view text) {
    const bool shortHour = text.size() >= 2 && text[1] == ':';
    const std::size_t hourLength = shortHour ? 1 : 2;
    const std::size_t minuteStart = shortHour ? 2 : 3;
    const int hour = TextNumber(text.substr(0, std::min(hourLength, text.size())));
    // The character between hour and minute is skipped unchecked, so "12.45" reads like "12:45". A
    // missing minute counts as 0.
    const int minute = minuteStart < text.size() ? TextNumber(text.substr(minuteStart)) : 0;
    ParsedTime result;
    result.time = static_cast<ClockTime>(hour * 100 + minute);
    result.valid = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    return result;
}

ClockTime StepTime(ClockTime t, TimeUnit unit, StepDirection direction) {
    int hour = t / 100, minute = t % 100;
    const bool up = direction == StepDirection::Up;
    if (unit == TimeUnit::Hour) {
        hour += up ? 1 : -1;
    } else {
        // Rounds down to the quarter before stepping: 10:20 goes up to 10:30 and down to 10:00,
        // and 10:05 goes down to 9:45.
        minute = minute / 15 * 15 + (up ? 15 : -15);
        if (minute >= 60) {
            minute = 0;
            ++hour;
        } else if (minute < 0) {
            minute = 45;
            --hour;
        }
    }
    if (hour >= 24)
        hour = 0;
    else if (hour < 0)
        hour = 23;
    return static_cast<ClockTime>(hour * 100 + minute);
}

TimeUnit TimeUnitAtCaret(int caretPosition) { return caretPosition <= 1 ? TimeUnit::Hour : TimeUnit::Quarter; }

} // namespace orvita
