/*
 * Interprets the rule fields of a periodic appointment, once as a yes or no for a given day and
 * once as a German sentence. Both branch on RuleKind, and both take a yearly date from the same
 * helper, so the calendar and the text agree on which yearly days exist. Nothing is kept between
 * calls; each answer follows from the record, the day and the holiday lookup.
 */
#include "database/PeriodicRules.h"

#include "database/HolidayCalendar.h"
#include "util/CalendarNames.h"
#include "util/NumberText.h"

#include <algorithm>

namespace orvita {

namespace {

enum RuleKinds : std::int16_t { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };

// Each word ends in a blank because the weekday name is appended directly after it.
const char* const OrdinalWords[4] = {"ersten ", "zweiten ", "dritten ", "vierten "};

} // namespace

bool OccursOn(const PeriodicAppointment& record, DayNumber day) {
    if (day < record.StartDate || day > record.EndDate)
        return false;
    const CalendarDate date = DayNumberToDate(day);
    switch (record.RuleKind) {
    case Daily:
        // The holiday lookup is reached only for working days.
        if (record.Variant == WorkingDaysButHolidays)
            return IsWorkingDay(day) && !HolidayOn(day);
        return record.Variant == 1 ? IsWorkingDay(day) : true;
    // Only the exact value 1 counts as set, here as in RuleText.
    case Weekly: return record.WeekDays[date.WeekDay] == 1;
    case Monthly:
        // Ordinal is zero-based: 30 means the 31st, which no day in April equals.
        if (record.Variant == 1)
            return date.Day == record.Ordinal + 1;
        // Ordinal 1 with MonthWeekDay 1 matches the second Monday of the month.
        return date.WeekDay == record.MonthWeekDay && WeekDayOrdinal(date) == record.Ordinal + 1;
    case Yearly: {
        const std::optional<YearlyDay> yearly = YearlyDayOf(record);
        if (!yearly || date.Month != yearly->month)
            return false;
        // Only February can shorten the day, since YearlyDayOf has already refused days the month
        // lacks in a leap year. For 29 February in 2023 this is min(29, 28) = 28.
        return date.Day == std::min<int>(yearly->day, DaysInMonth(date));
    }
    default: return true;
    }
}

std::optional<YearlyDay> YearlyDayOf(const PeriodicAppointment& record) {
    // The month is checked before it reaches MakeDate below, which therefore gets 1 to 12 only.
    if (record.RuleKind != Yearly || record.MonthWeekDay < 0 || record.MonthWeekDay > 11)
        return std::nullopt;
    // Both fields are stored one lower than the calendar value: MonthWeekDay 4 with Ordinal 11 is
    // 12 May.
    const int month = record.MonthWeekDay + 1;
    const int day = record.Ordinal + 1;
    // Measured in a leap year: 29 February exists, 31 April never does.
    if (day < 1 || day > DaysInMonth(MakeDate(1, month, 2000)))
        return std::nullopt;
    return YearlyDay{day, month};
}

// Stricter than OccursOn about unknown values: a daily Variant of 5 occurs every day there but has
// no sentence here.
std::optional<std::string> RuleText(const PeriodicAppointment& record) {
    switch (record.RuleKind) {
    case Daily:
        if (record.Variant == 0)
            return std::string("Jeden Tag");
        if (record.Variant == 1)
            return std::string("Jeden Werktag");
        if (record.Variant == WorkingDaysButHolidays)
            return std::string("Jeden Werktag, an Feiertagen nicht");
        return std::nullopt;
    case Weekly: {
        std::string text = "Jeden ";
        bool any = false;
        for (std::size_t i = 0; i < record.WeekDays.size(); ++i) {
            if (record.WeekDays[i] == 1) {
                text += WeekDayNames[i];
                text += ", ";
                any = true;
            }
        }
        // Cuts the ", " after the last weekday. Without any weekday the same cut would eat the end
        // of "Jeden ".
        if (any)
            text.resize(text.size() - 2);
        return text;
    }
    case Monthly:
        if (record.Variant == 1)
            return "Jeden " + NumberText(record.Ordinal + 1) + ". Tag im Monat";
        if (record.Variant == 0) {
            std::string text = "Jeden ";
            // The range checks guard the array accesses; the values come from the record
            // unchecked.
            if (record.Ordinal >= 0 && record.Ordinal <= 3)
                text += OrdinalWords[record.Ordinal];
            if (record.MonthWeekDay >= 0 && record.MonthWeekDay <= 6)
                text += WeekDayNames[record.MonthWeekDay];
            text += " im Monat";
            return text;
        }
        return std::nullopt;
    case Yearly: {
        const std::optional<YearlyDay> yearly = YearlyDayOf(record);
        if (!yearly)
            return std::nullopt;
        // MonthNames is indexed with the month from 1, whereas WeekDayNames starts at 0 for
        // Sunday.
        std::string text = "Jedes Jahr am " + NumberText(yearly->day) + ". " + MonthNames[yearly->month];
        if (yearly->month == 2 && yearly->day == 29)
            text += ", sonst am 28. Februar";
        return text;
    }
    default: return std::nullopt;
    }
}

std::string PeriodicListLine(const PeriodicAppointment& record) {
    return FormatTime(record.Time) + "  " + record.Title.Text();
}

} // namespace orvita
