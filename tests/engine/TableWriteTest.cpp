// Writing records: where they land, what the header says, crash safety.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "platform/Clock.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::Bytes;
using tabletest::DbfImage;
using testing::ReadBytes;
using testing::TemporaryDirectory;

// Reads the record count from header bytes 4 to 7, lowest byte first: 0B 00 00 00 gives 11. The
// top byte is made unsigned before its shift, because 0x80 or more shifted by 24 would not fit an
// int. The caller must pass at least eight bytes.
std::uint32_t countInFile(const Bytes& file) {
    return file[4] | (file[5] << 8) | (file[6] << 16) | (static_cast<std::uint32_t>(file[7]) << 24);
}

class TableWriteTest : public ::testing::Test {
protected:
    // The image member keeps the layout after the file is written, so that a test can work out
    // offsets from HeaderLength and RecordLength. The result is the path without ".DBF", the form
    // DbfTable is opened with.
    std::string MakeTable(int count, const std::string& name = "T") {
        image.fields = {{"NUMMER", 'N', 10}, {"NAME", 'C', 12}, {"TAG", 'N', 1}};
        // A test may call this more than once on the same image; without the clearing the next
        // table would also hold the earlier one's records.
        image.records.clear();
        // Nine blanks and one digit fill the ten bytes of NUMMER, right-aligned. i % 10 keeps it
        // to one digit, so record 10 holds 0 and NUMMER repeats in tables of more than ten
        // records.
        for (int i = 1; i <= count; ++i)
            image.records.push_back(
                image.Record({std::string(9, ' ') + std::to_string(i % 10), "Name" + std::to_string(i), "0"}));
        const std::string base = dir.path() + name;
        testing::WriteBytes(base + ".DBF", image.Build());
        return base;
    }

    TemporaryDirectory dir;
    DbfImage image;
    RecordingEngineErrorSink sink;
    FixedClock clock{ClockReading{2001, 7, 14, 6, 10, 0, 0}};
    // Must stand after clock: members are built in declaration order and destroyed in reverse, so
    // clock exists as long as useClock does.
    ScopedClock useClock{clock};
};

TEST_F(TableWriteTest, AppendWritesBehindTheLastRecordAndCountsAtOnce) {
    const std::string base = MakeTable(10);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.ClearBuffer();
    table.SetFieldText(2, "Neu");
    ASSERT_TRUE(table.Append());
    EXPECT_EQ(table.RecordNo(), 11);
    EXPECT_EQ(table.RecordCount(), 11);

    // Read with the table still open: record, end byte and count must not wait for Close.
    const Bytes file = ReadBytes<Bytes>(base + ".DBF");
    // Record 11 starts where the image had its end byte: behind the header and ten records of 1 +
    // 10 + 12 + 1 = 24 bytes, so 240 bytes after the header.
    const std::size_t at = static_cast<std::size_t>(image.HeaderLength() + 10 * image.RecordLength());
    ASSERT_EQ(file.size(), at + static_cast<std::size_t>(image.RecordLength()) + 1);
    EXPECT_EQ(std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 16),
              " " + std::string(10, ' ') + "Neu  ");
    EXPECT_EQ(file.back(), 0x1A) << "the end-of-file byte follows the new record";
    EXPECT_EQ(countInFile(file), 11u) << "the count reaches the file with the append";
    EXPECT_EQ(file[1], 96) << "the date waits for Close";

    table.Close();
    const Bytes closed = ReadBytes<Bytes>(base + ".DBF");
    EXPECT_EQ(countInFile(closed), 11u);
    EXPECT_EQ(closed[1], 101) << "2001 - 1900";
    EXPECT_EQ(closed[2], 7);
    EXPECT_EQ(closed[3], 14);
    EXPECT_EQ(closed.size(), file.size());
    EXPECT_EQ(closed.back(), 0x1A);
}

struct HeaderYearCase {
    const char* name;
    int year;
    int stored;
};

class TableHeaderYearTest : public TableWriteTest, public ::testing::WithParamInterface<HeaderYearCase> {};

TEST_P(TableHeaderYearTest, CloseStoresYearMinus1900) {
    // Set before Update and Close, so that the stored year comes from the parameter and not from
    // the fixture's 2001.
    clock.Set(ClockReading{GetParam().year, 12, 31, 0, 0, 0, 0});
    const std::string base = MakeTable(1);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    // No field has changed, yet a successful Update is enough for Close to write the date.
    ASSERT_TRUE(table.Update());
    table.Close();
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF")[1], GetParam().stored);
}

// 2001 and 2024 show that the byte runs on past 99, as 101 and 124, instead of starting again at 0
// with the year 2000.
INSTANTIATE_TEST_SUITE_P(Years, TableHeaderYearTest,
                         ::testing::Values(HeaderYearCase{"Year1996", 1996, 96}, HeaderYearCase{"Year2001", 2001, 101},
                                           HeaderYearCase{"Year2024", 2024, 124}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableWriteTest, UnmodifiedTableIsNotWrittenOnClose) {
    const std::string base = MakeTable(3);
    const Bytes before = ReadBytes<Bytes>(base + ".DBF");
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    // Reading a record must not count as a change. If it did, Close would put the fixed clock's
    // date into the header and the byte comparison would fail.
    ASSERT_TRUE(table.First());
    table.Close();
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF"), before);
}

TEST_F(TableWriteTest, UpdateRewritesInPlaceAndRevivesDeleted) {
    const std::string base = MakeTable(3);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(2));
    ASSERT_TRUE(table.Delete());
    EXPECT_TRUE(table.IsDeleted());
    EXPECT_EQ(table.RecordNo(), 2) << "the deleted record stays current";
    ASSERT_TRUE(table.GoToRecord(2));
    EXPECT_TRUE(table.IsDeleted());
    table.SetFieldText(2, "Wieder da");
    ASSERT_TRUE(table.Update());
    EXPECT_EQ(table.RecordCount(), 3);
    ASSERT_TRUE(table.GoToRecord(2));
    EXPECT_FALSE(table.IsDeleted());
    EXPECT_EQ(table.FieldText(2), "Wieder da");
}

TEST_F(TableWriteTest, DeleteWithoutCurrentRecordWritesNothing) {
    const std::string base = MakeTable(2);
    const Bytes before = ReadBytes<Bytes>(base + ".DBF");
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    // No record is current straight after Open, so Delete fails and the state stays Open rather
    // than Modified.
    EXPECT_FALSE(table.Delete());
    EXPECT_EQ(table.State(), DbfTable::TableState::Open);
    table.Close();
    EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF"), before);
}

TEST_F(TableWriteTest, UpdateWithoutCurrentRecordAppends) {
    DbfTable table(MakeTable(2));
    ASSERT_TRUE(table.Open());
    table.SetFieldText(2, "Dritter");
    // The test has not moved to a record since Open, so there is none to rewrite and the text
    // lands in a new record 3.
    ASSERT_TRUE(table.Update());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecordNo(), 3);
}

TEST_F(TableWriteTest, WriteRecordOutsideTheTableAppends) {
    DbfTable table(MakeTable(2));
    ASSERT_TRUE(table.Open());
    // 99 lies past the two records and -1 before the first. Both calls go to the next free place,
    // 3 and then 4, so no gap is left up to 99.
    ASSERT_TRUE(table.WriteRecord(99));
    EXPECT_EQ(table.RecordNo(), 3);
    ASSERT_TRUE(table.WriteRecord(-1));
    EXPECT_EQ(table.RecordNo(), 4);
    EXPECT_EQ(table.State(), DbfTable::TableState::Modified);
}

TEST_F(TableWriteTest, MarkGoesIntoTagAndIsWritten) {
    const std::string base = MakeTable(2);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(2));
    EXPECT_FALSE(table.IsMarked());
    ASSERT_TRUE(table.SetMark(1));
    {
        DbfTable other(base);
        ASSERT_TRUE(other.Open());
        ASSERT_TRUE(other.GoToRecord(2));
        EXPECT_TRUE(other.IsMarked());
        EXPECT_EQ(other.FieldRawText(3), "1");
    }
    ASSERT_TRUE(table.SetMark(7));
    DbfTable other(base);
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.GoToRecord(2));
    EXPECT_FALSE(other.IsMarked()) << "any flag but 1 writes 0";
    EXPECT_EQ(other.FieldRawText(3), "0");
}

// Marking many records at once leaves the file SetMark record by record
// leaves, in record order or in an order on TAG itself (which must follow).
TEST_F(TableWriteTest, SetMarksWritesWhatSetMarkWritesRecordByRecord) {
    for (const int order : {2, 3}) {
        SCOPED_TRACE(order);
        const std::string one = MakeTable(40, "ONE" + std::to_string(order));
        const std::string many = MakeTable(40, "MANY" + std::to_string(order));
        const std::vector<std::int32_t> records = {1, 2, 7, 19, 20, 40};
        {
            DbfTable table(one);
            ASSERT_TRUE(table.Open());
            table.SetOrder(order);
            for (const std::int32_t r : records)
                ASSERT_TRUE(table.GoToRecord(r) && table.SetMark(1));
            ASSERT_TRUE(table.GoToRecord(7) && table.SetMark(0));
        }
        {
            DbfTable table(many);
            ASSERT_TRUE(table.Open());
            table.SetOrder(order);
            // Record 19 is in the list, so its mark in the buffer would be out of date if SetMarks
            // changed only the file; IsMarked below checks this.
            ASSERT_TRUE(table.GoToRecord(19));
            std::vector<std::int32_t> seen;
            ASSERT_TRUE(table.SetMarks(records, 1, [&](std::int32_t done) { seen.push_back(done); }));
            // The callback gets the number of records done, so its last value is the size of the
            // list.
            EXPECT_EQ(seen.back(), 6);
            EXPECT_TRUE(table.IsMarked()) << "the current record's buffer has its new mark";
            ASSERT_TRUE(table.SetMarks({7}, 0));
            if (order == 3) {
                // The order on TAG has followed: the marked records come last.
                std::vector<std::int32_t> walk;
                for (bool ok = table.First(); ok; ok = table.Next())
                    walk.push_back(table.RecordNo());
                // Six marked less record 7 leaves five. "0" sorts before "1" and equal marks
                // follow in record order, so the walk ends with 1, 2, 19, 20, 40.
                EXPECT_EQ(std::vector<std::int32_t>(walk.end() - 5, walk.end()),
                          (std::vector<std::int32_t>{1, 2, 19, 20, 40}));
            }
        }
        EXPECT_EQ(ReadBytes<Bytes>(many + ".DBF"), ReadBytes<Bytes>(one + ".DBF"));
    }
}

// A process that dies right after a write returned must leave files that open
// with the new data: a second table object stands for the next run.
TEST_F(TableWriteTest, KilledAfterAppendOrUpdateKeepsTheNewData) {
    const std::string base = MakeTable(4);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.ClearBuffer();
    table.SetFieldText(2, "Angeh\xE4ngt");
    ASSERT_TRUE(table.Append());
    ASSERT_TRUE(table.GoToRecord(2));
    table.SetFieldText(2, "Ge\xE4ndert");
    ASSERT_TRUE(table.Update());

    // The first table is neither closed nor destroyed here, so this one sees only what the writes
    // themselves have put into the file.
    DbfTable next(base);
    ASSERT_TRUE(next.IsUsable());
    ASSERT_TRUE(next.Open());
    EXPECT_EQ(next.RecordCount(), 5);
    ASSERT_TRUE(next.GoToRecord(5));
    EXPECT_EQ(next.FieldText(2), "Angeh\xE4ngt");
    ASSERT_TRUE(next.GoToRecord(2));
    EXPECT_EQ(next.FieldText(2), "Ge\xE4ndert");
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(TableWriteTest, LongDataFileNamesWork) {
    const std::string directory = dir.path() + std::string(80, 'v') + "/";
    std::filesystem::create_directory(directory);
    image.fields = {{"NAME", 'C', 5}};
    image.records = {image.Record({"eins"})};
    const std::string base = directory + "ADRESSEN";
    // Guards the premise of the test: 80 + 1 + 8 + 4 = 93 characters even without the temporary
    // directory's own path.
    ASSERT_GT(base.size() + 4, 64u);
    testing::WriteBytes(base + ".DBF", image.Build());
    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    EXPECT_EQ(table.FileName(), base + ".DBF");
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.Append());
    table.Close();
    DbfTable again(base);
    EXPECT_EQ(again.RecordCount(), 2);
}

TEST_F(TableWriteTest, MemoFileOnlyWithVersion83) {
    image.fields = {{"NOTIZ", 'M', 10}};
    image.records = {image.Record({"1"})};
    tabletest::DbtImage memo;
    memo.memos = {"Hallo\x1A\x1A"};
    const std::string base = dir.path() + "M";
    testing::WriteBytes(base + ".DBT", memo.Build());

    // The .DBT is there in both halves of the test; only the .DBF is written anew with another
    // version byte.
    image.withMemo = false;
    testing::WriteBytes(base + ".DBF", image.Build());
    DbfTable plain(base);
    ASSERT_TRUE(plain.Open());
    EXPECT_FALSE(plain.HasMemo());
    ASSERT_TRUE(plain.GoToRecord(1));
    EXPECT_EQ(plain.ReadMemo(1), "") << "0x03 ignores any .DBT";
    plain.Close();

    image.withMemo = true;
    testing::WriteBytes(base + ".DBF", image.Build());
    DbfTable withMemo(base);
    ASSERT_TRUE(withMemo.Open());
    EXPECT_TRUE(withMemo.HasMemo());
    ASSERT_TRUE(withMemo.GoToRecord(1));
    // Block 0 holds the next free block, so the first memo starts at block 1, which is the "1"
    // stored in NOTIZ. The two 0x1A that end the memo are not part of the text returned.
    EXPECT_EQ(withMemo.ReadMemo(withMemo.FieldMemoBlock(1)), "Hallo");
}

} // namespace
} // namespace orvita
