#pragma once

// Keys of an index: how a key text becomes the bytes stored in an entry, and
// the order of stored keys.
//
// Character keys are the text padded with blanks or cut to the key length and
// compare byte by byte after folding a-z to upper case (so "Meier" and
// "MEIER" are equal for the order, and an umlaut sorts by its byte value
// after "Z"). Numeric keys are IEEE doubles stored little-endian: the text of
// an N field read as a decimal number, of a D field its eight digits YYYYMMDD
// read as a number; a text that is not a plain decimal number gives 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvita::ndx {

// Plain decimal text with optional blanks around it, an optional sign and an
// optional "." fraction; anything else (empty, "1,5", "1e3", "12abc") is 0.
double KeyNumber(std::string_view text);

std::string CharacterKey(std::string_view text, int keyLength);
std::string NumericKey(std::string_view text);

double DecodeNumber(const unsigned char* key);

// <0, 0, >0 as a is smaller, equal or greater than b in the key order.
int CompareCharacterKeys(const unsigned char* a, const unsigned char* b, int keyLength);
// A NaN from a damaged file compares equal to everything: the order is then
// meaningless, but every walk stays bounded.
int CompareNumbers(double a, double b);

} // namespace orvita::ndx
