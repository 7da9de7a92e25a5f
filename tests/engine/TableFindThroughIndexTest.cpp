// FindLong through a numeric index must answer exactly as the walk in index
// order does: the same record, the same cursor, the same buffer, the same end
// state when nothing is found.

#include "tests/engine/TableTestSupport.h"

#include "engine/BufferedFile.h"
#include "engine/DbfTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace orvita::tabletest {
namespace {

using testing::TemporaryDirectory;
using testing::WriteBytes;

// The walk as the search is defined: First, then Next until a match.
bool walkFind(DbfTable& t, int n, std::int32_t value) {
    // The record First lands on has to be tested before the loop, because the loop's first Next
    // already leaves it behind.
    if (t.First() && t.FieldLong(n) == value)
        return true;
    while (t.Next()) {
        if (t.FieldLong(n) == value) {
            // One step back and one Next come to rest on the same match again: the entry before it
            // is either live, and Next moves on by one, or deleted, and Next skips forward to the
            // match. There is always an entry before it, since the first record was handled above.
            t.MoveTo(DbfTable::MovePrevious);
            t.Next();
            return true;
        }
    }
    return false;
}

struct Outcome {
    bool found;
    std::int32_t recordNo;
    bool atEnd;
    bool deleted;
    std::vector<std::int32_t> following; // records reached by Next afterwards
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome observe(DbfTable& t, bool found) {
    // The state at the find is copied before the loop below, which moves the cursor. Observing
    // therefore uses up the position, and a caller must search again before it looks at the table
    // a second time.
    Outcome o{found, t.RecordNo(), t.AtEnd(), t.IsDeleted(), {}};
    for (int i = 0; i < 3 && t.Next(); ++i)
        o.following.push_back(t.RecordNo());
    return o;
}

TEST(TableFindThroughIndex, AgreesWithTheWalkInIndexOrder) {
    TemporaryDirectory dir;
    DbfImage image;
    image.fields = {{"NUMMER", 'N', 10, 0}, {"NAME", 'C', 8, 0}};
    // Duplicates, deleted records, fractions and negatives, texts that read as 0.
    std::mt19937 rng(7);
    const char* odd[] = {"5.5", "-3.7", "-4", "0.2", "-0.9", "1,5", "abc", "", "7.99", "-7"};
    for (int i = 0; i < 300; ++i) {
        std::string number = (i % 7 == 0) ? odd[rng() % 10] : std::to_string(static_cast<int>(rng() % 40) - 5);
        // Right-aligns the text in the ten columns of the field. The count is unsigned, so a text
        // longer than ten would wrap round; the longest one here has four characters.
        number.insert(0, 10 - number.size(), ' ');
        image.records.push_back(image.Record({number, "x" + std::to_string(i)}, rng() % 5 == 0));
    }
    WriteBytes(dir.path() + "T.DBF", image.Build());

    DbfTable fast(dir.path() + "T");
    DbfTable walk(dir.path() + "T");
    ASSERT_TRUE(fast.Open());
    ASSERT_TRUE(walk.Open());
    fast.SetOrder(1);
    // Both tables share one DBF, so the second index gets a file name of its own, W, beside the
    // NUMMER index that SetOrder makes.
    walk.BuildIndex("W", "NUMMER");
    ASSERT_TRUE(fast.IndexActive());
    ASSERT_TRUE(walk.IndexActive());

    // The whole numbers run from -5 to 34 and the odd texts go down to -7, so both ends of the
    // range ask for values below and above all records.
    for (std::int32_t value = -10; value <= 40; ++value) {
        const bool a = fast.FindNummer(value, false);
        const bool b = walkFind(walk, 1, value);
        EXPECT_EQ(observe(fast, a), observe(walk, b)) << "value " << value;
    }
    fast.Close();
    walk.Close();
}

// A table ordered by its name (or in record order) with numbers that repeat,
// deleted records, fractions, negatives and texts that read as 0.
class LookupFind : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        image_.fields = {{"NUMMER", 'N', 10, 2}, {"NAME", 'C', 8, 0}};
        for (int i = 0; i < 300; ++i)
            image_.records.push_back(image_.Record({number(), name()}, rng_() % 5 == 0));
        WriteBytes(dir_.path() + "T.DBF", image_.Build());
        table_ = std::make_unique<DbfTable>(dir_.path() + "T");
        ASSERT_TRUE(table_->Open());
        // Ordered by NAME, the controlling index says nothing about where a number stands; without
        // an order the walk follows the record numbers.
        if (GetParam()) {
            table_->SetOrder(2);
            ASSERT_TRUE(table_->IndexActive());
        }
    }

    std::string number() {
        static const char* odd[] = {"5.5", "-3.7", "-4", "0.20", "-0.9", "1,5", "abc", "", "7.99", "-7", "12x"};
        // About one text in six is an odd one, the rest are whole numbers from -20 to 379. The
        // divisor 11 must stay the size of the array.
        std::string text = (rng_() % 6 == 0) ? odd[rng_() % 11] : std::to_string(static_cast<int>(rng_() % 400) - 20);
        text.insert(0, 10 - std::min<std::size_t>(text.size(), 10), ' ');
        return text;
    }
    std::string name() { return std::string(1, static_cast<char>('A' + rng_() % 26)) + std::to_string(rng_() % 50); }

    // FindNummer, then the walk on the same table; both outcomes must agree.
    void expectSameAsWalk(std::int32_t value, const std::string& context) {
        const bool fast = table_->FindNummer(value, false);
        // Must be taken before the walk, which runs on the same table and moves its cursor. The
        // walk itself begins with First, so the moves made here do not affect it.
        const Outcome a = observe(*table_, fast);
        const bool slow = walkFind(*table_, 1, value);
        const Outcome b = observe(*table_, slow);
        EXPECT_EQ(a, b) << context << " value " << value;
    }

    // The tests take this file as the sign that the lookup exists: a search creates it, and a
    // failed write, Pack or Close removes it.
    std::string lookupFile() const { return dir_.path() + "T$NUMMER.NDX"; }

    void changeRandomRecord() {
        // Gives 1 to RecordCount inclusive, appended records among them. The table must not be
        // empty, or the remainder would divide by zero.
        const auto r = static_cast<std::int32_t>(1 + rng_() % static_cast<unsigned>(table_->RecordCount()));
        ASSERT_TRUE(table_->GoToRecord(r));
        table_->SetFieldString(1, number());
        table_->SetFieldString(2, name());
        ASSERT_TRUE(table_->Update());
    }

    std::mt19937 rng_{11};
    TemporaryDirectory dir_;
    DbfImage image_;
    // Declared after dir_, so the table is destroyed before the directory that holds its files.
    std::unique_ptr<DbfTable> table_;
};

TEST_P(LookupFind, AgreesWithTheWalkWhileRecordsChange) {
    expectSameAsWalk(5, "before any write");
    ASSERT_TRUE(BufferedFile::Exists(lookupFile()));
    for (int step = 0; step < 400; ++step) {
        // The value 3 changes nothing, so the searches of that step run against an unchanged
        // table.
        const unsigned what = rng_() % 4;
        if (what == 0) {
            table_->ClearBuffer();
            table_->SetFieldString(1, number());
            table_->SetFieldString(2, name());
            ASSERT_TRUE(table_->Append());
        } else if (what == 1) {
            changeRandomRecord();
        } else if (what == 2) {
            ASSERT_TRUE(table_->GoToRecord(static_cast<std::int32_t>(1 + rng_() % 300)));
            ASSERT_TRUE(table_->Delete());
        }
        for (int q = 0; q < 3; ++q)
            expectSameAsWalk(static_cast<std::int32_t>(rng_() % 440) - 30, "step " + std::to_string(step));
    }
    // The searches would agree even if the lookup had been thrown away and built anew, so its
    // survival through the writes is checked separately.
    EXPECT_TRUE(BufferedFile::Exists(lookupFile())) << "the lookup was dropped without a cause";
    for (std::int32_t value = -30; value <= 410; ++value)
        expectSameAsWalk(value, "final sweep");
}

TEST_P(LookupFind, FailedWriteDropsTheLookupAndAnswersStayRight) {
    // Every write from the failAt-th on fails: the data write, the order's
    // index or the lookup's pages. Whatever failed, the next answers must
    // still be the walk's.
    for (int failAt = 1; failAt <= 12; ++failAt) {
        expectSameAsWalk(7, "build");
        ASSERT_TRUE(BufferedFile::Exists(lookupFile()));
        ASSERT_TRUE(table_->GoToRecord(1 + failAt * 7));
        const std::int32_t oldValue = table_->FieldLong(1);
        // The values 501 to 512 lie above every generated number, so only this record can answer
        // to the new value, and only if its data write went through.
        const std::int32_t newValue = 500 + failAt;
        table_->SetFieldLong(1, newValue);
        table_->SetFieldString(2, name());
        // Armed directly before Update and disarmed directly after it, so that only the writes of
        // Update are counted and the searches below can build the lookup again.
        WriteFaults::Arm(failAt);
        const bool written = table_->Update();
        const bool triggered = WriteFaults::Triggered();
        WriteFaults::Disarm();
        // With a high failAt, Update may finish before that many writes happen. No fault occurs
        // then, and the file's presence is left unchecked.
        if (triggered) {
            EXPECT_FALSE(BufferedFile::Exists(lookupFile())) << "fail at " << failAt << " written " << written;
        }
        // The order's index may be damaged by the failure; rebuild it (the
        // lookup is not touched by that).
        if (GetParam())
            table_->SetOrder(2);
        expectSameAsWalk(oldValue, "old, fail at " + std::to_string(failAt));
        expectSameAsWalk(newValue, "new, fail at " + std::to_string(failAt));
    }
}

TEST_P(LookupFind, PackDropsTheLookupAndCloseKeepsTheTable) {
    expectSameAsWalk(3, "build");
    ASSERT_TRUE(BufferedFile::Exists(lookupFile()));
    table_->Pack();
    EXPECT_FALSE(BufferedFile::Exists(lookupFile()));
    if (GetParam())
        table_->SetOrder(2);
    for (std::int32_t value = -25; value <= 400; value += 3)
        expectSameAsWalk(value, "after pack");
    ASSERT_TRUE(BufferedFile::Exists(lookupFile()));

    table_->Close();
    EXPECT_FALSE(BufferedFile::Exists(lookupFile()));
    ASSERT_TRUE(BufferedFile::Exists(dir_.path() + "T.DBF"));
    ASSERT_TRUE(table_->Open());
    if (GetParam()) {
        ASSERT_TRUE(BufferedFile::Exists(dir_.path() + "NAME.NDX"));
        // Takes up the NAME index that Close left on disk instead of building it again, so the
        // searches also run over a reopened index.
        table_->OpenIndexes("NAME");
        ASSERT_TRUE(table_->IndexActive());
    }
    for (std::int32_t value = -25; value <= 400; value += 5)
        expectSameAsWalk(value, "reopened");
}

INSTANTIATE_TEST_SUITE_P(Orders, LookupFind, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("OrderedByName") : std::string("RecordOrder");
});

} // namespace
} // namespace orvita::tabletest
