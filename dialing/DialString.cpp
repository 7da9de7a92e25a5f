/*
 * Builds the modem command and the tel: URL as plain strings. TelUrl reduces the typed text
 * through DialDigits itself, while DialCommand appends the digits it is given unfiltered.
 */
#include "dialing/DialString.h"

namespace orvita {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string DialDigits(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (isDigit(c))
            digits += c;
    return digits;
}

std::string DialCommand(std::string_view prefix, std::string_view digits) {
    std::string command(prefix.substr(0, DialPrefixLimit));
    command += digits;
    command += "\r\n";
    return command;
}

std::string TelUrl(std::string_view number) {
    const std::string digits = DialDigits(number);
    if (digits.empty())
        return {};
    // At least one digit exists here, so the position is real. In "0221+5" the plus follows the
    // first digit and is dropped, giving "tel:02215".
    const std::size_t firstDigit = number.find_first_of("0123456789");
    const bool international = number.substr(0, firstDigit).find('+') != std::string_view::npos;
    return std::string("tel:") + (international ? "+" : "") + digits;
}

} // namespace orvita
