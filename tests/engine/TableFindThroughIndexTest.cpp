// FindLong through a numeric index must answer exactly as the walk in index
// order does: the same record, the same cursor, the same buffer, the same end
// state when nothing is found.

#include "TableTestSupport.h"

#include "engine/DbfTable.h"

#include <gtest/gtest.h>

#include <random>

namespace orvita::tabletest {
namespace {

// The walk as the search is defined: First, then Next until a match.
bool walkFind(DbfTable& t, int n, std::int32_t value) {
    if (t.First() && t.FieldLong(n) == value)
        return true;
    while (t.Next()) {
        if (t.FieldLong(n) == value) {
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
    Outcome o{found, t.RecordNo(), t.AtEnd(), t.IsDeleted(), {}};
    for (int i = 0; i < 3 && t.Next(); ++i)
        o.following.push_back(t.RecordNo());
    return o;
}

TEST(TableFindThroughIndex, AgreesWithTheWalkInIndexOrder) {
    TempDir dir;
    DbfImage image;
    image.fields = {{"NUMMER", 'N', 10, 0}, {"NAME", 'C', 8, 0}};
    // Duplicates, deleted records, fractions and negatives, texts that read as 0.
    std::mt19937 rng(7);
    const char* odd[] = {"5.5", "-3.7", "-4", "0.2", "-0.9", "1,5", "abc", "", "7.99", "-7"};
    for (int i = 0; i < 300; ++i) {
        std::string number = (i % 7 == 0) ? odd[rng() % 10] : std::to_string(static_cast<int>(rng() % 40) - 5);
        number.insert(0, 10 - number.size(), ' ');
        image.records.push_back(image.Record({number, "x" + std::to_string(i)}, rng() % 5 == 0));
    }
    WriteBytes(dir.Path() + "T.DBF", image.Build());

    DbfTable fast(dir.Path() + "T");
    DbfTable walk(dir.Path() + "T");
    ASSERT_TRUE(fast.Open());
    ASSERT_TRUE(walk.Open());
    fast.SetOrder(1);
    walk.BuildIndex(dir.Path() + "W", "NUMMER");
    ASSERT_TRUE(fast.IndexActive());
    ASSERT_TRUE(walk.IndexActive());

    for (std::int32_t value = -10; value <= 40; ++value) {
        const bool a = fast.FindNummer(value, false);
        const bool b = walkFind(walk, 1, value);
        EXPECT_EQ(observe(fast, a), observe(walk, b)) << "value " << value;
    }
    fast.Close();
    walk.Close();
}

} // namespace
} // namespace orvita::tabletest
