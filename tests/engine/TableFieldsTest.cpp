// Field values in the record buffer: lookups, texts, numbers, dates, and the
// engine's message table.

#include <gtest/gtest.h>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"
#include "util/Dates.h"

namespace orvita {
namespace {

using tabletest::DbfImage;
using testing::TemporaryDirectory;

// Fields: 1 NAME1 C40, 2 N10 N10.0, 3 N8 N8.2, 4 DATUM D8, 5 name2 (stored in
// lower case) C5, 6 TAG N1.
class TableFieldsTest : public ::testing::Test {
protected:
    // Writes a one-record table to disk, opens it and leaves record 1 in the buffer, so the tests
    // start from the same known values. When an ASSERT fails in SetUp, googletest skips the test
    // body, which would otherwise work on a table that is not open.
    void SetUp() override {
        DbfImage image;
        image.fields = {{"NAME1", 'C', 40}, {"N10", 'N', 10},  {"N8", 'N', 8, 2},
                        {"DATUM", 'D', 8},  {"name2", 'C', 5}, {"TAG", 'N', 1}};
        image.records = {image.Record({"Alt", "         1", "    2.50", "19950305", "x", "1"})};
        base = dir.path() + "F";
        testing::WriteBytes(base + ".DBF", image.Build());
        table = std::make_unique<DbfTable>(base);
        ASSERT_TRUE(table->Open());
        ASSERT_TRUE(table->GoToRecord(1));
    }

    // Members are destroyed in reverse order, so the table goes before the sink and the directory.
    // With table declared above dir, the directory would go while the table still exists.
    TemporaryDirectory dir;
    std::string base;
    RecordingEngineErrorSink sink;
    std::unique_ptr<DbfTable> table;
};

// Field numbers count from 1 while Fields() is indexed from 0, so Fields()[1] is field 2. These
// lookups answer numbers outside 1 to 6 without a message, which the check of the sink at the end
// confirms.
TEST_F(TableFieldsTest, LookupsByNameAndNumber) {
    EXPECT_EQ(table->FieldCount(), 6);
    EXPECT_EQ(table->FieldNumber("NAME1"), 1);
    EXPECT_EQ(table->FieldNumber("name1"), 1) << "a-z are upper-cased";
    EXPECT_EQ(table->FieldNumber("NAME1   "), 1) << "trailing blanks are dropped";
    EXPECT_EQ(table->FieldNumber(" NAME1"), 0) << "leading blanks are not";
    // The name asked for is upper-cased but the stored one is compared as it stands: name2 becomes
    // NAME2 and no longer equals the stored name2.
    EXPECT_EQ(table->FieldNumber("name2"), 0) << "a name stored in lower case is never found";
    EXPECT_EQ(table->FieldNumber("NAME2"), 0);
    EXPECT_EQ(table->FieldName(5), "name2");
    EXPECT_EQ(table->FieldName(0), "");
    EXPECT_EQ(table->FieldName(7), "");
    EXPECT_EQ(table->FieldType(4), "D");
    EXPECT_EQ(table->FieldType(9), "");
    EXPECT_EQ(table->FieldLength(3), 8);
    EXPECT_EQ(table->FieldDecimals(3), 2);
    // Byte 0 of a record is the deletion flag, so NAME1 fills bytes 1 to 40 and N10 begins at 1 +
    // 40 = 41.
    EXPECT_EQ(table->Fields()[1].offset, 41) << "offsets follow the lengths before";
    EXPECT_TRUE(sink.Messages().empty());
}

// FieldRawText gives the field at its full length, blanks included; FieldText drops the blanks at
// both ends and keeps those inside. Berlin has 6 characters, so 34 blanks fill up the 40 of NAME1.
TEST_F(TableFieldsTest, TextIsPaddedAndTrimmed) {
    table->SetFieldString(1, "Berlin");
    EXPECT_EQ(table->FieldRawText(1), "Berlin" + std::string(34, ' '));
    EXPECT_EQ(table->FieldString(1), table->FieldRawText(1));
    EXPECT_EQ(table->FieldText(1), "Berlin");
    table->SetFieldString(1, "  zwei  Worte ");
    EXPECT_EQ(table->FieldText(1), "zwei  Worte");
    // Fifty characters go into a field of forty. Field 2 follows directly in the buffer, so an
    // overrun by ten would replace all of its text, and the check on field 2 would show it.
    table->SetFieldString(1, std::string(50, 'x'));
    EXPECT_EQ(table->FieldRawText(1), std::string(40, 'x')) << "cut at the field length";
    EXPECT_EQ(table->FieldRawText(2), "         1") << "the neighbour is untouched";
    table->SetFieldString(1, "");
    EXPECT_EQ(table->FieldText(1), "");
    // The length is passed because a string built from the literal alone would already end at the
    // zero byte, and the case would no longer test SetFieldText.
    table->SetFieldText(5, std::string("ab\0cd", 5));
    EXPECT_EQ(table->FieldRawText(5), "ab   ") << "SetFieldText stops at a zero byte";
}

TEST_F(TableFieldsTest, PutsChangeOnlyTheBuffer) {
    table->SetFieldText(1, "Neu");
    // A second table on the same file reads record 1 from disk. Neither Update nor Append was
    // called, so it must still find the old name.
    DbfTable other(base);
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.GoToRecord(1));
    EXPECT_EQ(other.FieldText(1), "Alt");
}

struct NumberWriteCase {
    const char* name;
    int field;
    double value;
    const char* stored;
};

class TableNumberWriteTest : public TableFieldsTest, public ::testing::WithParamInterface<NumberWriteCase> {};

TEST_P(TableNumberWriteTest, RightAlignedWithTheFieldsDecimals) {
    table->SetFieldNumber(GetParam().field, GetParam().value);
    EXPECT_EQ(table->FieldRawText(GetParam().field), GetParam().stored);
}

// The raw text is as long as the field: 2.345678 in N8.2 is rounded to 2.35 and gets four blanks
// in front to make eight characters. A number longer than the field loses digits on the right, so
// twelve digits in N10 leave the first ten.
INSTANTIATE_TEST_SUITE_P(Numbers, TableNumberWriteTest,
                         ::testing::Values(NumberWriteCase{"FiveInLengthTen", 2, 5, "         5"},
                                           NumberWriteCase{"FiveWithTwoDecimals", 3, 5, "    5.00"},
                                           NumberWriteCase{"RoundedToTwoDecimals", 3, 2.345678, "    2.35"},
                                           NumberWriteCase{"NegativeWithDecimals", 3, -12.5, "  -12.50"},
                                           NumberWriteCase{"TooLongKeepsLeftmost", 2, 123456789012.0, "1234567890"},
                                           NumberWriteCase{"FractionCutToNoDecimals", 2, 7.4, "         7"},
                                           NumberWriteCase{"MarkField", 6, 1, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberReadCase {
    const char* name;
    const char* stored; // into N10
    std::int16_t integer;
    std::int32_t longValue;
};

class TableNumberReadTest : public TableFieldsTest, public ::testing::WithParamInterface<NumberReadCase> {};

TEST_P(TableNumberReadTest, TruncatedTowardZero) {
    table->SetFieldString(2, GetParam().stored);
    EXPECT_EQ(table->FieldInteger(2), GetParam().integer);
    EXPECT_EQ(table->FieldLong(2), GetParam().longValue);
}

// The text counts as a number as a whole or not at all: 12abc gives 0, not 12. Blanks around it do
// no harm, and a fraction is dropped, so -3.7 gives -3 and not -4. 99999 stops at the 16-bit limit
// while the 32-bit read keeps it; 9999999999 stops at the limit in both.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TableNumberReadTest,
    ::testing::Values(NumberReadCase{"NegativeFraction", "  -3.7", -3, -3},
                      NumberReadCase{"CommaIsNoNumber", "1,5", 0, 0}, NumberReadCase{"Blank", "", 0, 0},
                      NumberReadCase{"Letters", "12abc", 0, 0}, NumberReadCase{"PlusSign", "+42", 42, 42},
                      NumberReadCase{"ExponentIsNoNumber", "1e5", 0, 0},
                      NumberReadCase{"InfinityIsNoNumber", "inf", 0, 0}, NumberReadCase{"TrailingPoint", "12.", 12, 12},
                      NumberReadCase{"BeyondSixteenBitsClamped", "99999", 32767, 99999},
                      NumberReadCase{"BeyondThirtyTwoBitsClamped", "9999999999", 32767, 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFieldsTest, NumberValueReadsDecimals) {
    EXPECT_DOUBLE_EQ(table->FieldNumberValue(3), 2.5);
    EXPECT_DOUBLE_EQ(table->FieldNumberValue(1), 0.0) << "text that is not a number";
}

struct DateCase {
    const char* name;
    int day, month, year;
    const char* stored;
    const char* usText;
    const char* display;
};

class TableDateTest : public TableFieldsTest, public ::testing::WithParamInterface<DateCase> {};

// D fields hold the real year: 2003 is stored as 20030305 and read back as 2003.
TEST_P(TableDateTest, StoredWithTheRealYear) {
    // The day goes in through SetFieldDate and must come back from FieldDate unchanged. The US
    // text could not serve for that, as it drops the century: 31 December 1899 gives 12/31/99,
    // just as 1999 would.
    const DateCase& c = GetParam();
    const DayNumber day = DateToDayNumber(c.day, c.month, c.year);
    table->SetFieldDate(4, day);
    EXPECT_EQ(table->FieldRawText(4), c.stored);
    EXPECT_EQ(table->FieldDate(4), day);
    EXPECT_EQ(table->FieldDateText(4), c.usText);
    EXPECT_EQ(table->FieldDisplayText(4), c.display);
}

INSTANTIATE_TEST_SUITE_P(Dates, TableDateTest,
                         ::testing::Values(DateCase{"March1995", 5, 3, 1995, "19950305", "03/05/95", "05.03.1995"},
                                           DateCase{"March2003", 5, 3, 2003, "20030305", "03/05/03", "05.03.2003"},
                                           DateCase{"LeapDay2000", 29, 2, 2000, "20000229", "02/29/00", "29.02.2000"},
                                           DateCase{"LastDay1899", 31, 12, 1899, "18991231", "12/31/99", "31.12.1899"},
                                           DateCase{"Year2100", 1, 1, 2100, "21000101", "01/01/00", "01.01.2100"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFieldsTest, StoredDatesReadWithTheirCentury) {
    EXPECT_EQ(table->FieldDate(4), DateToDayNumber(5, 3, 1995)) << "as written by older programs";
    table->SetFieldString(4, "20030305");
    EXPECT_EQ(table->FieldDate(4), DateToDayNumber(5, 3, 2003));
    // FieldDate has no separate sign for a missing date: a blank field gives the same day number
    // as day 0, month 0 of 1900. FieldDisplayText does treat it apart.
    table->SetFieldString(4, "");
    EXPECT_EQ(table->FieldDateText(4), "  /  /  ");
    EXPECT_EQ(table->FieldDate(4), DateToDayNumber(0, 0, 1900)) << "a blank date has no special case";
    EXPECT_EQ(table->FieldDisplayText(4), "") << "but it shows as no date";
}

// The text is read as month, day, year whichever of the three separators it uses, so 01.02.60 is 2
// January and not 1 February. The years 60 and 95 fall in the 1900s, 03 in the 2000s.
TEST_F(TableFieldsTest, DateTextUsesTheTwoDigitWindow) {
    table->SetFieldDateText(4, "03/05/95");
    EXPECT_EQ(table->FieldRawText(4), "19950305");
    table->SetFieldDateText(4, "12-31-03");
    EXPECT_EQ(table->FieldRawText(4), "20031231");
    table->SetFieldDateText(4, "01.02.60");
    EXPECT_EQ(table->FieldRawText(4), "19600102");
}

struct FieldErrorCase {
    const char* name;
    int code; // 0: no message
    // A plain function pointer: lambdas convert to it as long as they capture nothing, so an
    // action reaches the table through its parameter.
    void (*action)(DbfTable&);
};

class TableFieldErrorTest : public TableFieldsTest, public ::testing::WithParamInterface<FieldErrorCase> {};

// The table has six fields, so 7 is the first number past the end. The whole record buffer is
// compared before and after, so a write landing in another field would show as well.
TEST_P(TableFieldErrorTest, NumbersOutsideTheFields) {
    const std::vector<unsigned char> before = table->RecordBuffer();
    GetParam().action(*table);
    EXPECT_EQ(table->RecordBuffer(), before) << "nothing is written";
    if (GetParam().code == 0) {
        EXPECT_TRUE(sink.Messages().empty());
        return;
    }
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, *EngineErrorText(GetParam().code));
    EXPECT_EQ(sink.Messages()[0].caption, "7") << "the number is the caption";
}

// Reading through FieldString gives 603, writing through SetFieldString or SetFieldText gives 605,
// but SetFieldDateText reports 603 although it writes. The reading actions check their own result;
// messages and buffer are checked in the test body.
INSTANTIATE_TEST_SUITE_P(
    Errors, TableFieldErrorTest,
    ::testing::Values(
        FieldErrorCase{"FieldStringReports603", 603, [](DbfTable& t) { EXPECT_EQ(t.FieldString(7), ""); }},
        FieldErrorCase{"SetFieldStringReports605", 605, [](DbfTable& t) { t.SetFieldString(7, "x"); }},
        FieldErrorCase{"SetFieldTextReports605", 605, [](DbfTable& t) { t.SetFieldText(7, "x"); }},
        FieldErrorCase{"SetFieldDateTextShowsFieldNumber", 603, [](DbfTable& t) { t.SetFieldDateText(7, "01/01/95"); }},
        FieldErrorCase{"FieldTextIsSilent", 0, [](DbfTable& t) { EXPECT_EQ(t.FieldText(7), ""); }},
        FieldErrorCase{"FieldRawTextIsSilent", 0, [](DbfTable& t) { EXPECT_EQ(t.FieldRawText(7), ""); }},
        FieldErrorCase{"FieldLongIsSilent", 0, [](DbfTable& t) { EXPECT_EQ(t.FieldLong(7), 0); }},
        FieldErrorCase{"SetFieldNumberIsSilent", 0, [](DbfTable& t) { t.SetFieldNumber(7, 3); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFieldsTest, FieldNumberZeroCountsAsOutside) {
    EXPECT_EQ(table->FieldString(0), "");
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].caption, "0");
}

// Texts are compared byte for byte. \xFC is the single byte for the u with umlaut in the Windows
// Latin code page, so texts turned into UTF-8 would no longer match.
TEST(EngineErrorsTest, MessageTableAsTheProgramShowsIt) {
    const std::vector<std::pair<int, std::string>> table = {{501, "Fehler im DBASE Zahlen oder Datenfeld!"},
                                                            {601, "Fehler in Formel!"},
                                                            {602, "Ung\xFClter Feldname!"},
                                                            {603, "Ung\xFCltige Feldnummer"},
                                                            {604, "Ung\xFClteger Feldname"},
                                                            {605, "Ung\xFClteger Feldname"},
                                                            {710, "Ung\xFClteger EDITORZEIGER"},
                                                            {901, "Ung\xFCltige Indexdatei"},
                                                            {902, ""},
                                                            {903, "Recordnumber out of range!"},
                                                            {904, "Cannot access record<1!"},
                                                            {905, "Operation on empty Table!"}};
    RecordingEngineErrorSink sink;
    for (const auto& [code, text] : table) {
        ReportEngineError(code, "Titel");
        ASSERT_FALSE(sink.Messages().empty());
        EXPECT_EQ(sink.Messages().back().text, text) << code;
        EXPECT_EQ(sink.Messages().back().caption, "Titel");
    }
    // Looking at the last message after each code would not notice a code that reported twice; the
    // total does.
    EXPECT_EQ(sink.Messages().size(), table.size());
    ReportEngineError(600, "x");
    ReportEngineError(0, "x");
    EXPECT_EQ(sink.Messages().size(), table.size()) << "codes without an entry show nothing";
}

} // namespace
} // namespace orvita
