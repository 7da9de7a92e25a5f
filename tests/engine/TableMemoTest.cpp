// Memo texts: block layout as written, both end marks read, bad references.

#include <gtest/gtest.h>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::Bytes;
using tabletest::DbfImage;
using tabletest::DbtImage;
using testing::ReadBytes;
using testing::TemporaryDirectory;

// Reads the first four bytes with the lowest one first. The top byte is made unsigned before the
// shift, since a value of 0x80 or more moved up by 24 bits would not fit a signed int.
std::uint32_t nextFree(const Bytes& dbt) {
    return dbt[0] | (dbt[1] << 8) | (dbt[2] << 16) | (static_cast<std::uint32_t>(dbt[3]) << 24);
}

class TableMemoTest : public ::testing::Test {
protected:
    // One record, fields NAME C10 and NOTIZ M10 holding memoField. memos: the
    // raw memo file contents after block 0; empty gives a fresh memo file as
    // a new table has it (block 0 and one 0x1A).
    std::string MakeTable(const std::string& memoField, const std::vector<std::string>& memos = {}) {
        // The path is returned without an extension, as the DbfTable constructor takes it; the
        // data and the memo file differ only in .DBF and .DBT.
        DbfImage image;
        image.withMemo = true;
        image.fields = {{"NAME", 'C', 10}, {"NOTIZ", 'M', 10}};
        image.records = {image.Record({"Meier", memoField})};
        const std::string base = dir.path() + "ADRESSEN";
        testing::WriteBytes(base + ".DBF", image.Build());
        Bytes dbt;
        if (memos.empty()) {
            // The count in block 0 says that block 1 is the next free one. With the single end
            // mark the file is 513 bytes long, so block 1 is not there in full yet.
            dbt.assign(512, 0);
            dbt[0] = 1;
            dbt.push_back(0x1A);
        } else {
            DbtImage memo;
            memo.memos = memos;
            dbt = memo.Build();
        }
        testing::WriteBytes(base + ".DBT", dbt);
        return base;
    }

    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

struct BlockCase {
    const char* name;
    std::size_t length;
    std::int64_t blocks;
    // The bytes at the start of the last block show on which side of the block boundary the end
    // marks fell.
    Bytes lastBlockStart; // first bytes of the memo's last block
};

class TableMemoBlockTest : public TableMemoTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TableMemoBlockTest, EndsWithTwoEndMarksInTheSameBlocks) {
    const BlockCase& c = GetParam();
    const std::string base = MakeTable("");
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    const std::string text(c.length, 'a');
    const std::int32_t block = table.WriteMemo(0, text);
    EXPECT_EQ(block, 1) << "the first memo of a new memo file";

    const Bytes dbt = ReadBytes<Bytes>(base + ".DBT");
    // The size must be whole blocks: the header and the memo's own. For 511 characters the two end
    // marks make 513 bytes, so two blocks and a file of 1536 bytes.
    ASSERT_EQ(dbt.size(), static_cast<std::size_t>((1 + c.blocks) * 512));
    EXPECT_EQ(nextFree(dbt), 1 + c.blocks);
    EXPECT_EQ(Bytes(dbt.begin() + 4, dbt.begin() + 512), Bytes(508, 0)) << "block 0 is zero after the count";
    EXPECT_EQ(std::string(dbt.begin() + 512, dbt.begin() + 512 + static_cast<long>(c.length)), text);
    // The header is block 0 and the memo starts at block 1, so its last block has the number
    // c.blocks.
    const auto last = dbt.begin() + static_cast<long>(c.blocks * 512);
    EXPECT_EQ(Bytes(last, last + static_cast<long>(c.lastBlockStart.size())), c.lastBlockStart);
    const std::size_t end = 512 + c.length + 2;
    EXPECT_EQ(dbt[512 + c.length], 0x1A);
    EXPECT_EQ(dbt[512 + c.length + 1], 0x1A);
    // What follows the end marks must be zero up to the end of the block. With 510 characters the
    // marks fill the block exactly and this range is empty.
    EXPECT_EQ(Bytes(dbt.begin() + static_cast<long>(end), dbt.end()), Bytes(dbt.size() - end, 0));

    EXPECT_EQ(table.ReadMemo(block), text);
    EXPECT_EQ(table.MemoLength(block), static_cast<std::int32_t>(c.length + 1)) << "up to and including the first 0x1A";
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TableMemoBlockTest,
                         ::testing::Values(BlockCase{"Text510TakesOneBlock", 510, 1, Bytes{'a', 'a'}},
                                           BlockCase{"Text511SecondBlockStartsWithEndMark", 511, 2, Bytes{0x1A, 0x00}},
                                           BlockCase{"Text512SecondBlockStartsWithBothEndMarks", 512, 2,
                                                     Bytes{0x1A, 0x1A, 0x00}},
                                           BlockCase{"EmptyTextTakesOneBlock", 0, 1, Bytes{0x1A, 0x1A, 0x00}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RewriteCase {
    const char* name;
    std::size_t first;
    std::size_t second;
    bool moves;
};

class TableMemoRewriteTest : public TableMemoTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(TableMemoRewriteTest, GrowingMemosMoveToTheNextFreeBlock) {
    const RewriteCase& c = GetParam();
    DbfTable table(MakeTable(""));
    ASSERT_TRUE(table.Open());
    const std::int32_t block = table.WriteMemo(0, std::string(c.first, 'x'));
    // Rounds the text and its two end marks up to whole blocks and adds the header. A first text
    // of 510 gives 1 + 1023 / 512 = 2, the block directly behind the memo.
    const std::int32_t blocksAfterFirst = static_cast<std::int32_t>(1 + (c.first + 2 + 511) / 512);
    const std::int32_t again = table.WriteMemo(block, std::string(c.second, 'y'));
    EXPECT_EQ(again, c.moves ? blocksAfterFirst : block);
    EXPECT_EQ(table.ReadMemo(again), std::string(c.second, 'y'));
}

// What counts is the number of blocks, not the length. From 3 to 510 both texts fit one block and
// the memo stays; 511 needs 513 bytes and moves. A text of 900 already has two blocks, so a
// shorter one stays there.
INSTANTIATE_TEST_SUITE_P(Rewrites, TableMemoRewriteTest,
                         ::testing::Values(RewriteCase{"From510To512Moves", 510, 512, true},
                                           RewriteCase{"From512To511StaysInPlace", 512, 511, false},
                                           RewriteCase{"From511To511StaysInPlace", 511, 511, false},
                                           RewriteCase{"From900To3StaysInPlace", 900, 3, false},
                                           RewriteCase{"From3To510StaysInPlace", 3, 510, false},
                                           RewriteCase{"From3To511Moves", 3, 511, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndingCase {
    const char* name;
    std::string raw;
    std::string text;
    std::int32_t length;
};

class TableMemoEndingTest : public TableMemoTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TableMemoEndingTest, ReadsEveryEnding) {
    DbfTable table(MakeTable("1", {GetParam().raw}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    ASSERT_EQ(table.FieldMemoBlock(2), 1);
    EXPECT_EQ(table.ReadMemo(1), GetParam().text);
    EXPECT_EQ(table.MemoLength(1), GetParam().length);
}

// The length counts up to and including the first 0x1A, and the text stops earlier at a zero byte:
// the old ending gives five characters but a length of 7. That case needs the explicit size of 7,
// or the string would end at its zero. With no 0x1A the length runs on through all 512 bytes.
INSTANTIATE_TEST_SUITE_P(Endings, TableMemoEndingTest,
                         ::testing::Values(EndingCase{"DbaseThreeEnding", std::string("Notiz\x1A\x1A"), "Notiz", 6},
                                           EndingCase{"OldZeroEnding", std::string("Notiz\0\x1A", 7), "Notiz", 7},
                                           EndingCase{"SingleEndMark", std::string("Notiz\x1A"), "Notiz", 6},
                                           EndingCase{"LinesKept", std::string("a\r\nb\x1A\x1A"), "a\r\nb", 5},
                                           EndingCase{"NoEndMarkReadsToTheFileEnd", std::string("offen"), "offen",
                                                      512}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
    const char* name;
    const char* field;
    std::int32_t block;
};

class TableMemoReferenceTest : public TableMemoTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(TableMemoReferenceTest, FieldTextGivesTheBlock) {
    // Each text takes one block, so the memos lie in blocks 1 and 2, and the text that comes back
    // shows which block was read.
    DbfTable table(MakeTable(GetParam().field, {"Eins\x1A\x1A", "Zwei\x1A\x1A"}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    EXPECT_EQ(table.FieldMemoBlock(2), GetParam().block);
    const std::string text = table.ReadMemo(table.FieldMemoBlock(2));
    EXPECT_EQ(text, GetParam().block == 1 ? "Eins" : GetParam().block == 2 ? "Zwei" : "");
}

// The number may stand at either side of the field. Blank, zero and negative contents all give
// block 0, which reads as an empty text.
INSTANTIATE_TEST_SUITE_P(
    References, TableMemoReferenceTest,
    ::testing::Values(ReferenceCase{"BlankIsNoMemo", "", 0}, ReferenceCase{"ZeroTextIsNoMemo", "0", 0},
                      ReferenceCase{"RightAlignedZero", "         0", 0}, ReferenceCase{"LeftAligned", "2", 2},
                      ReferenceCase{"RightAligned", "         1", 1}, ReferenceCase{"NegativeIsNoMemo", "-1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableMemoTest, ReferencesOutsideTheMemoFileReadAsNoMemo) {
    DbfTable table(MakeTable("", {"Eins\x1A\x1A"}));
    ASSERT_TRUE(table.Open());
    // The file holds blocks 0 and 1 only, so 2 is the first one past the end. Block 2000000000
    // would start at a byte offset of about 10 to the 12th, which does not fit in 32 bits.
    EXPECT_EQ(table.ReadMemo(2), "");
    EXPECT_EQ(table.MemoLength(2), 0);
    EXPECT_EQ(table.ReadMemo(2000000000), "");
    EXPECT_EQ(table.MemoLength(0), 0);
    EXPECT_EQ(table.ReadMemo(0), "") << "block 0 is the header, never a memo";
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(TableMemoTest, MemoFieldWithoutMemoIsWrittenAsBlanks) {
    DbfTable table(MakeTable("1", {"Eins\x1A\x1A"}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    table.SetFieldMemo(2, 0);
    // No memo is stored as ten blanks and not as a zero. Other numbers are right-aligned, and
    // block 12 is accepted although the file has no such block.
    EXPECT_EQ(table.FieldRawText(2), std::string(10, ' '));
    table.SetFieldMemo(2, 12);
    EXPECT_EQ(table.FieldRawText(2), "        12");
}

TEST_F(TableMemoTest, MissingMemoFileLeavesTheDataReadable) {
    const std::string base = MakeTable("1", {"Eins\x1A\x1A"});
    std::remove((base + ".DBT").c_str());
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    EXPECT_EQ(table.FieldText(1), "Meier");
    EXPECT_EQ(table.ReadMemo(1), "");
    // Block 0 doubles as the failure result, as it never holds a memo. LastWriteStatus tells this
    // apart from a reference that was simply empty.
    EXPECT_EQ(table.WriteMemo(0, "neu"), 0) << "nothing to write into";
    EXPECT_NE(table.LastWriteStatus(), 0);
}

TEST_F(TableMemoTest, NextFreeBlockIsNotTrustedIntoUsedBlocks) {
    // The memo file says block 1 is free although block 1 holds a memo.
    const std::string base = MakeTable("1", {"Eins\x1A\x1A"});
    Bytes dbt = ReadBytes<Bytes>(base + ".DBT");
    dbt[0] = 1;
    testing::WriteBytes(base + ".DBT", dbt);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    // The file is already two blocks long, so the new text must go to block 2 whatever the count
    // says. Afterwards the count is put right to 3.
    EXPECT_EQ(table.WriteMemo(0, "Zwei"), 2);
    EXPECT_EQ(table.ReadMemo(1), "Eins");
    EXPECT_EQ(nextFree(ReadBytes<Bytes>(base + ".DBT")), 3u);
}

TEST_F(TableMemoTest, KilledAfterWriteMemoKeepsTheNewNote) {
    const std::string base = MakeTable("");
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    // The memo is written first and its block number then goes into the record, so Update never
    // stores a reference to a text that is not there yet.
    table.SetFieldMemo(2, table.WriteMemo(table.FieldMemoBlock(2), "Erste Notiz"));
    ASSERT_TRUE(table.Update());
    table.SetFieldMemo(2, table.WriteMemo(table.FieldMemoBlock(2), std::string(600, 'l')));
    ASSERT_TRUE(table.Update());

    // Opened while the first table is still open and has not been closed, so it sees only what
    // Update had already put into the files.
    DbfTable next(base);
    ASSERT_TRUE(next.Open());
    ASSERT_TRUE(next.GoToRecord(1));
    EXPECT_EQ(next.ReadMemo(next.FieldMemoBlock(2)), std::string(600, 'l'));
    // The first note took block 1. The long one needs 602 bytes, moved to blocks 2 and 3, and so
    // leaves 4 as the next free block.
    EXPECT_EQ(next.WriteMemo(0, "dritte"), 4) << "block 0 already counts the moved memo";
}

TEST_F(TableMemoTest, ContainsSearchesMemos) {
    DbfTable table(MakeTable("1", {"Geburtstag im M\xE4rz\x1A\x1A"}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    EXPECT_TRUE(table.Contains("geburtstag"));
    // The umlaut byte is the same in both texts and only the R and Z fold. The query below has the
    // capital umlaut, a different byte, and must not match.
    EXPECT_TRUE(table.Contains("M\xE4RZ"));
    EXPECT_FALSE(table.Contains("m\xC4rz")) << "only a-z fold";
    // This text stands in the NAME field, so the search covers the ordinary fields as well as the
    // memo.
    EXPECT_TRUE(table.Contains("meier"));
    EXPECT_FALSE(table.Contains("Schulze"));
}

} // namespace
} // namespace orvita
