/*
 * Folds case, trims blanks and formats two-digit numbers, working byte by byte without the locale.
 */
#include "util/Texts.h"

namespace orvita {

std::string UpperAscii(std::string text) {
    for (char& c : text)
        c = FoldAscii(c);
    return text;
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TwoDigits(int value) {
    value %= 100;
    // The remainder keeps the sign of the value, so -105 becomes -5 and then "05".
    if (value < 0)
        value = -value;
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace orvita
