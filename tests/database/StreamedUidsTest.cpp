// The UIDs reconciled in one pass in step with the side file are those of
// the whole list in memory: the same side file, the same UID per record,
// whatever happened to the table or the file since the last time.

#include "database/StreamedUids.h"
#include "database/AddressTable.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace orvita::testing {
namespace {

// Reads byte for byte, with no line-end translation. A file that cannot be opened gives an empty
// text.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT in this helper ends the helper only; the calling test goes on with the failure
// recorded.
void appendAddress(DbfTable& table, std::int32_t nummer, const std::string& name) {
    table.ClearBuffer();
    StoreAddress(ListAddress(nummer, name), table);
    ASSERT_TRUE(table.Append());
}

void editAt(DbfTable& table, std::int32_t position, const std::string& name) {
    ASSERT_TRUE(table.GoToRecord(position));
    AddressRecord r = LoadAddress(table);
    r.Name1 = name;
    StoreAddress(r, table);
    ASSERT_TRUE(table.Update());
}

void deleteAt(DbfTable& table, std::int32_t position) {
    ASSERT_TRUE(table.GoToRecord(position));
    ASSERT_TRUE(table.Delete());
}

// The temporary stream is closed at the end of the statement, so the lines are in the file when
// the function returns.
void appendToSideFile(const std::string& directory, const std::string& lines) {
    std::ofstream(directory + "ADRESSEN.UID", std::ios::binary | std::ios::app) << lines;
}

// What happens between the last reconciliation and this one.
struct Scenario {
    const char* name;
    // Gets the table still open after a first reconciliation, and the directory with its closing
    // slash, to which file names are simply appended.
    std::function<void(DbfTable& table, const std::string& directory)> change;
};

const Scenario Scenarios[] = {
    {"NothingChanged", [](DbfTable&, const std::string&) {}},
    {"NoSideFileYet", [](DbfTable&, const std::string& dir) { std::filesystem::remove(dir + "ADRESSEN.UID"); }},
    {"EditedInPlace", [](DbfTable& t, const std::string&) { editAt(t, 4, "Neuer Name"); }},
    {"AppendedAndDeleted",
     [](DbfTable& t, const std::string&) {
         appendAddress(t, 20, "Neu eins");
         appendAddress(t, 21, "Neu zwei");
         deleteAt(t, 3);
     }},
    {"PackedByAnotherProgram",
     [](DbfTable& t, const std::string&) {
         // Positions hold until the pack, so 5 still means the original fifth record. Six of the
         // eight remain.
         deleteAt(t, 2);
         deleteAt(t, 5);
         t.Pack();
     }},
    {"PackedAndEdited",
     [](DbfTable& t, const std::string&) {
         // With record 1 gone, the pack moves the edited sixth record to position 5. The last edit
         // then hits position 2, which is the original third record.
         deleteAt(t, 1);
         editAt(t, 6, "Bearbeitet");
         t.Pack();
         editAt(t, 2, "Auch bearbeitet");
     }},
    {"AllDeletedAndPacked",
     [](DbfTable& t, const std::string&) {
         // Deleted records still count until the pack, so the loop reaches them all.
         for (std::int32_t n = 1; n <= t.RecordCount(); ++n)
             deleteAt(t, n);
         t.Pack();
     }},
    {"DamagedSideFile",
     [](DbfTable&, const std::string& dir) {
         const std::string text = fileText(dir + "ADRESSEN.UID");
         // A UID of this form is 45 characters long: 9 for urn:uuid: and 36 for a UUID as text.
         const std::string firstUid = text.substr(text.find("urn:uuid:"), 45);
         // a second line for one UID, a line out of order, a line that is no line
         appendToSideFile(dir, "9\t0\t\t" + firstUid + "\n2\t0\t\tabc\nkaputt\n0\t1\t\tx\n");
     }},
    {"SideFileOfAnotherKind",
     [](DbfTable&, const std::string& dir) { std::ofstream(dir + "ADRESSEN.UID") << "etwas anderes\n1\t0\t\tx\n"; }},
    {"NewRecordMeetsTakenUid",
     [](DbfTable& t, const std::string& dir) {
         // The new record has not been reconciled yet. The UID that would be derived from its key
         // is given to record 1 first, so reconciling must settle on another for the new one, and
         // both ways must choose the same.
         appendAddress(t, 30, "Dreissig");
         const RecordKey key = AddressKeys(t).back();
         RecordUids uids = RecordUids::Load(dir, UidTable::Addresses);
         ASSERT_TRUE(uids.SetUid(1, DerivedUid(UidTable::Addresses, key)));
         ASSERT_TRUE(uids.Save());
     }},
};

class StreamedUidsMatchTheWholeList : public ::testing::TestWithParam<Scenario> {};

TEST_P(StreamedUidsMatchTheWholeList, SameSideFileAndSameUids) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(8));
    {
        // Reconciles first, so that the side file describes the state before the change. Leaving
        // the block releases the table before its files are copied.
        auto table = OpenAddressTable(env.dataDir);
        ReconciledAddressUids(*table, env.dataDir);
        GetParam().change(*table, env.dataDir);
    }
    // Two copies of that state: one reconciled each way.
    const std::string whole = env.root + "/ganz/", streamed = env.root + "/strom/";
    // Reconciling can rewrite the side file, so each way works on its own copy and cannot see the
    // other's result.
    for (const std::string& copy : {whole, streamed}) {
        std::filesystem::create_directories(copy);
        for (const auto& file : std::filesystem::directory_iterator(env.dataDir))
            std::filesystem::copy_file(file.path(), copy + file.path().filename().string());
    }
    auto wholeTable = OpenAddressTable(whole);
    auto streamedTable = OpenAddressTable(streamed);
    const RecordUids expected = ReconciledAddressUids(*wholeTable, whole);
    StreamedUids got = StreamedAddressUids(*streamedTable, streamed);

    EXPECT_EQ(fileText(streamed + "ADRESSEN.UID"), fileText(whole + "ADRESSEN.UID"));
    const std::int32_t count = streamedTable->RecordCount();
    // Goes one past the last record, where both must agree as well. After AllDeletedAndPacked the
    // count is 0 and this is the only position asked.
    for (std::int32_t n = 1; n <= count + 1; ++n)
        EXPECT_EQ(got.Uid(n), expected.Uid(n)) << "record " << n;
    // Asked again from the start, as a pass in another order does.
    for (std::int32_t n = count; n >= 1; --n)
        EXPECT_EQ(got.Uid(n), expected.Uid(n)) << "record " << n << " asked backwards";
}

INSTANTIATE_TEST_SUITE_P(StreamedUids, StreamedUidsMatchTheWholeList, ::testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamedUids, ASideFileThatCannotBeWrittenStillGivesTheUids) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(4));
    auto table = OpenAddressTable(env.dataDir);
    // No side file exists yet, so these UIDs are derived from the records alone. That is why the
    // same ones can be expected once nothing can be read or stored.
    const RecordUids expected = ReconciledAddressUids(*table, env.dataDir);
    // A directory in the side file's place can be neither read nor replaced.
    std::filesystem::remove(env.dataDir + "ADRESSEN.UID");
    std::filesystem::create_directory(env.dataDir + "ADRESSEN.UID");
    StreamedUids got = StreamedAddressUids(*table, env.dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(env.dataDir + "ADRESSEN.UID"));
    for (std::int32_t n = 1; n <= 4; ++n)
        EXPECT_EQ(got.Uid(n), expected.Uid(n)) << "record " << n;
}

} // namespace
} // namespace orvita::testing
