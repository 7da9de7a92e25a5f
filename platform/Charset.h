#pragma once

// Character sets at the program's edges. Every byte string in tables and
// settings is Windows-1252; the UI speaks Unicode (UTF-8 here), and DOS
// programs (mail merge, import with the "ASCII" option) speak code page 850.
// The tables are our own, so the conversions are the same on every machine.
//
// Windows-1252 <-> Unicode
// - All 256 bytes have a character: the five bytes Windows-1252 leaves
//   undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, ...,
//   as Windows itself maps them, so any byte string survives the round trip.
// - The way back never replaces: a text with a character Windows-1252 cannot
//   hold (or with broken UTF-8) is refused as a whole, so input fields can
//   tell the user instead of storing something else.
//
// Windows-1252 <-> code page 850 (the ANSI/OEM conversion of exported text)
// - Byte for byte, the length never changes (fixed-width fields rely on it).
// - Bytes 0x00..0x7F and every character both sets hold convert exactly and
//   come back unchanged.
// - A character the target cannot hold becomes a look-alike ASCII character
//   where there is an obvious one, otherwise '?':
//     to 850:   ‚ -> ,   „ “ ” -> "   ‘ ’ -> '   – — -> -   … -> .   • -> *
//               ‹ › -> < >   † ‡ -> +   ˆ -> ^   ˜ -> ~   ‰ -> %
//               Š š Ž ž Œ œ Ÿ -> S s Z z O o Y   € ™ and the undefined five -> ?
//     to 1252:  │ ║ -> |   ─ -> -   ═ -> =   other box-drawing pieces -> +
//               ░ ▒ ▓ █ ▄ ▀ ■ -> #   ı -> i   ‗ -> _

#include <string>
#include <string_view>

namespace orvita {

// The Unicode character of one Windows-1252 byte.
char32_t Win1252ToUnicode(unsigned char byte);

// Whether Windows-1252 can hold the character (input fields refuse the rest).
bool IsWin1252Char(char32_t c);

// The byte for a character; false (byte untouched) when there is none.
bool UnicodeToWin1252(char32_t c, unsigned char& byte);

std::string Win1252ToUtf8(std::string_view win1252);

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// False, leaving win1252 unchanged, when the text is not valid UTF-8 or holds
// a character Windows-1252 cannot hold.
bool Utf8ToWin1252(std::string_view utf8, std::string& win1252);

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// A message that mixes paths (the file system's bytes, UTF-8 as a rule) with
// Windows-1252 text, as the engine's are: well-formed UTF-8 sequences are
// kept, every other byte is read as Windows-1252.
std::string MixedTextToUtf8(std::string_view mixed);

// Windows-1252 to code page 850 and back, as described above.
char AnsiToOem(char ansi);
char OemToAnsi(char oem);
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

} // namespace orvita
