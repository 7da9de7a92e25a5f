// Files the engine creates or rebuilds: always written as a fresh file beside
// the target and renamed into place. A symbolic link planted under any of the
// names involved is replaced, never written through; new files are private
// to the user (0600) whatever the umask, a rebuilt file keeps the mode the
// user gave the old one; and an index rebuild that fails half-way leaves the
// old index byte for byte, as a kill would.

#include <gtest/gtest.h>

#include "engine/BufferedFile.h"
#include "engine/CreateTable.h"
#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/engine/TableTestSupport.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {
namespace {

using packtest::RecordSpec;
using tabletest::Bytes;
using testing::ReadBytes;
using testing::TemporaryDirectory;
using testing::WriteBytes;

constexpr int NAME1 = 6;

std::vector<RecordSpec> someAddresses() {
    std::vector<RecordSpec> records;
    for (int i = 1; i <= 40; ++i) {
        std::vector<std::string> values(26);
        values[0] = std::to_string(i);
        values[5] = i % 3 ? "Meier" : "Albers" + std::to_string(i);
        values[25] = "0";
        records.push_back({values, i % 4 ? "" : "Notiz " + std::to_string(i), i % 5 == 0});
    }
    return records;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Sets umask 022, the usual one, for the test's lifetime.
class UsualUmask {
public:
    UsualUmask() : old_(::umask(022)) {}
    ~UsualUmask() { ::umask(old_); }

private:
    mode_t old_;
};

class FreshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = dir.path() + "data/";
        std::filesystem::create_directories(data);
        base = data + "ADRESSEN";
        ASSERT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        packtest::AppendRecords(table, someAddresses());
        table.Close();
        victim = dir.path() + "victim";
        WriteBytes(victim, std::string("keep me"));
    }

    TemporaryDirectory dir;
    UsualUmask umask;
    std::string data;
    std::string base;
    std::string victim;
    RecordingEngineErrorSink errors;
};

// Each case plants a link under one name an operation writes, runs it and
// says which file must then be a fresh regular file.
struct LinkCase {
    const char* label;
    const char* planted; // name in the data directory
    std::function<void(const std::string& base)> run;
    const char* result; // "" when the planted name is scratch and must be gone
};

class PlantedLinkTest : public FreshFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLinkTest, IsReplacedAndItsTargetStaysUnchanged) {
    const LinkCase& c = GetParam();
    const std::string planted = data + c.planted;
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    const auto before = packtest::Snapshot(base);
    c.run(base);
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_EQ(modeOf(victim), 0644u & ~0022u);
    const std::string result = std::string(c.result).empty() ? planted : data + c.result;
    if (std::string(c.result).empty()) {
        EXPECT_FALSE(isLink(planted) || BufferedFile::Exists(planted)) << planted << " is left";
    } else {
        EXPECT_FALSE(isLink(result));
        EXPECT_TRUE(BufferedFile::Exists(result));
    }
    EXPECT_EQ(packtest::LiveRecords(packtest::Snapshot(base)), packtest::LiveRecords(before));
}

void setOrderName1(const std::string& base) {
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.SetOrder(NAME1);
    ASSERT_TRUE(table.IndexActive());
}

void pack(const std::string& base) {
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.Pack();
    ASSERT_EQ(table.LastWriteStatus(), 0);
}

void findInOtherOrder(const std::string& base) {
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.SetOrder(NAME1);
    EXPECT_TRUE(table.FindNummer(7, false));
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedLinkTest,
                         ::testing::Values(LinkCase{"IndexItself", "NAME1.NDX", setOrderName1, "NAME1.NDX"},
                                           LinkCase{"IndexScratch", "NAME1.NDX.TMP", setOrderName1, ""},
                                           LinkCase{"PackedDataScratch", "ADRESSEN.DBF.TMP", pack, ""},
                                           LinkCase{"PackedMemoScratch", "DB3$$$.TMP", pack, ""},
                                           LinkCase{"LookupIndex", "ADRESSEN$NUMMER.NDX", findInOtherOrder, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FreshFileTest, CreationThroughAPlantedScratchLinkWritesANewTable) {
    const std::string other = data + "TERMINE";
    ASSERT_EQ(::symlink(victim.c_str(), (other + ".DBF.TMP").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (other + ".DBT.TMP").c_str()), 0);
    ASSERT_TRUE(CreateTable(other, packtest::AddressNames(), packtest::AddressCodes()));
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_FALSE(isLink(other + ".DBF"));
    EXPECT_TRUE(DbfTable(other).IsUsable());
}

TEST_F(FreshFileTest, NewFilesArePrivateAndRebuiltOnesKeepTheirMode) {
    EXPECT_EQ(modeOf(base + ".DBF"), 0600u);
    EXPECT_EQ(modeOf(base + ".DBT"), 0600u);
    setOrderName1(base);
    EXPECT_EQ(modeOf(data + "NAME1.NDX"), 0600u);

    // Modes the user gave stay through a rebuild and a pack.
    ASSERT_EQ(::chmod((data + "NAME1.NDX").c_str(), 0640), 0);
    ASSERT_EQ(::chmod((base + ".DBF").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((base + ".DBT").c_str(), 0604), 0);
    setOrderName1(base);
    pack(base);
    EXPECT_EQ(modeOf(data + "NAME1.NDX"), 0640u);
    EXPECT_EQ(modeOf(base + ".DBF"), 0644u);
    EXPECT_EQ(modeOf(base + ".DBT"), 0604u);
}

// The n-th write of the rebuild fails, for every n until the rebuild gets
// through: the index beside the table is the old one byte for byte, and no
// scratch file is left. The table stays usable in record order.
TEST_F(FreshFileTest, FailedIndexRebuildLeavesTheOldIndex) {
    setOrderName1(base);
    const auto oldIndex = ReadBytes<Bytes>(data + "NAME1.NDX");
    {
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        ASSERT_TRUE(table.GoToRecord(3));
        table.SetFieldText(NAME1, "Zander");
        ASSERT_TRUE(table.Update());
    }
    const auto listing = packtest::DirectoryListing(data);
    bool completed = false;
    for (int failAt = 1; failAt <= 500 && !completed; ++failAt) {
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        WriteFaults::Arm(failAt, 7);
        table.SetOrder(NAME1);
        completed = !WriteFaults::Triggered();
        WriteFaults::Disarm();
        if (completed)
            break;
        EXPECT_FALSE(table.IndexActive()) << failAt;
        EXPECT_EQ(ReadBytes<Bytes>(data + "NAME1.NDX"), oldIndex) << "after failing write " << failAt;
        EXPECT_EQ(packtest::DirectoryListing(data), listing) << failAt;
        ASSERT_TRUE(table.First());
        EXPECT_EQ(table.RecordNo(), 1);
    }
    ASSERT_TRUE(completed);
    EXPECT_NE(ReadBytes<Bytes>(data + "NAME1.NDX"), oldIndex);
    EXPECT_EQ(packtest::DirectoryListing(data), listing);
}

} // namespace
} // namespace orvita
