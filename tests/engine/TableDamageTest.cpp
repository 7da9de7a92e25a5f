// Damaged and hostile files: each kind of damage has one outcome, the same in
// the table and in the structural check.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "platform/Clock.h"
#include "tests/engine/TableTestSupport.h"
#include "tests/support/Fifo.h"

namespace orvita {
namespace {

using tabletest::Bytes;
using tabletest::DbfImage;
using tabletest::DbtImage;
using testing::TemporaryDirectory;

// Each record takes 1 + 6 + 4 = 11 bytes, the flag byte included, and the header 32 + 2 * 32 + 1 =
// 97. The damage cases below count on these sizes, so a change to the fields means working out
// their offsets and values again.
DbfImage threeRecords() {
    DbfImage image;
    image.fields = {{"NAME", 'C', 6}, {"NUMMER", 'N', 4}};
    image.records = {image.Record({"eins", "   1"}), image.Record({"zwei", "   2"}), image.Record({"drei", "   3"})};
    return image;
}

// Writes the low byte first, as the DBF header stores its numbers: 60000 is 0xEA60 and becomes
// 0x60, 0xEA. The value must fit 16 bits and at + 1 must lie inside the buffer, since nothing is
// checked here.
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

// The sink is never handed to a table or to the check; its mere existence is what collects the
// engine's messages, so it has to be alive before the first DbfTable is constructed.
class TableDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

// Runs the structural check first and the table second over the same damaged bytes. The order
// matters for the sink: it must still be empty after the check, so whatever it holds later came
// from the table.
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
    // Refusal is settled in the constructor: the message is there before Open is called. The calls
    // after it must still return plain failures instead of working on a header that was never
    // accepted.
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
    // A table that is readable in part says nothing while it is only constructed;
    // DamagedTableKeptTest expects its message once Open has run.
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(table.RecordCount(), c.usableCount);
    ASSERT_TRUE(table.Open());
    int seen = 0;
    // Walking the records proves that the navigation keeps to the corrected count as well, and
    // does not run on to the 9 or 4294967295 the header claims.
    for (bool ok = table.First(); ok; ok = table.Next())
        ++seen;
    EXPECT_EQ(seen, c.usableCount);
}

// Header offsets used here: record count at 4, header length at 8, record length at 10, length of
// the first field at 32 + 16. A record length of 12 is one more than the fields need, while 5 ends
// inside NAME. Cutting 5 bytes off leaves the third record incomplete, so 2 remain usable. The
// refused cases make the layout itself unusable; a wrong count only limits how far the table is
// read.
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
    // The check has already met the missing file, so a count of exactly one shows that only the
    // table reports to the sink.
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
    // Three memo shapes the check has to accept: a short one, one of 702 bytes that runs over a
    // 512-byte block, and one with a zero byte before a single end mark. The last needs its length
    // of 5 given, because a string built from the bare literal would stop at the zero.
    memo.memos = {"eins\x1A\x1A", std::string(700, 'z') + "\x1A\x1A", std::string("alt\0\x1A", 5)};
    const std::vector<std::int32_t> blocks = memo.Blocks();
    // References may stand at the left of the field or, after nine spaces, at its right end; a
    // blank field and "0" both mean no memo and must not count as faults.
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
    bool told; // references past the memo file's end are told when opening
};

class TableMemoDamageTest : public ::testing::TestWithParam<MemoDamageCase> {};

// Unlike the header damage, memo damage never shuts the table: every case must open and let all
// records be walked. More than one fault may be found, but the first has to be the one the case
// names.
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
        // The memo file's size bounds any text read from it. This catches a read running past the
        // end when the end mark is gone, and for the emptied memo file it demands an empty text.
        EXPECT_LE(text.size(), dbt.size());
        EXPECT_EQ(text.find('\x1A'), std::string::npos);
    }
    EXPECT_EQ(sink.Messages().size(), GetParam().told ? 1u : 0u);
}

// A record here is 1 + 4 + 10 = 15 bytes with one byte after the last record. So size - 16 is the
// second record's deletion flag and size - 11 the first byte of its NOTIZ, where a 9 points past a
// memo file that ends with block 2. The memos fill blocks 1 and 2, so a next free block of 2 would
// hand out one in use.
INSTANTIATE_TEST_SUITE_P(
    Damage, TableMemoDamageTest,
    ::testing::Values(MemoDamageCase{"ReferencePastTheEnd", [](Bytes& dbf, Bytes&) { dbf[dbf.size() - 11] = '9'; },
                                     "au\337erhalb der Memodatei", true},
                      MemoDamageCase{"MemoWithoutEndMark",
                                     [](Bytes&, Bytes& dbt) {
                                         // Block 2 starts at byte 1024 and "zwei" takes four
                                         // bytes, so its two end marks are at 1028 and 1029. Both
                                         // are overwritten, which leaves the last memo of the file
                                         // without an end.
                                         dbt[1024 + 4] = 'x';
                                         dbt[1024 + 5] = 'y';
                                     },
                                     "kein Endezeichen", false},
                      MemoDamageCase{"NextFreeBlockInsideUsedMemos", [](Bytes&, Bytes& dbt) { dbt[0] = 2; },
                                     "n\344chsten freien Block 2", false},
                      MemoDamageCase{"MemoFileEmpty", [](Bytes&, Bytes& dbt) { dbt.clear(); },
                                     "k\xFCrzer als ihr Kopfblock", true},
                      MemoDamageCase{"InvalidDeletionFlag", [](Bytes& dbf, Bytes&) { dbf[dbf.size() - 16] = 'X'; },
                                     "L\xF6schkennzeichen", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A table whose header does not match its file, or whose memo file is
// missing or shorter than its references, opens with the readable records;
// the user is told once, naming the file, what is wrong and where the files
// will be kept, and before the first write the files are copied aside
// exactly as they were. Nothing is copied before a write, nor twice.
struct KeptCase {
    const char* name;
    std::function<void(Bytes& dbf, Bytes& dbt, bool& withMemoFile)> damage;
    const char* fault; // "" for a sound table: no message, no copy
    std::int32_t readable;
};
class DamagedTableKeptTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(DamagedTableKeptTest, ToldOnceAndCopiedBeforeTheFirstWrite) {
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
    // The date becomes part of the copies' names, so it is fixed to make the paths below
    // predictable. The clock is declared before the ScopedClock that uses it and therefore
    // outlives it.
    FixedClock clock({.year = 2026, .month = 12, .day = 24, .weekDay = 4, .hour = 9, .minute = 0});
    ScopedClock scopedClock(clock);
    DbfImage image;
    image.withMemo = true;
    image.fields = {{"NAME", 'C', 8}, {"NOTIZ", 'M', 10}};
    DbtImage memo;
    // Each text fits one block, so the memos take blocks 1 to 60 after the header block, and
    // record n refers to block n.
    for (int i = 0; i < 60; ++i)
        memo.memos.push_back("Notiz " + std::to_string(i) + "\x1A\x1A");
    const std::vector<std::int32_t> blocks = memo.Blocks();
    for (int i = 0; i < 60; ++i)
        image.records.push_back(image.Record({"Name" + std::to_string(i), std::to_string(blocks[i])}));
    Bytes dbf = image.Build();
    Bytes dbt = memo.Build();
    bool withMemoFile = true;
    GetParam().damage(dbf, dbt, withMemoFile);
    const std::string base = dir.path() + "ADRESSEN";
    testing::WriteBytes(base + ".DBF", dbf);
    if (withMemoFile)
        testing::WriteBytes(base + ".DBT", dbt);
    const std::string dataCopy = base + ".DBF.2026-12-24.beschaedigt";
    const std::string memoCopy = base + ".DBT.2026-12-24.beschaedigt";
    const std::string fault = GetParam().fault;

    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.RecordCount(), GetParam().readable);
    if (fault.empty()) {
        EXPECT_TRUE(sink.Messages().empty());
    } else {
        ASSERT_EQ(sink.Messages().size(), 1u);
        const std::string& text = sink.Messages()[0].text;
        EXPECT_NE(text.find(base + ".DBF"), std::string::npos) << text;
        EXPECT_NE(text.find(fault), std::string::npos) << text;
        EXPECT_NE(text.find(dataCopy), std::string::npos) << text;
        // The place of the memo copy may be announced only when there is a memo file to copy.
        EXPECT_EQ(text.find(memoCopy) != std::string::npos, withMemoFile) << text;
    }
    // Reading and closing write nothing and copy nothing.
    for (bool ok = table.First(); ok; ok = table.Next())
        table.ReadMemo(table.FieldMemoBlock(2));
    table.Close();
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(sink.Messages().size(), fault.empty() ? 0u : 1u) << "told once";
    EXPECT_FALSE(std::filesystem::exists(dataCopy));
    // Comparing the whole file shows that opening, reading and closing leave even the header as it
    // was, with its wrong count.
    EXPECT_EQ(testing::ReadBytes<Bytes>(base + ".DBF"), dbf);

    // Two writes follow, an append and a deletion. The first has to trigger the copies, and the
    // second must not make another set.
    table.ClearBuffer();
    table.SetFieldText(1, "Neu");
    ASSERT_TRUE(table.Append());
    ASSERT_TRUE(table.GoToRecord(1));
    ASSERT_TRUE(table.Delete());
    table.Close();
    EXPECT_EQ(sink.Messages().size(), fault.empty() ? 0u : 1u);
    if (fault.empty()) {
        EXPECT_FALSE(std::filesystem::exists(dataCopy));
        return;
    }
    // The copies must equal the damaged bytes, not a repaired state, which proves that they were
    // taken before the append touched the files.
    EXPECT_EQ(testing::ReadBytes<Bytes>(dataCopy), dbf);
    if (withMemoFile) {
        EXPECT_EQ(testing::ReadBytes<Bytes>(memoCopy), dbt);
    }
    EXPECT_FALSE(std::filesystem::exists(dataCopy + ".2")) << "copied once";
    // Deleting only flags record 1, so the count grows by the append alone. For the file cut after
    // 26 records this gives 27: the new record follows the last readable one, not the 60 the
    // header named.
    EXPECT_EQ(DbfTable(base).RecordCount(), GetParam().readable + 1);
}

// In the last case 20 * 512 bytes keep blocks 0 to 19. Record 20 refers to block 20 and is thus
// the first with a reference past the end, which is why the message names it, though all 60
// records stay readable.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedTableKeptTest,
                         ::testing::Values(KeptCase{"Sound", [](Bytes&, Bytes&, bool&) {}, "", 60},
                                           KeptCase{"CutAfter26Of60",
                                                    [](Bytes& dbf, Bytes&, bool&) {
                                                        // Header 97, then 26 records of 1 + 8 + 10 = 19
                                                        // bytes, then 7 bytes of record 27: 598 bytes in
                                                        // all. The fragment must not count as a record.
                                                        dbf.resize(static_cast<std::size_t>(97 + 26 * 19 + 7));
                                                    },
                                                    "Kopf nennt 60 S\xE4tze, die Datei enth\xE4lt 26", 26},
                                           KeptCase{"HeaderClaimsAMillion",
                                                    [](Bytes& dbf, Bytes&, bool&) {
                                                        // 0x0F4240 is 1000000, written low byte first; the
                                                        // fourth byte of the count is already 0 for a table
                                                        // of 60 records.
                                                        dbf[4] = 0x40;
                                                        dbf[5] = 0x42;
                                                        dbf[6] = 0x0F;
                                                    },
                                                    "Kopf nennt 1000000", 60},
                                           KeptCase{"MemoFileMissing",
                                                    [](Bytes&, Bytes&, bool& withMemoFile) { withMemoFile = false; },
                                                    "Memodatei fehlt", 60},
                                           KeptCase{"MemoFileShorterThanItsReferences",
                                                    [](Bytes&, Bytes& dbt, bool&) { dbt.resize(20 * 512); },
                                                    "Satz 20, Feld NOTIZ: Memoblock 20 liegt au\337erhalb", 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO (or another non-regular file) in place of one of a table's files
// would make a plain open wait for a writer for ever: the table returns at
// once, refusing a data file or a memo file that is no file (the notes are
// not there to be kept: the table stays shut) and reading an index that is
// none as missing.
struct FifoCase {
    const char* name;
    const char* fifo;
};
class TableFifoTest : public ::testing::TestWithParam<FifoCase> {};

TEST_P(TableFifoTest, ReturnsAtOnce) {
    TemporaryDirectory dir;
    DbfImage image = threeRecords();
    // There is no memo field among the fields, but the memo flag makes T.DBT part of the table,
    // which the case with a FIFO in its place needs.
    image.withMemo = true;
    testing::WriteBytes(dir.path() + "T.DBF", image.Build());
    testing::WriteBytes(dir.path() + "T.DBT", DbtImage{}.Build());
    const std::string fifo = dir.path() + GetParam().fifo;
    // A FIFO cannot be made where a file already exists. For the index case there is nothing to
    // remove, which is no error.
    std::filesystem::remove(fifo);
    ASSERT_TRUE(testing::MakeFifo(fifo));
    RecordingEngineErrorSink errors;
    bool usable = false;
    // Starts as true, so the expectation below fails unless the lambda really ran as far as
    // IndexActive.
    bool indexOpened = true;
    std::int32_t count = 0;
    EXPECT_TRUE(testing::ReturnsAtOnce(fifo, [&] {
        DbfTable table(dir.path() + "T");
        // Open is tried only on a usable table, but the calls after it run in every case, so a
        // refused table also has to answer them without waiting on the FIFO.
        usable = table.IsUsable() && table.Open();
        count = table.RecordCount();
        table.OpenIndexes("NAME");
        indexOpened = table.IndexActive();
    }));
    EXPECT_FALSE(indexOpened);
    // Data and memo files are essential, so a FIFO there shuts the table with a message. An index
    // can be built again from the records, so the table opens without it and still counts all 3.
    if (std::string(GetParam().fifo) != "NAME.NDX") {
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
