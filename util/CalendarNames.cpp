/*
 * Constant tables that turn a weekday or month number into its German name by plain indexing, with
 * no bounds check.
 */
#include "util/CalendarNames.h"

namespace orvita {

const char* const WeekDayNames[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

const char* const ShortWeekDayNames[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// The escape \xE4 ends before r, which is no hex digit.
const char* const MonthNames[13] = {"",     "Januar", "Februar",   "M\xE4rz", "April",    "Mai",     "Juni",
                                    "Juli", "August", "September", "Oktober", "November", "Dezember"};

} // namespace orvita
