/*
 * Pins down how numbers, coordinate lists, strings and fonts pass through an INI file, both as
 * values read back and as the exact bytes a write leaves. The tests share a fixture that points
 * the config directory into a temporary one, so no file carries over from test to test. The
 * parameterised suites store one text under [S] K and call one reader on it; the others write
 * through the SF functions and then compare bytes or read again. A missing key and an unusable
 * value are kept apart: the first gives the caller's default where the reader takes one, the
 * second gives 0 or false.
 */
#include "util/SettingsFile.h"

#include "platform/Paths.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orvita;
using orvita::testing::ReadBytes;
using orvita::testing::TemporaryDirectory;
using orvita::testing::WriteBytes;
namespace SF = orvita::SettingsFile;

namespace {

// Every test gets its own config directory; the user's settings stay untouched.
class SettingsFileTest : public ::testing::Test {
protected:
    // Puts one value as text under [S] K (nothing: the key is missing).
    void store(const std::optional<std::string>& value) {
        // An empty string still writes "K=", so the key exists with an empty value; only nullopt
        // leaves it out. Readers answer the two differently: ReadInt gives 0 for the first and its
        // default for the second.
        writeFile(value ? "[S]\r\nK=" + *value + "\r\n" : "[S]\r\n");
    }
    // The directory has to exist before the file can be written. Creating it again does no harm,
    // so a test may store several times.
    void writeFile(const std::string& bytes) {
        std::filesystem::create_directories(ConfigDirectory());
        WriteBytes(SF::SettingsFilePath(), bytes);
    }
    std::string fileBytes() const { return ReadBytes(SF::SettingsFilePath()); }

    // The order of these two members matters: config is built from dir's path, so dir must come
    // first. They are destroyed in reverse, so the directory setting ends before the directory
    // object does.
    TemporaryDirectory dir;
    ScopedConfigDirectory config{dir.path() + "orvita"};
};

TEST_F(SettingsFileTest, FileLivesInTheConfigDirectory) {
    EXPECT_EQ(SF::SettingsFilePath(), dir.path() + "orvita/ORVITA.INI");
    // This test does not go through writeFile(), so it makes no directory itself before the write.
    EXPECT_TRUE(SF::WriteString("OPTIONEN", "DATENPFAD", "/daten/"));
    EXPECT_EQ(fileBytes(), "[OPTIONEN]\r\nDATENPFAD=/daten/\r\n");
}

// ---- numbers read back from stored texts ----------------------------------

struct NumberCase {
    const char* name;
    // With nullopt the key is left out of the file.
    std::optional<std::string> stored;
    // 32 bits wide to hold the limits that ReadLong is tested with. For ReadBool, 1 stands for
    // true and 0 for false.
    std::int32_t expected;
};

// GoogleTest builds the test's name from this, so the names must be unique within a suite and hold
// only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; }

// SettingsFileTest is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReadInt : public SettingsFileTest, public ::testing::WithParamInterface<NumberCase> {};

// The default 77 is no other case's result, so it shows that only a missing key falls back to it;
// a text without a number gives 0.
TEST_P(ReadInt, TakesTheLeadingNumber) {
    store(GetParam().stored);
    EXPECT_EQ(SF::ReadInt("S", "K", 77), GetParam().expected);
}

// Values are cut to 16 bits with sign: 65535 - 65536 = -1 and 70000 - 65536 = 4464. Digits count
// up to the first other character, and a plus sign already is such a character.
INSTANTIATE_TEST_SUITE_P(Cases, ReadInt,
                         ::testing::Values(NumberCase{"Plain", "145", 145}, NumberCase{"Negative", "-13", -13},
                                           NumberCase{"Zero", "0", 0}, NumberCase{"TextAfterNumber", "12abc", 12},
                                           NumberCase{"NoNumber", "abc", 0}, NumberCase{"Empty", "", 0},
                                           NumberCase{"MinusOnly", "-", 0}, NumberCase{"PlusNotASign", "+5", 0},
                                           NumberCase{"WrapsAt16Bits", "65535", -1},
                                           NumberCase{"WrapsPast16Bits", "70000", 4464},
                                           NumberCase{"Missing", std::nullopt, 77}),
                         caseName);

class ReadLong : public SettingsFileTest, public ::testing::WithParamInterface<NumberCase> {};

// Stricter than ReadInt: "12abc" gives 0 here and 12 there.
TEST_P(ReadLong, TakesOnlyAWholeNumber) {
    store(GetParam().stored);
    EXPECT_EQ(SF::ReadLong("S", "K", 123456), GetParam().expected);
}

// One above the highest value gives 0; it neither wraps nor stops at the limit. In the
// thirteen-character case twelve zeros and the 4 are read and the 2 is lost, so 42 comes back as
// 4.
INSTANTIATE_TEST_SUITE_P(Cases, ReadLong,
                         ::testing::Values(NumberCase{"DayNumber", "12845", 12845},
                                           NumberCase{"Lowest", "-2147483648", INT32_MIN},
                                           NumberCase{"Highest", "2147483647", INT32_MAX},
                                           NumberCase{"TooLarge", "2147483648", 0},
                                           NumberCase{"TextAfterNumber", "12abc", 0}, NumberCase{"Empty", "", 0},
                                           NumberCase{"OnlyThirteenCharactersRead", "00000000000042", 4},
                                           NumberCase{"Missing", std::nullopt, 123456}),
                         caseName);

class ReadBool : public SettingsFileTest, public ::testing::WithParamInterface<NumberCase> {};

// The default is true, so the cases that expect false cannot pass by falling back to it.
TEST_P(ReadBool, TrueOnlyForOne) {
    store(GetParam().stored);
    EXPECT_EQ(SF::ReadBool("S", "K", true), GetParam().expected == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBool,
                         ::testing::Values(NumberCase{"One", "1", 1}, NumberCase{"Zero", "0", 0},
                                           NumberCase{"TwoIsFalse", "2", 0}, NumberCase{"TextIsFalse", "ja", 0},
                                           NumberCase{"MissingTakesDefault", std::nullopt, 1}),
                         caseName);

// Nothing has been stored here, so the answer must follow the default both ways.
TEST_F(SettingsFileTest, MissingBoolTakesEitherDefault) {
    EXPECT_TRUE(SF::ReadBool("OPTIONEN", "SIDEBAR", true));
    EXPECT_FALSE(SF::ReadBool("OPTIONEN", "SIDEBAR", false));
}

// ---- integer lists --------------------------------------------------------

struct PointCase {
    const char* name;
    std::optional<std::string> stored;
    std::int16_t x, y;
};

class ReadPoint : public SettingsFileTest, public ::testing::WithParamInterface<PointCase> {};

// Both variables start at 99, a value no case expects, so the test also shows that the read sets
// both of them, even for a missing key.
TEST_P(ReadPoint, SplitsAtCommas) {
    store(GetParam().stored);
    std::int16_t x = 99, y = 99;
    SF::ReadPoint("S", "K", x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, GetParam().y);
}

// A piece that is empty, malformed or beyond 16 bits becomes 0 without touching its neighbour:
// "1x,7," gives 0 and 7. In the fifteen-character case fourteen digits and the comma use up the
// limit, so the 5 is never seen and y is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPoint,
    ::testing::Values(PointCase{"TrailingComma", "15,15,", 15, 15}, PointCase{"NoTrailingComma", "15,15", 15, 15},
                      PointCase{"OneValue", "15", 15, 0}, PointCase{"EmptyFirstPiece", ",15,", 0, 15},
                      PointCase{"Negative", "-30000,-7,", -30000, -7}, PointCase{"InvalidPiece", "1x,7,", 0, 7},
                      PointCase{"BlanksAroundPieces", "15, 15 ,", 15, 15},
                      PointCase{"BeyondSixteenBitsIsZero", "99999,7,", 0, 7},
                      PointCase{"BelowSixteenBitsIsZero", "12,-32769,", 12, 0},
                      PointCase{"SixteenBitLimitsKept", "32767,-32768,", 32767, -32768},
                      PointCase{"OnlyFifteenCharactersRead", "00000000000001,5", 1, 0},
                      PointCase{"Missing", std::nullopt, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Four different values show that none of the coordinates changes places.
TEST_F(SettingsFileTest, RectangleKeepsItsOrderAndFetchLimit) {
    store("10,20,30,40,");
    std::int16_t a = 0, b = 0, c = 0, d = 0;
    SF::ReadRect("S", "K", a, b, c, d);
    EXPECT_EQ((std::array{a, b, c, d}), (std::array<std::int16_t, 4>{10, 20, 30, 40}));

    // 40 characters are read: the fourth value loses its last digit.
    store(std::string(30, '0') + "1,2,3,45678,");
    // The 30 zeros and "1,2,3," take 36 characters, which leaves four for the last value: 4567 of
    // 45678.
    SF::ReadRect("S", "K", a, b, c, d);
    EXPECT_EQ((std::array{a, b, c, d}), (std::array<std::int16_t, 4>{1, 2, 3, 4567}));

    // A value beyond 16 bits is no coordinate: it reads as 0, not wrapped.
    store("10,65536,99999,40,");
    // 65536 would be 0 even if it wrapped; 99999 tells the two apart, since wrapping would give
    // -31073.
    SF::ReadRect("S", "K", a, b, c, d);
    EXPECT_EQ((std::array{a, b, c, d}), (std::array<std::int16_t, 4>{10, 0, 0, 40}));
}

// An index is appended straight to the key, so index 3 makes ABSKOORDS3. The expected bytes also
// fix the empty line between two sections.
TEST_F(SettingsFileTest, ListsWrittenWithTrailingCommas) {
    SF::WritePoint("S", "P", 15, -15);
    SF::WriteRect("S", "R", 10, 20, 30, 40);
    SF::WriteIndexedPoint("BRIEFUMSCHLAG", "ABSKOORDS", 3, 7, 8);
    EXPECT_EQ(fileBytes(), "[S]\r\nP=15,-15,\r\nR=10,20,30,40,\r\n\r\n[BRIEFUMSCHLAG]\r\nABSKOORDS3=7,8,\r\n");
    std::int16_t x = 0, y = 0;
    SF::ReadIndexedPoint("BRIEFUMSCHLAG", "ABSKOORDS", 3, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

// ---- strings, writes and numbered keys ------------------------------------

TEST_F(SettingsFileTest, StringsCutToTheBuffer) {
    // The umlaut is one byte here, so sizes count characters and bytes alike.
    store("M\xFCnchen");
    EXPECT_EQ(SF::ReadString("S", "K", "x", 256), "M\xFCnchen");
    // The size includes room for a terminator, as with a C buffer: 4 leaves three characters. The
    // default is cut in the same way below, and size 0 gives an empty string.
    EXPECT_EQ(SF::ReadString("S", "K", "x", 4), "M\xFCn");
    EXPECT_EQ(SF::ReadString("S", "MISSING", "Vorgabe", 256), "Vorgabe");
    EXPECT_EQ(SF::ReadString("S", "MISSING", "Vorgabe", 4), "Vor");
    EXPECT_EQ(SF::ReadString("S", "K", "x", 0), "");
    store("");
    // A key that is present but empty wins over the default.
    EXPECT_EQ(SF::ReadString("S", "K", "Vorgabe", 256), "");
}

TEST_F(SettingsFileTest, NumbersWrittenInDecimal) {
    SF::WriteInt("S", "I", -13);
    SF::WriteInt("S", "Z", 0);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as a negated literal.
    SF::WriteLong("S", "L", -2147483647 - 1);
    SF::WriteBool("S", "T", true);
    SF::WriteBool("S", "F", false);
    // Keys stand in the order in which they were first written, and truth values are stored as 1
    // and 0.
    EXPECT_EQ(fileBytes(), "[S]\r\nI=-13\r\nZ=0\r\nL=-2147483648\r\nT=1\r\nF=0\r\n");
    EXPECT_EQ(SF::ReadInt("S", "I", 0), -13);
    EXPECT_EQ(SF::ReadLong("S", "L", 0), INT32_MIN);
}

TEST_F(SettingsFileTest, NumberedKeys) {
    EXPECT_EQ(SF::NumberedKey("FELD", 10), "FELD10");
    EXPECT_EQ(SF::NumberedKey("FELD", 0), "FELD0");
    EXPECT_EQ(SF::NumberedKey("ZEILE", 12), "ZEILE12");
    SF::WriteIndexedString("ADRESSVERWALTUNG", "ANREDE", 2, "Frau");
    SF::WriteIndexedInt("LISTENDRUCK", "BREITE", 0, 35);
    EXPECT_EQ(SF::ReadString("ADRESSVERWALTUNG", "ANREDE2", "", 64), "Frau");
    // Section and key names are matched without regard to case: lower-case names find what was
    // written in capitals.
    EXPECT_EQ(SF::ReadIndexedString("adressverwaltung", "anrede", 2, "", 64), "Frau");
    EXPECT_EQ(SF::ReadIndexedInt("LISTENDRUCK", "BREITE", 0, -1), 35);
    // Index 1 was never written, so the default comes back and not the value of index 0.
    EXPECT_EQ(SF::ReadIndexedInt("LISTENDRUCK", "BREITE", 1, -1), -1);
}

// The count first, then the items 1..count; a shorter list leaves the rest behind.
TEST_F(SettingsFileTest, ShorterListLeavesOldItemsThatReadersSkip) {
    // Nothing is deleted before writing, so a shorter list overwrites only its own items. Item
    // numbers start at 1, the vector's at 0.
    const auto writeList = [](const std::vector<std::string>& items) {
        SF::WriteInt("ZWISCHENABLAGE", "FELDZAHL", static_cast<std::int16_t>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i)
            SF::WriteIndexedString("ZWISCHENABLAGE", "FELD", static_cast<int>(i + 1), items[i]);
    };
    const auto readList = [] {
        std::vector<std::string> items;
        // The stored count is what keeps old items out: after the second write it is 3, while
        // FELD4 and FELD5 still hold "d" and "e".
        const int count = SF::ReadInt("ZWISCHENABLAGE", "FELDZAHL", 0);
        for (int i = 1; i <= count; ++i)
            items.push_back(SF::ReadIndexedString("ZWISCHENABLAGE", "FELD", i, "", 64));
        return items;
    };
    writeList({"a", "b", "c", "d", "e"});
    writeList({"x", "y", "z"});
    EXPECT_EQ(readList(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(SF::ReadIndexedString("ZWISCHENABLAGE", "FELD", 4, "", 64), "d");
    EXPECT_EQ(SF::ReadIndexedString("ZWISCHENABLAGE", "FELD", 5, "", 64), "e");
}

TEST_F(SettingsFileTest, WriteFailureIsOnlyAFlag) {
    // A plain file takes the path of the config directory, so the INI file cannot be created below
    // it. The write reports false, and the read then acts as for a missing key.
    WriteBytes(dir.path() + "orvita", "a file where the directory should be");
    EXPECT_FALSE(SF::WriteInt("S", "K", 1));
    EXPECT_EQ(SF::ReadInt("S", "K", 5), 5);
}

// ---- fonts ----------------------------------------------------------------

LOGFONT sampleFont() {
    // All fourteen stored fields get a value. The negative numbers and the 255 show that a round
    // trip keeps the sign and the full range of a byte.
    LOGFONT f;
    f.lfHeight = -13;
    f.lfWidth = 7;
    f.lfEscapement = -900;
    f.lfOrientation = 900;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfUnderline = 1;
    f.lfStrikeOut = 0;
    f.lfCharSet = 255;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 5;
    f.lfQuality = 6;
    f.lfPitchAndFamily = 34;
    f.lfFaceName = "Courier New";
    return f;
}

// What reading gives when the section is absent. Fields not set here keep LOGFONT's initial
// values, and the comparisons rely on that.
LOGFONT missingSectionFont() {
    LOGFONT f;
    f.lfHeight = 10;
    f.lfOutPrecision = 3;
    f.lfClipPrecision = 2;
    f.lfPitchAndFamily = 2;
    f.lfFaceName = "Times New Roman";
    return f;
}

TEST_F(SettingsFileTest, FontWrittenAsFourteenKeysInRecordOrder) {
    ASSERT_TRUE(SF::WriteFont("LISTENSCHRIFT", sampleFont()));
    EXPECT_EQ(fileBytes(), "[LISTENSCHRIFT]\r\n"
                           "LFHEIGHT=-13\r\nLFWIDTH=7\r\nLFESCAPEMENT=-900\r\nLFORIENTATION=900\r\n"
                           "LFWEIGHT=700\r\nLFITALIC=1\r\nLFUNDERLINE=1\r\nLFSTRIKEOUT=0\r\n"
                           "LFCHARSET=255\r\nLFOUTPRECISION=4\r\nLFCLIPPRECISION=5\r\nLFQUALITY=6\r\n"
                           "LFPITCHANDFAMILY=34\r\nLFFACENAME=Courier New\r\n");
    // Starts from a different font, so equality with the sample can only come from the read.
    LOGFONT back = missingSectionFont();
    SF::ReadFont("LISTENSCHRIFT", back);
    EXPECT_EQ(back, sampleFont());
}

TEST_F(SettingsFileTest, MissingFontSectionGivesTheDefaultFont) {
    LOGFONT f = sampleFont(); // every field is set by the read
    SF::ReadFont("TITELSCHRIFT", f);
    EXPECT_EQ(f, missingSectionFont());
}

TEST_F(SettingsFileTest, FontSectionLackingOnlyTheHeight) {
    SF::WriteFont("EMPFAENGERSCHRIFT", sampleFont());
    const std::string bytes = fileBytes();
    // Cuts from LFHEIGHT up to LFWIDTH, which removes exactly one line because the height is
    // written first and the width next.
    writeFile(bytes.substr(0, bytes.find("LFHEIGHT")) + bytes.substr(bytes.find("LFWIDTH")));
    LOGFONT f;
    SF::ReadFont("EMPFAENGERSCHRIFT", f);
    LOGFONT expected = sampleFont();
    // Each key falls back on its own: the height becomes 10 while the other fields keep what was
    // stored.
    expected.lfHeight = 10;
    EXPECT_EQ(f, expected);
}

TEST_F(SettingsFileTest, FontBytesTakeTheLow8BitsAndNamesAre31Characters) {
    // -1 has all its low 8 bits set, which is 255; 257 is 256 + 1, so 1 remains. The face name is
    // cut from 40 to 31 characters.
    writeFile("[F]\r\nLFCHARSET=-1\r\nLFITALIC=257\r\nLFFACENAME=" + std::string(40, 'N') + "\r\n");
    LOGFONT f;
    SF::ReadFont("F", f);
    EXPECT_EQ(f.lfCharSet, 255);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfFaceName, std::string(31, 'N'));

    // Writing cuts the name as well. It is read back with room for 255 characters, so the cut to
    // 31 cannot come from the reader.
    f.lfFaceName = std::string(40, 'M');
    SF::WriteFont("G", f);
    EXPECT_EQ(SF::ReadString("G", "LFFACENAME", "", 256), std::string(31, 'M'));
}

TEST_F(SettingsFileTest, DefaultHeadingFont) {
    // Starts from the sample font, so a field left unset by the call would show up in the
    // comparison.
    LOGFONT f = sampleFont();
    SF::DefaultHeadingFont(f);
    LOGFONT expected;
    expected.lfHeight = 20;
    expected.lfWeight = 700;
    expected.lfOutPrecision = 3;
    expected.lfClipPrecision = 2;
    expected.lfPitchAndFamily = 2;
    expected.lfFaceName = "Arial Fett";
    EXPECT_EQ(f, expected);
    EXPECT_FALSE(std::filesystem::exists(SF::SettingsFilePath())); // never stored
}

} // namespace
