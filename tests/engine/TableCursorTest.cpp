// Cursor moves of a table in record order: statuses, deleted records, ends.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::DbfImage;
using testing::TemporaryDirectory;

// Tables are built as file images instead of being appended through the engine, so these tests
// depend only on opening and moving.
class TableCursorTest : public ::testing::Test {
protected:
    // Five records NAME "A".."E"; `deleted` lists record numbers marked '*'.
    std::string MakeTable(const std::vector<int>& deleted, int count = 5) {
        DbfImage image;
        image.fields = {{"NAME", 'C', 10}};
        for (int i = 1; i <= count; ++i) {
            const bool del = std::find(deleted.begin(), deleted.end(), i) != deleted.end();
            // The name tells the record number: record 3 is "C", so a test can check that number
            // and buffer belong together.
            image.records.push_back(image.Record({std::string(1, static_cast<char>('A' + i - 1))}, del));
        }
        const std::string base = dir.path() + "T";
        testing::WriteBytes(base + ".DBF", image.Build());
        return base;
    }

    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

// With no records, a move returns 905 instead of the 903 that a full table gives for a target it
// does not have. RecordNo stays 0 throughout.
TEST_F(TableCursorTest, EmptyTableHasNoRecordToReach) {
    DbfTable table(MakeTable({}, 0));
    ASSERT_TRUE(table.IsUsable());
    ASSERT_TRUE(table.Open());
    EXPECT_FALSE(table.First());
    EXPECT_EQ(table.MoveTo(DbfTable::MoveNext), 905);
    EXPECT_TRUE(table.AtEnd());
    EXPECT_FALSE(table.GoToRecord(1));
    EXPECT_TRUE(table.AtEnd());
    EXPECT_FALSE(table.Last());
    EXPECT_EQ(table.RecordNo(), 0);
}

// One walk in which each step starts where the one before ended, so the order of the lines
// matters. Positive arguments are record numbers; from the results, -4 goes to the last record, -3
// to the first, -1 forward and -2 back.
TEST_F(TableCursorTest, MoveToStatusesWithoutIndex) {
    DbfTable table(MakeTable({}));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.MoveTo(3), 0);
    EXPECT_EQ(table.FieldText(1), "C");
    // Record 6 of 5 is refused. MoveTo does not clamp, unlike GoToRecord, which would read record
    // 5 here.
    EXPECT_EQ(table.MoveTo(6), 903);
    EXPECT_EQ(table.RecordNo(), 3) << "a failed move reads nothing";
    EXPECT_EQ(table.MoveTo(0), 903);
    EXPECT_EQ(table.MoveTo(-4), 0);
    EXPECT_EQ(table.RecordNo(), 5);
    EXPECT_EQ(table.MoveTo(-1), 903);
    EXPECT_TRUE(table.AtEnd());
    EXPECT_EQ(table.FieldText(1), "E") << "the last record stays in the buffer";
    EXPECT_EQ(table.MoveTo(-3), 0);
    EXPECT_FALSE(table.AtEnd());
    EXPECT_EQ(table.MoveTo(-2), 904) << "previous from the first record";
    EXPECT_EQ(table.RecordNo(), 1) << "904 still reads record 1";
    EXPECT_TRUE(table.TryMoveTo(2));
    EXPECT_FALSE(table.TryMoveTo(-7)) << "an unknown move code reaches nothing";
    EXPECT_TRUE(sink.Messages().empty()) << "MoveTo reports through its status only";
}

// No record is current after Open, yet a step back behaves as from record 1: it reports 904 and
// reads that record.
TEST_F(TableCursorTest, PreviousRightAfterOpenReadsRecordOne) {
    DbfTable table(MakeTable({}));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.MoveTo(-2), 904);
    EXPECT_EQ(table.RecordNo(), 1);
}

// Works on live records 2 and 4 only, with deleted ones before, between and after them, so
// skipping is tried in both directions and at both ends.
TEST_F(TableCursorTest, SkippingMovesLeaveDeletedRecordsOut) {
    DbfTable table(MakeTable({1, 3, 5}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.First());
    EXPECT_EQ(table.RecordNo(), 2);
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.RecordNo(), 4);
    EXPECT_FALSE(table.Next()) << "only the deleted record 5 follows";
    EXPECT_TRUE(table.AtEnd());
    ASSERT_TRUE(table.Last());
    EXPECT_EQ(table.RecordNo(), 4);
    ASSERT_TRUE(table.Prev());
    EXPECT_EQ(table.RecordNo(), 2);
    EXPECT_FALSE(table.Prev()) << "record 1 is deleted; 904 ends the walk";
    // The walk back ran onto the deleted record 1 before it ended, so that is the current record
    // although Prev returned false. A caller has to look at the result, not at the buffer.
    EXPECT_EQ(table.RecordNo(), 1);
}

// MoveTo and GoToRecord with a number give exactly that record, deleted or not; leaving out
// deleted ones is up to First, Next, Prev and Last.
TEST_F(TableCursorTest, RawMovesReadDeletedRecords) {
    DbfTable table(MakeTable({3}));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.MoveTo(3), 0);
    EXPECT_TRUE(table.IsDeleted());
    ASSERT_TRUE(table.GoToRecord(3));
    EXPECT_TRUE(table.IsDeleted());
    EXPECT_EQ(table.FieldText(1), "C");
}

TEST_F(TableCursorTest, AllDeletedLeavesNothingLive) {
    DbfTable table(MakeTable({1, 2, 3, 4, 5}));
    ASSERT_TRUE(table.Open());
    EXPECT_FALSE(table.First());
    EXPECT_FALSE(table.Last());
}

// The ends are not symmetrical: running off the back sets AtEnd, with record 5 still in the
// buffer, while a step before the front stays on record 1.
TEST_F(TableCursorTest, NextAndPrevAtTheEnds) {
    DbfTable table(MakeTable({}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    EXPECT_FALSE(table.Prev());
    EXPECT_EQ(table.RecordNo(), 1);
    ASSERT_TRUE(table.Last());
    EXPECT_FALSE(table.Next());
    EXPECT_TRUE(table.AtEnd());
    EXPECT_EQ(table.RecordNo(), 5);
    EXPECT_EQ(table.FieldText(1), "E");
}

// asked is what goes into GoToRecord, reached the record it must land on in a table of five.
struct GoToCase {
    const char* name;
    std::int32_t asked;
    std::int32_t reached;
};

// Takes WithParamInterface instead of TestWithParam because the fixture already derives from Test,
// and a second copy of that base would be ambiguous.
class TableGoToRecordTest : public TableCursorTest, public ::testing::WithParamInterface<GoToCase> {};

// An out-of-range number still succeeds and leads to the nearest end: 10 gives 5, and 0 or -9 give
// 1. AtEnd stays false because a record was really read.
TEST_P(TableGoToRecordTest, ClampsToTheTable) {
    DbfTable table(MakeTable({}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(GetParam().asked));
    EXPECT_EQ(table.RecordNo(), GetParam().reached);
    EXPECT_FALSE(table.AtEnd());
}

INSTANTIATE_TEST_SUITE_P(Records, TableGoToRecordTest,
                         ::testing::Values(GoToCase{"ZeroReadsTheFirst", 0, 1},
                                           GoToCase{"NegativeReadsTheFirst", -9, 1},
                                           GoToCase{"InsideReadsItself", 4, 4},
                                           GoToCase{"PastTheEndReadsTheLast", 10, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening again must not show the record read before Close. The first byte of the buffer is the
// deletion flag, blank for a record that is not deleted; the ten blanks are the NAME field.
TEST_F(TableCursorTest, OpenClearsTheBufferAndRecordNo) {
    DbfTable table(MakeTable({}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(2));
    table.Close();
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.RecordNo(), 0);
    EXPECT_EQ(table.FieldRawText(1), std::string(10, ' '));
    EXPECT_EQ(table.RecordBuffer()[0], ' ');
}

TEST_F(TableCursorTest, ClosedTableReadsNothing) {
    DbfTable table(MakeTable({}));
    EXPECT_EQ(table.State(), DbfTable::TableState::Closed);
    // Only that it fails is fixed, not with which status.
    EXPECT_NE(table.MoveTo(1), 0);
    EXPECT_FALSE(table.Append());
}

} // namespace
} // namespace orvita

namespace orvita {
namespace {

// Many chunks' worth of records, names descending so that the index order is
// the reverse of the file's: the pass sees every live record once, in file
// order, with its own bytes, and leaves the table where a walk off the end
// leaves it.
TEST_F(TableCursorTest, ForEachLiveRecordVisitsTheFileInOrder) {
    DbfImage image;
    image.fields = {{"NAME", 'C', 10}};
    // Records of 11 bytes make a file of about 165,000 bytes, too much for a reader to have
    // treated as one small piece by accident.
    const int count = 15000;
    // Names run from 99999 down to 85000. They all have five digits, so sorting them as text is
    // the same as sorting them as numbers.
    for (int i = 1; i <= count; ++i)
        image.records.push_back(image.Record({std::to_string(100000 - i)}, i % 7 == 0));
    const std::string base = dir.path() + "T";
    testing::WriteBytes(base + ".DBF", image.Build());
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    // Set before the pass on purpose: an implementation that followed the controlling index would
    // deliver the records backwards and fail the comparison with live.
    table.SetOrder(1);
    ASSERT_NE(table.ControllingIndex(), nullptr);

    std::vector<std::int32_t> seen;
    bool contentsMatch = true;
    // The callback gets no argument; it reads the current record from the table itself, so number,
    // flag and fields must be in place before each call.
    ASSERT_TRUE(table.ForEachLiveRecord([&] {
        seen.push_back(table.RecordNo());
        // Gathered in one flag and checked once, so a fault does not produce thousands of
        // messages.
        contentsMatch =
            contentsMatch && !table.IsDeleted() && table.FieldText(1) == std::to_string(100000 - table.RecordNo());
    }));
    std::vector<std::int32_t> live;
    for (int i = 1; i <= count; ++i)
        if (i % 7 != 0)
            live.push_back(i);
    EXPECT_EQ(seen, live);
    EXPECT_TRUE(contentsMatch);
    EXPECT_TRUE(table.AtEnd());
    EXPECT_FALSE(table.Next());
    // The index order is untouched: its first is the file's last live record.
    ASSERT_TRUE(table.First());
    // 15000 leaves a remainder of 6 when divided by 7, so the last record is live; its name,
    // 85000, is the smallest and comes first in the index.
    EXPECT_EQ(table.RecordNo(), live.back());
    EXPECT_TRUE(sink.Messages().empty());
}

} // namespace
} // namespace orvita
