// An index built in one pass (AddBuildEntry, FinishBuild) holds the entries
// in the order inserting the keys one by one in record order gives, in a
// sound tree of full pages, whether its entries are sorted in memory or
// through the scratch file; and it takes further writes as any index does.

#include "tests/engine/IndexTestSupport.h"

#include "engine/BufferedFile.h"
#include "engine/DbfIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace orvita {
namespace {

struct BuildCase {
    const char* name;
    char type;
    int records;
    std::size_t sortBytes; // small: the entries go through the scratch file
};

std::string KeyFor(char type, std::mt19937& rng) {
    if (type == 'N') {
        // Equal values in several spellings, -0 among them.
        static const char* const numbers[] = {"-0", "0", "1.5", "1.50", "-7", "12", "  3", "x"};
        return numbers[rng() % 8];
    }
    // Equal keys in several spellings, blanks and a byte above "Z".
    static const char* const names[] = {"Meier", "MEIER", "meier", "Otto", "otto", "", "\xC4rger", "Zahn"};
    return std::string(names[rng() % 8]) + (rng() % 4 == 0 ? std::to_string(rng() % 3) : "");
}

class IndexBuildTest : public ::testing::TestWithParam<BuildCase> {
protected:
    testing::TemporaryDirectory dir;
    std::string base = dir.path() + "KEY";
};

TEST_P(IndexBuildTest, GivesTheInsertOrderInASoundTreeOfFullPages) {
    const BuildCase& c = GetParam();
    std::mt19937 rng(4711u + static_cast<unsigned>(c.records));
    test::OrderModel model(c.type, c.type == 'N' ? 8 : 40);
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "KEY", c.type, c.type == 'N' ? 10 : 40, IndexPlacement::OnCommit));
    index.SetBuildSortBytes(c.sortBytes);
    for (std::int32_t r = 1; r <= c.records; ++r) {
        const std::string key = KeyFor(c.type, rng);
        index.AddBuildEntry(key, r);
        model.Insert(key, r);
    }
    ASSERT_TRUE(index.FinishBuild());
    ASSERT_TRUE(index.Commit());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "KEY.NDX") << "no scratch file stays behind";

    const test::NdxCheck check = test::CheckNdx(base + ".NDX");
    ASSERT_TRUE(check.sound) << check.fault;
    EXPECT_EQ(test::Records(check.leaves), model.Order());
    // Every leaf but the last two is full: pages = header + leaves + interior.
    const int perLeaf = index.MaxKeys();
    const std::int64_t leaves = (c.records + perLeaf - 1) / perLeaf;
    const std::int64_t pages = std::filesystem::file_size(base + ".NDX") / 512;
    EXPECT_LE(pages, 1 + std::max<std::int64_t>(leaves, 1) + leaves / (perLeaf - 1) + 2 + check.depth);
    EXPECT_EQ(index.NextFreePage(), static_cast<std::uint32_t>(pages));

    // The cursor walks it both ways, and it takes new records and rewrites
    // as an index grown by inserts does.
    std::vector<std::int32_t> backward;
    for (std::int32_t r = index.IndexSkip(-4); !index.AtEnd(); r = index.IndexSkip(-2))
        backward.insert(backward.begin(), r);
    EXPECT_EQ(backward, model.Order());
    for (std::int32_t r = c.records + 1; r <= c.records + 300; ++r) {
        const std::string key = KeyFor(c.type, rng);
        index.IndexUpdate(key, r, 0);
        model.Insert(key, r);
        ASSERT_EQ(index.CurrentRecord(), r);
    }
    const test::NdxCheck grown = test::CheckNdx(base + ".NDX");
    ASSERT_TRUE(grown.sound) << grown.fault;
    EXPECT_EQ(test::Records(grown.leaves), model.Order());
}

// Sizes around the page boundaries: none, one, a full leaf, one past it
// (the last leaf borrows), full and one past a full interior page.
INSTANTIATE_TEST_SUITE_P(
    Builds, IndexBuildTest,
    ::testing::Values(BuildCase{"Empty", 'C', 0, 1 << 20}, BuildCase{"One", 'C', 1, 1 << 20},
                      BuildCase{"FullLeaf", 'C', 10, 1 << 20}, BuildCase{"LeafAndOne", 'C', 11, 1 << 20},
                      BuildCase{"FullInterior", 'C', 100, 1 << 20}, BuildCase{"InteriorAndOne", 'C', 101, 1 << 20},
                      BuildCase{"ThreeLevels", 'C', 3000, 1 << 20}, BuildCase{"ThroughScratchFile", 'C', 3000, 4096},
                      BuildCase{"Numbers", 'N', 3000, 1 << 20},
                      BuildCase{"NumbersThroughScratchFile", 'N', 3000, 4096}),
    [](const auto& info) { return std::string(info.param.name); });

// A build whose scratch file cannot be written is no index: Commit refuses
// and the index that was there stays.
TEST(IndexBuildFaultTest, FailedScratchWriteLeavesTheOldIndex) {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "KEY";
    {
        DbfIndex old;
        ASSERT_TRUE(old.Create(base, "KEY", 'C', 40));
        old.IndexUpdate("Alt", 1, 0);
    }
    const auto before = testing::ReadBytes<testing::Bytes>(base + ".NDX");
    DbfIndex index;
    ASSERT_TRUE(index.Create(base, "KEY", 'C', 40, IndexPlacement::OnCommit));
    index.SetBuildSortBytes(4096);
    WriteFaults::Arm(1);
    for (std::int32_t r = 1; r <= 1000; ++r)
        index.AddBuildEntry("Name" + std::to_string(r % 17), r);
    const bool finished = index.FinishBuild();
    WriteFaults::Disarm();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(index.Commit());
    EXPECT_EQ(testing::ReadBytes<testing::Bytes>(base + ".NDX"), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "KEY.NDX") << "no scratch file stays behind";
}

} // namespace
} // namespace orvita
