#pragma once

// What a periodic appointment's rule means: whether it occurs on a day, the
// sentence that describes it, and its line in the list of periodic
// appointments. Texts are Windows-1252.

#include <optional>
#include <string>

#include "database/PeriodicAppointment.h"

namespace orvita {

// The Variant of a daily rule that leaves out the public holidays of the
// configured region (database/HolidayCalendar.h). Files without it mean what
// they always meant: the dialogs wrote only 0 and 1 for a daily rule.
inline constexpr std::int16_t WorkingDaysButHolidays = 2;

// True when the appointment occurs on the day:
// - never before StartDate or after EndDate (both ends belong to the period);
// - daily: Variant 1 on working days (Monday to Friday), Variant 2 on working
//   days that are no public holiday of the configured region, any other
//   Variant every day;
// - weekly: when WeekDays[weekday of the day] is 1;
// - monthly, Variant 1: on day Ordinal + 1 of each month; a month shorter than
//   that has no occurrence (the 31st does not move to the 30th);
// - monthly, any other Variant: on the (Ordinal + 1)-th MonthWeekDay of the
//   month, so only first to fourth exist and a fifth occurrence never matches;
// - yearly (RuleKind 3): once a year on day Ordinal + 1 of month
//   MonthWeekDay + 1; 29 February falls on 28 February in other years; a day
//   the month never has (31 April) or a month outside 1..12 never occurs;
// - any other RuleKind: every day of the period.
bool OccursOn(const PeriodicAppointment& record, DayNumber day);

// The day and month of a yearly rule (RuleKind 3); nullopt for another kind
// or for a day the month never has.
struct YearlyDay {
    int day = 1;   // 1..31
    int month = 1; // 1..12
};
std::optional<YearlyDay> YearlyDayOf(const PeriodicAppointment& record);

// The sentence shown for the rule, e.g. "Jeden Werktag", "Jeden Montag,
// Donnerstag", "Jeden 15. Tag im Monat", "Jeden ersten Montag im Monat",
// "Jedes Jahr am 12. Mai", "Jedes Jahr am 29. Februar, sonst am 28. Februar".
// A weekly rule without weekdays reads "Jeden ". In a monthly n-th weekday
// rule an Ordinal outside 0..3 or a MonthWeekDay outside 0..6 leaves out its
// word. A RuleKind outside 0..3, a Variant the rule kind does not know, or a
// yearly day that never comes has no text: the caller keeps what its label
// showed.
std::optional<std::string> RuleText(const PeriodicAppointment& record);

// FormatTime of Time, two blanks, Title: "08:30  Teamsitzung".
std::string PeriodicListLine(const PeriodicAppointment& record);

} // namespace orvita
