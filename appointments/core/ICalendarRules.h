#pragma once

// A periodic appointment's rule (database/PeriodicRules.h) as an RFC 5545
// RRULE, and back. Both ways are exact: the RRULE written yields the days
// OccursOn yields, and a rule is read only when one of the program's kinds
// yields exactly the RRULE's days; anything else the import expands.
//
//   every day                 FREQ=DAILY
//   working days              FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR
//   working days, no holidays the same, with each public holiday of the
//                             validity on a working day as an EXDATE
//   chosen weekdays           FREQ=WEEKLY;BYDAY=MO,TH
//   day n of the month        FREQ=MONTHLY;BYMONTHDAY=n   (a shorter month has none,
//                                                          as RFC 5545 says too)
//   n-th weekday of the month FREQ=MONTHLY;BYDAY=2TU      (n 1..5, a month without
//                                                          a fifth has none)
//   a day of the year         FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=12
//   29 February               FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1 (the 28th in
//                                                          other years)

#include "database/PeriodicAppointment.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct PeriodicRRule {
    DayNumber firstDay = 0;            // the first day of the validity the rule occurs on (DTSTART)
    DayNumber lastDay = 0;             // the last such day (UNTIL)
    std::string rule;                  // without UNTIL, e.g. "FREQ=MONTHLY;BYDAY=5MO"
    std::vector<DayNumber> exceptions; // the rule's days the appointment leaves out (EXDATE)
};

// nullopt when the rule never occurs within its validity (a weekly rule
// without weekdays, a day of the month past 31, a validity ending before it
// starts).
std::optional<PeriodicRRule> RRuleOf(const PeriodicAppointment& record);

// Sets RuleKind, Variant, Ordinal, MonthWeekDay and WeekDays to the kind that
// yields the RRULE's days from startDay (the day of DTSTART) on; the other
// members stay. False when no kind does: an INTERVAL above 1, finer
// frequencies, BYMONTH outside a yearly rule, BYSETPOS, BYYEARDAY, BYWEEKNO,
// BYHOUR and finer, several days of the month or months, a negative or mixed
// BYDAY, a yearly rule with BYDAY or on a day its month never has. UNTIL and
// COUNT are the caller's (they give the validity).
bool PeriodicRuleOf(std::string_view rrule, DayNumber startDay, PeriodicAppointment& record);

} // namespace orvita
