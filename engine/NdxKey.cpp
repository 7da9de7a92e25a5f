#include "engine/NdxKey.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace orvita::ndx {

namespace {
unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

double KeyNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::string_view t = text.substr(begin, end - begin);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != t.size())
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != t.data() + t.size())
        return 0.0;
    return negative ? -value : value;
}

std::string CharacterKey(std::string_view text, int keyLength) {
    std::string key(static_cast<std::size_t>(keyLength), ' ');
    std::memcpy(key.data(), text.data(), std::min(text.size(), key.size()));
    return key;
}

std::string NumericKey(std::string_view text) {
    const double value = KeyNumber(text);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
    return key;
}

double DecodeNumber(const unsigned char* key) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(key[i]) << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int CompareCharacterKeys(const unsigned char* a, const unsigned char* b, int keyLength) {
    for (int i = 0; i < keyLength; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int CompareNumbers(double a, double b) {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;
}

} // namespace orvita::ndx
