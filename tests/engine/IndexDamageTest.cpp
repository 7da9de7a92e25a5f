// Damaged index files: a header that does not make sense is refused; pages
// that point in a loop, outside the file or share a subtree end a walk
// instead of crashing or running on; a failing disk ends the re-positioning
// after a write at AtEnd.

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"

#include <gtest/gtest.h>

namespace orvita {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::WriteBytes;

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    if (b.size() < at + 4)
        b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(std::vector<unsigned char>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A sound index of key length 10 (entry size 18, 28 keys a page) with one
// leaf of three keys, as the damage cases start from.
std::vector<unsigned char> smallIndex(const std::string& base) {
    {
        DbfIndex index;
        EXPECT_TRUE(index.Create(base, "NAME1", 'C', 10));
        index.IndexUpdate("Berg", 1, -1);
        index.IndexUpdate("Adler", 2, -1);
        index.IndexUpdate("Dorn", 3, -1);
    }
    return ReadBytes<Bytes>(base + ".NDX");
}

struct HeaderCase {
    const char* name;
    void (*damage)(std::vector<unsigned char>&);
};

class IndexHeaderDamageTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(IndexHeaderDamageTest, IsRefusedByOpen) {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "NAME1";
    std::vector<unsigned char> bytes = smallIndex(base);
    {
        DbfIndex sound;
        ASSERT_TRUE(sound.Open(base));
    }
    GetParam().damage(bytes);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    EXPECT_FALSE(index.Open(base));
    EXPECT_EQ(index.IndexSkip(-3), 0);
    EXPECT_EQ(index.IndexSeek("Berg"), 0);
    index.IndexUpdate("Berg", 4, 0); // nothing open: nothing written
    EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX"), bytes);
}

const HeaderCase HeaderCases[] = {
    {"KeyLengthZero", [](auto& b) { put16(b, 12, 0); }},
    {"MaxKeysZero", [](auto& b) { put16(b, 14, 0); }},
    {"EntrySizeBelowKeyLength", [](auto& b) { put16(b, 18, 12); }},
    {"EntriesBeyondThePage", [](auto& b) { put16(b, 14, 29); }},
    {"HugeSizes",
     [](auto& b) {
         put16(b, 12, 0xFFFF);
         put16(b, 14, 0xFFFF);
         put16(b, 18, 0xFFFF);
     }},
    {"KeyLongerThanAPage",
     [](auto& b) {
         put16(b, 12, 600);
         put16(b, 18, 608);
         put16(b, 14, 1);
     }},
    {"RootBeyondTheFile", [](auto& b) { put32(b, 0, 7); }},
    {"RootIsTheHeader", [](auto& b) { put32(b, 0, 0); }},
    {"NextFreeOverwritesRoot", [](auto& b) { put32(b, 4, 1); }},
    {"NumericKeyNotEightBytes", [](auto& b) { put16(b, 16, 1); }},
    {"UnknownKeyType", [](auto& b) { put16(b, 16, 2); }},
    {"ShorterThanTheHeader", [](auto& b) { b.resize(300); }},
};

INSTANTIATE_TEST_SUITE_P(Headers, IndexHeaderDamageTest, ::testing::ValuesIn(HeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IndexPageDamageTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory dir;
    std::string base = dir.path() + "NAME1";
    std::vector<unsigned char> bytes = smallIndex(base);

    // Walks forward and backward; returns the steps taken forward (a sound
    // walk over these few pages takes well under 1000).
    long Walk(DbfIndex& index) {
        long steps = 0;
        for (index.IndexSkip(-3); !index.AtEnd() && steps < 100000; index.IndexSkip(-1))
            ++steps;
        long back = 0;
        for (index.IndexSkip(-4); !index.AtEnd() && back < 100000; index.IndexSkip(-2))
            ++back;
        EXPECT_LT(back, 100000);
        return steps;
    }
    // Turns page p into an interior page whose every entry points to child.
    void Interior(std::uint32_t p, std::uint32_t child, std::uint32_t keys) {
        bytes.resize(std::max<std::size_t>(bytes.size(), (p + 1) * 512), 0);
        put32(bytes, p * 512, keys);
        for (std::uint32_t i = 0; i <= keys; ++i) {
            put32(bytes, p * 512 + 4 + i * 18, child);
            std::memcpy(&bytes[p * 512 + 4 + i * 18 + 8], "ZZZZZZZZZZ", 10);
        }
    }
};

TEST_F(IndexPageDamageTest, RootPointingToItselfEndsAtTheDepthLimit) {
    Interior(1, 1, 2);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    EXPECT_EQ(index.IndexSkip(-3), 0);
    EXPECT_TRUE(index.AtEnd());
    EXPECT_EQ(index.IndexSkip(-4), 0);
    EXPECT_TRUE(index.AtEnd());
    EXPECT_EQ(index.IndexSeek("Berg"), 0);
    EXPECT_FALSE(index.IndexFind(1, "Berg"));
    index.IndexUpdate("Berg", 4, 0); // no leaf to take it: nothing changes
    EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX"), bytes);
}

TEST_F(IndexPageDamageTest, ChainDeeperThanThePathStackEnds) {
    // Pages 2..31 each point to the next: 30 interior levels above leaf 1.
    for (std::uint32_t p = 2; p <= 31; ++p)
        Interior(p, p == 31 ? 1 : p + 1, 0);
    put32(bytes, 0, 2);
    put32(bytes, 4, 32);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    EXPECT_EQ(Walk(index), 0);
    EXPECT_EQ(index.IndexSeek("Adler"), 0);
}

TEST_F(IndexPageDamageTest, ChildOutsideTheFileEndsTheWalk) {
    Interior(2, 1, 1);
    put32(bytes, 2 * 512 + 4 + 18, 900); // the rightmost pointer
    put32(bytes, 0, 2);
    put32(bytes, 4, 3);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    std::vector<std::int32_t> seen;
    for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
        seen.push_back(r);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 1, 3})) << "what the file holds up to the bad pointer";
    EXPECT_EQ(index.IndexSkip(-4), 0);
    EXPECT_TRUE(index.AtEnd());
}

TEST_F(IndexPageDamageTest, KeyCountBeyondThePageReadsAsDamaged) {
    put32(bytes, 512, 5000);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    EXPECT_EQ(Walk(index), 0);
    EXPECT_EQ(index.IndexSeek("Berg"), 0);
}

TEST_F(IndexPageDamageTest, SharedSubtreesStopWithinWhatTheFileCanHold) {
    // Root 3 has 20 pointers to page 2, which has 20 pointers to leaf 1:
    // 21 * 21 * 3 paths to an entry in a file of 4 pages.
    Interior(2, 1, 20);
    Interior(3, 2, 20);
    put32(bytes, 0, 3);
    put32(bytes, 4, 4);
    WriteBytes(base + ".NDX", bytes);
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    const long steps = Walk(index);
    EXPECT_GT(steps, 3);
    EXPECT_LE(steps, 4 * 28 + 2) << "at most pages times keys per page steps after the first entry";
    EXPECT_FALSE(index.IndexFind(99)) << "the walk for a missing record ends too";
}

TEST(IndexWriteFailure, RepositioningAfterAFailedWriteEndsAtEnd) {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "NAME1";
    smallIndex(base);
    const auto before = ReadBytes<Bytes>(base + ".NDX");
    DbfIndex index;
    ASSERT_TRUE(index.Open(base));
    WriteFaults::Arm(1);
    index.IndexUpdate("Carl", 4, 0);
    WriteFaults::Disarm();
    EXPECT_TRUE(index.AtEnd()) << "record 4 has no entry; the search for it stops at the end";
    EXPECT_EQ(ReadBytes<Bytes>(base + ".NDX"), before);
    // The page cache did not keep the write that failed.
    std::vector<std::int32_t> seen;
    for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
        seen.push_back(r);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 1, 3}));
}

} // namespace
} // namespace orvita
