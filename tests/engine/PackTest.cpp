// Packing: which records stay and in what order, the files' sizes and end
// bytes, the memo file rewritten with only the memos that stay, the table's
// state afterwards, and DeleteAll.

#include <gtest/gtest.h>

#include "engine/CreateTable.h"
#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using packtest::RecordSpec;
using tabletest::Bytes;
using testing::ReadBytes;
using testing::TemporaryDirectory;

// Reads four bytes, lowest first, so 03 00 00 00 gives 3. The top byte is made unsigned before the
// shift because a value from 0x80 up would not fit a signed int. There is no bounds check: at + 3
// must lie inside b.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The raw bytes of record n (from 1) of a data file.
std::string recordBytes(const Bytes& dbf, int n) {
    const int header = dbf[8] | (dbf[9] << 8);
    const int length = dbf[10] | (dbf[11] << 8);
    const auto first = dbf.begin() + header + (n - 1) * length;
    return std::string(first, first + length);
}

class PackTest : public ::testing::Test {
protected:
    // KATGORI-like table without memo, one record per name.
    std::string MakeCategories(const std::vector<std::string>& names, const std::vector<int>& deleted) {
        const std::string base = dir.path() + "KATGORI";
        EXPECT_TRUE(CreateTable(base, {"KATEGORIEN"}, {"A40"}));
        DbfTable table(base);
        table.Open();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool del = std::find(deleted.begin(), deleted.end(), static_cast<int>(i) + 1) != deleted.end();
            packtest::AppendRecords(table, {RecordSpec{{names[i]}, "", del}});
        }
        table.Close();
        return base;
    }

    // Counterpart of MakeCategories for a table with a memo file; the deletion flag travels in
    // each RecordSpec instead of a separate list.
    std::string MakeAddresses(const std::vector<RecordSpec>& records) {
        const std::string base = dir.path() + "ADRESSEN";
        EXPECT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
        DbfTable table(base);
        table.Open();
        packtest::AppendRecords(table, records);
        table.Close();
        return base;
    }

    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

// Compares raw record bytes before and after, so a record that moves forward must arrive
// unaltered: old record 3 becomes 2, old record 5 becomes 3.
TEST_F(PackTest, FiveRecordsWithSecondAndFourthDeletedKeepFirstThirdFifthInOrder) {
    const std::string base = MakeCategories({"Eins", "Zwei", "Drei", "Vier", "F\xFCnf"}, {2, 4});
    const Bytes before = ReadBytes<Bytes>(base + ".DBF");

    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.Pack();
    EXPECT_EQ(table.RecordCount(), 3);
    // After packing the table stands on the last record that stayed, which is why the field text
    // below is that of the old record 5.
    EXPECT_EQ(table.RecordNo(), 3);
    EXPECT_EQ(table.FieldText(1), "F\xFCnf");
    EXPECT_EQ(table.State(), DbfTable::TableState::Modified);
    EXPECT_FALSE(table.IndexActive());
    table.Close();

    const Bytes after = ReadBytes<Bytes>(base + ".DBF");
    // 65 bytes of header, three records of 41 (the flag and 40 characters) and the end byte: 189.
    ASSERT_EQ(after.size(), 65u + 3 * 41 + 1);
    EXPECT_EQ(after.back(), 0x1A);
    EXPECT_EQ(u32(after, 4), 3u);
    EXPECT_EQ(recordBytes(after, 1), recordBytes(before, 1));
    EXPECT_EQ(recordBytes(after, 2), recordBytes(before, 3));
    EXPECT_EQ(recordBytes(after, 3), recordBytes(before, 5));
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), std::vector<std::string>{"KATGORI.DBF"});
    EXPECT_TRUE(CheckTableFiles(base).empty());
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(PackTest, NoDeletedRecordsLeavesTheDataFileLengthAndRecordsUnchanged) {
    const std::string base = MakeCategories({"Kunde", "Lieferant", "Privat"}, {});
    const Bytes before = ReadBytes<Bytes>(base + ".DBF");
    DbfTable table(base);
    table.Open();
    table.Pack();
    table.Close();
    const Bytes after = ReadBytes<Bytes>(base + ".DBF");
    EXPECT_EQ(after.size(), before.size());
    // Starts at byte 4, where the record count begins; the update date lies in the bytes before
    // it.
    EXPECT_TRUE(std::equal(before.begin() + 4, before.end(), after.begin() + 4)); // all but the date
}

// With nothing left to copy, the file shrinks to 65 header bytes and the end byte, 66 in all.
// RecordNo 0 means that no record is current.
TEST_F(PackTest, AllRecordsDeletedLeavesAnEmptyTableWhoseHeaderSaysZero) {
    const std::string base = MakeCategories({"A", "B"}, {1, 2});
    DbfTable table(base);
    table.Open();
    table.Pack();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.RecordNo(), 0);
    EXPECT_FALSE(table.First());
    table.Close();
    const Bytes after = ReadBytes<Bytes>(base + ".DBF");
    EXPECT_EQ(u32(after, 4), 0u);
    EXPECT_EQ(after.size(), 66u);
    EXPECT_EQ(after.back(), 0x1A);
}

// One of the three records is already deleted beforehand, so DeleteAll has to clear a mixture of
// live and deleted records.
TEST_F(PackTest, DeleteAllEmptiesTheCategoryTable) {
    const std::string base = MakeCategories({"Kunde", "Lieferant", "Privat"}, {2});
    DbfTable table(base);
    table.Open();
    table.DeleteAll();
    EXPECT_EQ(table.RecordCount(), 0);
    table.Close();
    const Bytes after = ReadBytes<Bytes>(base + ".DBF");
    EXPECT_EQ(u32(after, 4), 0u);
    EXPECT_EQ(after.size(), 66u);

    // The emptied table takes new categories as usual.
    table.Open();
    packtest::AppendRecords(table, {RecordSpec{{"Neu"}, "", false}});
    table.Close();
    // A snapshot row is the flag, a blank for a live record, and then a bar before each field.
    EXPECT_EQ(packtest::Snapshot(base), std::vector<std::string>{" |Neu"});
}

// Follows the memo blocks through growth and packing. At first record 1 has block 1, filled
// exactly by 510 characters and two end bytes, record 2 has block 2 and the deleted record 3 has
// block 3.
TEST_F(PackTest, GrownMemoOccupiesOnlyItsNewBlocksAndDeletedMemosGo) {
    std::vector<std::string> values(26);
    values[0] = "1";
    const std::string grown(600, 'g');
    const std::string base = MakeAddresses(
        {RecordSpec{values, std::string(510, 'a')}, RecordSpec{{"2"}, "kurz"}, RecordSpec{{"3"}, "gel\xF6scht", true}});
    {
        // Grow record 1's note past its block: it moves to the end (blocks 4-5).
        DbfTable table(base);
        table.Open();
        table.GoToRecord(1);
        const int notiz = table.FieldNumber("NOTIZ");
        // WriteMemo returns the block the text went to, which need not be the one passed in. The
        // record keeps pointing at the old text until the new number is set and Update writes the
        // record.
        const std::int32_t block = table.WriteMemo(table.FieldMemoBlock(notiz), grown);
        EXPECT_EQ(block, 4);
        table.SetFieldMemo(notiz, block);
        table.Update();
        table.Close();
    }
    // Blocks 0 to 5: the abandoned block 1 still takes up room, and so does the memo of the
    // deleted record. Packing is what gives that space back.
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBT").size(), 6u * 512);

    DbfTable table(base);
    table.Open();
    table.Pack();
    EXPECT_EQ(table.RecordCount(), 2);
    table.Close();

    // Block 0, the grown note on blocks 1-2, the short one on block 3.
    const Bytes dbt = ReadBytes<Bytes>(base + ".DBT");
    ASSERT_EQ(dbt.size(), 4u * 512);
    // Block 0 starts with the number of the next free block, here 4 because blocks 1 to 3 are
    // taken. The rest of the block must be zero.
    EXPECT_EQ(u32(dbt, 0), 4u);
    EXPECT_TRUE(std::all_of(dbt.begin() + 4, dbt.begin() + 512, [](unsigned char c) { return c == 0; }));
    Bytes first(grown.begin(), grown.end());
    first.push_back(0x1A);
    first.push_back(0x1A);
    // 600 characters and two end bytes make 602, so the memo takes two blocks and the remainder up
    // to 1024 is zeros.
    first.resize(1024, 0);
    EXPECT_EQ(Bytes(dbt.begin() + 512, dbt.begin() + 1536), first);
    Bytes second{'k', 'u', 'r', 'z', 0x1A, 0x1A};
    second.resize(512, 0);
    EXPECT_EQ(Bytes(dbt.begin() + 1536, dbt.end()), second);

    const Bytes dbf = ReadBytes<Bytes>(base + ".DBF");
    // NOTIZ starts at 1086: the flag byte, 18 texts of 40, then 10, 255 and 80 for PLZ, INFO and
    // BANK, 8 for the date, and 12 for the two numeric fields before it. The block number is
    // right-aligned in ten characters.
    EXPECT_EQ(recordBytes(dbf, 1).substr(1086, 10), "         1");
    EXPECT_EQ(recordBytes(dbf, 2).substr(1086, 10), "         3");
    const auto live = packtest::LiveRecords(packtest::Snapshot(base));
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NE(live[0].find("|" + grown + "|"), std::string::npos);
    EXPECT_NE(live[1].find("|kurz|"), std::string::npos);
    EXPECT_TRUE(CheckTableFiles(base).empty());
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), (std::vector<std::string>{"ADRESSEN.DBF", "ADRESSEN.DBT"}));
}

// Memo fields as other programs and older versions leave them.
TEST_F(PackTest, InvalidOrMissingMemoReferencesBecomeBlanksAndOldEndingsAreRewritten) {
    // The files are built byte by byte instead of through the engine, because they need references
    // and memo endings that differ from what a pack writes.
    tabletest::DbfImage image;
    image.withMemo = true;
    image.fields = {{"NAME", 'C', 10}, {"NOTIZ", 'M', 10}};
    // Only "1" and "2" name existing memos. 0, blank, 99 (past the end of the memo file) and -5
    // name none and must come out as blanks, while the records themselves stay.
    image.records = {image.Record({"alt", "1"}), image.Record({"null", "0"}),
                     image.Record({"leer", ""}), image.Record({"weit", "        99"}),
                     image.Record({"neu", "2"}), image.Record({"negativ", "-5"})};
    tabletest::DbtImage memo;
    // The first memo ends in a zero byte and a single 0x1A, the second in the usual pair. Packing
    // has to recognise both as ends and write the pair for both.
    memo.memos = {std::string("alte Notiz") + '\0' + '\x1A', std::string("neue") + "\x1A\x1A"};
    const std::string base = dir.path() + "T";
    testing::WriteBytes(base + ".DBF", image.Build());
    testing::WriteBytes(base + ".DBT", memo.Build());

    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.Pack();
    table.Close();

    const Bytes dbf = ReadBytes<Bytes>(base + ".DBF");
    // The first reference was left-aligned in the source table and is now right-aligned, so valid
    // numbers are rewritten too. Offset 11 below skips the flag and the ten characters of NAME.
    const std::vector<std::string> fields{"         1", "          ", "          ",
                                          "          ", "         2", "          "};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(recordBytes(dbf, n).substr(11, 10), fields[static_cast<std::size_t>(n - 1)]) << "record " << n;
    const Bytes dbt = ReadBytes<Bytes>(base + ".DBT");
    ASSERT_EQ(dbt.size(), 3u * 512);
    // Ten characters of text and the two end bytes; the zero byte of the old ending must not be
    // carried over.
    const std::string block1(dbt.begin() + 512, dbt.begin() + 512 + 12);
    EXPECT_EQ(block1, std::string("alte Notiz") + "\x1A\x1A");
    EXPECT_TRUE(CheckTableFiles(base).empty());
}

// An index built before packing refers to record numbers that packing changes, so it must be let
// go and built anew. Here the order afterwards is Alpha, Zeta, and the deleted Mitte is gone.
TEST_F(PackTest, ReleasesTheIndexesAndTheOrderCanBeSetAgain) {
    const std::string base = MakeCategories({"Zeta", "Alpha", "Mitte"}, {3});
    DbfTable table(base);
    table.Open();
    table.SetOrder(1);
    ASSERT_TRUE(table.IndexActive());
    table.Pack();
    EXPECT_FALSE(table.IndexActive());
    EXPECT_EQ(table.ControllingIndex(), nullptr);
    table.SetOrder(1);
    ASSERT_TRUE(table.First());
    EXPECT_EQ(table.FieldText(1), "Alpha");
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.FieldText(1), "Zeta");
    EXPECT_FALSE(table.Next());
}

// A table without records has nothing to pack, so its state stays Open, where a real pack leaves
// Modified.
TEST_F(PackTest, EmptyTableStaysOpenAndUnmodified) {
    const std::string base = MakeCategories({}, {});
    const Bytes before = ReadBytes<Bytes>(base + ".DBF");
    DbfTable table(base);
    table.Open();
    table.Pack();
    EXPECT_EQ(table.State(), DbfTable::TableState::Open);
    table.Close();
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF").size(), before.size());
}

} // namespace
} // namespace orvita
