// Thousands of inserts, rewrites and key changes against a simple model of
// the entry order, walking both directions and finding every record.

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace orvita {
namespace {

struct ModelCase {
    const char* name;
    char type;
    int length;
    int keyStored; // bytes of the key in the file
};

using test::OrderModel;

class IndexModelTest : public ::testing::TestWithParam<ModelCase> {
protected:
    std::string RandomKey(std::mt19937& rng) const {
        const ModelCase& c = GetParam();
        if (c.type == 'N')
            return std::to_string(static_cast<int>(rng() % 400) - 200) + (rng() % 3 ? "" : ".5");
        // Few distinct letters in both cases: many equal and case-folded-equal keys.
        static const char letters[] = "aAbBcCz\xC4";
        std::string s = c.length > 127 ? std::string(126, 'p') : std::string();
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < n; ++i)
            s += letters[rng() % 8];
        return s;
    }

    std::vector<std::int32_t> WalkForward(DbfIndex& index) {
        std::vector<std::int32_t> out;
        for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
            out.push_back(r);
        return out;
    }
    std::vector<std::int32_t> WalkBackward(DbfIndex& index) {
        std::vector<std::int32_t> out;
        for (std::int32_t r = index.IndexSkip(-4); !index.AtEnd(); r = index.IndexSkip(-2))
            out.insert(out.begin(), r);
        return out;
    }
};

TEST_P(IndexModelTest, AgreesWithModelThroughInsertsUpdatesAndFinds) {
    const ModelCase& c = GetParam();
    testing::TemporaryDirectory dir;
    DbfIndex index;
    ASSERT_TRUE(index.Create(dir.path() + "KEY", "KEY", c.type, c.length));
    OrderModel model(c.type, c.keyStored);
    std::vector<std::string> keyOf(1, ""); // keyOf[r], record numbers from 1
    std::mt19937 rng(20240611u);
    for (int op = 1; op <= 4000; ++op) {
        const std::uint32_t what = rng() % 10;
        if (keyOf.size() == 1 || what < 5) {
            // Append a record.
            const std::int32_t r = static_cast<std::int32_t>(keyOf.size());
            keyOf.push_back(RandomKey(rng));
            index.IndexUpdate(keyOf.back(), r, 0);
            model.Insert(keyOf.back(), r);
            ASSERT_EQ(index.CurrentRecord(), r) << "a write leaves the cursor on its record";
        } else {
            // Read a record through the index, then rewrite it with a new or the same key.
            const std::int32_t r = 1 + static_cast<std::int32_t>(rng() % (keyOf.size() - 1));
            ASSERT_TRUE(index.IndexFind(r, keyOf[static_cast<std::size_t>(r)])) << "record " << r;
            const std::string key = what < 8 ? RandomKey(rng) : keyOf[static_cast<std::size_t>(r)];
            if (!model.Identical(model.Prepare(key), model.Prepare(keyOf[static_cast<std::size_t>(r)]))) {
                model.Remove(r);
                model.Insert(key, r);
            }
            keyOf[static_cast<std::size_t>(r)] = key;
            index.IndexUpdate(key, r, r);
            ASSERT_EQ(index.CurrentRecord(), r);
            ASSERT_FALSE(index.AtEnd());
        }
        if (op % 500 == 0) {
            ASSERT_EQ(WalkForward(index), model.Order()) << "after " << op << " operations";
            ASSERT_EQ(WalkBackward(index), model.Order()) << "after " << op << " operations";
        }
    }
    const test::NdxCheck check = test::CheckNdx(dir.path() + "KEY.NDX");
    ASSERT_TRUE(check.sound) << check.fault;
    EXPECT_EQ(test::Records(check.leaves), model.Order());

    // Finding a record by its key lands where the walk from the first entry
    // lands: the next step gives the same record.
    for (std::int32_t r = 1; r < static_cast<std::int32_t>(keyOf.size()); ++r) {
        index.IndexSkip(-3); // forget the cursor
        ASSERT_TRUE(index.IndexFind(r, keyOf[static_cast<std::size_t>(r)])) << r;
        ASSERT_EQ(index.CurrentRecord(), r);
        const std::int32_t after = model.After(r);
        const std::int32_t next = index.IndexSkip(-1);
        if (after == 0)
            ASSERT_TRUE(index.AtEnd());
        else
            ASSERT_EQ(next, after) << r;
    }
    // Without the key the walk still finds each record.
    for (std::int32_t r = 1; r < static_cast<std::int32_t>(keyOf.size()); r += 97) {
        index.IndexSkip(-4);
        ASSERT_TRUE(index.IndexFind(r)) << r;
        ASSERT_EQ(index.CurrentRecord(), r);
    }
    // A wrong key (a stale index) falls back to the walk.
    index.IndexSkip(-4);
    ASSERT_NE(index.CurrentRecord(), 1);
    ASSERT_TRUE(index.IndexFind(1, c.type == 'N' ? "99999" : "~~~"));
    EXPECT_EQ(index.CurrentRecord(), 1);
    EXPECT_FALSE(index.IndexFind(static_cast<std::int32_t>(keyOf.size()), keyOf[1]));
    EXPECT_TRUE(index.AtEnd());
}

const ModelCase ModelCases[] = {
    {"CharacterKeys", 'C', 6, 6},
    {"NumericKeys", 'N', 10, 8},
    {"KeysLongerThan127Bytes", 'C', 200, 127},
};

INSTANTIATE_TEST_SUITE_P(Keys, IndexModelTest, ::testing::ValuesIn(ModelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// One surname for thousands of records: finding each record's entry among
// its equal keys must land where the walk from the first entry lands, with a
// path the cursor can step on from, both while the index is being written
// and after it is opened again from the file. Some records are rewritten in
// another case, which moves their entries within the run.
TEST(IndexEqualKeys, FindsEveryRecordInALongRunOfEqualKeys) {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "NAME1";
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "NAME1", 'C', 40));
    constexpr std::int32_t Records = 3000;
    std::vector<std::string> keyOf(Records + 1, "M\xFCller");
    for (std::int32_t r = 1; r <= Records; ++r)
        index.IndexUpdate(keyOf[static_cast<std::size_t>(r)], r, 0);
    for (std::int32_t r = 7; r <= Records; r += 13) {
        ASSERT_TRUE(index.IndexFind(r, keyOf[static_cast<std::size_t>(r)]));
        keyOf[static_cast<std::size_t>(r)] = (r % 2) ? "M\xFCLLER" : "m\xFCller";
        index.IndexUpdate(keyOf[static_cast<std::size_t>(r)], r, r);
    }
    const auto expectFindsAgreeWithWalk = [&](const char* when) {
        std::vector<std::int32_t> order;
        for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
            order.push_back(r);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(Records)) << when;
        std::vector<std::int32_t> after(Records + 1, 0);
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            after[static_cast<std::size_t>(order[i])] = order[i + 1];
        for (std::int32_t r = Records; r >= 1; --r) {
            index.IndexSkip(-3); // forget the cursor
            ASSERT_TRUE(index.IndexFind(r, keyOf[static_cast<std::size_t>(r)])) << when << ", record " << r;
            ASSERT_EQ(index.CurrentRecord(), r) << when;
            const std::int32_t next = index.IndexSkip(-1);
            if (after[static_cast<std::size_t>(r)] == 0)
                ASSERT_TRUE(index.AtEnd()) << when << ", record " << r;
            else
                ASSERT_EQ(next, after[static_cast<std::size_t>(r)]) << when << ", record " << r;
        }
    };
    expectFindsAgreeWithWalk("as written");
    index.CloseIndex();
    ASSERT_TRUE(index.Open(base));
    expectFindsAgreeWithWalk("opened again");
    expectFindsAgreeWithWalk("opened again, pages read");
}

} // namespace
} // namespace orvita
