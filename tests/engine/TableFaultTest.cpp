// Scripted write failures: the n-th write of an operation fails, for n = 1, 2,
// ... until the operation completes. Torn writes (part of the failing write
// reaches the file) are run where the operation writes only behind the data
// in use (appends, a memo that moves); a record rewritten in place relies on
// its one write landing whole or not at all. After every failed run the files must be
// sound (for the process that goes on and closes, and for one that died right
// there), and every record must be its old or its new version.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/BufferedFile.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::DbfImage;
using tabletest::DbtImage;
using testing::TemporaryDirectory;

constexpr int Records = 60;

std::string memoText(int i) { return "Notiz " + std::to_string(i) + std::string(static_cast<std::size_t>(i * 7), 'm'); }

// NAME C10 (the index key), NUMMER N5, NOTIZ M10; every record has a memo.
std::string writeFixture(const std::string& directory) {
    DbfImage image;
    image.withMemo = true;
    image.fields = {{"NAME", 'C', 10}, {"NUMMER", 'N', 5}, {"NOTIZ", 'M', 10}};
    DbtImage memo;
    for (int i = 1; i <= Records; ++i)
        memo.memos.push_back(memoText(i) + "\x1A\x1A");
    const std::vector<std::int32_t> blocks = memo.Blocks();
    for (int i = 1; i <= Records; ++i) {
        std::string number = std::to_string(i);
        number.insert(0, 5 - number.size(), ' ');
        // Names out of record order, so the index has several leaves in mixed order.
        const std::string name = "N" + std::to_string((i * 37) % 101);
        image.records.push_back(image.Record({name, number, std::to_string(blocks[static_cast<std::size_t>(i - 1)])}));
    }
    const std::string base = directory + "ADRESSEN";
    testing::WriteBytes(base + ".DBF", image.Build());
    testing::WriteBytes(base + ".DBT", memo.Build());
    return base;
}

// Each record as what a reader sees: deletion flag, field texts, memo text
// (the memo field's block number and alignment are the file's business).
std::vector<std::string> snapshot(const std::string& base) {
    std::vector<std::string> records;
    DbfTable table(base);
    EXPECT_TRUE(table.IsUsable());
    if (!table.Open())
        return records;
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        EXPECT_TRUE(table.GoToRecord(n));
        records.push_back(std::string(table.IsDeleted() ? "*" : " ") + table.FieldText(1) + "|" + table.FieldText(2) +
                          "|" + table.ReadMemo(table.FieldMemoBlock(3)));
    }
    return records;
}

// The index, rebuilt as the program does at start, walks every live record once in key order.
void expectIndexWalk(const std::string& base, const std::string& when) {
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    table.SetOrder(1);
    std::set<std::int32_t> seen;
    std::string previous;
    for (bool ok = table.First(); ok; ok = table.Next()) {
        EXPECT_TRUE(seen.insert(table.RecordNo()).second) << when;
        EXPECT_LE(previous, table.FieldRawText(1)) << when;
        previous = table.FieldRawText(1);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), table.RecordCount()) << when;
}

struct FaultCase {
    const char* name;
    bool withIndex;
    std::size_t partialBytes;
    std::function<bool(DbfTable&)> operation; // runs on an open table
};

class TableFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { WriteFaults::Disarm(); }
    RecordingEngineErrorSink sink;
};

TEST_P(TableFaultTest, EveryFailedRunLeavesOldOrNewRecords) {
    const FaultCase& c = GetParam();
    TemporaryDirectory reference;
    const std::string referenceBase = writeFixture(reference.path());
    const std::vector<std::string> before = snapshot(referenceBase);
    {
        DbfTable table(referenceBase);
        ASSERT_TRUE(table.Open());
        if (c.withIndex)
            table.SetOrder(1);
        ASSERT_TRUE(c.operation(table));
    }
    const std::vector<std::string> after = snapshot(referenceBase);
    ASSERT_NE(before, after);

    bool completed = false;
    for (int failAt = 1; failAt <= 100 && !completed; ++failAt) {
        const std::string when = "write " + std::to_string(failAt) + " failing";
        TemporaryDirectory dir;
        const std::string base = writeFixture(dir.path());
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        if (c.withIndex)
            table.SetOrder(1);
        WriteFaults::Arm(failAt, c.partialBytes);
        const bool reported = c.operation(table);
        const bool hit = WriteFaults::Triggered();
        WriteFaults::Disarm();
        if (!hit) {
            completed = true;
            EXPECT_TRUE(reported) << when;
        }

        // First as a process that died right there, then as one that went on and closed.
        for (const char* phase : {"killed", "closed"}) {
            if (std::string(phase) == "closed")
                table.Close();
            const std::string where = when + ", " + phase;
            const std::vector<std::string> faults = CheckTableFiles(base);
            EXPECT_TRUE(faults.empty()) << where << ": " << (faults.empty() ? "" : faults[0]);
            const std::vector<std::string> now = snapshot(base);
            ASSERT_TRUE(now.size() == before.size() || now.size() == after.size()) << where;
            for (std::size_t i = 0; i < now.size(); ++i) {
                const bool old = i < before.size() && now[i] == before[i];
                const bool fresh = i < after.size() && now[i] == after[i];
                EXPECT_TRUE(old || fresh) << where << ", record " << i + 1;
            }
            if (reported) {
                EXPECT_EQ(now, after) << where << ": reported done";
            }
            if (c.withIndex)
                expectIndexWalk(base, where);
        }
    }
    EXPECT_TRUE(completed) << "the operation never completed";
}

bool appendOne(DbfTable& t) {
    t.ClearBuffer();
    t.SetFieldText(1, "Neu");
    t.SetFieldNumber(2, 61);
    return t.Append();
}

bool updateKey(DbfTable& t) {
    if (!t.GoToRecord(5))
        return false;
    t.SetFieldText(1, "N999");
    return t.Update();
}

bool rewriteMemo(DbfTable& t, std::size_t length) {
    if (!t.GoToRecord(3))
        return false;
    const std::int32_t block = t.WriteMemo(t.FieldMemoBlock(3), std::string(length, 'r'));
    if (t.LastWriteStatus() != 0)
        return false;
    t.SetFieldMemo(3, block);
    return t.Update();
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TableFaultTest,
    ::testing::Values(FaultCase{"Append", false, 0, appendOne}, FaultCase{"AppendWithTornWrites", false, 5, appendOne},
                      FaultCase{"AppendWithIndex", true, 0, appendOne},
                      FaultCase{"UpdateWithIndex", true, 0, updateKey},
                      FaultCase{"MemoGrowsAndMoves", false, 0, [](DbfTable& t) { return rewriteMemo(t, 1500); }},
                      FaultCase{"MemoShrinksInPlace", false, 0, [](DbfTable& t) { return rewriteMemo(t, 4); }},
                      FaultCase{"MemoGrowsWithTornWrites", false, 100,
                                [](DbfTable& t) { return rewriteMemo(t, 1500); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita
