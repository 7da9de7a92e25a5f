// The records' UIDs: the same on every run, under every path to the data,
// after a pack and after edits.

#include "database/RecordUids.h"
#include "database/AddressTable.h"
#include "database/PeriodicCollection.h"
#include "tests/support/AddressTables.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace orvita::testing {
namespace {

// UID by address number.
std::map<std::int32_t, std::string> uidsByNummer(DbfTable& table, const std::string& directory) {
    // Reconciles once, then walks the record positions from 1 and files each UID under its address
    // number, because a pack shifts positions but leaves the numbers alone. Two records with one
    // number would share an entry and make the map smaller. The table is left on its last record.
    const RecordUids uids = ReconciledAddressUids(table, directory);
    std::map<std::int32_t, std::string> out;
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GoToRecord(n);
        out[LoadAddress(table).Nummer] = uids.Uid(n);
    }
    return out;
}

// Finds the address by its number, not its position. Delete only marks the record: the count and
// the positions stay as they are until Pack, so the loop can go on past a hit.
void deleteNummer(DbfTable& table, std::int32_t nummer) {
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GoToRecord(n);
        if (LoadAddress(table).Nummer == nummer)
            table.Delete();
    }
}

// Loads the whole record and stores it back with one field changed, so the address keeps its
// position and its number while its content changes.
void renameNummer(DbfTable& table, std::int32_t nummer, const std::string& name) {
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GoToRecord(n);
        AddressRecord r = LoadAddress(table);
        if (r.Nummer != nummer)
            continue;
        r.Name1 = name;
        StoreAddress(r, table);
        table.Update();
    }
}

TEST(RecordUids, SameUnderEveryPathOnEveryRunAndInACopy) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(5));
    auto table = OpenAddressTable(env.dataDir);
    const auto first = uidsByNummer(*table, env.dataDir);
    ASSERT_EQ(first.size(), 5u);
    std::set<std::string> distinct;
    for (const auto& [nummer, uid] : first) {
        // A search that may start only at position 0 finds the prefix there or nowhere.
        EXPECT_EQ(uid.rfind("urn:uuid:", 0), 0u) << uid;
        distinct.insert(uid);
    }
    EXPECT_EQ(distinct.size(), 5u);

    // Another spelling of the same directory, and a run without the side file.
    std::filesystem::create_directory_symlink(env.dataDir, env.root + "/verweis");
    EXPECT_EQ(uidsByNummer(*table, env.root + "/verweis/"), first);
    EXPECT_EQ(uidsByNummer(*table, env.dataDir + "./"), first);
    // With the side file gone nothing remembered can help: equal UIDs here mean that they are
    // derived from the records themselves, not drawn at random.
    std::filesystem::remove(env.dataDir + "ADRESSEN.UID");
    EXPECT_EQ(uidsByNummer(*table, env.dataDir), first);
    table.reset();

    // A copy on another machine, under another path.
    const std::string copy = env.root + "/woanders/daten/";
    std::filesystem::create_directories(copy);
    for (const char* name : {"ADRESSEN.DBF", "ADRESSEN.DBT", "ADRESSEN.UID"})
        if (std::filesystem::exists(env.dataDir + name))
            std::filesystem::copy_file(env.dataDir + name, copy + name);
    auto copied = OpenAddressTable(copy);
    EXPECT_EQ(uidsByNummer(*copied, copy), first);
}

// What happens to the table between two reconciliations.
struct Change {
    const char* name;
    bool reconcileBeforePack; // as the program and orvita-cli do
    bool renameMoved;         // edit an address that the pack moves
};

class UidsAcrossChanges : public ::testing::TestWithParam<Change> {};

// Deleting 2 and 3 makes the pack move addresses 4, 5 and 6 up by two positions, so a UID tied to
// the position alone would land on the wrong address.
TEST_P(UidsAcrossChanges, EveryRemainingAddressKeepsItsUid) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(6));
    auto table = OpenAddressTable(env.dataDir);
    const auto before = uidsByNummer(*table, env.dataDir);
    deleteNummer(*table, 2);
    deleteNummer(*table, 3);
    if (GetParam().reconcileBeforePack)
        KeepRecordUids(*table);
    // In this case address 5 is renamed before the pack and 6 after it, with no reconciliation in
    // between, so for both the position and the content differ from what was last reconciled.
    if (GetParam().renameMoved)
        renameNummer(*table, 5, "Umbenannt");
    table->Pack();
    if (GetParam().renameMoved)
        renameNummer(*table, 6, "Auch umbenannt");
    const auto after = uidsByNummer(*table, env.dataDir);
    ASSERT_EQ(after.size(), 4u);
    for (std::int32_t nummer : {1, 4, 5, 6})
        EXPECT_EQ(after.at(nummer), before.at(nummer)) << "address " << nummer;
}

INSTANTIATE_TEST_SUITE_P(RecordUids, UidsAcrossChanges,
                         ::testing::Values(Change{"PackAfterReconcile", true, false},
                                           Change{"PackByAnotherProgram", false, false},
                                           Change{"PackAndEdits", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordUids, AppointmentsKeepTheirsThroughEditAndPack) {
    TestEnvironment env;
    env.createDatabase();
    AppointmentTable table(env.dataDir + "TERMINE");
    ASSERT_TRUE(table.Open());
    // Gives the keys 2612201000 to 2612231000, ten o'clock on four days in a row, so the records
    // differ in both key and text.
    for (int i = 0; i < 4; ++i)
        AppendAppointment(table, "26122" + std::to_string(i) + "1000", "Termin " + std::to_string(i));
    const RecordUids first = ReconciledAppointmentUids(table, env.dataDir);
    const std::string third = first.Uid(3), fourth = first.Uid(4);
    EXPECT_NE(third, fourth);
    EXPECT_NE(third.find("@orvita"), std::string::npos);

    table.GoToRecord(3);
    AppointmentRecord r = LoadAppointment(table);
    r.Text = "verlegt";
    r.Termin = "2612291000";
    StoreAppointment(r, table);
    table.Update();
    table.GoToRecord(1);
    table.Delete();
    // Reconciles after the edit and before the pack, while the changed record still stands at
    // position 3. After the pack the former record 3 is at 2 and the former 4 at 3.
    KeepRecordUids(table);
    table.Pack();
    const RecordUids after = ReconciledAppointmentUids(table, env.dataDir);
    EXPECT_EQ(after.Uid(2), third);
    EXPECT_EQ(after.Uid(3), fourth);
}

TEST(RecordUids, PeriodicOnesKeepTheirsWhenEditedAndResorted) {
    TestEnvironment env;
    PeriodicCollection periodic;
    periodic.Insert(DailyAppointment(800, "Zeitung"));
    periodic.Insert(DailyAppointment(900, "Post"));
    periodic.Insert(DailyAppointment(1000, "Kaffee"));
    const RecordUids first = ReconciledPeriodicUids(periodic, env.dataDir);
    // UIDs are asked for by position from 1, while At counts from 0: Uid(2) and At(1) both mean
    // the second appointment.
    const std::string post = first.Uid(2);
    periodic.At(1)->Time = 1100; // the post comes later now
    periodic.At(1)->Notes.Set("Briefkasten");
    // Sorting turns the times 800, 1100, 1000 into 800, 1000, 1100, so Post goes from second to
    // third place and Kaffee moves up to second.
    periodic.Resort();
    ASSERT_EQ(periodic.At(2)->Title.Text(), "Post");
    const RecordUids after = ReconciledPeriodicUids(periodic, env.dataDir);
    EXPECT_EQ(after.Uid(3), post);
    EXPECT_EQ(after.Uid(2), first.Uid(3));
}

TEST(RecordUids, UidsFromElsewhereSurviveTheFileAndStayUnique) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(3));
    auto table = OpenAddressTable(env.dataDir);
    RecordUids uids = ReconciledAddressUids(*table, env.dataDir);
    // Tabs and newlines separate the fields and lines of the side file, so this UID comes back
    // whole only if they are written in some other form. The backslash and the two-byte UTF-8
    // letter put that form to the test as well.
    const std::string foreign = "a/b\tc\\d\n\xC3\xBC-1";
    EXPECT_TRUE(uids.SetUid(2, foreign));
    EXPECT_FALSE(uids.SetUid(3, foreign)) << "two records with one UID";
    EXPECT_FALSE(uids.SetUid(9, "x")) << "no such record";
    ASSERT_TRUE(uids.Save());
    const RecordUids again = ReconciledAddressUids(*table, env.dataDir);
    EXPECT_EQ(again.Uid(2), foreign);
    EXPECT_EQ(again.Position(foreign), 2);

    // A damaged side file loses lines, never gives one UID twice.
    {
        // The stream is closed at the end of this block, so both lines are in the file before it
        // is read again. The first claims the UID of record 1 for record 3.
        std::ofstream damaged(uids.Path(), std::ios::binary | std::ios::app);
        damaged << "3\t0\t\t" << again.Uid(1) << "\n"
                << "kaputt\n";
    }
    const RecordUids mended = ReconciledAddressUids(*table, env.dataDir);
    std::set<std::string> distinct;
    for (std::int32_t n = 1; n <= 3; ++n)
        distinct.insert(mended.Uid(n));
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(mended.Uid(2), foreign);
}

// A UID added to an empty table (no side file yet) and one added after it
// are both found again, whatever comes after.
TEST(RecordUids, UidsAddedToAnEmptyTableAreKept) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    RecordUids uids = ReconciledAddressUids(*table, env.dataDir);
    std::vector<AddressRecord> records = NumberedAddresses(2);
    for (std::int32_t n = 1; n <= 2; ++n) {
        const AddressRecord& record = records[static_cast<std::size_t>(n - 1)];
        // The entry is added before the record is in the table, under the position that Append
        // will give it. Its fingerprint and number come from the same record that is then stored,
        // so the later reconciliation can recognise it.
        ASSERT_TRUE(uids.Add({n, AddressFingerprint(record), NumberText(record.Nummer)}, "phone-" + std::to_string(n)));
        table->ClearBuffer();
        StoreAddress(record, *table);
        ASSERT_TRUE(table->Append());
    }
    const RecordUids again = ReconciledAddressUids(*table, env.dataDir);
    EXPECT_EQ(again.Uid(1), "phone-1");
    EXPECT_EQ(again.Uid(2), "phone-2");
}

} // namespace
} // namespace orvita::testing
