// Damaged and hostile files: each kind of damage has one outcome, the same in
// the table and in the structural check.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/engine/TableTestSupport.h"
#include "tests/support/Fifo.h"

namespace orvita {
namespace {

using tabletest::Bytes;
using tabletest::DbfImage;
using tabletest::DbtImage;
using testing::TemporaryDirectory;

DbfImage threeRecords() {
    DbfImage image;
    image.fields = {{"NAME", 'C', 6}, {"NUMMER", 'N', 4}};
    image.records = {image.Record({"eins", "   1"}), image.Record({"zwei", "   2"}), image.Record({"drei", "   3"})};
    return image;
}

void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* fault;        // part of the message and of the check's fault
    std::int32_t usableCount; // -1: refused
};

class TableDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

TEST_P(TableDamageTest, RefusedOrReadAsFarAsValid) {
    const DamageCase& c = GetParam();
    Bytes file = threeRecords().Build();
    c.damage(file);
    const std::string base = dir.path() + "KAPUTT";
    testing::WriteBytes(base + ".DBF", file);

    const std::vector<std::string> faults = CheckTableFiles(base);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("KAPUTT.DBF"), std::string::npos) << "the fault names the file";
    EXPECT_TRUE(sink.Messages().empty()) << "the check shows nothing";

    DbfTable table(base);
    if (c.usableCount < 0) {
        EXPECT_FALSE(table.IsUsable());
        ASSERT_EQ(sink.Messages().size(), 1u);
        EXPECT_EQ(sink.Messages()[0].text, faults[0]) << "the table and the check agree";
        EXPECT_EQ(sink.Messages()[0].caption, "Warnung!");
        EXPECT_FALSE(table.Open());
        EXPECT_EQ(table.FieldCount(), 0);
        EXPECT_EQ(table.MoveTo(1), 905);
        EXPECT_FALSE(table.Append());
        return;
    }
    ASSERT_TRUE(table.IsUsable());
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(table.RecordCount(), c.usableCount);
    ASSERT_TRUE(table.Open());
    int seen = 0;
    for (bool ok = table.First(); ok; ok = table.Next())
        ++seen;
    EXPECT_EQ(seen, c.usableCount);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, TableDamageTest,
    ::testing::Values(
        DamageCase{"OtherVersionByte", [](Bytes& b) { b[0] = 0x30; }, " keine dBase III Datei", -1},
        DamageCase{"ShorterThanAHeader", [](Bytes& b) { b.resize(20); }, " keine dBase III Datei", -1},
        DamageCase{"EmptyFile", [](Bytes& b) { b.clear(); }, " keine dBase III Datei", -1},
        DamageCase{"HeaderLengthBelow33", [](Bytes& b) { put16(b, 8, 32); }, "zu klein", -1},
        DamageCase{"HeaderLengthZero", [](Bytes& b) { put16(b, 8, 0); }, "zu klein", -1},
        DamageCase{"HeaderLengthBeyondTheFile", [](Bytes& b) { put16(b, 8, 60000); }, "als die Datei", -1},
        DamageCase{"FieldOfLengthZero", [](Bytes& b) { b[32 + 16] = 0; }, "die L\xE4nge 0", -1},
        DamageCase{"RecordLengthTooLong", [](Bytes& b) { put16(b, 10, 12); }, "passt nicht zu den Feldern", -1},
        DamageCase{"RecordLengthTooShort", [](Bytes& b) { put16(b, 10, 5); }, "au\337erhalb der Satzl\xE4nge", -1},
        DamageCase{"RecordLengthZero", [](Bytes& b) { put16(b, 10, 0); }, "au\337erhalb der Satzl\xE4nge", -1},
        DamageCase{"CountLargerThanTheFile", [](Bytes& b) { b[4] = 9; }, "Kopf nennt 9 S\xE4tze", 3},
        DamageCase{"CountNearFourBillion", [](Bytes& b) { b[4] = b[5] = b[6] = b[7] = 0xFF; }, "Kopf nennt 4294967295",
                   3},
        DamageCase{"LastRecordCutShort", [](Bytes& b) { b.resize(b.size() - 5); }, "Kopf nennt 3", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableCheckTest, MissingFileIsNamed) {
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
    const std::vector<std::string> faults = CheckTableFiles(dir.path() + "FEHLT");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("FEHLT.DBF kann nicht ge\366ffnet werden"), std::string::npos);
    DbfTable table(dir.path() + "FEHLT");
    EXPECT_FALSE(table.IsUsable());
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST(TableCheckTest, SoundTablesHaveNoFaults) {
    TemporaryDirectory dir;
    testing::WriteBytes(dir.path() + "A.DBF", threeRecords().Build());
    EXPECT_TRUE(CheckTableFiles(dir.path() + "A").empty());

    DbfImage image;
    image.withMemo = true;
    image.fields = {{"NOTIZ", 'M', 10}};
    DbtImage memo;
    memo.memos = {"eins\x1A\x1A", std::string(700, 'z') + "\x1A\x1A", std::string("alt\0\x1A", 5)};
    const std::vector<std::int32_t> blocks = memo.Blocks();
    image.records = {image.Record({std::to_string(blocks[0])}), image.Record({""}),
                     image.Record({"         " + std::to_string(blocks[1])}), image.Record({"0"}),
                     image.Record({std::to_string(blocks[2])}, true)};
    testing::WriteBytes(dir.path() + "M.DBF", image.Build());
    testing::WriteBytes(dir.path() + "M.DBT", memo.Build());
    EXPECT_TRUE(CheckTableFiles(dir.path() + "M").empty());
}

struct MemoDamageCase {
    const char* name;
    std::function<void(Bytes& dbf, Bytes& dbt)> damage;
    const char* fault;
};

class TableMemoDamageTest : public ::testing::TestWithParam<MemoDamageCase> {};

TEST_P(TableMemoDamageTest, CheckNamesTheFaultAndTheTableReadsWhatIsValid) {
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
    DbfImage image;
    image.withMemo = true;
    image.fields = {{"NAME", 'C', 4}, {"NOTIZ", 'M', 10}};
    image.records = {image.Record({"a", "1"}), image.Record({"b", "2"})};
    DbtImage memo;
    memo.memos = {"eins\x1A\x1A", "zwei\x1A\x1A"};
    Bytes dbf = image.Build();
    Bytes dbt = memo.Build();
    GetParam().damage(dbf, dbt);
    const std::string base = dir.path() + "MEMO";
    testing::WriteBytes(base + ".DBF", dbf);
    testing::WriteBytes(base + ".DBT", dbt);

    const std::vector<std::string> faults = CheckTableFiles(base);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];

    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    ASSERT_TRUE(table.Open());
    for (bool ok = table.First(); ok; ok = table.Next()) {
        const std::string text = table.ReadMemo(table.FieldMemoBlock(2));
        EXPECT_LE(text.size(), dbt.size());
        EXPECT_EQ(text.find('\x1A'), std::string::npos);
    }
    EXPECT_TRUE(sink.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, TableMemoDamageTest,
    ::testing::Values(MemoDamageCase{"ReferencePastTheEnd", [](Bytes& dbf, Bytes&) { dbf[dbf.size() - 11] = '9'; },
                                     "au\337erhalb der Memodatei"},
                      MemoDamageCase{"MemoWithoutEndMark",
                                     [](Bytes&, Bytes& dbt) {
                                         dbt[1024 + 4] = 'x';
                                         dbt[1024 + 5] = 'y';
                                     },
                                     "kein Endezeichen"},
                      MemoDamageCase{"NextFreeBlockInsideUsedMemos", [](Bytes&, Bytes& dbt) { dbt[0] = 2; },
                                     "n\344chsten freien Block 2"},
                      MemoDamageCase{"MemoFileEmpty", [](Bytes&, Bytes& dbt) { dbt.clear(); },
                                     "k\xFCrzer als ihr Kopfblock"},
                      MemoDamageCase{"InvalidDeletionFlag", [](Bytes& dbf, Bytes&) { dbf[dbf.size() - 16] = 'X'; },
                                     "L\xF6schkennzeichen"}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO (or another non-regular file) in place of one of a table's files
// would make a plain open wait for a writer for ever: the table returns at
// once, refusing a data file that is no file and reading a memo file or an
// index that is none as missing.
struct FifoCase {
    const char* name;
    const char* fifo;
};
class TableFifoTest : public ::testing::TestWithParam<FifoCase> {};

TEST_P(TableFifoTest, ReturnsAtOnce) {
    TemporaryDirectory dir;
    DbfImage image = threeRecords();
    image.withMemo = true;
    testing::WriteBytes(dir.path() + "T.DBF", image.Build());
    testing::WriteBytes(dir.path() + "T.DBT", DbtImage{}.Build());
    const std::string fifo = dir.path() + GetParam().fifo;
    std::filesystem::remove(fifo);
    ASSERT_TRUE(testing::MakeFifo(fifo));
    RecordingEngineErrorSink errors;
    bool usable = false;
    bool indexOpened = true;
    std::int32_t count = 0;
    EXPECT_TRUE(testing::ReturnsAtOnce(fifo, [&] {
        DbfTable table(dir.path() + "T");
        usable = table.IsUsable() && table.Open();
        count = table.RecordCount();
        table.OpenIndexes("NAME");
        indexOpened = table.IndexActive();
    }));
    EXPECT_FALSE(indexOpened);
    if (std::string(GetParam().fifo) == "T.DBF") {
        EXPECT_FALSE(usable);
        ASSERT_FALSE(errors.Messages().empty());
        EXPECT_NE(errors.Messages()[0].text.find("keine gew\xF6hnliche Datei"), std::string::npos)
            << errors.Messages()[0].text;
    } else {
        EXPECT_TRUE(usable);
        EXPECT_EQ(count, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TableFifoTest,
                         ::testing::Values(FifoCase{"DataFile", "T.DBF"}, FifoCase{"MemoFile", "T.DBT"},
                                           FifoCase{"Index", "NAME.NDX"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita
