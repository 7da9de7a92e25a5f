#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvita {

// Plain decimal text without leading zeros, a minus sign for negative values.
std::string NumberText(std::int64_t value);

// The number with the noun that agrees with it: "1 Termin", "2 Termine",
// "0 Termine".
std::string CountText(std::int64_t value, std::string_view one, std::string_view many);

// Reads a decimal number and returns its integer part; 0 when the text is not
// a number. Blanks before and after the number, a sign and a fractional part
// ("12.75" gives 12) are accepted; anything else ("12abc", "") gives 0.
// Values beyond 32 bits are clamped.
std::int32_t TextNumber(std::string_view text);

// The value of a plain decimal number as stored in number fields and numeric
// index keys: blanks around it, an optional sign, digits with an optional "."
// fraction. Anything else ("", "1,5", "1e3", "12abc") is 0.
double DecimalValue(std::string_view text);

} // namespace orvita
