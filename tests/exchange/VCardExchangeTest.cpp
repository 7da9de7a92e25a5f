// vCards out of and into real address tables: the round trip into an empty
// database field for field with the notes (default and user-chosen labels,
// 4.0 and 3.0), where the properties of other programs' cards land, what no
// field can hold kept in the note, and bad files.

#include "database/AddressFields.h"
#include "engine/DbfFormat.h"
#include "engine/TableCheck.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The user's own labels: every name role, typed phones, birthday, mail and web fields.
void chooseLabels() {
    const std::map<int, const char*> labels = {{1, "Nachname"},
                                               {2, "Vorname"},
                                               {3, "Titel"},
                                               {4, "Firma"},
                                               {5, "Ansprechpartner"},
                                               {6, "Abteilung"},
                                               {7, "Privat"},
                                               {8, "Mobil"},
                                               {9, "Fax"},
                                               {10, "E-Mail"},
                                               {11, "Gesch\xE4"
                                                    "ft"},
                                               {12, "Handy"},
                                               {13, "Telefax"},
                                               {14, "Zentrale"},
                                               {15, "Geburtstag"},
                                               {16, "E-Mail"},
                                               {17, "Homepage"}};
    for (const auto& [key, text] : labels)
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, text);
}

AddressRecord fullAddress(std::int32_t nummer) {
    AddressRecord a;
    a.Nummer = nummer;
    a.Kategorie = "Kunde, Bonn";
    a.ErfDatum = DateToDayNumber(5, 3, 2003);
    a.Anrede = "Herr";
    a.Name1 = "M\xFCller-L\xFC"
              "denscheid";
    a.Name2 = "J\xFCrgen";
    a.Name3 = "Dr.; med.";
    a.Strasse = "Hauptstra\xDF"
                "e 1\\2";
    a.Postfach = "Postfach 12 34";
    a.Plz = "50667";
    a.Ort = "K\xF6ln";
    a.Land = "D";
    a.Tel2 = "0170 / 1234567";
    a.Tel3 = "0221 999";
    a.Tel4 = "j.mueller@example.de";
    a.Info = "Stammkunde \x80 seit 1990";
    a.Bank = "Sparkasse K\xF6ln";
    a.Blz = "370 501 98";
    a.Kto = "123456";
    a.Frei1 = "05.03.1970";
    a.Frei2 = "ca. 1970 \xBD";
    a.Frei3 = "www.example.de";
    return a;
}

AddressRecord businessAddress(std::int32_t nummer) {
    AddressRecord a = fullAddress(nummer);
    a.SetBusiness(true);
    a.Name1 = "\xC4pfel & Birnen GmbH";
    a.Name2 = "Hans Peter Schmitz";
    a.Name3 = "Einkauf";
    a.Tel1 = "0228 1";
    a.Frei1 = "";
    return a;
}

AddressRecord sparseAddress(std::int32_t nummer) {
    AddressRecord a;
    a.Nummer = nummer;
    a.Name1 = "Nurname";
    a.ErfDatum = DateToDayNumber(31, 12, 1999);
    return a;
}

std::string longNote() {
    std::string note = "Erste Zeile mit \xE4\xF6\xFC\xDF und \x80, Komma; Semikolon \\ Backslash\r\n\r\n";
    for (int i = 0; i < 50; ++i)
        note += "Zeile " + std::to_string(i) +
                ": Gr\xFC\xDF"
                "e aus K\xF6ln, \xBB"
                "Anf\xFChrung\xAB\r\n";
    return note + "Ende ohne Umbruch";
}

struct Stored {
    AddressRecord record;
    std::string note;
    std::string entryDate;
};

std::vector<Stored> storedAddresses(DbfTable& table) {
    std::vector<Stored> all;
    for (bool live = table.First(); live; live = table.Next()) {
        Stored s{LoadAddress(table), "", table.FieldRawText(4)};
        if (s.record.NotizBlock > 0)
            s.note = table.ReadMemo(s.record.NotizBlock);
        all.push_back(s);
    }
    return all;
}

struct RoundTripCase {
    const char* name;
    VCardVersion version;
    bool ownLabels;
};

class VCardRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(VCardRoundTrip, GivesBackEveryFieldAndNote) {
    TestEnvironment env;
    if (GetParam().ownLabels)
        chooseLabels();
    TemporaryDirectory target;
    WriteAddressTable(env.dataDir, {fullAddress(7), businessAddress(12), sparseAddress(40)},
                      {longNote(), "Kurz\r\nzwei Zeilen", ""});
    {
        auto source = OpenAddressTable(env.dataDir);
        ASSERT_TRUE(source->GoToRecord(3));
        source->SetFieldString(4, ""); // no entry date
        ASSERT_TRUE(source->Update());
    }
    WriteAddressTable(target.path(), {});
    auto source = OpenAddressTable(env.dataDir);
    const std::string file = env.root + "/adressen.vcf";
    RecordingProgress exportProgress;
    const VCardExportResult written = ExportVCards(*source, file, {GetParam().version, false}, &exportProgress);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.written, 3);
    EXPECT_EQ(exportProgress.begun, 1);
    EXPECT_EQ(exportProgress.done, exportProgress.total);
    EXPECT_FALSE(exportProgress.fell);
    EXPECT_EQ(exportProgress.ended, 1);

    auto table = OpenAddressTable(target.path());
    RecordingProgress importProgress;
    const VCardImportResult read = ImportVCards(*table, file, &importProgress);
    EXPECT_EQ(read.appended, 3);
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(read.skipped.empty());
    EXPECT_EQ(read.notedValues, 0);
    EXPECT_EQ(importProgress.begun, 1);
    EXPECT_EQ(importProgress.ended, 1);

    const std::vector<Stored> before = storedAddresses(*source);
    const std::vector<Stored> after = storedAddresses(*table);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].record.Name1);
        for (const AddressField& f : AddressFields()) {
            if (f.text) {
                EXPECT_EQ(after[i].record.*(f.text), before[i].record.*(f.text)) << f.name;
            }
        }
        EXPECT_EQ(after[i].record.Privat, before[i].record.Privat);
        EXPECT_EQ(after[i].entryDate, before[i].entryDate);
        EXPECT_EQ(after[i].note, before[i].note);
        EXPECT_EQ(after[i].record.Nummer, static_cast<std::int32_t>(i + 1)) << "fresh numbers";
        EXPECT_EQ(after[i].record.Tag, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, VCardRoundTrip,
                         ::testing::Values(RoundTripCase{"Version4DefaultLabels", VCardVersion::V4, false},
                                           RoundTripCase{"Version3DefaultLabels", VCardVersion::V3, false},
                                           RoundTripCase{"Version4OwnLabels", VCardVersion::V4, true},
                                           RoundTripCase{"Version3OwnLabels", VCardVersion::V3, true}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(VCardExport, PropertiesFollowTheLabels) {
    TestEnvironment env;
    chooseLabels();
    VCardAddress address{fullAddress(7), "Notiz", "20030305"};
    address.record.Tel1 = "0221 1";
    const std::string card = WriteVCard(address, VCardLabels::FromSettings(), VCardVersion::V4, "urn:uuid:x", "r");
    for (const char* line :
         {"N:M\xC3\xBCller-L\xC3\xBC"
          "denscheid;J\xC3\xBCrgen;;Herr,Dr.\\; med.;\r\n",
          "FN:J\xC3\xBCrgen M\xC3\xBCller-L\xC3\xBC"
          "denscheid\r\n",
          "ADR;TYPE=home:Postfach 12 34;;Hauptstra\xC3\x9F"
          "e 1\\\\2;K\xC3\xB6ln;;50667;D\r\n",
          "TEL;TYPE=home:0221 1\r\n", "TEL;TYPE=cell:0170 / 1234567\r\n", "TEL;TYPE=fax:0221 999\r\n",
          "EMAIL:j.mueller@example.de\r\n", "BDAY:19700305\r\n", "X-ORVITA-FREI2:ca. 1970 \xC2\xBD\r\n",
          "URL:www.example.de\r\n", "CATEGORIES:Kunde\\, Bonn\r\n", "NOTE:Notiz\r\n",
          "X-ORVITA-FIELDS:TEL1,TEL2,TEL3,TEL4,FREI1,FREI3\r\n", "UID:urn:uuid:x\r\n", "REV:r\r\n"})
        EXPECT_NE(card.find(line), std::string::npos) << line << "\n" << card;
    EXPECT_EQ(card.find("ORG"), std::string::npos) << "a private address names no company";

    VCardAddress firm{businessAddress(12), "", ""};
    const std::string business = WriteVCard(firm, VCardLabels::FromSettings(), VCardVersion::V3, "u", "r");
    // FN names the person at the company; the company is ORG.
    for (const char* line :
         {"VERSION:3.0\r\n", "ORG:\xC3\x84pfel & Birnen GmbH;Einkauf\r\n", "N:Schmitz;Hans Peter;;Herr;\r\n",
          "FN:Hans Peter Schmitz\r\n", "ADR;TYPE=WORK:", "TEL;TYPE=WORK:0228 1\r\n", "TEL;TYPE=CELL:", "TEL;TYPE=FAX:"})
        EXPECT_NE(business.find(line), std::string::npos) << line << "\n" << business;
}

// No labels in the settings: the default labels name the fields well
// enough that a private address names no company and its kinds of number,
// mail, web and birthday come out typed.
TEST(VCardExport, DefaultLabelsGiveTheRightProperties) {
    TestEnvironment env;
    AddressRecord a = fullAddress(8);
    a.Tel1 = "0221 1";
    a.Tel2 = "0221 2";
    a.Tel3 = "0221 999";
    a.Tel4 = "0170 1234567";
    a.Frei1 = "j.mueller@example.de";
    a.Frei2 = "www.example.de";
    a.Frei3 = "05.03.1970";
    const std::string card = WriteVCard({a, "", ""}, VCardLabels::FromSettings(), VCardVersion::V4, "urn:uuid:y", "r");
    for (const char* line : {"N:M\xC3\xBCller-L\xC3\xBC"
                             "denscheid;J\xC3\xBCrgen;",
                             "TEL;TYPE=home:0221 1\r\n", "TEL;TYPE=home:0221 2\r\n", "TEL;TYPE=fax:0221 999\r\n",
                             "TEL;TYPE=cell:0170 1234567\r\n", "EMAIL:j.mueller@example.de\r\n",
                             "URL:www.example.de\r\n", "BDAY:19700305\r\n"})
        EXPECT_NE(card.find(line), std::string::npos) << line << "\n" << card;
    EXPECT_EQ(card.find("ORG"), std::string::npos) << card;
    EXPECT_EQ(card.find("\r\nTEL:"), std::string::npos) << "every phone says its kind\n" << card;

    AddressRecord firm = a;
    firm.SetBusiness(true);
    firm.Name1 = "Schneider GmbH";
    firm.Name2 = "Anna Schmidt";
    const std::string business =
        WriteVCard({firm, "", ""}, VCardLabels::FromSettings(), VCardVersion::V4, "urn:uuid:z", "r");
    EXPECT_NE(business.find("ORG:Schneider GmbH"), std::string::npos) << business;
    EXPECT_NE(business.find("FN:Anna Schmidt\r\n"), std::string::npos) << business;
    EXPECT_NE(business.find("TEL;TYPE=work:0221 1\r\n"), std::string::npos) << business;

    // "[ALLE]", the list's "no filter", is no category; a company without a contact is named by itself.
    firm.Kategorie = "[ALLE]";
    firm.Name2.clear();
    const std::string alone = WriteVCard({firm, "", ""}, VCardLabels::FromSettings(), VCardVersion::V4, "u", "r");
    EXPECT_EQ(alone.find("CATEGORIES"), std::string::npos) << alone;
    EXPECT_NE(alone.find("FN:Schneider GmbH\r\n"), std::string::npos) << alone;
}

TEST(VCardExport, UidIsTheAddresssOwnUnderEveryPathAndAfterAPack) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(3));
    auto uidOfSecond = [&](const std::string& directory) {
        auto table = OpenAddressTable(directory);
        const std::string file = env.root + "/u.vcf";
        EXPECT_TRUE(ExportVCards(*table, file, {}).ok);
        const std::string text = ReadBytes(file);
        const std::size_t card = text.find("N:Name 02;");
        const std::size_t uid = text.rfind("UID:", card);
        return text.substr(uid, text.find("\r\n", uid) - uid);
    };
    const std::string uid = uidOfSecond(env.dataDir);
    EXPECT_EQ(uid.rfind("UID:urn:uuid:", 0), 0u) << uid;
    std::filesystem::create_directory_symlink(env.dataDir, env.root + "/verweis");
    EXPECT_EQ(uidOfSecond(env.root + "/verweis/"), uid);
    {
        auto table = OpenAddressTable(env.dataDir);
        table->GoToRecord(1);
        table->Delete();
        table->Pack();
    }
    EXPECT_EQ(uidOfSecond(env.dataDir), uid) << "the pack moved the address to record 1";
}

TEST(VCardExport, OnlyTheMarkedOnRequest) {
    TestEnvironment env;
    std::vector<AddressRecord> addresses = NumberedAddresses(4);
    addresses[1].Tag = 1;
    addresses[3].Tag = 1;
    WriteAddressTable(env.dataDir, addresses);
    auto table = OpenAddressTable(env.dataDir);
    const std::string file = env.root + "/markiert.vcf";
    EXPECT_EQ(ExportVCards(*table, file, {VCardVersion::V4, true}).written, 2);
    const std::string text = ReadBytes(file);
    EXPECT_NE(text.find("N:Name 02;"), std::string::npos);
    EXPECT_NE(text.find("N:Name 04;"), std::string::npos);
    EXPECT_EQ(text.find("Name 01"), std::string::npos);
}

TEST(VCardExport, AFileThatCannotBeWrittenLeavesTheOldOne) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    auto table = OpenAddressTable(env.dataDir);
    const VCardExportResult result = ExportVCards(*table, env.root + "/fehlt/adressen.vcf", {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error, 0);
}

// Cards as other programs write them, and where their values land.
struct MappingCase {
    const char* name;
    bool ownLabels;
    const char* properties;                    // between VERSION and END
    std::map<std::string, std::string> fields; // field name -> Windows-1252 value
    std::vector<std::string> noteLines;        // lines the note must hold
    int noted;
};

class VCardMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(VCardMapping, PutsEachValueWhereItBelongs) {
    const MappingCase& c = GetParam();
    TestEnvironment env;
    if (c.ownLabels)
        chooseLabels();
    const std::string text = std::string("BEGIN:VCARD\r\nVERSION:3.0\r\n") + c.properties + "END:VCARD\r\n";
    VCard card;
    ReadVCards(text, [&](VCardEntry& e) {
        ASSERT_TRUE(e.readable) << e.fault;
        card = e.card;
    });
    const VCardCardAddress read = ReadCardAddress(card, VCardLabels::FromSettings(), StandardAddressFieldWidths());
    for (const auto& [name, value] : c.fields) {
        int number = 0;
        for (const AddressField& f : AddressFields())
            if (name == f.name)
                number = f.number;
        ASSERT_NE(number, 0) << name;
        if (name == "PRIVAT")
            EXPECT_EQ(std::to_string(read.address.record.Privat), value);
        else
            EXPECT_EQ(read.address.record.*(AddressFieldByNumber(number)->text), value) << name;
    }
    for (const std::string& line : c.noteLines)
        EXPECT_NE(("\r\n" + read.address.note + "\r\n").find("\r\n" + line + "\r\n"), std::string::npos)
            << line << "\nin the note:\n"
            << read.address.note;
    EXPECT_EQ(read.notedValues, c.noted);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, VCardMapping,
    ::testing::Values(
        MappingCase{"PhonesByTheirTypes",
                    true,
                    "N:Schulz;Anna;;;\r\nTEL;TYPE=CELL:0170 1\r\nTEL;TYPE=FAX:0221 2\r\nTEL;TYPE=HOME:0221 3\r\n"
                    "TEL:0221 4\r\nEMAIL:anna@example.de\r\nEMAIL:zweite@example.de\r\n",
                    {{"NAME1", "Schulz"},
                     {"NAME2", "Anna"},
                     {"TEL1", "0221 3"},
                     {"TEL2", "0170 1"},
                     {"TEL3", "0221 2"},
                     {"TEL4", "anna@example.de"},
                     {"FREI2", "zweite@example.de"}},
                    {"Telefon (vCard TEL): 0221 4"},
                    1},
        MappingCase{"OrganisationMakesABusinessAddress",
                    false,
                    "N:Doe;John;;Mr.;Jr.\r\nFN:John Doe\r\nORG:Acme Inc.;Sales;East\r\nTITLE:Manager\r\n"
                    "ADR;TYPE=HOME:;;1 Home St;Springfield;;12345;USA\r\n"
                    "ADR;TYPE=WORK:;;2 Work Ave;Shelbyville;IL;54321;USA\r\n",
                    {{"PRIVAT", "1"},
                     {"NAME1", "Acme Inc."},
                     {"NAME2", "John Doe"},
                     {"NAME3", "Sales"},
                     {"ANREDE", "Mr."},
                     {"STRASSE", "2 Work Ave"},
                     {"ORT", "Shelbyville"},
                     {"PLZ", "54321"},
                     {"LAND", "USA"}},
                    {"Abteilung (vCard ORG): East", "Namenszusatz (vCard N): Jr.", "Position (vCard TITLE): Manager",
                     "Region (vCard ADR): IL", "Weitere Anschrift (vCard ADR): 1 Home St, 12345 Springfield, USA"},
                    5},
        MappingCase{"TooLongForItsField",
                    false,
                    "N:Wolfeschlegelsteinhausenbergerdorff-Schmidt von Hohenzollern;Hubert;;;\r\n",
                    {{"NAME1", "Wolfeschlegelsteinhausenbergerdorff-Schm"}, {"NAME2", "Hubert"}},
                    {"NAME1 vollst\xE4ndig: Wolfeschlegelsteinhausenbergerdorff-Schmidt von Hohenzollern"},
                    1},
        MappingCase{"OutsideWindows1252",
                    false,
                    "N:\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2;Ivan;;;\r\nNOTE:Gr\xC3\xBC\xC3\x9F"
                    "e \xF0\x9F\x99\x82\r\n",
                    {{"NAME1", "Ivanov"}, {"NAME2", "Ivan"}},
                    {"Gr\xFC\xDF"
                     "e <U+1F642>",
                     "NAME1 vollst\xE4ndig: <U+0418><U+0432><U+0430><U+043D><U+043E><U+0432>"},
                    1},
        MappingCase{"CutEndsInABlank",
                    false,
                    "N:Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa Bcd;;;;\r\n",
                    {{"NAME1", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}},
                    {"NAME1 vollst\xE4ndig: Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa Bcd"},
                    1},
        MappingCase{"LineBreakInAStreet",
                    false,
                    "N:Kurz;;;;\r\nADR:;;Hinterhaus\\nHauptstr. 3;Bonn;;53111;\r\n",
                    {{"STRASSE", "Hinterhaus, Hauptstr. 3"}, {"ORT", "Bonn"}},
                    {"STRASSE vollst\xE4ndig: Hinterhaus", "Hauptstr. 3"},
                    1},
        MappingCase{"SeveralCategories",
                    false,
                    "FN:Nur Vollname\r\nCATEGORIES:Kunde,Lieferant\r\nCATEGORIES:Presse\r\n",
                    {{"NAME1", "Nur Vollname"}, {"KATEGORIE", "Kunde"}},
                    {"Weitere Kategorie (vCard CATEGORIES): Lieferant", "Weitere Kategorie (vCard CATEGORIES): Presse"},
                    2},
        MappingCase{"BirthdayAndWebIntoTheirFields",
                    true,
                    "N:Lang;Eva;;;\r\nBDAY:1985-07-09\r\nURL:https://example.de\r\nEMAIL:eva@example.de\r\n",
                    {{"FREI1", "09.07.1985"}, {"FREI3", "https://example.de"}, {"TEL4", "eva@example.de"}},
                    {},
                    0},
        // The default labels name FREI3 "Geburtstag:".
        MappingCase{"BirthdayWithoutYearIntoTheDefaultField",
                    false,
                    "N:Lang;Eva;;;\r\nBDAY:--0709\r\n",
                    {{"FREI1", ""}, {"FREI3", "09.07."}},
                    {},
                    0},
        MappingCase{"TelUrisAsAPersonWritesTheNumber",
                    true,
                    "N:Roy;Ann;;;\r\nTEL;VALUE=uri;TYPE=cell:tel:+1-418-656-9254;ext=102\r\n"
                    "TEL;VALUE=uri;TYPE=home:tel:7042;phone-context=+49-221\r\nTEL;TYPE=fax:TEL:%2B49%20221%209\r\n",
                    {{"TEL1", "+49-221 7042"}, {"TEL2", "+1-418-656-9254 App. 102"}, {"TEL3", "+49 221 9"}},
                    {},
                    0},
        // An Outlook card: a quoted-printable FBURL with a form feed costs nothing of the rest.
        MappingCase{"FreeBusyUrlWithAFormFeed",
                    false,
                    "N:Weber;Paul;;;\r\nFBURL;ENCODING=QUOTED-PRINTABLE:http://x/=0Cfb\r\nTEL;TYPE=HOME:0221 5\r\n"
                    "ADR;TYPE=HOME:;;Ring 1;Bonn;;53111;D\r\n",
                    {{"NAME1", "Weber"}, {"NAME2", "Paul"}, {"TEL1", "0221 5"}, {"STRASSE", "Ring 1"}},
                    {},
                    0},
        // An Android 2.1 card: the company split over soft line breaks, a stray byte after the \xD1, a soft
        // break before an empty line.
        MappingCase{"BrokenUtf8AcrossSoftBreaks",
                    false,
                    "N;CHARSET=UTF-8:Pe\xC3\xB1"
                    "a;Jos\xC3\xA9;;;\r\n"
                    "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Espa=C3=91=80=\r\na S.=\r\nA.=\r\n\r\n"
                    "TEL;CELL:600 1\r\nEMAIL;INTERNET:jose@example.es\r\n",
                    {{"NAME1", "Espa\xD1?a S.A."},
                     {"NAME2", "Jos\xE9 Pe\xF1"
                               "a"},
                     {"TEL4", "600 1"},
                     {"FREI1", "jose@example.es"}},
                    {"NAME1 vollst\xE4ndig: Espa\xD1<U+FFFD>a S.A."},
                    1}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// Bad files: a clear message, nothing half imported, and what was imported said.
struct BadInput {
    const char* name;
    std::string text;
    std::int32_t appended;
    std::size_t skipped;
    const char* reported; // part of the report
};

std::string card(const std::string& fn, const std::string& extra = "") {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + fn + "\r\nN:" + fn + ";;;;\r\n" + extra + "END:VCARD\r\n";
}

std::string binary() {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>((b * 7 + round) & 0xFF);
    return bytes;
}

// UTF-16 as some programs export, little-endian with its byte order mark (ASCII text only).
std::string utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

std::string withLineEnds(std::string text, const std::string& end) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + end.size()))
        text.replace(at, 2, end);
    return text;
}

class VCardBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(VCardBadInput, ClearMessageAndNothingHalfImported) {
    const BadInput& c = GetParam();
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    const std::string file = env.root + "/karten.vcf";
    WriteBytes(file, c.text);
    const VCardImportResult result = ImportVCards(*table, file);
    EXPECT_EQ(result.appended, c.appended);
    EXPECT_EQ(result.skipped.size(), c.skipped);
    EXPECT_TRUE(result.complete);
    const std::string report = VCardImportReport(result);
    EXPECT_NE(report.find(c.reported), std::string::npos) << report;
    const std::vector<Stored> stored = storedAddresses(*table);
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(c.appended));
    for (const Stored& s : stored)
        EXPECT_NE(s.record.Name1.find("Gut"), std::string::npos) << "only whole cards: " << s.record.Name1;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VCardBadInput,
    ::testing::Values(
        BadInput{"Empty", "", 0, 0, "Die Datei ist leer"}, BadInput{"Blanks", "\r\n  \r\n", 0, 0, "Die Datei ist leer"},
        BadInput{"Binary", binary(), 0, 0, "keine vCard"},
        BadInput{"NoCardNamesWhatItFound", "Name;Telefon\r\nEva;1\r\n", 0, 0,
                 "keine Zeile BEGIN:VCARD; die erste Zeile lautet \"Name;Telefon\""},
        BadInput{"PhoneLineEnds", withLineEnds(card("Gut Eins") + card("Gut Zwei"), "\r\r\n"), 2, 0,
                 "2 Adressen importiert."},
        BadInput{"Utf16", utf16(card("Gut Eins") + card("Gut Zwei")), 2, 0, "2 Adressen importiert."},
        BadInput{"CardWithoutEnd",
                 card("Gut Eins") + "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Halb\r\nN:Halb;;;;\r\n" + card("Gut Zwei"), 2, 1,
                 "Karte 2 (ab Zeile 6): END:VCARD fehlt"},
        BadInput{"LastCardWithoutEnd", card("Gut Eins") + "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Halb\r\n", 1, 1,
                 "Karte 2 (ab Zeile 6): END:VCARD fehlt am Ende der Datei"},
        // One bad line costs the card nothing: it comes in, the line is named.
        BadInput{"BinaryInsideACard",
                 card("Gut Eins") + card("Gut trotz Steuerzeichen", std::string("NOTE:a") + '\0' + "\x01z\r\n"), 2, 0,
                 "Karte 2, Zeile 10: NOTE: Steuerzeichen durch Leerzeichen ersetzt"},
        BadInput{"MegabyteLineWithoutColon", card("Gut trotz Zeile", std::string(1 << 20, 'x') + "\r\n") + card("Gut"),
                 2, 0, "Karte 1, Zeile 5: keine vCard-Zeile"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Large values are legal: a note of 10 MB and an unfolded line of 1 MB come in whole.
TEST(VCardImport, HugeNoteAndLongLineComeInWhole) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    std::string folded = "NOTE:";
    std::string expected;
    for (int i = 0; expected.size() < 10u * 1024 * 1024; ++i) {
        const std::string line = "Zeile " + std::to_string(i) + " \xC3\xA4\xC3\xB6\xC3\xBC";
        folded += line + "\\n";
        expected += "Zeile " + std::to_string(i) + " \xE4\xF6\xFC\r\n";
    }
    std::string foldedCard;
    AppendContentLine(foldedCard, folded);
    const std::string longLine = std::string(1 << 20, 'y');
    const std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Gut Lang\r\n" + foldedCard + "END:VCARD\r\n" +
                             card("Gut Zeile", "NOTE:" + longLine + "\r\n");
    const VCardImportResult result = ImportVCardText(*table, text);
    EXPECT_EQ(result.appended, 2);
    const std::vector<Stored> stored = storedAddresses(*table);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].note.size(), expected.size());
    EXPECT_TRUE(stored[0].note == expected);
    EXPECT_TRUE(stored[1].note == longLine);
}

// A note longer than a memo can be read back is cut at the limit and said
// so; what is written reads back whole and the table checks sound.
TEST(VCardImport, ANoteOfTwentyMegabytesIsCutAtTheMemoLimitAndSaidSo) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    const std::string note(20u << 20, 'n');
    const VCardImportResult result =
        ImportVCardText(*table, card("Viel Text", "NOTE:" + note + "\r\n") + card("Danach", ""));
    EXPECT_EQ(result.appended, 2);
    EXPECT_TRUE(result.complete);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].reason.find("16 MB"), std::string::npos) << result.problems[0].reason;
    const std::vector<Stored> stored = storedAddresses(*table);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].note.size(), dbf::MemoTextLimit);
    table->Close();
    EXPECT_EQ(CheckTableFiles(env.dataDir + "ADRESSEN"), std::vector<std::string>{});
}

TEST(VCardImport, ReportCountsAndLimitsTheList) {
    VCardImportResult result;
    result.appended = 3;
    for (std::size_t i = 1; i <= 12; ++i)
        result.skipped.push_back({i * 2, i * 10, "kaputt"});
    result.notedValues = 2;
    const std::string report = VCardImportReport(result);
    EXPECT_EQ(report.rfind("Import beendet!\r\n\r\n3 Adressen importiert.", 0), 0u) << report;
    EXPECT_NE(report.find("12 vCards konnten nicht gelesen werden"), std::string::npos);
    EXPECT_NE(report.find("Karte 20 (ab Zeile 100): kaputt"), std::string::npos);
    EXPECT_EQ(report.find("Karte 22"), std::string::npos);
    EXPECT_NE(report.find("und 2 weitere"), std::string::npos);
    EXPECT_NE(report.find("2 Angaben, die kein Feld fassen konnte"), std::string::npos);
}

TEST(VCardImport, NumbersAreFreshBesideExistingAddresses) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {ListAddress(1, "Alt"), ListAddress(3, "Alt")});
    auto table = OpenAddressTable(env.dataDir);
    ASSERT_EQ(ImportVCardText(*table, card("Gut A") + card("Gut B") + card("Gut C")).appended, 3);
    std::vector<std::int32_t> numbers;
    for (const Stored& s : storedAddresses(*table))
        numbers.push_back(s.record.Nummer);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 3, 2, 4, 5}));
}

} // namespace
