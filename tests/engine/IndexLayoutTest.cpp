// The index file byte for byte: header, the first split of the root leaf, and
// the shape of larger trees.

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace orvita {
namespace {

using test::CheckNdx;
using test::Records;
using testing::Bytes;
using testing::ReadBytes;

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(std::vector<unsigned char>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }
void putEntry(std::vector<unsigned char>& b, std::uint32_t page, int i, std::uint32_t child, std::uint32_t record,
              const std::string& key) {
    const std::size_t at = page * 512 + 4 + static_cast<std::size_t>(i - 1) * 48;
    put32(b, at, child);
    put32(b, at + 4, record);
    std::memcpy(&b[at + 8], key.data(), key.size());
}

class IndexLayoutTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory dir;
    std::string base = dir.path() + "NAME1";
};

TEST_F(IndexLayoutTest, NewIndexIsHeaderAndEmptyRootLeaf) {
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "NAME1", 'C', 40));
    std::vector<unsigned char> expected(1024, 0);
    put32(expected, 0, 1);
    put32(expected, 4, 2);
    put16(expected, 12, 40);
    put16(expected, 14, 10);
    put16(expected, 16, 0);
    put16(expected, 18, 48);
    std::memcpy(&expected[24], "NAME1", 5);
    EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX"), expected);
    EXPECT_EQ(index.Expression(), "NAME1");
    EXPECT_EQ(index.IndexSkip(-3), 0);
    EXPECT_TRUE(index.AtEnd());
}

TEST_F(IndexLayoutTest, EleventhKeySplitsRootLeafIntoPagesTwoOneAndRootThree) {
    const std::vector<std::string> names = {"Krause", "Albers", "Zimmer", "Meier", "Bauer", "Fuchs",
                                            "Ott",    "Engel",  "Huber",  "Lange", "Dietz"};
    {
        DbfIndex index;
        ASSERT_TRUE(index.Create(base, "NAME1", 'C', 40));
        for (std::size_t i = 0; i < 10; ++i)
            index.IndexUpdate(names[i], static_cast<std::int32_t>(i + 1), -1);
        EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX").size(), 1024u) << "ten keys fit in the root leaf";
        index.IndexUpdate(names[10], 11, -1);
        EXPECT_EQ(index.RootPage(), 3u);
        EXPECT_EQ(index.NextFreePage(), 4u);
    }
    std::vector<std::pair<std::string, std::uint32_t>> sorted;
    for (std::size_t i = 0; i < names.size(); ++i)
        sorted.emplace_back(names[i], static_cast<std::uint32_t>(i + 1));
    std::sort(sorted.begin(), sorted.end());

    std::vector<unsigned char> expected(2048, 0);
    put32(expected, 0, 3);
    put32(expected, 4, 4);
    put16(expected, 12, 40);
    put16(expected, 14, 10);
    put16(expected, 18, 48);
    std::memcpy(&expected[24], "NAME1", 5);
    // Page 2, the new left leaf: the five smallest keys.
    put32(expected, 2 * 512, 5);
    for (int i = 0; i < 5; ++i)
        putEntry(expected, 2, i + 1, 0, sorted[i].second, padded(sorted[i].first, 40));
    // Page 1 keeps the other six.
    put32(expected, 1 * 512, 6);
    for (int i = 0; i < 6; ++i)
        putEntry(expected, 1, i + 1, 0, sorted[5 + i].second, padded(sorted[5 + i].first, 40));
    // Page 3, the new root: one key (the left leaf's last) and two pointers.
    put32(expected, 3 * 512, 1);
    putEntry(expected, 3, 1, 2, 0, padded(sorted[4].first, 40));
    putEntry(expected, 3, 2, 1, 0, std::string(40, '\0'));
    EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX"), expected);
}

TEST_F(IndexLayoutTest, ManyKeysGiveASoundTreeOfSeveralLevels) {
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "NAME1", 'C', 40));
    std::vector<std::pair<std::string, std::int32_t>> model;
    unsigned state = 12345;
    for (std::int32_t r = 1; r <= 3000; ++r) {
        state = state * 1103515245u + 12345u;
        const std::string key = "K" + std::to_string((state >> 8) % 100000);
        index.IndexUpdate(key, r, -1);
        model.emplace_back(padded(key, 40), r);
    }
    std::stable_sort(model.begin(), model.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const test::NdxCheck check = CheckNdx(base + ".NDX");
    ASSERT_TRUE(check.sound) << check.fault;
    EXPECT_GE(check.depth, 4);
    std::vector<std::int32_t> expected;
    for (const auto& m : model)
        expected.push_back(m.second);
    EXPECT_EQ(Records(check.leaves), expected);

    // Last is the last key of the rightmost leaf; a walk backward mirrors the walk forward.
    EXPECT_EQ(index.IndexSkip(-4), expected.back());
    std::vector<std::int32_t> backward;
    for (std::int32_t r = index.CurrentRecord(); !index.AtEnd(); r = index.IndexSkip(-2))
        backward.push_back(r);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
}

// A build kept in memory until Commit writes the file that inserting page by
// page writes, runs of equal keys and several levels included.
TEST_F(IndexLayoutTest, BuildCommittedAtOnceWritesTheSameFileAsOneWrittenPageByPage) {
    const std::string other = dir.path() + "NAME2";
    DbfIndex direct;
    DbfIndex deferred;
    ASSERT_TRUE(direct.Create(base, "NAME1", 'C', 40, IndexPlacement::AtOnce));
    ASSERT_TRUE(deferred.Create(other, "NAME1", 'C', 40, IndexPlacement::OnCommit));
    unsigned state = 4711;
    for (std::int32_t r = 1; r <= 2500; ++r) {
        state = state * 1103515245u + 12345u;
        // Few distinct keys in both spellings, so runs of identical keys and
        // runs of equal ones both grow long.
        std::string key = "Name" + std::to_string((state >> 8) % 7);
        if (r % 3 == 0)
            key[1] = 'A';
        direct.IndexUpdate(key, r, -1);
        deferred.IndexUpdate(key, r, -1);
    }
    EXPECT_FALSE(BufferedFile::Exists(other + ".NDX")) << "in place before Commit";
    ASSERT_TRUE(deferred.Commit());
    const Bytes written = ReadBytes<Bytes>(base + ".NDX");
    EXPECT_GT(written.size(), 100u * 512u);
    EXPECT_EQ(ReadBytes<Bytes>(other + ".NDX"), written);
    // And the committed index reads as the other does.
    std::vector<std::int32_t> a;
    std::vector<std::int32_t> b;
    for (std::int32_t r = direct.IndexSkip(-3); !direct.AtEnd(); r = direct.IndexSkip(-1))
        a.push_back(r);
    for (std::int32_t r = deferred.IndexSkip(-3); !deferred.AtEnd(); r = deferred.IndexSkip(-1))
        b.push_back(r);
    EXPECT_EQ(a.size(), 2500u);
    EXPECT_EQ(a, b);
}

TEST_F(IndexLayoutTest, EmptiedPagesAreUnlinkedAndBoundingKeysFollowTheLastKey) {
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "NAME1", 'C', 10));
    auto key = [](int i) { return "K" + std::to_string(1000 + i); };
    for (int r = 1; r <= 300; ++r)
        index.IndexUpdate(key(r), r, -1);
    const std::uint32_t pagesBefore = index.NextFreePage();
    // Moving keys away from the front empties the leftmost leaves; moving
    // them away from the back of a range takes each leaf's last key, whose
    // bounding key above must follow.
    std::vector<int> moved;
    for (int r = 1; r <= 90; ++r)
        moved.push_back(r);
    for (int r = 200; r >= 120; --r)
        moved.push_back(r);
    for (int r : moved) {
        ASSERT_TRUE(index.IndexFind(r, key(r)));
        index.IndexUpdate("Z" + key(r), r, r);
        ASSERT_EQ(index.CurrentRecord(), r);
        const test::NdxCheck check = CheckNdx(base + ".NDX");
        ASSERT_TRUE(check.sound) << "after moving record " << r << ": " << check.fault;
    }
    EXPECT_GT(index.NextFreePage(), pagesBefore) << "new pages come from the end, empty ones stay unused";
    std::vector<std::int32_t> expected;
    for (int r = 91; r <= 300; ++r)
        if (r < 120 || r > 200)
            expected.push_back(r);
    for (int r = 1; r <= 90; ++r)
        expected.push_back(r);
    for (int r = 120; r <= 200; ++r)
        expected.push_back(r);
    EXPECT_EQ(Records(CheckNdx(base + ".NDX").leaves), expected);
}

TEST_F(IndexLayoutTest, RewriteOfARecordAwayFromTheCursorMovesThatRecordsEntry) {
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "NAME1", 'C', 10));
    index.IndexUpdate("Berg", 1, -1);
    index.IndexUpdate("Adler", 2, -1);
    index.IndexUpdate("Dorn", 3, -1);
    ASSERT_EQ(index.IndexSkip(-3), 2);
    // The cursor is on Adler (record 2); record 1 is rewritten. Its own entry
    // goes, Adler's stays.
    index.IndexUpdate("Zorn", 1, 1);
    EXPECT_EQ(index.CurrentRecord(), 1);
    EXPECT_EQ(Records(CheckNdx(base + ".NDX").leaves), (std::vector<std::int32_t>{2, 3, 1}));
}

TEST_F(IndexLayoutTest, LongCharacterKeysAreCutTo127Bytes) {
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "INFO", 'C', 255));
    EXPECT_EQ(index.KeyLength(), 127);
    EXPECT_EQ(index.MaxKeys(), 3);
    // Keys alike in their first 130 bytes: the order follows the first 127
    // bytes, then insertion.
    const std::string prefix(120, 'x');
    for (std::int32_t r = 1; r <= 2000; ++r)
        index.IndexUpdate(prefix + std::to_string(100000 + (r * 7919) % 2000) + "tail" + std::to_string(r), r, -1);
    const test::NdxCheck check = CheckNdx(base + ".NDX");
    ASSERT_TRUE(check.sound) << check.fault;
    EXPECT_EQ(check.leaves.size(), 2000u);
    EXPECT_LE(check.depth, 26);
    std::vector<std::int32_t> walked;
    for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
        walked.push_back(r);
    EXPECT_EQ(walked, Records(check.leaves));
}

} // namespace
} // namespace orvita
