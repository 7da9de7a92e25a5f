// The cursor moves of a table whose order comes from an index: the index
// branches of MoveTo, GoToRecord and the writes that keep the index in step.

#include <gtest/gtest.h>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::DbfImage;
using testing::TemporaryDirectory;

// Every test starts from a newly written table in its own directory, so the writes of one test
// never show in another. Members are destroyed in reverse order, so the table goes before the sink
// and the directory.
class TableOrderCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbfImage image;
        image.fields = {{"NAME", 'C', 8}};
        // Key order: Anton 4, Berta 2, Cora 5, Dora 1, Emil 3 (deleted).
        for (const char* name : {"Dora", "Berta", "Emil", "Anton", "Cora"})
            image.records.push_back(image.Record({name}, std::string(name) == "Emil"));
        base = dir.path() + "ORDER";
        testing::WriteBytes(base + ".DBF", image.Build());
        table = std::make_unique<DbfTable>(base);
        ASSERT_TRUE(table->Open());
        // The argument is a field number counted from 1, here NAME. The assertion after it
        // matters: without an active index the moves would run in record order and miss the
        // branches under test.
        table->SetOrder(1);
        ASSERT_TRUE(table->IndexActive());
    }

    // Collects the live records in the table's order. It runs until Next fails, so a caller has to
    // position the cursor again afterwards.
    std::vector<std::int32_t> walk() {
        std::vector<std::int32_t> records;
        for (bool ok = table->First(); ok; ok = table->Next())
            records.push_back(table->RecordNo());
        return records;
    }

    TemporaryDirectory dir;
    std::string base;
    RecordingEngineErrorSink sink;
    std::unique_ptr<DbfTable> table;
};

TEST_F(TableOrderCursorTest, MovesFollowTheKeyOrder) {
    EXPECT_EQ(walk(), (std::vector<std::int32_t>{4, 2, 5, 1})) << "Emil is deleted";
    ASSERT_TRUE(table->Last());
    EXPECT_EQ(table->RecordNo(), 1) << "Dora; the deleted Emil after it is skipped";
    EXPECT_EQ(table->MoveTo(DbfTable::MoveLast), 0);
    EXPECT_EQ(table->RecordNo(), 3) << "raw moves reach the deleted record";
    EXPECT_TRUE(table->IsDeleted());
    EXPECT_EQ(table->MoveTo(DbfTable::MoveNext), 903);
    EXPECT_TRUE(table->AtEnd());
}

TEST_F(TableOrderCursorTest, PrevAtTheFirstKeySetsAtEnd) {
    ASSERT_TRUE(table->First());
    EXPECT_FALSE(table->Prev());
    EXPECT_TRUE(table->AtEnd()) << "with an index the front sets AtEnd";
    EXPECT_EQ(table->MoveTo(DbfTable::MoveFirst), 0);
    EXPECT_EQ(table->MoveTo(DbfTable::MovePrevious), 903);
}

TEST_F(TableOrderCursorTest, PositioningOnARecordPlacesTheIndexCursor) {
    ASSERT_TRUE(table->GoToRecord(2));
    EXPECT_EQ(table->FieldText(1), "Berta");
    ASSERT_TRUE(table->Next());
    EXPECT_EQ(table->RecordNo(), 5) << "Cora follows Berta in key order";
    // A positive argument is a record number: 4 is Anton, and the step after it leads to Berta,
    // record 2. A number past the five records gives 903 here, where GoToRecord clamps.
    EXPECT_EQ(table->MoveTo(4), 0);
    ASSERT_TRUE(table->Next());
    EXPECT_EQ(table->RecordNo(), 2);
    EXPECT_EQ(table->MoveTo(9), 903);
    ASSERT_TRUE(table->GoToRecord(99));
    EXPECT_EQ(table->RecordNo(), 5) << "clamped to the last record, then found in the index";
}

TEST_F(TableOrderCursorTest, WritesKeepTheIndexInStep) {
    ASSERT_TRUE(table->GoToRecord(1));
    // Dora becomes Aaron and moves from the fourth key to the first. From the old place the next
    // step could not reach Anton, record 4.
    table->SetFieldText(1, "Aaron");
    ASSERT_TRUE(table->Update());
    EXPECT_EQ(table->RecordNo(), 1);
    ASSERT_TRUE(table->Next());
    EXPECT_EQ(table->RecordNo(), 4) << "the cursor stays on the rewritten record's new place";
    table->ClearBuffer();
    table->SetFieldText(1, "Bernd");
    ASSERT_TRUE(table->Append());
    EXPECT_EQ(table->RecordNo(), 6);
    ASSERT_TRUE(table->Next());
    EXPECT_EQ(table->RecordNo(), 2) << "Berta follows Bernd";
    // Aaron, Anton, Bernd, Berta, Cora: both writes show in the order, and Emil, record 3, stays
    // out.
    EXPECT_EQ(walk(), (std::vector<std::int32_t>{1, 4, 6, 2, 5}));
    EXPECT_TRUE(sink.Messages().empty());
}

} // namespace
} // namespace orvita
