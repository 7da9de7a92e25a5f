// The address import on real tables: fresh numbers as NextFreeNummer gives
// them, only live source records, the DOS conversion, unassigned fields
// blank, a source written by another dBASE library, refused sources, and a
// full disk half-way.

#include "exchange/core/AddressImport.h"

#include "engine/BufferedFile.h"
#include "engine/CreateTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A foreign table KUNDEN (lower-case files, as DOS copies come) with the
// names given; the record at deletedAt (1-based, 0 none) is deleted.
std::string writeSource(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& people,
                        int deletedAt = 0) {
    const std::string base = dir + "KUNDEN";
    CreateTable(base, {"NACHNAME", "WOHNORT", "STRASSE"}, {"A30", "A20", "A30"});
    DbfTable table(base);
    table.Open();
    for (std::size_t i = 0; i < people.size(); ++i) {
        table.ClearBuffer();
        table.SetFieldString(1, people[i].first);
        table.SetFieldString(2, people[i].second);
        // The street is filled but nameAndTown leaves it unassigned, so a test can show that it
        // does not reach the address.
        table.SetFieldString(3, "Weg " + std::to_string(i + 1));
        table.Append();
        // The record just appended is the current one, so Delete hits it. i + 1 starts at 1, which
        // is why a deletedAt of 0 deletes nothing.
        if (static_cast<int>(i + 1) == deletedAt)
            table.Delete();
    }
    table.Close();
    std::rename((base + ".DBF").c_str(), (dir + "kunden.dbf").c_str());
    return dir + "kunden.dbf";
}

std::vector<ImportMapping> nameAndTown(const DbfTable& addresses, const ImportSource& source) {
    std::vector<ImportMapping> mappings = DefaultMappings(addresses);
    for (ImportMapping& m : mappings) {
        if (m.targetName == "NAME1") {
            // The source field is NACHNAME, so the lower-case name also checks that AssignSource
            // ignores case. EXPECT is used because ASSERT cannot stand in a function that returns
            // a value.
            EXPECT_TRUE(AssignSource(m, source, "nachname"));
        }
        if (m.targetName == "ORT") {
            EXPECT_TRUE(AssignSource(m, source, "WOHNORT"));
        }
    }
    return mappings;
}

TEST(AddressImportTest, LiveRecordsIntoAnEmptyTableNumberedFromOne) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {});
    auto addresses = OpenAddressTable(dir.path());
    const std::string path =
        writeSource(dir.path(), {{"M\x81ller", "K\x94ln"}, {"Alt", "Bonn"}, {"Weg", "Aachen"}, {"Lang", "Ulm"}}, 2);
    RecordingEngineErrorSink messages;
    auto source = OpenImportSource(path);
    ASSERT_TRUE(source);
    RecordingProgress progress;
    // With true, the DOS bytes \x81 and \x94 of the source must arrive as \xFC and \xF6, the
    // Windows codes of the same letters.
    const ImportResult result = ImportAddresses(*addresses, *source, nameAndTown(*addresses, *source), true, &progress);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.appended, 3);
    // The total counts source records, the deleted one included: 4 passed, 3 appended.
    EXPECT_EQ(progress.total, 4);
    EXPECT_EQ(progress.done, 4); // the source record reached
    EXPECT_TRUE(messages.Messages().empty());

    // The new table is opened before the assignment lets go of the old one, so the imported
    // records must already be in the file.
    addresses = OpenAddressTable(dir.path());
    ASSERT_EQ(addresses->RecordCount(), 3);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"M\xFCller", "K\xF6ln"}, {"Weg", "Aachen"}, {"Lang", "Ulm"}};
    // i is both the record number and the expected address number, as the table was empty before;
    // the deleted source record leaves no gap in either.
    for (std::int32_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(addresses->GoToRecord(i));
        EXPECT_EQ(addresses->FieldLong(1), i);
        EXPECT_EQ(addresses->FieldText(6), expected[i - 1].first);
        EXPECT_EQ(addresses->FieldText(12), expected[i - 1].second);
        // Unassigned fields stay blank (the street of the source too), but for
        // the defaults a vCard import gives: private, entered today, unmarked.
        for (int n : {2, 9, 13, 24, 25})
            EXPECT_EQ(addresses->FieldText(n), "") << n;
        EXPECT_EQ(addresses->FieldInteger(3), 0);
        EXPECT_EQ(addresses->FieldText(3), "0");
        EXPECT_EQ(addresses->FieldDate(4), Today());
        EXPECT_EQ(addresses->FieldText(26), "0");
    }
    EXPECT_TRUE(CheckTableFiles(dir.path() + "ADRESSEN").empty());
}

// A source on a CD-ROM, a write-protected stick or another user's share is
// only read: it opens for a user who may read it but not write it.
TEST(AddressImportTest, AReadOnlySourceOfAnotherUserIsImported) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {});
    const std::string path = writeSource(dir.path(), {{"Meier", "Bonn"}, {"Schulz", "Ulm"}});
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(path.c_str(), 0444);
    // The attempt runs in a child process because giving up root cannot be taken back. The child
    // leaves through _exit, so that neither the destructors of the copied objects nor the rest of
    // the test run happens twice.
    const pid_t child = ::fork();
    // The group is changed first: once setuid has given up root, setgid would no longer be
    // allowed. A user who is not root stays as is, since mode 0444 denies writing to the owner
    // too.
    if (child == 0) {
        // Not root: the modes must bind.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        RecordingEngineErrorSink messages;
        auto source = OpenImportSource(path);
        ::_exit(source && messages.Messages().empty() ? 0 : 1);
    }
    // The child's exit code says what happened: 0 opened without a message, 1 refused or reported,
    // 2 could not leave root. Code 2 is looked at first and skips the test, since root may write
    // whatever the modes say.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no unprivileged user to run as (the modes do not bind root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only source was refused";
    // And the import itself from it, as the owner.
    ::chmod(path.c_str(), 0444);
    auto addresses = OpenAddressTable(dir.path());
    auto source = OpenImportSource(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(ImportAddresses(*addresses, *source, nameAndTown(*addresses, *source), true).appended, 2);
}

TEST(AddressImportTest, NumbersAreTheOnesNextFreeNummerGivesOneAfterAnother) {
    TemporaryDirectory dir;
    // Record 4 holds number 4, so deleting it in both tables leaves 1, 2 and 6 live. The next free
    // numbers are then 3, 4, 5 and 7.
    const std::vector<AddressRecord> existing = {ListAddress(2, "B"), ListAddress(6, "F"), ListAddress(1, "A"),
                                                 ListAddress(4, "D")};
    WriteAddressTable(dir.path(), existing);
    TemporaryDirectory reference;
    WriteAddressTable(reference.path(), existing);
    auto addresses = OpenAddressTable(dir.path());
    auto expected = OpenAddressTable(reference.path());
    // A deleted address frees its number, as for NextFreeNummer.
    for (DbfTable* t : {static_cast<DbfTable*>(addresses.get()), static_cast<DbfTable*>(expected.get())}) {
        ASSERT_TRUE(t->GoToRecord(4));
        ASSERT_TRUE(t->Delete());
    }
    auto source = OpenImportSource(writeSource(dir.path(), {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}}));
    ASSERT_TRUE(source);
    ASSERT_EQ(ImportAddresses(*addresses, *source, nameAndTown(*addresses, *source), false).appended, 4);
    std::vector<std::int32_t> got, wanted;
    for (int i = 0; i < 4; ++i) {
        // The number is appended to the reference table below before the next call, so that it is
        // taken when the next one is asked for.
        const std::int32_t n = expected->NextFreeNummer(1);
        wanted.push_back(n);
        expected->ClearBuffer();
        expected->SetFieldLong(1, n);
        ASSERT_TRUE(expected->Append());
        // The deleted record still takes up its place, so the four imported ones are records 5 to
        // 8.
        ASSERT_TRUE(addresses->GoToRecord(5 + i));
        got.push_back(addresses->FieldLong(1));
    }
    EXPECT_EQ(got, wanted);
    EXPECT_EQ(got, (std::vector<std::int32_t>{3, 4, 5, 7}));
}

TEST(AddressImportTest, FreeNumbersCrossAWindow) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {ListAddress(1, "A"), ListAddress(65536, "B"), ListAddress(65537, "C")});
    auto addresses = OpenAddressTable(dir.path());
    FreeNumbers numbers(*addresses);
    for (std::int32_t n = 2; n <= 65535; ++n)
        ASSERT_EQ(numbers.Next(), n);
    // 65536 and 65537 are held, so the run goes on at 65538, past the highest number in the table.
    EXPECT_EQ(numbers.Next(), 65538);
    EXPECT_EQ(numbers.Next(), 65539);
}

// Windows far apart, one with nothing but a deleted address, and the
// numbers past the highest: every number not held by a live address comes
// out, in order, whatever window it lies in.
TEST(AddressImportTest, FreeNumbersSkipOnlyLiveNumbersOfEveryWindow) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {ListAddress(200000, "E"), ListAddress(2, "A"), ListAddress(140000, "D"),
                                   ListAddress(65536, "B"), ListAddress(150000, "C")});
    auto addresses = OpenAddressTable(dir.path());
    // Record 3 is number 140000. Once deleted it is free, which is why it is missing from the
    // numbers skipped below.
    ASSERT_TRUE(addresses->GoToRecord(3));
    ASSERT_TRUE(addresses->Delete());
    addresses->SetOrder(6); // an index in another order changes nothing
    FreeNumbers numbers(*addresses);
    std::int32_t expected = 1;
    for (int i = 0; i < 270000; ++i, ++expected) {
        // A plain model of what Next must return: 1, then 3, and so on past the four live numbers.
        // The 270000th call is expected to give 270004, well beyond the highest live number,
        // 200000.
        while (expected == 2 || expected == 65536 || expected == 150000 || expected == 200000)
            ++expected;
        ASSERT_EQ(numbers.Next(), expected) << "call " << i;
    }
}

TEST(AddressImportTest, ATableWrittenByPythonDbfIsImported) {
    if (RunCommand("/usr/bin/python3 -c 'import dbf' 2>/dev/null").status != 0)
        GTEST_SKIP() << "/usr/bin/python3 with the dbf module is not installed";
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {ListAddress(1, "Vorher")});
    const std::string script = "import dbf\n"
                               "t = dbf.Table('" +
                               dir.path() +
                               "liste.dbf', 'NAME C(25); STADT C(20); PLZ C(5); ALTER N(3,0)', codepage='cp850')\n"
                               "t.open(dbf.READ_WRITE)\n"
                               "t.append(('M\\u00fcller', 'K\\u00f6ln', '50667', 41))\n"
                               "t.append(('Gone', 'X', '1', 1))\n"
                               "t.append(('Schmidt', 'Bonn', '53111', 7))\n"
                               "dbf.delete(t[1])\n"
                               "t.close()\n";
    // The script is full of single quotes, which would end a quoted shell argument; run from a
    // file it needs no escaping.
    WriteBytes(dir.path() + "make.py", script);
    const CommandResult made = RunCommand("/usr/bin/python3 '" + dir.path() + "make.py' 2>&1");
    ASSERT_EQ(made.status, 0) << made.output;
    auto addresses = OpenAddressTable(dir.path());
    RecordingEngineErrorSink messages;
    auto source = OpenImportSource(dir.path() + "liste.dbf");
    ASSERT_TRUE(source);
    std::vector<ImportMapping> mappings = DefaultMappings(*addresses);
    for (ImportMapping& m : mappings) {
        if (m.targetName == "NAME1")
            AssignSource(m, *source, "NAME");
        if (m.targetName == "ORT")
            AssignSource(m, *source, "STADT");
        if (m.targetName == "PLZ")
            AssignSource(m, *source, "PLZ");
        if (m.targetName == "FREI1")
            AssignSource(m, *source, "ALTER");
    }
    ASSERT_EQ(ImportAddresses(*addresses, *source, mappings, true).appended, 2);
    addresses = OpenAddressTable(dir.path());
    // One address was there before and two live records joined it, so the new ones are 2 and 3, by
    // record and by number.
    ASSERT_EQ(addresses->RecordCount(), 3);
    ASSERT_TRUE(addresses->GoToRecord(2));
    EXPECT_EQ(addresses->FieldLong(1), 2);
    EXPECT_EQ(addresses->FieldText(6), "M\xFCller");
    EXPECT_EQ(addresses->FieldText(12), "K\xF6ln");
    EXPECT_EQ(addresses->FieldText(11), "50667");
    // From ALTER, a number three wide: the value arrives without its leading blank.
    EXPECT_EQ(addresses->FieldText(22), "41");
    ASSERT_TRUE(addresses->GoToRecord(3));
    EXPECT_EQ(addresses->FieldLong(1), 3);
    EXPECT_EQ(addresses->FieldText(6), "Schmidt");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(AddressImportTest, DamagedOrForeignSourcesAreRefused) {
    TemporaryDirectory dir;
    WriteBytes(dir.path() + "TEXT.DBF", "Name;Ort\r\nMeier;Berlin\r\n");
    const std::string path = writeSource(dir.path(), {{"a", "b"}, {"c", "d"}});
    // The header promises more records than the file holds.
    std::string bytes = ReadBytes(path);
    // Byte 4 is the lowest byte of the record count. The file holds 2 records and now claims 9.
    bytes[4] = 9;
    WriteBytes(path, bytes);
    for (const std::string& source : {dir.path() + "TEXT.DBF", path, dir.path() + "FEHLT.DBF"}) {
        // A fresh sink for each source, so that the one message counted is this source's own.
        RecordingEngineErrorSink messages;
        EXPECT_FALSE(OpenImportSource(source)) << source;
        EXPECT_EQ(messages.Messages().size(), 1u) << source;
    }
}

TEST(AddressImportTest, AFullDiskStopsTheImportAndKeepsWhatWasAppended) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {ListAddress(1, "Vorher")});
    auto addresses = OpenAddressTable(dir.path());
    auto source = OpenImportSource(writeSource(dir.path(), {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}));
    ASSERT_TRUE(source);
    const auto mappings = nameAndTown(*addresses, *source);
    // Find how many writes two appends take, then fail the third append.
    TemporaryDirectory probe;
    WriteAddressTable(probe.path(), {ListAddress(1, "Vorher")});
    std::int64_t writesPerAppend = 0;
    {
        auto t = OpenAddressTable(probe.path());
        // Arm(n) makes the nth write fail. If an append takes 3 writes, arming 1, 2 and 3 fails it
        // and arming 4 lets it through, so the loop stops at 4 and the decrement gives 3.
        for (writesPerAppend = 1; writesPerAppend < 20; ++writesPerAppend) {
            WriteFaults::Arm(writesPerAppend);
            t->ClearBuffer();
            const bool ok = t->Append();
            WriteFaults::Disarm();
            if (ok)
                break;
        }
        --writesPerAppend; // the first armed write the append did not reach
    }
    // With 3 writes per append this arms write 7, the first of the third append. That holds only
    // as long as the import writes nothing besides its appends.
    WriteFaults::Arm(2 * writesPerAppend + 1);
    const ImportResult result = ImportAddresses(*addresses, *source, mappings, false);
    WriteFaults::Disarm();
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(result.appended, 2);
    addresses.reset();
    EXPECT_TRUE(CheckTableFiles(dir.path() + "ADRESSEN").empty());
    addresses = OpenAddressTable(dir.path());
    // The old address and two imported ones; the broken third append must leave no record. Record
    // 3 is therefore the second source record, "b".
    ASSERT_EQ(addresses->RecordCount(), 3);
    ASSERT_TRUE(addresses->GoToRecord(3));
    EXPECT_EQ(addresses->FieldText(6), "b");
}

TEST(AddressImportTest, MappingLinesAndDefaults) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {});
    auto addresses = OpenAddressTable(dir.path());
    std::vector<ImportMapping> mappings = DefaultMappings(*addresses);
    // The list begins with field 2, since the import itself gives field 1, the number. The
    // position is two less than the field: entry 4 is NAME1, which the other tests read as field
    // 6.
    ASSERT_EQ(mappings.size(), 24u);
    EXPECT_EQ(mappings.front().targetName, "KATEGORIE");
    EXPECT_EQ(mappings.front().targetField, 2);
    EXPECT_EQ(mappings[22].targetName, "FREI3");
    EXPECT_EQ(mappings.back().targetName, "NOTIZ");
    // The target name is padded to 30 columns, here 5 + 25, and the source name follows. Without a
    // source the line ends with the padding.
    EXPECT_EQ(MappingLine(mappings[4]), "NAME1" + std::string(25, ' '));
    mappings[4].sourceName = "NACHNAME";
    EXPECT_EQ(MappingLine(mappings[4]), "NAME1" + std::string(25, ' ') + "NACHNAME");
}

} // namespace
