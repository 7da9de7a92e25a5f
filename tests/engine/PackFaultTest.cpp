// Failures while packing and creating: the n-th write fails (n = 1, 2, ...
// until the operation completes without reaching the fault), with and
// without part of the failing write reaching the disk. After every failed
// run the old table is there byte for byte, opens, is sound, and no scratch
// file is left; a crash at any point of the renames is resolved by
// FinishInterruptedPack to either the old or the new table.

#include <gtest/gtest.h>

#include "engine/BufferedFile.h"
#include "engine/CreateTable.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/PackCommit.h"
#include "engine/TableCheck.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/engine/TableTestSupport.h"

#include <filesystem>

namespace orvita {
namespace {

using packtest::RecordSpec;
using tabletest::Bytes;
using testing::ReadBytes;
using testing::TemporaryDirectory;
using testing::WriteBytes;

// Bounds the two loops over n, so an operation that meets the fault at each n ends the test
// instead of running on forever.
constexpr int GiveUpAfter = 500; // writes; the operations below need far fewer

// Records 2 and 5 are deleted, so a finished pack keeps four of the six. The memo lengths cover
// different block counts once the two end bytes are added: 11 characters fit one block, 1500 take
// three, and 511 make 513 bytes, so the end mark itself spills into a second block. Record 3 has
// no memo at all.
std::vector<RecordSpec> addressesWithNotes() {
    // Values are placed by field number minus one, so values[5] is NAME1 and values[25] is TAG.
    // Strings left empty here are skipped by AppendRecords and stay blank in the record.
    auto address = [&](const std::string& nummer, const std::string& name) {
        std::vector<std::string> values(26);
        values[0] = nummer;
        values[5] = name;
        values[12] = "D";
        values[25] = "0";
        return values;
    };
    return {RecordSpec{address("1", "Meier"), "kurze Notiz", false},
            RecordSpec{address("2", "M\xFCller"), std::string(700, 'm'), true},
            RecordSpec{address("3", "Schulze"), "", false},
            RecordSpec{address("4", "Becker"), std::string(1500, 'b'), false},
            RecordSpec{address("5", "Wagner"), "weg", true},
            RecordSpec{address("6", "Hoffmann"), std::string(511, 'h'), false}};
}

// One way for the armed write to fail. A partial write matters separately because it leaves a file
// that is longer than before but not complete.
struct FaultCase {
    const char* label;
    std::size_t partialBytes; // of the failing write that still reach the file
};

// Each test starts with a closed table on disk, plus its bytes and its snapshot in memory. The
// bytes serve to put the table back for the next n and to prove that a failed pack changed
// nothing.
class PackFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        base = dir.path() + "ADRESSEN";
        ASSERT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
        DbfTable table(base);
        table.Open();
        packtest::AppendRecords(table, addressesWithNotes());
        table.Close();
        // Read only after Close, so the copies are the files as a closed table leaves them and can
        // be written back as a complete table.
        oldData = ReadBytes<Bytes>(base + ".DBF");
        oldMemo = ReadBytes<Bytes>(base + ".DBT");
        oldSnapshot = packtest::Snapshot(base);
    }
    // The fault is armed through static calls and is not tied to the fixture, so it is cleared
    // here as well in case a test ends between Arm and Disarm.
    void TearDown() override { WriteFaults::Disarm(); }

    // Empties the directory before writing, so that a file left by the previous n can neither
    // influence the next pack nor show up in its listing. Call it only while no table is open on
    // base; in the loop the table object of the previous round is already gone.
    void RestoreOldTable() {
        for (const auto& name : packtest::DirectoryListing(dir.path()))
            std::filesystem::remove(dir.path() + name);
        WriteBytes(base + ".DBF", oldData);
        WriteBytes(base + ".DBT", oldMemo);
    }

    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
    std::string base;
    Bytes oldData, oldMemo;
    std::vector<std::string> oldSnapshot;
};

// Runs the same pack again and again with the fault one write later each time, so each write a
// pack makes gets its turn as the failing one. The first run that finishes without meeting the
// fault shows that n has passed the last write, and ends the loop.
TEST_P(PackFaultTest, FailedPackLeavesTheOldTableAndALaterPackSucceeds) {
    int failures = 0;
    for (int n = 1; n < GiveUpAfter; ++n) {
        RestoreOldTable();
        sink.Clear();
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        // Record 2 is neither the first nor the last, so the RecordNo check below can tell a
        // restored position from one a reopened table happens to have.
        table.GoToRecord(2);
        // Armed after Open and GoToRecord, so that n counts from the start of Pack.
        WriteFaults::Arm(n, GetParam().partialBytes);
        table.Pack();
        // Asked before Disarm, so the answer does not depend on what Disarm resets. Disarming
        // right afterwards lets the checks and the second Pack below run without a fault.
        const bool failed = WriteFaults::Triggered();
        WriteFaults::Disarm();
        if (!failed) {
            EXPECT_EQ(table.RecordCount(), 4);
            table.Close();
            // Compared through LiveRecords because the old snapshot still has the two deleted
            // rows, which the packed table no longer holds.
            EXPECT_EQ(packtest::LiveRecords(packtest::Snapshot(base)), packtest::LiveRecords(oldSnapshot));
            EXPECT_TRUE(CheckTableFiles(base).empty());
            break;
        }
        ++failures;
        SCOPED_TRACE("write " + std::to_string(n) + " failed");
        // One failure gives one message, whichever write it was. The sink is cleared at the top of
        // the loop, so the count belongs to this n alone.
        ASSERT_EQ(sink.Messages().size(), 1u);
        EXPECT_EQ(sink.Messages()[0].caption, "Fehler!");
        // Still open on the old files, back on the record that was current.
        EXPECT_TRUE(table.IsOpen());
        // Still 6, deleted records included: the count a successful pack would give is 4.
        EXPECT_EQ(table.RecordCount(), 6);
        EXPECT_EQ(table.RecordNo(), 2);
        EXPECT_EQ(ReadBytes<Bytes>(base + ".DBF"), oldData);
        EXPECT_EQ(ReadBytes<Bytes>(base + ".DBT"), oldMemo);
        EXPECT_EQ(packtest::DirectoryListing(dir.path()), (std::vector<std::string>{"ADRESSEN.DBF", "ADRESSEN.DBT"}));
        EXPECT_EQ(packtest::Snapshot(base), oldSnapshot);
        EXPECT_TRUE(CheckTableFiles(base).empty());

        // The disk has room again: the same object packs.
        table.Pack();
        EXPECT_EQ(table.RecordCount(), 4);
        table.Close();
        EXPECT_EQ(packtest::LiveRecords(packtest::Snapshot(base)), packtest::LiveRecords(oldSnapshot));
    }
    // Also keeps the test from passing without having tested anything: if the fault were not met
    // on the first run, the loop would end with failures at 0.
    EXPECT_GE(failures, 5); // header, memo blocks, records, block 0: each a write
}

// Same scheme as for packing, but here a failure must leave nothing behind, since there is no old
// table to fall back on.
TEST_P(PackFaultTest, FailedCreationLeavesNoFile) {
    int failures = 0;
    for (int n = 1; n < GiveUpAfter; ++n) {
        // A new directory for each n, so the listing below shows only what this one attempt left.
        TemporaryDirectory fresh;
        sink.Clear();
        WriteFaults::Arm(n, GetParam().partialBytes);
        const bool created = CreateTable(fresh.path() + "ADRESSEN", packtest::AddressNames(), packtest::AddressCodes());
        const bool failed = WriteFaults::Triggered();
        WriteFaults::Disarm();
        if (!failed) {
            EXPECT_TRUE(created);
            EXPECT_TRUE(CheckTableFiles(fresh.path() + "ADRESSEN").empty());
            break;
        }
        ++failures;
        SCOPED_TRACE("write " + std::to_string(n) + " failed");
        EXPECT_FALSE(created);
        ASSERT_EQ(sink.Messages().size(), 1u);
        // The text names the .DBF for each n, so also when the write that failed belonged to the
        // memo file.
        EXPECT_EQ(sink.Messages()[0].text, fresh.path() + "ADRESSEN.DBF\r\nkonnte nicht angelegt werden!");
        EXPECT_TRUE(packtest::DirectoryListing(fresh.path()).empty());
        // Nothing blocks the next attempt.
        EXPECT_TRUE(CreateTable(fresh.path() + "ADRESSEN", packtest::AddressNames(), packtest::AddressCodes()));
    }
    // That is 29 writes, so the loop finishes at n = 30. The count is exact: changing how
    // CreateTable divides its output into writes, for example by joining the descriptors, changes
    // this number.
    EXPECT_EQ(failures, 1 + 1 + 26 + 1); // memo file; header, descriptors, terminator
}

// Both tests run once per case. The label becomes part of the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writes, PackFaultTest,
                         ::testing::Values(FaultCase{"FailingWriteWritesNothing", 0},
                                           FaultCase{"FailingWriteWritesSevenBytes", 7}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

// A crash during the renames of a pack, stage by stage: which files exist.
struct CrashStage {
    const char* label;
    // Each flag says whether that file holds packed content when recovery starts. memoPlaced
    // differs from the rest: the packed memo file has already replaced the old one under its final
    // name, while the .DBF is still the old one.
    bool memoTemp, dataTemp, memoReady, dataReady, memoPlaced;
    // Equals dataReady in each stage below: once the data file has its ready name, the pack must
    // be completed, before that it must be undone.
    bool expectNew;
};

// The packed copy is made in a directory of its own, so its files never appear in the listing of
// the table under test.
class PackCrashTest : public ::testing::TestWithParam<CrashStage> {
protected:
    TemporaryDirectory dir, packedDir;
    RecordingEngineErrorSink sink;
};

// Builds the old table, obtains the packed files from a copy, then lays out by hand the files of
// one stage and lets FinishInterruptedPack sort them out. No crash is simulated; only the state on
// disk counts.
TEST_P(PackCrashTest, FinishInterruptedPackGivesTheOldOrTheNewTable) {
    const CrashStage& stage = GetParam();
    const std::string base = dir.path() + "ADRESSEN";
    ASSERT_TRUE(CreateTable(base, packtest::AddressNames(), packtest::AddressCodes()));
    {
        DbfTable table(base);
        table.Open();
        packtest::AppendRecords(table, addressesWithNotes());
        table.Close();
    }
    const std::vector<std::string> oldSnapshot = packtest::Snapshot(base);
    // The packed files, made by a real pack of a copy.
    const std::string packedBase = packedDir.path() + "ADRESSEN";
    WriteBytes(packedBase + ".DBF", ReadBytes(base + ".DBF"));
    WriteBytes(packedBase + ".DBT", ReadBytes(base + ".DBT"));
    {
        DbfTable table(packedBase);
        table.Open();
        table.Pack();
        table.Close();
    }
    const std::vector<std::string> newSnapshot = packtest::Snapshot(packedBase);
    const Bytes newData = ReadBytes<Bytes>(packedBase + ".DBF");
    const Bytes newMemo = ReadBytes<Bytes>(packedBase + ".DBT");

    const PackFileNames names = PackFileNames::For(base);
    // The scratch files get their complete content even in the stages named after writing.
    // Recovery therefore has to go by which names exist, and may not adopt a scratch file because
    // it happens to be readable.
    if (stage.memoTemp)
        WriteBytes(names.memoTemp, newMemo);
    if (stage.dataTemp)
        WriteBytes(names.dataTemp, newData);
    if (stage.memoReady)
        WriteBytes(names.memoReady, newMemo);
    if (stage.dataReady)
        WriteBytes(names.dataReady, newData);
    // Overwrites the live memo file. Until recovery puts the new data file in place, the old
    // records point into a memo file whose blocks have moved, so going back to the old table is no
    // longer possible here.
    if (stage.memoPlaced)
        WriteBytes(names.memo, newMemo);
    // A ready memo file alone does not count as an unfinished pack. In the stage
    // AfterTheMemoFileWasReady this must be false although memoReady exists.
    EXPECT_EQ(HasUnfinishedPack(base), stage.dataReady);

    FinishInterruptedPack(base);
    // The two snapshots cannot be confused: the old one has six rows, two of them flagged as
    // deleted, the new one has four.
    EXPECT_EQ(packtest::Snapshot(base), stage.expectNew ? newSnapshot : oldSnapshot);
    EXPECT_TRUE(CheckTableFiles(base).empty());
    EXPECT_EQ(packtest::DirectoryListing(dir.path()), (std::vector<std::string>{"ADRESSEN.DBF", "ADRESSEN.DBT"}));
    // A second call must find nothing left to do, so recovery can be repeated without harm to the
    // table.
    EXPECT_EQ(FinishInterruptedPack(base), InterruptedPack::None);
}

// From the third row on, each row is one rename further: memoTemp becomes memoReady, dataTemp
// becomes dataReady, memoReady becomes the memo file itself. The flags are in the order of the
// struct, with expectNew last.
INSTANTIATE_TEST_SUITE_P(
    Stages, PackCrashTest,
    ::testing::Values(CrashStage{"WhileWritingTheMemoFile", true, false, false, false, false, false},
                      CrashStage{"WhileWritingTheDataFile", true, true, false, false, false, false},
                      CrashStage{"AfterTheMemoFileWasReady", false, true, true, false, false, false},
                      CrashStage{"AfterTheCommit", false, false, true, true, false, true},
                      CrashStage{"AfterTheMemoFileWasPlaced", false, false, false, true, true, true}),
    [](const ::testing::TestParamInfo<CrashStage>& info) { return std::string(info.param.label); });

} // namespace
} // namespace orvita
