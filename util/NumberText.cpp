/*
 * Turns integers into text and reads text back by scanning the characters by hand, so that
 * malformed input gives zero instead of an exception. Both readers first check the shape of the
 * whole text, and one stray character rejects all of it. They differ in range: the integer reader
 * clamps, while the floating-point one gives zero for a value it cannot represent.
 */
#include "util/NumberText.h"

#include <charconv>
#include <limits>

namespace orvita {

std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string CountText(std::int64_t value, std::string_view one, std::string_view many) {
    return NumberText(value) + " " + std::string(value == 1 ? one : many);
}

std::int32_t TextNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    std::int64_t value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        // Once the value has passed the 32-bit range further digits are skipped but still
        // consumed, so the text stays valid and the sum cannot overflow 64 bits. The value kept is
        // already large enough for the clamps below.
        if (value <= std::numeric_limits<std::int32_t>::max())
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    const bool hasDigits = i > digitsStart;
    bool hasFraction = false;
    if (i < n && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        hasFraction = i > fractionStart;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n || !(hasDigits || hasFraction))
        return 0;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double DecimalValue(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::string_view t = text.substr(begin, end - begin);
    bool negative = false;
    // The sign is taken off here because std::from_chars accepts no '+'. A second sign, as in
    // "+-5", then fails the digit check.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < t.size() && (t[i] >= '0' && t[i] <= '9')) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && (t[i] >= '0' && t[i] <= '9')) {
            ++i;
            ++digits;
        }
    }
    // Counting digits on both sides of the point lets "5." and ".5" pass, but not ".".
    if (digits == 0 || i != t.size())
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != t.data() + t.size())
        return 0.0;
    return negative ? -value : value;
}

} // namespace orvita
