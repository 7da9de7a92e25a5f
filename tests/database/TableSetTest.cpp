/*
 * Checks the database as a whole: creating its files, opening the tables and the periodic
 * appointments together, and saving on close. A test puts the data directory into some state, such
 * as empty, partly filled, damaged or left by an interrupted pack, then opens it and looks at the
 * table pointers, the files on disk and the messages shown. A failed open can leave the address
 * table open while others are null, so the pointers are checked one by one. The last tests replace
 * the contents of the category table and check their order.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/AddressFields.h"
#include "database/Categories.h"
#include "database/DataDirectory.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"
#include "engine/PackCommit.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace orvita::testing {
namespace {

using TableSet = DatabaseFixture;

TEST_F(TableSet, FirstStartInAnEmptyDirectoryThenCreate) {
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(addressTable(), nullptr);
    EXPECT_EQ(categoryTable(), nullptr);
    EXPECT_EQ(appointmentTable(), nullptr);
    // The periodic collection can be asked even after a failed open; it is just empty, while the
    // table pointers are null.
    EXPECT_EQ(periodicAppointments().Count(), 0);

    CreateDatabase();
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(addressTable()->RecordCount(), 0);
    EXPECT_EQ(addressTable()->FieldCount(), 26);
    EXPECT_EQ(categoryTable()->FieldCount(), 1);
    EXPECT_EQ(appointmentTable()->FieldCount(), 7);

    // Closing does two things: it releases the tables and it saves the periodic collection to
    // PERTERM.STM.
    CloseDatabase();
    EXPECT_EQ(addressTable(), nullptr);
    // The empty collection is saved as its 7-byte file.
    EXPECT_EQ(ReadBytes(dataDir() + "PERTERM.STM"), std::string("\x00\x00\x0A\x00\x0A\x00\x01", 7));
}

TEST_F(TableSet, CreateMakesAMissingDataDirectory) {
    // Two directory levels are missing, so creating only the last one would not do.
    const std::string nested = dataDir() + "neu/unter/";
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", nested);
    CreateDatabase();
    EXPECT_TRUE(OpenDatabase());
    EXPECT_TRUE(exists(nested + "ADRESSEN.DBT"));
}

// Uses lstat, so a link is judged itself and not its target. The mask drops the file type and
// keeps the permission bits; a path that cannot be examined gives 0, which matches none of the
// expected modes.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Addresses and appointments are personal: whatever the umask, what the
// program creates is the user's alone. The usual umask 022 would leave
// directories 0755 and files 0644.
TEST_F(TableSet, EverythingCreatedIsPrivateUnderTheUsualUmask) {
    // The umask belongs to the whole process, so the old one is kept and put back before the modes
    // are checked.
    const mode_t oldMask = ::umask(022);
    const std::string nested = dataDir() + "neu/unter/";
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", nested);
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    CloseDatabase();
    ::umask(oldMask);
    EXPECT_EQ(modeOf(dataDir() + "neu"), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    // A name with no file is passed over here. The check for PERTERM.STM below makes sure that at
    // least this one was looked at.
    for (const char* file : {"ADRESSEN.DBF", "ADRESSEN.DBT", "KATGORI.DBF", "TERMINE.DBF", "TERMINE.DBT", "NUMMER.NDX",
                             "KATEGORIE.NDX", "TERMIN.NDX", "PERTERM.STM"})
        if (exists(nested + file)) {
            EXPECT_EQ(modeOf(nested + file), 0600u) << file;
        }
    EXPECT_TRUE(exists(nested + "PERTERM.STM"));
    EXPECT_EQ(modeOf(ConfigDirectory() + "ORVITA.INI"), 0600u);
    EXPECT_TRUE(messages.Messages().empty());
}

// A data directory other users can reach gets one hint when the database
// opens, naming the directory; a private one (or one below a private
// directory) gets none.
TEST_F(TableSet, ADataDirectoryOthersCanReadGetsOneHint) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(messages.Messages().empty()) << "below the test's private directory";
    // Cutting the last five characters leaves the parent directory. It has to be opened up too,
    // because a private parent is enough to keep the hint away.
    const std::string root = dataDir().substr(0, dataDir().size() - 5);
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dataDir().c_str(), 0755), 0);
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(OpenDatabase());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find(dataDir()), std::string::npos) << messages.Messages()[0].text;
    EXPECT_NE(messages.Messages()[0].text.find("chmod 700"), std::string::npos);
    messages.Clear();
    ASSERT_EQ(::chmod(dataDir().c_str(), 0700), 0);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(messages.Messages().empty());
}

// A PERTERM.STM that did not read cleanly is told once when the database
// opens, naming the file and where it will be kept, and copied aside as it
// was before the save that rewrites it.
TEST_F(TableSet, ADamagedPeriodicFileIsKeptBeforeItIsRewritten) {
    CreateDatabase();
    // The length is given because the text holds zero bytes: 6 leading bytes and 17 characters
    // make 23.
    const std::string damaged("\x05\x00\x0A\x00\x0A\x00Rest eines Satzes", 23);
    WriteBytes(dataDir() + "PERTERM.STM", damaged);
    ASSERT_TRUE(OpenDatabase());
    const std::string copy = dataDir() + "PERTERM.STM.2026-12-22.beschaedigt";
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find(dataDir() + "PERTERM.STM"), std::string::npos);
    EXPECT_NE(messages.Messages()[0].text.find(copy), std::string::npos) << messages.Messages()[0].text;
    // Opening only announces the copy. Closing makes it, and then the empty collection takes the
    // place of the damaged file.
    EXPECT_FALSE(exists(copy));
    CloseDatabase();
    EXPECT_EQ(ReadBytes(copy), damaged);
    EXPECT_EQ(ReadBytes(dataDir() + "PERTERM.STM"), std::string("\x00\x00\x0A\x00\x0A\x00\x01", 7));
    // Sound again: nothing more to tell or to keep.
    ASSERT_TRUE(OpenDatabase());
    CloseDatabase();
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_FALSE(exists(copy + ".2"));
}

TEST_F(TableSet, AddressesPresentCategoriesMissing) {
    ASSERT_TRUE(CreateTable(dataDir() + "ADRESSEN", AddressFieldNames(), AddressFieldCodes()));
    EXPECT_FALSE(OpenDatabase());
    ASSERT_NE(addressTable(), nullptr);
    EXPECT_TRUE(addressTable()->IsOpen());
    EXPECT_EQ(categoryTable(), nullptr);
    EXPECT_EQ(appointmentTable(), nullptr);

    // Tables left open by the failed open are released before creating.
    CloseDatabase();
    // Creating leaves an existing table alone with a warning and still adds the missing ones,
    // which is why the next open succeeds.
    CreateDatabase();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, dataDir() + "ADRESSEN.DBF\r\nexistiert bereits!");
    EXPECT_EQ(messages.Messages()[0].caption, "Warnung!");
    EXPECT_TRUE(OpenDatabase());
}

TEST_F(TableSet, ReopeningReplacesWhatAFailedOpenLeft) {
    ASSERT_TRUE(CreateTable(dataDir() + "ADRESSEN", AddressFieldNames(), AddressFieldCodes()));
    EXPECT_FALSE(OpenDatabase());
    CreateDatabase(); // without closing first
    // Drops the warning about the address table that already exists, so the check below sees only
    // what opening reports.
    messages.Clear();
    EXPECT_TRUE(OpenDatabase());
    EXPECT_TRUE(messages.Messages().empty());
    // The failed open's collection was not saved into the directory.
    CloseDatabase();
    EXPECT_TRUE(exists(dataDir() + "PERTERM.STM"));
}

TEST_F(TableSet, TableFilesInLowerCaseAreFound) {
    CreateDatabase();
    for (const char* name : {"ADRESSEN.DBF", "ADRESSEN.DBT", "KATGORI.DBF", "TERMINE.DBF"}) {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::rename(dataDir() + name, dataDir() + lower);
    }
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(addressTable()->HasMemo());
    addressTable()->ClearBuffer();
    addressTable()->SetFieldLong(FieldNummer, 7);
    // The memo is written first and the block number it returns goes into the field, through which
    // the reopened table finds the text again.
    const std::int32_t block = addressTable()->WriteMemo(0, "Notiz");
    addressTable()->SetFieldString(FieldNotiz, std::to_string(block));
    ASSERT_TRUE(addressTable()->Append());
    CloseDatabase();
    // No upper-case twins were created beside the lower-case files.
    EXPECT_FALSE(exists(dataDir() + "ADRESSEN.DBT"));
    EXPECT_FALSE(exists(dataDir() + "ADRESSEN.DBF"));
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(addressTable()->First());
    EXPECT_EQ(addressTable()->ReadMemo(addressTable()->FieldLong(FieldNotiz)), "Notiz");
}

TEST_F(TableSet, APackInterruptedAfterItsCommitIsFinishedOnOpen) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    addressTable()->ClearBuffer();
    addressTable()->SetFieldLong(FieldNummer, 1);
    ASSERT_TRUE(addressTable()->Append());
    CloseDatabase();
    // The state a crash between the pack's renames leaves: the new data file
    // committed under its waiting name, the old one gone.
    const PackFileNames names = PackFileNames::For(dataDir() + "ADRESSEN");
    // The appended record is in the data file that now waits under the other name. Opening must
    // move it back before reading it: the count is then 1 and the waiting name is gone.
    std::filesystem::rename(names.data, names.dataReady);
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(addressTable()->RecordCount(), 1);
    EXPECT_FALSE(exists(names.dataReady));
}

TEST_F(TableSet, DataDirectoryWithoutClosingSlash) {
    std::string withoutSlash = dataDir();
    withoutSlash.pop_back();
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", withoutSlash);
    // The closing slash is added when the setting is read, since file names are simply appended to
    // the directory.
    EXPECT_EQ(DataDirectory(), dataDir());
    CreateDatabase();
    EXPECT_TRUE(exists(dataDir() + "ADRESSEN.DBF"));
    EXPECT_TRUE(OpenDatabase());
}

TEST_F(TableSet, ATableThatIsNotADbaseFileIsNotOpened) {
    CreateDatabase();
    // 64 times the letter x is no dBase header. The address table is still there after the failed
    // open, while the category table is null.
    WriteBytes(dataDir() + "KATGORI.DBF", std::string(64, 'x'));
    EXPECT_FALSE(OpenDatabase());
    EXPECT_NE(addressTable(), nullptr);
    EXPECT_EQ(categoryTable(), nullptr);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_NE(messages.Messages().back().text.find("keine dBase III Datei"), std::string::npos);
}

TEST_F(TableSet, OrdersAndIndexFilesLiveInTheDataDirectory) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    const auto cwd = std::filesystem::current_path();
    // Index files created under a relative name would end up in /tmp. The working directory holds
    // for the whole process, so the old one is restored before the checks.
    std::filesystem::current_path("/tmp");
    addressTable()->SetOrder(FieldName1);
    categoryTable()->SetOrder(1);
    appointmentTable()->SetOrder(1);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(exists(dataDir() + "NAME1.NDX"));
    EXPECT_TRUE(exists(dataDir() + "KATEGORIEN.NDX"));
    EXPECT_TRUE(exists(dataDir() + "TERMIN.NDX"));
    EXPECT_TRUE(addressTable()->IndexActive());
}

struct CategoryCase {
    const char* name;
    std::vector<std::string> list;
    std::vector<std::string> stored; // in index order
};

class CategorySave : public DatabaseFixture, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategorySave, ReplacesTheTable) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    // The order is set once, before both saves; IndexActive below shows that it is still in force
    // after them.
    categoryTable()->SetOrder(1);
    // Puts two old names into the table first, so that the next save has something to replace.
    ASSERT_TRUE(SaveCategories({"Alt", "Veraltet"}));
    ASSERT_TRUE(SaveCategories(GetParam().list));
    ASSERT_NE(categoryTable(), nullptr);
    EXPECT_TRUE(categoryTable()->IndexActive());
    EXPECT_EQ(LoadCategoryNames(*categoryTable()), GetParam().stored);
    // Counts the records themselves, so old ones merely marked as deleted would show up here.
    EXPECT_EQ(categoryTable()->RecordCount(), static_cast<std::int32_t>(GetParam().stored.size()));
}

// The stored names come back sorted, not in the order given. Compared by bytes GAMMA would come
// before beta, since capitals have the lower codes.
INSTANTIATE_TEST_SUITE_P(
    Categories, CategorySave,
    ::testing::Values(CategoryCase{"ThreeNamesFirstIsKunden",
                                   {"Privat", "Lieferanten", "Kunden"},
                                   {"Kunden", "Lieferanten", "Privat"}},
                      CategoryCase{"ANameTwiceIsStoredTwice", {"Kunden", "Kunden"}, {"Kunden", "Kunden"}},
                      CategoryCase{"EmptyEntriesAreNotStored", {"", "Kunden", ""}, {"Kunden"}},
                      CategoryCase{"CaseIsIgnoredInTheOrder", {"beta", "Alpha", "GAMMA"}, {"Alpha", "beta", "GAMMA"}},
                      CategoryCase{"AnEmptyListEmptiesTheTable", {}, {}}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita::testing
