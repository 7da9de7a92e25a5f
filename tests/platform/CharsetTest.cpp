/*
 * Checks the conversions between Windows-1252, UTF-8 and code page 850, first against tables
 * written out here and then against the system's iconv. The UTF-8 direction must be lossless or
 * refuse the whole text, while the code page 850 direction replaces what it cannot hold by a
 * look-alike. The last test walks over all 256 byte values and skips itself where iconv lacks one
 * of the two charsets, so the fixed tables above it must stand on their own.
 */
#include "platform/Charset.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <optional>

using namespace orvita;

namespace {

// Takes an int so that the tables can write values such as 0xE4 without a narrowing cast at each
// place; the cast to char happens here once.
std::string byteText(int b) { return std::string(1, static_cast<char>(b)); }

// ---- Windows-1252 and UTF-8 -----------------------------------------------

TEST(Charset, EveryWin1252ByteSurvivesUtf8) {
    std::string all;
    // The loop starts at 0, so the text begins with a zero byte and the conversions have to go by
    // length, not by a terminator.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Win1252ToUtf8(all);
    std::string back;
    ASSERT_TRUE(Utf8ToWin1252(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(Charset, KnownCharactersInUtf8) {
    EXPECT_EQ(Win1252ToUtf8("M\xE4rz \x80 \x84 \x93\x94 \x96 \xDF"),
              "M\xC3\xA4rz \xE2\x82\xAC \xE2\x80\x9E \xE2\x80\x9C\xE2\x80\x9D \xE2\x80\x93 \xC3\x9F");
    // The five undefined bytes stand for the C1 controls of the same number.
    EXPECT_EQ(Win1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

struct RefusedCase {
    const char* name;
    std::string utf8;
};

class Utf8Refused : public ::testing::TestWithParam<RefusedCase> {};

// A refusal must leave the caller's string as it was. Several cases begin with convertible
// characters ("ab", "a", "M"), so a converter that wrote its output as it went along would show up
// in the target.
TEST_P(Utf8Refused, LeavesTheTargetAlone) {
    std::string target = "unchanged";
    EXPECT_FALSE(Utf8ToWin1252(GetParam().utf8, target));
    EXPECT_EQ(target, "unchanged");
}

// C2 80 is well-formed and decodes to U+0080, yet it is refused because byte 0x80 already stands
// for the euro sign. The malformed ones each break another rule: C0 AF spends two bytes on a
// slash, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last code
// point. The name becomes part of the test's name, so it may hold letters, digits and underscores
// but no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Refused,
    ::testing::Values(RefusedCase{"CjkCharacter", "ab\xE4\xB8\x80"}, RefusedCase{"LatinExtended", "\xC4\x80"}, // U+0100
                      RefusedCase{"C1ControlOfEuroByte", "\xC2\x80"}, RefusedCase{"Emoji", "\xF0\x9F\x98\x80"},
                      RefusedCase{"LoneContinuationByte", "a\x80"}, RefusedCase{"TruncatedSequence", "a\xC3"},
                      RefusedCase{"OverlongSlash", "\xC0\xAF"}, RefusedCase{"Surrogate", "\xED\xA0\x80"},
                      RefusedCase{"BeyondUnicode", "\xF4\x90\x80\x80"}, RefusedCase{"Win1252BytesAsIfUtf8", "M\xE4rz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Charset, InputFieldsTestEachCharacter) {
    EXPECT_TRUE(IsWin1252Char(U'A'));
    EXPECT_TRUE(IsWin1252Char(U'\u00E4'));
    EXPECT_TRUE(IsWin1252Char(U'\u20AC'));
    // U+0081 passes because byte 0x81 is undefined and stands for the control of the same number;
    // U+0080 below fails because its byte is taken by the euro sign.
    EXPECT_TRUE(IsWin1252Char(U'\u0081'));
    EXPECT_FALSE(IsWin1252Char(U'\u0080'));
    EXPECT_FALSE(IsWin1252Char(U'\u0100'));
    EXPECT_FALSE(IsWin1252Char(U'\u4E00'));
}

// ---- Windows-1252 and code page 850 ---------------------------------------

struct OemCase {
    const char* name;
    int ansi;
    int oem;
};

class GermanLetters : public ::testing::TestWithParam<OemCase> {};

// Each pair is exact, so it must hold in both directions; pairs that only work one way belong to
// NotInTarget.
TEST_P(GermanLetters, ConvertBothWays) {
    EXPECT_EQ(AnsiToOem(byteText(GetParam().ansi)), byteText(GetParam().oem));
    EXPECT_EQ(OemToAnsi(byteText(GetParam().oem)), byteText(GetParam().ansi));
}

INSTANTIATE_TEST_SUITE_P(Cases, GermanLetters,
                         ::testing::Values(OemCase{"SmallAUmlaut", 0xE4, 0x84}, OemCase{"SmallOUmlaut", 0xF6, 0x94},
                                           OemCase{"SmallUUmlaut", 0xFC, 0x81}, OemCase{"CapitalAUmlaut", 0xC4, 0x8E},
                                           OemCase{"CapitalOUmlaut", 0xD6, 0x99}, OemCase{"CapitalUUmlaut", 0xDC, 0x9A},
                                           OemCase{"SharpS", 0xDF, 0xE1}, OemCase{"SmallEAcute", 0xE9, 0x82},
                                           OemCase{"Pound", 0xA3, 0x9C}, OemCase{"SmallF", 0x83, 0x9F},
                                           OemCase{"NoBreakSpace", 0xA0, 0xFF}, OemCase{"Ascii", 'A', 'A'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Charset, SharedCharactersRoundTripBothWays) {
    int sharedAnsi = 0;
    int sharedOem = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // A byte counts only if it comes back unchanged. 0x84, for instance, becomes a plain
        // double quote and returns as 0x22, so it is not counted.
        if (OemToAnsi(AnsiToOem(c)) == c)
            ++sharedAnsi;
        if (AnsiToOem(OemToAnsi(c)) == c)
            ++sharedOem;
    }
    // ASCII, the 96 characters of 0xA0..0xFF and the florin sign.
    EXPECT_EQ(sharedAnsi, 128 + 96 + 1);
    // The two counts must match, since each shared character takes one byte on either side. That
    // leaves 256 - 225 = 31 bytes on each side that turn into look-alikes.
    EXPECT_EQ(sharedOem, 128 + 96 + 1);
}

// One-way cases, using the same struct as the exact pairs; no way back is checked, as the
// look-alike is an ordinary character of its own.
class NotInTarget : public ::testing::TestWithParam<OemCase> {};

TEST_P(NotInTarget, AnsiBecomesItsLookAlike) {
    EXPECT_EQ(AnsiToOem(byteText(GetParam().ansi)), byteText(GetParam().oem));
}

// Passing such a byte through unchanged would give a wrong letter rather than a harmless one: 0x81
// is the small u umlaut in code page 850 and 0x84 the small a umlaut.
INSTANTIATE_TEST_SUITE_P(ToOem, NotInTarget,
                         ::testing::Values(OemCase{"LowDoubleQuote", 0x84, '"'}, OemCase{"LeftDoubleQuote", 0x93, '"'},
                                           OemCase{"RightSingleQuote", 0x92, '\''}, OemCase{"EnDash", 0x96, '-'},
                                           OemCase{"EmDash", 0x97, '-'}, OemCase{"Ellipsis", 0x85, '.'},
                                           OemCase{"CapitalSCaron", 0x8A, 'S'}, OemCase{"Euro", 0x80, '?'},
                                           OemCase{"UndefinedByte", 0x81, '?'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte becomes exactly one byte, so a frame drawn with line characters keeps its width.
TEST(Charset, OemCharactersWithoutAnsiBecomeLookAlikes) {
    EXPECT_EQ(OemToAnsi("\xC9\xCD\xBB"), "+=+"); // ╔═╗
    EXPECT_EQ(OemToAnsi("\xB3\xC4\xBA"), "|-|"); // │─║
    EXPECT_EQ(OemToAnsi("\xB0\xDB\xFE"), "###"); // ░█■
    EXPECT_EQ(OemToAnsi("\xD5\xF2"), "i_");      // ı‗
}

// ---- against the system's converter --------------------------------------

// Converts one byte string with iconv; nothing when it refuses.
std::optional<std::string> systemConvert(const char* from, const char* to, const std::string& in) {
    iconv_t cd = ::iconv_open(to, from);
    // iconv_open reports failure as -1 cast to the handle type, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // iconv wants a pointer to writable characters and moves it along, hence the copy of the
    // input.
    std::string input = in;
    // Sixteen bytes are ample, because the test passes one character at a time and it takes at
    // most three bytes in UTF-8.
    std::string out(16, '\0');
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    // outLeft counts the unused bytes: for the euro sign 13 of 16 remain, so the result is cut to
    // 3.
    out.resize(out.size() - outLeft);
    return out;
}

bool systemKnows(const char* charset) {
    iconv_t cd = ::iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    ::iconv_close(cd);
    return true;
}

// Each byte is sent through iconv and through our tables, and the two results are compared. UTF-8
// serves as the common form, so a single loop covers both code pages and both directions.
TEST(Charset, TablesAgreeWithTheSystemConverter) {
    if (!systemKnows("CP850") || !systemKnows("CP1252"))
        GTEST_SKIP() << "iconv has no CP850 or CP1252 here";
    for (int b = 0; b < 256; ++b) {
        const std::string one = byteText(b);
        // Windows-1252: iconv leaves the five undefined bytes out, we map them.
        const auto ansiUtf8 = systemConvert("CP1252", "UTF-8", one);
        if (ansiUtf8) {
            EXPECT_EQ(Win1252ToUtf8(one), *ansiUtf8) << "1252 byte " << b;
        } else {
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << "1252 byte " << b;
        }

        // Code page 850 to Windows-1252 wherever the character exists in both.
        const auto oemUtf8 = systemConvert("CP850", "UTF-8", one);
        // Code page 850 gives every byte a character, so a refusal here is a failure and not a
        // case to skip.
        ASSERT_TRUE(oemUtf8) << "850 byte " << b;
        std::string ansi;
        // Utf8ToWin1252 decides whether the character exists in both code pages. When it refuses,
        // as for line-drawing characters, there is no exact answer to compare and the look-alike
        // tests apply instead.
        if (Utf8ToWin1252(*oemUtf8, ansi)) {
            EXPECT_EQ(OemToAnsi(one), ansi) << "850 byte " << b;
        }

        // And back: every 1252 character that 850 holds lands on iconv's byte.
        if (ansiUtf8) {
            // Characters that iconv refuses for code page 850 are passed over; what AnsiToOem
            // makes of them is a choice of our own table.
            if (const auto oem = systemConvert("UTF-8", "CP850", *ansiUtf8)) {
                EXPECT_EQ(AnsiToOem(one), *oem) << "1252 byte " << b;
            }
        }
    }
}

} // namespace
