// Creating tables: the files byte for byte, refusing existing files and field
// lists our reader would refuse, and nothing left behind on a refusal.

#include <gtest/gtest.h>

#include "engine/CreateTable.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "platform/Clock.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/engine/TableTestSupport.h"

#include <tuple>

namespace orvita {
namespace {

using tabletest::Bytes;
using testing::ReadBytes;
using testing::TemporaryDirectory;
using testing::WriteBytes;

// 17 May 2024: the header stores 124, 5, 17.
const ClockReading TodayReading{2024, 5, 17, 5, 10, 30, 0};

// A field as its descriptor in the file should hold it. Length and decimals are stored in one byte
// each, so a length may not exceed 255, which INFO reaches.
struct ExpectedField {
    const char* name;
    char type;
    int length;
    int decimals;
};

// The address table as other programs see it: built here by hand, not by
// the code under test.
const std::vector<ExpectedField> AddressLayout{
    {"NUMMER", 'N', 10, 0},  {"KATEGORIE", 'C', 40, 0}, {"PRIVAT", 'N', 2, 0}, {"ERFDATUM", 'D', 8, 0},
    {"ANREDE", 'C', 40, 0},  {"NAME1", 'C', 40, 0},     {"NAME2", 'C', 40, 0}, {"NAME3", 'C', 40, 0},
    {"STRASSE", 'C', 40, 0}, {"POSTFACH", 'C', 40, 0},  {"PLZ", 'C', 10, 0},   {"ORT", 'C', 40, 0},
    {"LAND", 'C', 40, 0},    {"TEL1", 'C', 40, 0},      {"TEL2", 'C', 40, 0},  {"TEL3", 'C', 40, 0},
    {"TEL4", 'C', 40, 0},    {"INFO", 'C', 255, 0},     {"BANK", 'C', 80, 0},  {"BLZ", 'C', 40, 0},
    {"KTO", 'C', 40, 0},     {"FREI1", 'C', 40, 0},     {"FREI2", 'C', 40, 0}, {"FREI3", 'C', 40, 0},
    {"NOTIZ", 'M', 10, 0},   {"TAG", 'N', 2, 0}};

// Builds the whole data file of a table without records: header, one descriptor per field and two
// closing bytes. The record count in bytes 4 to 7 stays zero.
Bytes expectedDataFile(const std::vector<ExpectedField>& fields, unsigned char version) {
    // Starts at 1 because each record begins with its deletion mark. The address fields add up to
    // 1097, which makes 1098.
    int recordLength = 1;
    for (const ExpectedField& f : fields)
        recordLength += f.length;
    // 32 bytes of file header, 32 per field and one for the 0x0D that ends the descriptors. With
    // 26 fields that is 832 + 33 = 865; the end-of-file byte is not counted.
    const int headerLength = 32 * static_cast<int>(fields.size()) + 33;
    Bytes b(32, 0);
    b[0] = version;
    b[1] = 124;
    b[2] = 5;
    b[3] = 17;
    // Both lengths are stored low byte first: 865 is 0x0361, so byte 8 holds 0x61 and byte 9 holds
    // 0x03.
    b[8] = static_cast<unsigned char>(headerLength & 0xFF);
    b[9] = static_cast<unsigned char>(headerLength >> 8);
    b[10] = static_cast<unsigned char>(recordLength & 0xFF);
    b[11] = static_cast<unsigned char>(recordLength >> 8);
    for (const ExpectedField& f : fields) {
        Bytes d(32, 0);
        // The rest of the name stays zero. The type follows at byte 11, so a name of at most ten
        // characters keeps its closing zero.
        for (std::size_t i = 0; f.name[i]; ++i)
            d[i] = static_cast<unsigned char>(f.name[i]);
        d[11] = static_cast<unsigned char>(f.type);
        d[16] = static_cast<unsigned char>(f.length);
        d[17] = static_cast<unsigned char>(f.decimals);
        b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    // The end-of-file mark follows the header directly, as there are no records yet.
    b.push_back(0x1A);
    return b;
}

class CreateTableTest : public ::testing::Test {
protected:
    // Must be declared before useClock, which is built from it; members are destroyed in reverse
    // order, so the clock also outlives its use. The fixed date makes the header's date bytes
    // predictable.
    FixedClock clock{TodayReading};
    ScopedClock useClock{clock};
    TemporaryDirectory dir;
    // No test hands the sink to CreateTable; while it exists, it receives the engine's messages.
    RecordingEngineErrorSink sink;
};

TEST_F(CreateTableTest, AddressTableIsByteExactWithEmptyMemoFile) {
    const std::string base = dir.path() + "ADRESSEN";
    ASSERT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));

    const Bytes dbf = ReadBytes<Bytes>(base + ".DBF");
    // 0x83 marks a table with a memo file, 0x03 one without.
    EXPECT_EQ(dbf, expectedDataFile(AddressLayout, 0x83));
    EXPECT_EQ(dbf[8] | (dbf[9] << 8), 865);
    EXPECT_EQ(dbf[10] | (dbf[11] << 8), 1098);

    // An empty memo file is one 512-byte block whose first bytes name block 1 as the next free
    // one, followed by the end-of-file mark: 513 bytes.
    Bytes dbt(512, 0);
    dbt[0] = 1;
    dbt.push_back(0x1A);
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBT"), dbt);
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), (std::vector<std::string>{"ADRESSEN.DBF", "ADRESSEN.DBT"}));
    EXPECT_TRUE(sink.Messages().empty());

    // The byte comparison rests on a layout written by hand, so the table is also opened with the
    // program's own reader and checked.
    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    EXPECT_TRUE(table.HasMemo());
    EXPECT_EQ(table.FieldCount(), 26);
    EXPECT_TRUE(CheckTableFiles(base).empty());
}

TEST_F(CreateTableTest, CategoryTableIsSixtySixBytesWithoutMemoFile) {
    const std::string base = dir.path() + "KATGORI";
    ASSERT_TRUE(CreateTable(base, {"Kategorien"}, {"A40"}));
    const Bytes dbf = ReadBytes<Bytes>(base + ".DBF");
    // 32 for the header, 32 for the one field, then 0x0D and 0x1A. The header length below is 65
    // because it leaves out the last byte.
    ASSERT_EQ(dbf.size(), 66u);
    EXPECT_EQ(dbf, expectedDataFile({{"KATEGORIEN", 'C', 40, 0}}, 0x03));
    EXPECT_EQ(dbf[8] | (dbf[9] << 8), 65);
    EXPECT_EQ(dbf[10] | (dbf[11] << 8), 41);
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), std::vector<std::string>{"KATGORI.DBF"});
}

TEST_F(CreateTableTest, EveryTypeCodeGivesItsFieldAndNamesAreUpperCased) {
    const std::string base = dir.path() + "TYPEN";
    // Only "A" takes a length from its code; the others have fixed sizes, and text after the M is
    // ignored. "$" gives eight places, two of them decimals.
    ASSERT_TRUE(CreateTable(base, {"a", "nummer", "s", "betrag", "d", "m"}, {"A1", "N", "S", "$", "D", "Mx"}));
    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    const std::vector<std::tuple<std::string, char, int, int>> expected{{"A", 'C', 1, 0}, {"NUMMER", 'N', 10, 0},
                                                                        {"S", 'N', 2, 0}, {"BETRAG", 'N', 8, 2},
                                                                        {"D", 'D', 8, 0}, {"M", 'M', 10, 0}};
    // Has to stop the test on a mismatch, since the loop indexes the table's fields by the
    // expected count.
    ASSERT_EQ(table.Fields().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DbfField& f = table.Fields()[i];
        EXPECT_EQ(std::make_tuple(f.name, f.type, int{f.length}, int{f.decimals}), expected[i]) << "field " << i + 1;
    }
    EXPECT_EQ(table.RecordLength(), 1 + 1 + 10 + 2 + 8 + 8 + 10);
}

// One pair of lists that CreateTable must refuse; the label becomes part of the test's name.
struct RefusedList {
    const char* label;
    std::vector<std::string> names;
    std::vector<std::string> codes;
};

// Takes the clock, directory and sink from the plain fixture and adds only the parameter.
class CreateTableRefusesList : public CreateTableTest, public ::testing::WithParamInterface<RefusedList> {};

// Lists the system never passes; a table made from them would not open
// (field length 0) or would not hold what was asked.
TEST_P(CreateTableRefusesList, WithAMessageAndNoFiles) {
    const RefusedList& row = GetParam();
    EXPECT_FALSE(CreateTable(dir.path() + "T", row.names, row.codes));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].caption, "Fehler!");
    // Checks only that the text starts with the data file's path; the reason after it may differ
    // from row to row.
    EXPECT_EQ(sink.Messages()[0].text.rfind(dir.path() + "T.DBF\r\n", 0), 0u) << sink.Messages()[0].text;
    // Holds even if the fault comes late: in UnknownTypeCode the first field is valid and only the
    // second is refused.
    EXPECT_TRUE(packtest::DirectoryListing(dir.path()).empty());
}

// The character lengths mark both ends of the range 1 to 255: 0 and 256 are refused. Eleven
// characters would fill the name's place in the descriptor and leave no closing zero.
INSTANTIATE_TEST_SUITE_P(
    Lists, CreateTableRefusesList,
    ::testing::Values(RefusedList{"UnknownTypeCode", {"A", "B"}, {"A10", "X"}},
                      RefusedList{"EmptyTypeCode", {"A"}, {""}}, RefusedList{"CharacterLengthZero", {"A"}, {"A0"}},
                      RefusedList{"CharacterLength256", {"A"}, {"A256"}},
                      RefusedList{"CharacterWithoutLength", {"A"}, {"A"}},
                      RefusedList{"CharacterLengthWithText", {"A"}, {"A12b"}}, RefusedList{"EmptyName", {""}, {"N"}},
                      RefusedList{"NameOfElevenCharacters", {"ABCDEFGHIJK"}, {"N"}},
                      RefusedList{"ListsOfDifferentLength", {"A", "B"}, {"N"}}, RefusedList{"NoFields", {}, {}}),
    [](const ::testing::TestParamInfo<RefusedList>& info) { return std::string(info.param.label); });

TEST_F(CreateTableTest, ExistingDataFileIsLeftUntouchedAndNoMemoFileAppears) {
    const std::string base = dir.path() + "ADRESSEN";
    const Bytes old = tabletest::ToBytes("not a table, but the user's file");
    WriteBytes(base + ".DBF", old);
    EXPECT_FALSE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, base + ".DBF\r\nexistiert bereits!");
    // An existing file is a warning, while a bad field list is reported as "Fehler!".
    EXPECT_EQ(sink.Messages()[0].caption, "Warnung!");
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF"), old);
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), std::vector<std::string>{"ADRESSEN.DBF"});
}

TEST_F(CreateTableTest, DataFileInOtherLetterCaseCountsAsExisting) {
    const Bytes old = tabletest::ToBytes("lower-case table from another system");
    WriteBytes(dir.path() + "adressen.dbf", old);
    EXPECT_FALSE(CreateTable(dir.path() + "ADRESSEN", packtest::AddressNames(), packtest::AddressCodes()));
    ASSERT_EQ(sink.Messages().size(), 1u);
    // The message names the file as it is spelled on disk, not as the caller asked for it.
    EXPECT_EQ(sink.Messages()[0].text, dir.path() + "adressen.dbf\r\nexistiert bereits!");
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), std::vector<std::string>{"adressen.dbf"});
}

TEST_F(CreateTableTest, MemoFileWithDataIsNeverOverwritten) {
    const std::string base = dir.path() + "ADRESSEN";
    // Block 0 names block 2 as the next free one, and block 1 holds the text "x" with its end
    // mark, so this file has content to lose.
    Bytes memo(1024, 0);
    memo[0] = 2;
    memo[512] = 'x';
    memo[513] = 0x1A;
    WriteBytes(base + ".DBT", memo);
    EXPECT_FALSE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, base + ".DBT\r\nexistiert bereits!");
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBT"), memo);
    // The refusal over the memo file must not leave a new data file behind either.
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), std::vector<std::string>{"ADRESSEN.DBT"});
}

TEST_F(CreateTableTest, EmptyMemoFileLeftByAnInterruptedCreationIsReplaced) {
    const std::string base = dir.path() + "ADRESSEN";
    // The same 513 bytes that a fresh memo file has. No text can be lost, so it must not block a
    // new attempt at creating the table.
    Bytes leftover(512, 0);
    leftover[0] = 1;
    leftover.push_back(0x1A);
    WriteBytes(base + ".DBT", leftover);
    EXPECT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), (std::vector<std::string>{"ADRESSEN.DBF", "ADRESSEN.DBT"}));
    EXPECT_TRUE(CheckTableFiles(base).empty());
}

TEST_F(CreateTableTest, MemoFileBesideATableWithoutMemoIsIgnored) {
    // The field list has no memo field, so the .DBT is neither a reason to refuse nor touched,
    // whatever it holds.
    WriteBytes(dir.path() + "KATGORI.DBT", tabletest::ToBytes("whatever"));
    EXPECT_TRUE(CreateTable(dir.path() + "KATGORI", {"KATEGORIEN"}, {"A40"}));
    EXPECT_EQ(ReadBytes<Bytes>(dir.path() + "KATGORI.DBT"), tabletest::ToBytes("whatever"));
}

} // namespace
} // namespace orvita
