/*
 * Converts text between Windows-1252, code page 850 and UTF-8, with Unicode code points as the
 * common middle. The two high tables give the code point of a byte; the way back searches the
 * Windows-1252 table or uses byte tables built once from both. Conversion between the two code
 * pages always gives one byte for one byte and falls back on look-alikes, while Utf8ToWin1252
 * refuses text it cannot represent exactly.
 */
#include "platform/Charset.h"

#include <array>

namespace orvita {
namespace {

// Windows-1252 0x80..0x9F; 0xA0..0xFF are the same as Unicode.
constexpr char32_t win1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// Code page 850 0x80..0xFF.
constexpr char32_t cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};

char32_t cp850ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : cp850High[byte - 0x80]; }

// Look-alikes for characters code page 850 lacks (see the header).
char oemLookAlike(char32_t c) {
    // The answer has to be a single byte, so an ellipsis becomes one dot and the ligature U+0152 a
    // plain O. Characters without a case, such as the euro sign, become '?'.
    switch (c) {
    case 0x201A: return ',';
    case 0x201E:
    case 0x201C:
    case 0x201D: return '"';
    case 0x2018:
    case 0x2019: return '\'';
    case 0x2013:
    case 0x2014: return '-';
    case 0x2026: return '.';
    case 0x2022: return '*';
    case 0x2039: return '<';
    case 0x203A: return '>';
    case 0x2020:
    case 0x2021: return '+';
    case 0x02C6: return '^';
    case 0x02DC: return '~';
    case 0x2030: return '%';
    case 0x0160: return 'S';
    case 0x0161: return 's';
    case 0x017D: return 'Z';
    case 0x017E: return 'z';
    case 0x0152: return 'O';
    case 0x0153: return 'o';
    case 0x0178: return 'Y';
    default: return '?';
    }
}

// Look-alikes for characters Windows-1252 lacks (see the header).
char ansiLookAlike(char32_t c) {
    switch (c) {
    case 0x2502:
    case 0x2551: return '|';
    case 0x2500: return '-';
    case 0x2550: return '=';
    case 0x2591:
    case 0x2592:
    case 0x2593:
    case 0x2588:
    case 0x2584:
    case 0x2580:
    case 0x25A0: return '#';
    case 0x0131: return 'i';
    case 0x2017: return '_';
    // The remaining box-drawing characters, corners and crossings, become '+': byte 0xC9 of code
    // page 850 is U+2554 and ends up here.
    default: return c >= 0x2500 && c <= 0x257F ? '+' : '?';
    }
}

// Both tables are indexed by the byte's unsigned value.
struct ByteTables {
    std::array<char, 256> toOem{};
    std::array<char, 256> toAnsi{};
};

const ByteTables& byteTables() {
    // Built on the first call and constant afterwards; C++ guarantees that this happens once, even
    // with several threads.
    static const ByteTables tables = [] {
        ByteTables t;
        for (int b = 0; b < 256; ++b) {
            // Only a first filling: at this point even 'A' gets '?'. The second loop puts the
            // exact matches over it, so it has to run after this one.
            t.toOem[b] = oemLookAlike(Win1252ToUnicode(static_cast<unsigned char>(b)));
            unsigned char ansi = 0;
            t.toAnsi[b] = UnicodeToWin1252(cp850ToUnicode(static_cast<unsigned char>(b)), ansi)
                              ? static_cast<char>(ansi)
                              : ansiLookAlike(cp850ToUnicode(static_cast<unsigned char>(b)));
        }
        // Reads code page 850 backwards: byte 0x84 is U+00E4, which is 0xE4 in Windows-1252, so
        // toOem[0xE4] becomes 0x84. Entries that no byte reaches keep their look-alike.
        for (int o = 0; o < 256; ++o) {
            unsigned char ansi = 0;
            if (UnicodeToWin1252(cp850ToUnicode(static_cast<unsigned char>(o)), ansi))
                t.toOem[ansi] = static_cast<char>(o);
        }
        return t;
    }();
    return tables;
}

// Decodes one character at text[i], advancing i; false on malformed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
bool nextUtf8(std::string_view text, std::size_t& i, char32_t& c) {
    // The caller must make sure that i is inside the text.
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        c = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives the number of following bytes and the top bits of the value; min is
        // the smallest value that needs this length.
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // The sequence needs extra + 1 bytes: a lead of 0xE2 with only two bytes left (2 <= 2) is cut
    // short.
    if (text.size() - i <= static_cast<std::size_t>(extra))
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: C3 A4 starts with 3 and gives (3 << 6) | 0x24 = 0xE4.
        c = (c << 6) | (next & 0x3F);
    }
    i += extra + 1;
    // C0 80 decodes to 0, below min 0x80, and is refused as overlong. By then i has already moved
    // on, so after false neither i nor c should be used.
    return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

} // namespace

// Each byte has a code point. Those without a character of their own, such as 0x81, stand in the
// table as themselves and so survive the way there and back.
char32_t Win1252ToUnicode(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? win1252High[byte - 0x80] : byte; }

bool UnicodeToWin1252(char32_t c, unsigned char& byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    // Code points 0x80 to 0x9F are searched too: U+0081 is in the table, U+0080 is not and is
    // refused. On false, byte is left as it was.
    for (int k = 0; k < 32; ++k) {
        if (win1252High[k] == c) {
            byte = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

bool IsWin1252Char(char32_t c) {
    unsigned char ignored = 0;
    return UnicodeToWin1252(c, ignored);
}

void AppendUtf8(std::string& out, char32_t c) {
    // The value decides the length, and no check is made for surrogates or values past U+10FFFF.
    // U+20AC takes three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Win1252ToUtf8(std::string_view win1252) {
    std::string out;
    // The least that is needed; a byte from 0x80 up becomes two or three bytes.
    out.reserve(win1252.size());
    for (char b : win1252)
        AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

bool Utf8ToWin1252(std::string_view utf8, std::string& win1252) {
    // Collected apart from the result, so win1252 keeps its old content when any character is
    // malformed or has no Windows-1252 byte. Empty input succeeds and gives an empty string.
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        unsigned char byte = 0;
        if (!nextUtf8(utf8, i, c) || !UnicodeToWin1252(c, byte))
            return false;
        out += static_cast<char>(byte);
    }
    win1252 = std::move(out);
    return true;
}

// The cast matters where char is signed: 0xE4 would otherwise be a negative index.
char AnsiToOem(char ansi) { return byteTables().toOem[static_cast<unsigned char>(ansi)]; }

char OemToAnsi(char oem) { return byteTables().toAnsi[static_cast<unsigned char>(oem)]; }

std::string AnsiToOem(std::string_view ansi) {
    std::string out(ansi);
    for (char& c : out)
        c = AnsiToOem(c);
    return out;
}

std::string OemToAnsi(std::string_view oem) {
    std::string out(oem);
    for (char& c : out)
        c = OemToAnsi(c);
    return out;
}

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // Accepts the same sequences as nextUtf8, but judges them by byte ranges without working out
    // the value.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The allowed range of the second byte, narrowed below for four leads: E0 and F0 raise the
    // lower end against overlong forms, ED lowers the upper end to keep surrogates out, and F4
    // lowers it to stop at U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

std::string MixedTextToUtf8(std::string_view mixed) {
    std::string out;
    for (std::size_t i = 0; i < mixed.size();) {
        const std::size_t length = Utf8SequenceLength(mixed, i);
        // Well-formed sequences are copied; ASCII (1) and stray bytes (0) are read as
        // Windows-1252. C3 A4 therefore stays as it is, while E4 followed by a space is no
        // sequence and becomes C3 A4. Windows-1252 characters that happen to form a valid sequence
        // count as UTF-8.
        if (length > 1) {
            out.append(mixed.substr(i, length));
            i += length;
        } else {
            out += Win1252ToUtf8(mixed.substr(i, 1));
            ++i;
        }
    }
    return out;
}

} // namespace orvita
