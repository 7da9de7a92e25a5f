#pragma once

// A day given on the command line as TT.MM.JJJJ, the years the two-digit
// keys of the appointment table can hold (1960 to 2059).

#include "util/Dates.h"

#include <optional>
#include <string>

namespace orvita::cli {

std::optional<DayNumber> ParseDayArgument(const std::string& text);

// The message for a text ParseDayArgument refuses (Windows-1252, with the
// line end).
std::string BadDayText(const std::string& text);

} // namespace orvita::cli
