// Thousands of inserts, rewrites and key changes against a simple model of
// the entry order, walking both directions and finding every record.

#include "IndexTestSupport.h"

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

// The entry order as the insert rule gives it: after every smaller key, then
// after the byte-identical keys standing first among the equal ones.
class OrderModel {
public:
    explicit OrderModel(const ModelCase& c) : c_(c) {}

    std::string Prepare(const std::string& text) const {
        if (c_.type == 'N') {
            double v = 0;
            try {
                v = std::stod(text);
            } catch (...) {
            }
            std::string k(8, '\0');
            std::memcpy(k.data(), &v, 8);
            return k;
        }
        std::string k = text.substr(0, static_cast<std::size_t>(c_.keyStored));
        k.resize(static_cast<std::size_t>(c_.keyStored), ' ');
        return k;
    }
    int Compare(const std::string& a, const std::string& b) const {
        if (c_.type == 'N') {
            double x, y;
            std::memcpy(&x, a.data(), 8);
            std::memcpy(&y, b.data(), 8);
            return x < y ? -1 : x > y;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            unsigned char p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[i]);
            if (p >= 'a' && p <= 'z') p = static_cast<unsigned char>(p - 32);
            if (q >= 'a' && q <= 'z') q = static_cast<unsigned char>(q - 32);
            if (p != q)
                return p < q ? -1 : 1;
        }
        return 0;
    }
    void Insert(const std::string& text, std::int32_t record) {
        const std::string key = Prepare(text);
        std::size_t pos = 0;
        while (pos < entries_.size() && Compare(entries_[pos].key, key) < 0)
            ++pos;
        while (pos < entries_.size() && Identical(entries_[pos].key, key))
            ++pos;
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos), test::NdxEntry{record, key});
    }
    void Remove(std::int32_t record) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->record == record) {
                entries_.erase(it);
                return;
            }
    }
    bool Identical(const std::string& a, const std::string& b) const {
        if (c_.type != 'N')
            return a == b;
        double x, y;
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        return x == y;
    }
    std::vector<std::int32_t> Order() const { return test::Records(entries_); }
    // The record after `record` in key order, 0 when it is the last.
    std::int32_t After(std::int32_t record) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].record == record)
                return i + 1 < entries_.size() ? entries_[i + 1].record : 0;
        return -1;
    }

private:
    ModelCase c_;
    std::vector<test::NdxEntry> entries_;
};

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
    test::ScratchDir dir;
    DbfIndex index;
    ASSERT_TRUE(index.Create(dir.Path() + "KEY", "KEY", c.type, c.length));
    OrderModel model(c);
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
    const test::NdxCheck check = test::CheckNdx(dir.Path() + "KEY.NDX");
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

const ModelCase kModelCases[] = {
    {"CharacterKeys", 'C', 6, 6},
    {"NumericKeys", 'N', 10, 8},
    {"KeysLongerThan127Bytes", 'C', 200, 127},
};

INSTANTIATE_TEST_SUITE_P(Keys, IndexModelTest, ::testing::ValuesIn(kModelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita
