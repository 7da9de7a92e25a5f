#include "engine/NdxKey.h"

#include "util/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace orvita::ndx {

namespace {
unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Eight key bytes as one word, the first byte lowest.
std::uint64_t loadWord(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// fold() on each byte of a word: a byte below 0x80 whose low seven bits lie
// in 'a'..'z' loses its 0x20 bit. No sum below carries into the next byte.
std::uint64_t foldWord(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t low7 = w & ~highBits;
    const std::uint64_t aboveZ = low7 + (0x7F - 'z') * ones;
    const std::uint64_t fromA = low7 + (0x80 - 'a') * ones;
    const std::uint64_t lower = (fromA ^ aboveZ) & ~w & highBits;
    return w ^ (lower >> 2);
}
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
    const std::uint64_t bits = loadWord(key);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int CompareCharacterKeys(const unsigned char* a, const unsigned char* b, int keyLength) {
    // Eight bytes at a time: identical words are equal after folding too;
    // where folded words differ, their first differing byte decides, as it
    // would byte by byte.
    int i = 0;
    for (; keyLength - i >= 8; i += 8) {
        const std::uint64_t rawX = loadWord(a + i);
        const std::uint64_t rawY = loadWord(b + i);
        if (rawX == rawY)
            continue;
        const std::uint64_t x = foldWord(rawX);
        const std::uint64_t y = foldWord(rawY);
        if (x != y) {
            const int shift = std::countr_zero(x ^ y) & ~7;
            return ((x >> shift) & 0xFF) < ((y >> shift) & 0xFF) ? -1 : 1;
        }
    }
    for (; i < keyLength; ++i) {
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
