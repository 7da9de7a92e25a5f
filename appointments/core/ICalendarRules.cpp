#include "appointments/core/ICalendarRules.h"

#include "database/PeriodicRules.h"
#include "util/NumberText.h"

#include <libical/ical.h>

#include <cstdlib>
#include <string>

namespace orvita {
namespace {

enum RuleKinds : std::int16_t { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };

// Sunday first, as WeekDays and MonthWeekDay count.
const char* const DayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Every rule kind repeats within a year (a fifth weekday comes at least every
// three months), so a rule that has not occurred after this many days of its
// validity never does.
constexpr int SearchDays = 400;

// libical ends a BY list with this marker, so a marker in the first place means the part was not
// given.
bool empty(const short* values) { return values[0] == ICAL_RECURRENCE_ARRAY_MAX; }

int countOf(const short* values, int size) {
    int n = 0;
    while (n < size && values[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// The weekday set of a BYDAY without positions; false when one has a position.
bool weekdaySet(const short* byDay, std::array<std::int16_t, 7>& days) {
    days.fill(0);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && byDay[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(byDay[i]) != 0)
            return false;
        // libical counts Sunday as 1 and no weekday as 0, so Tuesday (3) becomes 2 here and a
        // missing weekday -1, which the range check refuses.
        const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(byDay[i])) - 1;
        if (weekday < 0 || weekday > 6)
            return false;
        days[weekday] = 1;
    }
    return true;
}

// Folds a weekday set into the simplest kind: all seven days become Daily variant 0, Monday to
// Friday Daily variant 1, and anything else Weekly. WeekDays is written only for Weekly.
void setWeekdays(const std::array<std::int16_t, 7>& days, PeriodicAppointment& record) {
    int count = 0;
    for (std::int16_t d : days)
        count += d;
    const bool workingDays = count == 5 && days[0] == 0 && days[6] == 0;
    if (count == 7 || workingDays) {
        record.RuleKind = Daily;
        record.Variant = workingDays ? 1 : 0;
        return;
    }
    record.RuleKind = Weekly;
    record.Variant = 0;
    record.WeekDays = days;
}

// FREQ=YEARLY on one day of one month (DTSTART's where BYMONTH or
// BYMONTHDAY is left out). BYMONTHDAY=-1 is the month's last day, which the
// yearly rule is only where that day is fixed or is 29 February. Whether the
// days really agree (DTSTART on 29 February skips the other years) the
// caller checks occurrence by occurrence.
bool yearlyRule(const struct icalrecurrencetype& r, const CalendarDate& start, PeriodicAppointment& record) {
    if (!empty(r.by_day) || countOf(r.by_month, ICAL_BY_MONTH_SIZE) > 1 ||
        countOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 1)
        return false;
    const int month = empty(r.by_month) ? start.Month : r.by_month[0];
    if (month < 1 || month > 12)
        return false;
    int day = empty(r.by_month_day) ? start.Day : r.by_month_day[0];
    if (day == -1)
        day = DaysInMonth(MakeDate(1, month, 2000)); // a leap year: February gives 29
    record.RuleKind = Yearly;
    record.Variant = 0;
    record.Ordinal = static_cast<std::int16_t>(day - 1);
    record.MonthWeekDay = static_cast<std::int16_t>(month - 1);
    return YearlyDayOf(record).has_value();
}

} // namespace

std::optional<PeriodicRRule> RRuleOf(const PeriodicAppointment& record) {
    PeriodicRRule out;
    switch (record.RuleKind) {
    case Daily:
        out.rule = record.Variant == 1 || record.Variant == WorkingDaysButHolidays ? "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"
                                                                                   : "FREQ=DAILY";
        break;
    case Weekly: {
        std::string days;
        for (int i = 1; i <= 7; ++i) { // Monday first, as calendars list them
            if (record.WeekDays[i % 7] == 1) {
                days += days.empty() ? "" : ",";
                days += DayCodes[i % 7];
            }
        }
        if (days.empty())
            return std::nullopt;
        out.rule = "FREQ=WEEKLY;BYDAY=" + days;
        break;
    }
    case Monthly:
        if (record.Variant == 1) {
            if (record.Ordinal < 0 || record.Ordinal > 30)
                return std::nullopt;
            out.rule = "FREQ=MONTHLY;BYMONTHDAY=" + NumberText(record.Ordinal + 1);
        } else {
            if (record.Ordinal < 0 || record.Ordinal > 4 || record.MonthWeekDay < 0 || record.MonthWeekDay > 6)
                return std::nullopt;
            out.rule = "FREQ=MONTHLY;BYDAY=" + NumberText(record.Ordinal + 1) + DayCodes[record.MonthWeekDay];
        }
        break;
    case Yearly: {
        const std::optional<YearlyDay> yearly = YearlyDayOf(record);
        if (!yearly)
            return std::nullopt;
        // The last day of February is the 29th in leap years and the 28th
        // otherwise, as the rule falls; a plain 29 would skip three years.
        const bool leapDay = yearly->month == 2 && yearly->day == 29;
        out.rule = "FREQ=YEARLY;BYMONTH=" + NumberText(yearly->month) +
                   ";BYMONTHDAY=" + (leapDay ? std::string("-1") : NumberText(yearly->day));
        break;
    }
    default: out.rule = "FREQ=DAILY"; break;
    }
    if (record.EndDate < record.StartDate)
        return std::nullopt;
    // Synchronised with the rule: readers leave a DTSTART the rule does not
    // yield out, or count it, as they please.
    bool found = false;
    for (DayNumber day = record.StartDate; day <= record.EndDate && day - record.StartDate < SearchDays; ++day) {
        if (OccursOn(record, day)) {
            out.firstDay = day;
            found = true;
            break;
        }
    }
    if (!found)
        return std::nullopt;
    for (DayNumber day = record.EndDate; day >= out.firstDay; --day) {
        if (OccursOn(record, day)) {
            out.lastDay = day;
            break;
        }
    }
    // The holidays the rule leaves out, so that other programs show the same
    // days (the region is this machine's setting, which they do not know).
    if (record.RuleKind == Daily && record.Variant == WorkingDaysButHolidays)
        for (DayNumber day = out.firstDay; day <= out.lastDay; ++day)
            if (IsWorkingDay(day) && !OccursOn(record, day))
                out.exceptions.push_back(day);
    return out;
}

bool PeriodicRuleOf(std::string_view rrule, DayNumber startDay, PeriodicAppointment& record) {
    const std::string text(rrule);
    icalerror_clear_errno();
    struct icalrecurrencetype r = icalrecurrencetype_from_string(text.c_str());
    if (r.rscale != nullptr) {
        std::free(r.rscale); // another calendar than the Gregorian
        return false;
    }
    if (r.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR)
        return false;
    if (r.interval != 1 || !empty(r.by_second) || !empty(r.by_minute) || !empty(r.by_hour) || !empty(r.by_year_day) ||
        !empty(r.by_week_no) || !empty(r.by_set_pos))
        return false;
    if (!empty(r.by_month) && r.freq != ICAL_YEARLY_RECURRENCE)
        return false;
    const CalendarDate start = DayNumberToDate(startDay);
    std::array<std::int16_t, 7> days{};
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
        if (!empty(r.by_month_day) || !weekdaySet(r.by_day, days))
            return false;
        if (empty(r.by_day)) {
            if (r.freq == ICAL_DAILY_RECURRENCE)
                days.fill(1);
            else
                days[start.WeekDay] = 1;
        }
        setWeekdays(days, record);
        return true;
    case ICAL_MONTHLY_RECURRENCE: {
        const int monthDays = countOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        const int weekDays = countOf(r.by_day, ICAL_BY_DAY_SIZE);
        if (monthDays + weekDays > 1)
            return false;
        record.RuleKind = Monthly;
        if (weekDays == 1) {
            const int position = icalrecurrencetype_day_position(r.by_day[0]);
            const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1;
            if (position < 1 || position > 5 || weekday < 0 || weekday > 6)
                return false;
            record.Variant = 0;
            record.Ordinal = static_cast<std::int16_t>(position - 1);
            record.MonthWeekDay = static_cast<std::int16_t>(weekday);
            return true;
        }
        const int day = monthDays == 1 ? r.by_month_day[0] : start.Day;
        if (day < 1 || day > 31)
            return false;
        record.Variant = 1;
        record.Ordinal = static_cast<std::int16_t>(day - 1);
        return true;
    }
    case ICAL_YEARLY_RECURRENCE: return yearlyRule(r, start, record);
    default: return false;
    }
}

} // namespace orvita
