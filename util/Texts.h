#pragma once

// Small text helpers shared by the whole program. Letter case is folded for
// the ASCII letters a-z only: umlauts and other Windows-1252 letters keep
// their byte value, as the stored tables and indexes expect.

#include <string>
#include <string_view>

namespace orvita {

inline char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with a-z turned to A-Z.
std::string UpperAscii(std::string text);

// The text without blanks (0x20 only) at either end; "" for an all-blank text.
std::string TrimBlanks(std::string_view text);

// 0..99 as two digits with a leading zero (5 gives "05"); other values modulo 100.
std::string TwoDigits(int value);

} // namespace orvita
