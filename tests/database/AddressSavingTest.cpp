// The entry window's saving rules on real address tables: the checks before
// a save with the duplicate check and its probe records, saving with the
// presets and the number counter, deleting, and the clipboard text.

#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The two empty strings are the second name and the postcode, so addresses built here differ only
// in number, NAME1 and town, the values the duplicate check is tested on.
AddressRecord person(std::int32_t nummer, const std::string& name1, const std::string& ort) {
    return ListAddress(nummer, name1, "", "", ort);
}

// Stores the count under FELDZAHL and the names under FELD numbered from 1, so {"NAME1", "ORT"}
// gives count 2 with NAME1 as entry 1 and ORT as entry 2. A shorter list written later leaves the
// higher entries of the longer one in the section; the count is what ends the list. An empty list
// still writes a count of 0, which is not the same as a section with no count.
void chooseFields(const char* section, const std::vector<std::string>& names) {
    SettingsFile::WriteInt(section, "FELDZAHL", static_cast<std::int16_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        SettingsFile::WriteIndexedString(section, "FELD", static_cast<int>(i) + 1, names[i]);
}

// Goes by record number, from 1 to RecordCount(), because a deleted record keeps its place and is
// counted until the table is packed. It moves the table's current record, so a caller must
// position the table again before reading from it.
int deletedRecords(DbfTable& table) {
    int count = 0;
    for (std::int32_t r = 1; r <= table.RecordCount(); ++r)
        if (table.GoToRecord(r) && table.IsDeleted())
            ++count;
    return count;
}

class AddressSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is kept in the process once read, so a value left by an earlier test would
        // hide what this test writes to its own settings file.
        ForgetDuplicateCheckSetting();
        // Three records numbered 1 to 3 are the base of the expected figures below: the first free
        // number is 4, and a first appended record becomes record 4. Bonn occurs twice with
        // different names, so a town alone does not identify an address.
        WriteAddressTable(env.dataDir,
                          {person(1, "Meier", "K\xF6ln"), person(2, "Schulz", "Bonn"), person(3, "M\xFCller", "Bonn")});
        table = OpenAddressTable(env.dataDir);
    }
    void TearDown() override { ForgetDuplicateCheckSetting(); }

    // Declared before the table and therefore destroyed after it, so the table goes away while its
    // environment still exists.
    TestEnvironment env;
    std::unique_ptr<AddressTable> table;
};

struct DuplicateCase {
    const char* name;
    const char* name1;
    const char* ort;
    // The probe is left behind whatever this result is, so the test checks the record counts in
    // the same way for refused and accepted addresses.
    AddressCheck expected;
};

class DuplicateCheckTest : public AddressSavingTest, public ::testing::WithParamInterface<DuplicateCase> {};

// The check appends the new address as a trial record, compares, and deletes the trial again. Both
// outcomes therefore end with one more physical record, 3 becoming 4, and no further live address.
TEST_P(DuplicateCheckTest, ComparesChosenFieldsFoldingAsciiOnlyAndLeavesOneDeletedProbe) {
    chooseFields(DuplicateCheckSection, {"NAME1", "ORT"});
    const std::int32_t before = table->RecordCount();
    const DuplicateCase& c = GetParam();
    EXPECT_EQ(CheckAddress(*table, person(10, c.name1, c.ort), true, true), c.expected);
    EXPECT_EQ(table->RecordCount(), before + 1);
    EXPECT_EQ(deletedRecords(*table), 1);
    // The probe carries number 10 itself. Left live, it would make the real save under number 10
    // fail as already taken.
    EXPECT_FALSE(table->FindNummer(10, false)) << "the probe must not stay live";
}

// Both chosen fields must match in one and the same record. Meier in Bonn is accepted although
// record 1 has the name and records 2 and 3 have the town. In the upper case town the umlaut is
// byte F6 on both sides, so only the letters L and N need folding. "Meie" shows that whole values
// are compared, not beginnings.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateCheckTest,
    ::testing::Values(DuplicateCase{"LowerCaseNameSameTownRefused", "meier", "K\xF6ln", AddressCheck::Duplicate},
                      DuplicateCase{"SameNameOtherTownAccepted", "Meier", "Bonn", AddressCheck::Ok},
                      DuplicateCase{"UpperCaseTownUmlautFoldedRefused", "MEIER", "K\xF6LN", AddressCheck::Duplicate},
                      // ü and Ü are different bytes: only a-z are folded.
                      DuplicateCase{"UmlautCaseDiffersAccepted", "m\xDCller", "Bonn", AddressCheck::Ok},
                      DuplicateCase{"PrefixOfNameAccepted", "Meie", "K\xF6ln", AddressCheck::Ok}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

// Both checks use number 10, and the second is not refused for it, because the first probe is
// already deleted. Three stored records and two probes make five before packing and three after
// it.
TEST_F(AddressSavingTest, EveryProbeLeavesOneDeletedRecordAndPackingRemovesThem) {
    chooseFields(DuplicateCheckSection, {"NAME1", "ORT"});
    EXPECT_EQ(CheckAddress(*table, person(10, "meier", "K\xF6ln"), true, true), AddressCheck::Duplicate);
    EXPECT_EQ(CheckAddress(*table, person(10, "Meier", "Bonn"), true, true), AddressCheck::Ok);
    EXPECT_EQ(deletedRecords(*table), 2);
    table->Pack();
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(deletedRecords(*table), 0);
}

TEST_F(AddressSavingTest, DuplicateCheckWithoutChosenFieldsAcceptsEveryAddress) {
    chooseFields(DuplicateCheckSection, {});
    // Name and town equal record 1 exactly, yet with a field count of 0 there is nothing to
    // compare and so no duplicate.
    EXPECT_EQ(CheckAddress(*table, person(10, "Meier", "K\xF6ln"), true, true), AddressCheck::Ok);
    // A stored address is never probed.
    chooseFields(DuplicateCheckSection, {"NAME1"});
    // The first flag is false for an address that is already stored. As a new one it would collide
    // with its own record, both by number 1 and by NAME1.
    EXPECT_EQ(CheckAddress(*table, person(1, "Meier", "K\xF6ln"), false, true), AddressCheck::Ok);
    // Three stored records and one probe: the check without chosen fields still appended its trial
    // record, while the check of the stored address added none.
    EXPECT_EQ(table->RecordCount(), 4);
}

// The cheap refusals come first, so an address that fails them leaves no deleted record behind for
// a later pack.
TEST_F(AddressSavingTest, NumberTakenAndEmptyNameAreRefusedBeforeAnyProbe) {
    chooseFields(DuplicateCheckSection, {"NAME1"});
    // Number 2 belongs to Schulz. The name "Neu" is new, so the number alone decides.
    EXPECT_EQ(CheckAddress(*table, person(2, "Neu", "Bonn"), true, true), AddressCheck::NumberExists);
    EXPECT_EQ(CheckAddress(*table, person(10, "", "Bonn"), true, true), AddressCheck::NameEmpty);
    // A stored address keeps its own number.
    EXPECT_EQ(CheckAddress(*table, person(2, "Schulz", "Bonn"), false, true), AddressCheck::Ok);
    // Neither refusal nor the check of the stored address reached the probe, otherwise this would
    // be 4 or more.
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_STREQ(AddressCheckMessage(AddressCheck::NumberExists), "Adressnummer existiert bereits!");
    EXPECT_STREQ(AddressCheckMessage(AddressCheck::NameEmpty), "Namensfeld darf nicht leer sein!");
    EXPECT_STREQ(AddressCheckMessage(AddressCheck::Duplicate), "Adresse existiert bereits!");
}

// The first DuplicateCheckOn() reads KONTROLLE and keeps the answer. Later changes to the file go
// unnoticed until SetDuplicateCheckOn() replaces the kept value or ForgetDuplicateCheckSetting()
// drops it.
TEST_F(AddressSavingTest, DuplicateCheckSettingIsReadOnceAndSetByTheDialog) {
    SettingsFile::WriteInt(DuplicateCheckSection, "KONTROLLE", 1);
    EXPECT_TRUE(DuplicateCheckOn());
    SettingsFile::WriteInt(DuplicateCheckSection, "KONTROLLE", 0);
    EXPECT_TRUE(DuplicateCheckOn()) << "kept for the program's run";
    SetDuplicateCheckOn(false);
    EXPECT_FALSE(DuplicateCheckOn());
    // Drops the false set above, so the next call goes back to the file, where 2 is written on the
    // next line.
    ForgetDuplicateCheckSetting();
    SettingsFile::WriteInt(DuplicateCheckSection, "KONTROLLE", 2);
    EXPECT_FALSE(DuplicateCheckOn()) << "only 1 switches it on";
}

// The counter follows the number last used and is not a maximum: saving 57 turns 120 into 58.
TEST_F(AddressSavingTest, NewAddressWritesPresetsAndTheNextNumberEvenBelowTheCounter) {
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 120);
    AddressRecord a = person(57, "Neumann", "Essen");
    a.Anrede = "Frau";
    a.SetBusiness(true);
    a.Land = "NL";
    // The category passed here becomes the KATEGORIE preset, while the other presets come from the
    // address itself. The 6 selects the order by NAME1 for a table that has to be reopened.
    ASSERT_TRUE(SaveAddress(*table, a, true, "[ALLE]", 6));
    EXPECT_EQ(SettingsFile::ReadLong("NUMMERNKREISE", "ADRESSNUMMER", 0), 58);
    EXPECT_EQ(SettingsFile::ReadString("ADRESSVERWALTUNG", "KATEGORIE", "", 40), "[ALLE]");
    EXPECT_EQ(SettingsFile::ReadString("ADRESSVERWALTUNG", "ANREDE", "", 40), "Frau");
    // PRIVAT holds 1 for a business address. The default of 0 makes a key that was not written
    // fail the test.
    EXPECT_EQ(SettingsFile::ReadInt("ADRESSVERWALTUNG", "PRIVAT", 0), 1);
    EXPECT_EQ(SettingsFile::ReadString("ADRESSVERWALTUNG", "LAND", "", 40), "NL");
    EXPECT_EQ(a.RecordNo, 4) << "the saved address learns its position";
    ASSERT_TRUE(table->FindNummer(57, false));
    EXPECT_EQ(LoadAddress(*table), a);
}

// Number 3 is Müller's. The refusal must come before both writes: a counter moved first would read
// 4 here instead of 120.
TEST_F(AddressSavingTest, NewAddressWithATakenNumberWritesNothing) {
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 120);
    AddressRecord a = person(3, "Doppelt", "Essen");
    EXPECT_FALSE(SaveAddress(*table, a, true, "[ALLE]", 6));
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(SettingsFile::ReadLong("NUMMERNKREISE", "ADRESSNUMMER", 0), 120);
}

// The number a new address is offered, on tables holding 1, 2 and 3: the
// counter's when free, else the next free one above it.
struct ProposalCase {
    // Becomes the last part of the test's name, so it must be unique within the list and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    std::int32_t counter; // 0: no counter in the settings file
    std::int32_t proposed;
};

class ProposedNumberTest : public AddressSavingTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposedNumberTest, SkipsTakenNumbers) {
    // For 0 the key is left out altogether, so the case covers a missing counter and not a stored
    // zero.
    if (GetParam().counter != 0)
        SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", GetParam().counter);
    EXPECT_EQ(ProposedAddressNumber(*table), GetParam().proposed);
}

// Without a counter, 1 to 3 are taken and 4 is proposed. From 2 the search passes 2 and 3 and also
// ends at 4. A free 10 is kept although 4 is free as well, so gaps below the counter are not
// filled. No address has number -5, yet it is not offered.
INSTANTIATE_TEST_SUITE_P(AddressSaving, ProposedNumberTest,
                         ::testing::Values(ProposalCase{"NoCounterOnCopiedTables", 0, 4},
                                           ProposalCase{"CounterTaken", 2, 4}, ProposalCase{"CounterFree", 10, 10},
                                           ProposalCase{"CounterBelowOne", -5, 4}),
                         [](const ::testing::TestParamInfo<ProposalCase>& info) {
                             return std::string(info.param.name);
                         });

// With address 2 still live the same counter leads to 4, as in the case CounterTaken. Deleting it
// makes the counter's own number free again.
TEST_F(AddressSavingTest, ProposalFollowsADeletedAddress) {
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 2);
    ASSERT_TRUE(DeleteAddressNumber(*table, 2));
    EXPECT_EQ(ProposedAddressNumber(*table), 2) << "a deleted address leaves its number free";
}

// Numbers up to a maximum of 3 (or 4) on the table holding 1, 2 and 3:
// never a taken one, the number below the start when none is left above
// it, none at all when every number is taken.
struct FreeNumberCase {
    const char* name;
    std::int32_t deleted; // 0: none
    std::int32_t start;
    std::int32_t maximum;
    // Empty when there is no free number up to the maximum, so the caller has to handle getting
    // none.
    std::optional<std::int32_t> free;
};

class FreeNumberTest : public AddressSavingTest, public ::testing::WithParamInterface<FreeNumberCase> {};

TEST_P(FreeNumberTest, NeverATakenNumber) {
    // No address has number 0, so deleting it would return false and stop the cases that want the
    // table untouched.
    if (GetParam().deleted != 0) {
        ASSERT_TRUE(DeleteAddressNumber(*table, GetParam().deleted));
    }
    EXPECT_EQ(FreeAddressNumberFrom(*table, GetParam().start, GetParam().maximum), GetParam().free);
}

// With 2 deleted, a start of 1 finds 2 on the way up. A start of 3 finds 3 taken and the maximum
// reached, so the search turns to the numbers below. A start of 50 lies beyond the maximum of 3
// and also ends at 2. With a maximum of 4 the answer is 4, so the maximum itself may be given out.
INSTANTIATE_TEST_SUITE_P(AddressSaving, FreeNumberTest,
                         ::testing::Values(FreeNumberCase{"EveryNumberTaken", 0, 1, 3, std::nullopt},
                                           FreeNumberCase{"EveryNumberTakenFromTheTop", 0, 3, 3, std::nullopt},
                                           FreeNumberCase{"OneGapAboveTheStart", 2, 1, 3, 2},
                                           FreeNumberCase{"OneGapBelowTheStart", 2, 3, 3, 2},
                                           FreeNumberCase{"StartPastTheMaximum", 2, 50, 3, 2},
                                           FreeNumberCase{"RoomAtTheTop", 0, 1, 4, 4}),
                         [](const ::testing::TestParamInfo<FreeNumberCase>& info) {
                             return std::string(info.param.name);
                         });

// With the flag false the existing record is overwritten: the count stays 3 and the mark in Tag is
// written along with the new town.
TEST_F(AddressSavingTest, StoredAddressIsRewrittenInPlace) {
    ASSERT_TRUE(table->FindNummer(2, false));
    AddressRecord a = LoadAddress(*table);
    a.Ort = "Berlin";
    a.Tag = 1;
    ASSERT_TRUE(SaveAddress(*table, a, false, "Kunden", 6));
    EXPECT_EQ(table->RecordCount(), 3);
    ASSERT_TRUE(table->FindNummer(2, false));
    EXPECT_EQ(LoadAddress(*table), a);
    // The default "none" tells a key that was never written from one written with an empty text.
    EXPECT_EQ(SettingsFile::ReadString("ADRESSVERWALTUNG", "KATEGORIE", "none", 40), "none")
        << "presets follow new addresses only";
    // One deleted meanwhile cannot be rewritten.
    ASSERT_TRUE(DeleteAddressNumber(*table, 2));
    // The save must not bring the deleted address back or append it anew, which the failed search
    // below confirms.
    EXPECT_FALSE(SaveAddress(*table, a, false, "Kunden", 6));
    EXPECT_FALSE(table->FindNummer(2, false));
}

// Growing from one record to two makes SaveAddress reopen the table, and the caller's table object
// has to stay usable afterwards. Adler is record 2 but sorts before Zander, so First() gives 6 by
// name and would give 5 in record order.
TEST_F(AddressSavingTest, SecondRecordReopensTheTableInTheSortOrder) {
    const std::string other = env.root + "other/";
    std::filesystem::create_directories(other);
    WriteAddressTable(other, {person(5, "Zander", "Bonn")});
    table = OpenAddressTable(other);
    AddressRecord a = person(6, "Adler", "Bonn");
    ASSERT_TRUE(SaveAddress(*table, a, true, "[ALLE]", 6));
    ASSERT_TRUE(table->IsOpen());
    ASSERT_TRUE(table->First());
    EXPECT_EQ(table->CurrentNummer(), 6) << "ordered by NAME1 after the reopening";
}

// Only live addresses are found by number. The second delete of 2 fails like that of the unknown
// 99, and one deleted record remains.
TEST_F(AddressSavingTest, DeletingFindsTheAddressByNumber) {
    EXPECT_TRUE(DeleteAddressNumber(*table, 2));
    EXPECT_FALSE(table->FindNummer(2, false));
    EXPECT_FALSE(DeleteAddressNumber(*table, 2));
    EXPECT_FALSE(DeleteAddressNumber(*table, 99));
    EXPECT_EQ(deletedRecords(*table), 1);
}

TEST_F(AddressSavingTest, ClipboardTextHasOneLinePerChosenFieldEndedByCrLf) {
    // The octal escape ends after three digits. Written as a hexadecimal escape, the code would
    // swallow the following "e", which is a hexadecimal digit too.
    AddressRecord a = ListAddress(20, "Stra\337enbau GmbH", "", "50667", "K\xF6ln");
    a.Strasse = "Domplatz 1";
    ASSERT_TRUE(SaveAddress(*table, a, true, "[ALLE]", 6));
    chooseFields(ClipboardSection, {"NAME1", "STRASSE", "PLZ", "ORT"});
    EXPECT_EQ(ClipboardText(*table, 20), std::optional<std::string>("Stra\337enbau GmbH\r\nDomplatz 1\r\n"
                                                                    "50667\r\nK\xF6ln\r\n"));
    // Two fields now replace four. Entries 3 and 4 of the earlier list are still in the settings
    // but lie beyond the count, so PLZ and ORT must not appear.
    chooseFields(ClipboardSection, {"ERFDATUM", "NUMMER"});
    EXPECT_EQ(ClipboardText(*table, 20), std::optional<std::string>(FormatDate(a.ErfDatum) + "\r\n20\r\n"));
    chooseFields(ClipboardSection, {});
    EXPECT_EQ(ClipboardText(*table, 20), std::optional<std::string>(""));
    // An unknown number gives no value at all, unlike the empty text for an address with no fields
    // chosen.
    EXPECT_EQ(ClipboardText(*table, 99), std::nullopt);
}

// No field count has been written in this test, which is what selects the postal form. A private
// address puts the second name before NAME1 on one line, "Hans Müller", while a business gets the
// two on separate lines. Land "D" adds no line, "A" adds one at the end.
TEST_F(AddressSavingTest, WithoutClipboardSettingsTheClipboardGetsThePostalAddress) {
    // This variable hides the helper person(), so the address is built with ListAddress directly.
    AddressRecord person = ListAddress(30, "M\xFCller", "Hans", "10115", "Berlin");
    person.Anrede = "Herr";
    // The literal is split because the "e" would otherwise be read as part of the hexadecimal
    // escape.
    person.Strasse = "Hauptstra\xDF"
                     "e 1";
    person.Land = "D";
    AddressRecord firm = ListAddress(31, "Schneider GmbH", "Einkauf", "1010", "Wien");
    firm.Anrede = "Firma";
    firm.Postfach = "123";
    firm.Land = "A";
    firm.SetBusiness(true);
    ASSERT_TRUE(SaveAddress(*table, person, true, "[ALLE]", 6));
    ASSERT_TRUE(SaveAddress(*table, firm, true, "[ALLE]", 6));
    EXPECT_EQ(ClipboardText(*table, 30), std::optional<std::string>("Herr\r\nHans M\xFCller\r\nHauptstra\xDF"
                                                                    "e 1\r\n10115 Berlin\r\n"));
    EXPECT_EQ(ClipboardText(*table, 31), std::optional<std::string>("Firma\r\nSchneider GmbH\r\nEinkauf\r\n"
                                                                    "Postfach 123\r\n1010 Wien\r\nA\r\n"));
    // Fields chosen once, even none, are what the settings say.
    chooseFields(ClipboardSection, {"NAME1"});
    EXPECT_EQ(ClipboardText(*table, 30), std::optional<std::string>("M\xFCller\r\n"));
}

} // namespace
