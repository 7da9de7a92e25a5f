#include "engine/NdxKey.h"

#include "util/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace orvita::ndx {

namespace {
unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
} // namespace

double KeyNumber(std::string_view text) { return DecimalValue(text); }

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
