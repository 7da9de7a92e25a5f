/*
 * Turns a command-line date into a day number and words the message for a refused one.
 */
#include "cli/DayArgument.h"

namespace orvita::cli {

std::optional<DayNumber> ParseDayArgument(const std::string& text) {
    const ParsedDate parsed = ParseDate(text);
    // A day past the month's end is refused, such as 30.02.2024 against 29 days.
    if (!parsed.valid || parsed.date.Day > DaysInMonth(parsed.date) || parsed.date.Year < 1960 ||
        parsed.date.Year > 2059)
        return std::nullopt;
    return DateToDayNumber(parsed.date);
}

std::string BadDayText(const std::string& text) {
    return "Das Datum \"" + text + "\" ist ung\xFCltig (TT.MM.JJJJ, 1960 bis 2059).\n";
}

} // namespace orvita::cli
