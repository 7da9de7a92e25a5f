// Orders kept while the table is open: taken up again by SetOrder only while
// they stand as a fresh build would, and never across a close, where another
// program may change the files. "As a build would" is checked byte for byte
// against an index built afresh over a copy of the table.

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace orvita {
namespace {

using testing::Bytes;
using testing::ReadBytes;

constexpr int Nummer = 1;
constexpr int Name1 = 2;
constexpr int Ort = 3;

const std::vector<test::TestField> Fields = {{"NUMMER", 'N', 10}, {"NAME1", 'C', 40}, {"ORT", 'C', 20}};

std::string number(int n) {
    std::string text = std::to_string(n);
    return std::string(10 - text.size(), ' ') + text;
}

// Few distinct names in two spellings and few towns, so runs of equal keys
// are long and the trees have several levels.
std::vector<std::vector<std::string>> people(int count) {
    static const char* const Names[] = {"Meier", "MEIER", "Albers", "Zahn", "\xC4rger", "Otto", "otto"};
    static const char* const Towns[] = {"Berlin", "Bonn", "Kiel"};
    std::vector<std::vector<std::string>> records;
    for (int i = 1; i <= count; ++i)
        records.push_back({number(i), Names[(i * 5) % 7], Towns[(i * 7) % 3]});
    return records;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class KeptOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteTable(base, Fields, people(700));
        table = std::make_unique<DbfTable>(base);
        ASSERT_TRUE(table->Open());
    }

    // The index file SetOrder(field) writes over a copy of the table as it
    // is on disk now.
    Bytes freshBuild(int field) {
        testing::TemporaryDirectory other;
        std::filesystem::copy_file(base + ".DBF", other.path() + "ADRESSEN.DBF");
        DbfTable copy(other.path() + "ADRESSEN");
        EXPECT_TRUE(copy.Open());
        copy.SetOrder(field);
        copy.Close();
        return ReadBytes<Bytes>(other.path() + copy.FieldName(field) + ".NDX");
    }

    // The entries of an index file in key order, as record and key.
    static std::vector<std::pair<std::int32_t, std::string>> entriesOf(const std::string& file) {
        const test::NdxCheck check = test::CheckNdx(file);
        EXPECT_TRUE(check.sound) << check.fault;
        std::vector<std::pair<std::int32_t, std::string>> entries;
        for (const test::NdxEntry& entry : check.leaves)
            entries.emplace_back(entry.record, entry.key);
        return entries;
    }

    bool rename(std::int32_t record, int field, const std::string& text) {
        if (!table->GoToRecord(record))
            return false;
        table->SetFieldText(field, text);
        return table->Update();
    }

    testing::TemporaryDirectory dir;
    std::string base = dir.path() + "ADRESSEN";
    std::string name1File = dir.path() + "NAME1.NDX";
    std::unique_ptr<DbfTable> table;
    RecordingEngineErrorSink errors;
};

TEST_F(KeptOrderTest, OrderKeptAsBuiltIsTakenUpAgainAndIsWhatABuildWrites) {
    table->SetOrder(Name1);
    const ino_t built = inodeOf(name1File);
    table->SetOrder(Ort);
    // While ORT controls: additions, a deletion and rewrites that leave
    // every NAME1 as it was (ORT changes, NAME1 written unchanged).
    for (int i = 0; i < 40; ++i) {
        table->ClearBuffer();
        table->SetFieldText(Nummer, number(701 + i));
        table->SetFieldText(Name1, i % 2 ? "Meier" : "Albers");
        table->SetFieldText(Ort, "Essen");
        ASSERT_TRUE(table->Append());
    }
    ASSERT_TRUE(rename(17, Ort, "Hamburg"));
    ASSERT_TRUE(rename(298, Name1, "otto")) << "record 298 is otto already";
    ASSERT_TRUE(table->GoToRecord(42));
    ASSERT_TRUE(table->Delete());

    table->SetOrder(Name1);
    EXPECT_EQ(inodeOf(name1File), built) << "rebuilt instead of taken up";
    ASSERT_NE(table->ControllingIndex(), nullptr);
    EXPECT_TRUE(table->ControllingIndex()->AsBuilt());
    // The entries stand as a build puts them; the pages are the inserts' own.
    testing::TemporaryDirectory other;
    testing::WriteBytes(other.path() + "NAME1.NDX", freshBuild(Name1));
    EXPECT_EQ(entriesOf(name1File), entriesOf(other.path() + "NAME1.NDX"));
    // The ORT order went through a key change: it is built again, as a
    // fresh build over the records.
    const ino_t ortBefore = inodeOf(dir.path() + "ORT.NDX");
    table->SetOrder(Ort);
    EXPECT_NE(inodeOf(dir.path() + "ORT.NDX"), ortBefore);
    EXPECT_EQ(ReadBytes<Bytes>(dir.path() + "ORT.NDX"), freshBuild(Ort));
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(KeptOrderTest, ChangedKeyWhileKeptMakesTheNextSetOrderBuildAfresh) {
    table->SetOrder(Name1);
    table->SetOrder(Ort);
    // Record 3 moves within its new equal keys to the end of their run; a
    // build puts it by its number.
    ASSERT_TRUE(rename(3, Name1, "Meier"));
    const ino_t kept = inodeOf(name1File);
    table->SetOrder(Name1);
    EXPECT_NE(inodeOf(name1File), kept);
    EXPECT_EQ(ReadBytes<Bytes>(name1File), freshBuild(Name1));
    // The same switch on the controlling index itself.
    ASSERT_TRUE(rename(5, Name1, "Zahn"));
    const ino_t controlling = inodeOf(name1File);
    table->SetOrder(Name1);
    EXPECT_NE(inodeOf(name1File), controlling);
    EXPECT_EQ(ReadBytes<Bytes>(name1File), freshBuild(Name1));
}

// Between runs another program may change the table and leave the index as
// it was, or damage the index: the next run builds it again.
TEST_F(KeptOrderTest, IndexChangedBetweenRunsIsBuiltAgain) {
    table->SetOrder(Name1);
    table->Close();
    {
        DbfTable other(base);
        ASSERT_TRUE(other.Open());
        ASSERT_TRUE(other.GoToRecord(9));
        other.SetFieldText(Name1, "Berg");
        ASSERT_TRUE(other.Update());
    }
    ASSERT_TRUE(table->Open());
    table->SetOrder(Name1);
    EXPECT_EQ(ReadBytes<Bytes>(name1File), freshBuild(Name1));
    ASSERT_TRUE(table->GoToRecord(9));
    EXPECT_EQ(table->FieldText(Name1), "Berg");

    table->Close();
    std::ofstream(name1File, std::ios::binary | std::ios::trunc) << std::string(1024, 'x');
    ASSERT_TRUE(table->Open());
    table->SetOrder(Name1);
    EXPECT_EQ(ReadBytes<Bytes>(name1File), freshBuild(Name1));
}

TEST_F(KeptOrderTest, KeptNumberOrderAnswersFindNummerWithoutALookupOfItsOwn) {
    table->KeepOrder(Nummer);
    table->SetOrder(Name1);
    ASSERT_EQ(table->KeptOrderFiles(), std::vector<std::string>{dir.path() + "NUMMER.NDX"});
    ASSERT_TRUE(table->FindNummer(512, false));
    EXPECT_EQ(table->RecordNo(), 512);
    // Numbers changed, added and deleted while NAME1 controls.
    ASSERT_TRUE(rename(20, Nummer, number(5000)));
    table->ClearBuffer();
    table->SetFieldText(Nummer, number(6000));
    table->SetFieldText(Name1, "Neu");
    ASSERT_TRUE(table->Append());
    ASSERT_TRUE(table->GoToRecord(30));
    ASSERT_TRUE(table->Delete());

    EXPECT_FALSE(table->FindNummer(20, false));
    EXPECT_TRUE(table->FindNummer(5000, false));
    EXPECT_EQ(table->RecordNo(), 20);
    EXPECT_TRUE(table->FindNummer(6000, false));
    EXPECT_EQ(table->RecordNo(), 701);
    EXPECT_FALSE(table->FindNummer(30, false));
    EXPECT_TRUE(table->FindNummer(31, false));
    EXPECT_EQ(table->RecordNo(), 31);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos)
            << "a private lookup beside the kept order: " << entry.path();
    // The kept number order is current: what a build over the table writes.
    table->SetOrder(Nummer);
    EXPECT_EQ(ReadBytes<Bytes>(dir.path() + "NUMMER.NDX"), freshBuild(Nummer));
}

TEST_F(KeptOrderTest, PackAndCloseDropTheKeptOrders) {
    table->KeepOrder(Nummer);
    table->SetOrder(Name1);
    table->SetOrder(Ort);
    EXPECT_EQ(table->KeptOrderFiles().size(), 2u);
    table->Pack();
    EXPECT_TRUE(table->KeptOrderFiles().empty());
    table->SetOrder(Name1);
    table->SetOrder(Ort);
    table->Close();
    EXPECT_TRUE(table->KeptOrderFiles().empty());
}

} // namespace
} // namespace orvita
