// vCards against an independent implementation: python3-vobject reads every
// card we write (3.0 and 4.0) with its umlauts, note and categories, and we
// read what it writes (folded lines, a note with line breaks); plus the 2.1
// cards of an older phone (quoted-printable, charsets) from tests/data/vcard.

#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "platform/Charset.h"
#include "tests/support/AddressTables.h"
#include "tests/support/PeerDump.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Uses the same interpreter path as the tests that run the scripts, so a module installed only for
// another Python does not count. Callers skip the test when it is absent.
bool haveVobject() { return RunCommand("/usr/bin/python3 -c 'import vobject' 2>/dev/null").status == 0; }

// What vobject makes of a file: per card "n<TAB>key<TAB>hex of the UTF-8 value".
const char* const ReadScript = R"(
import sys, vobject
text = open(sys.argv[1], encoding='utf-8', newline='').read()
def out(n, key, value):
    print('%d\t%s\t%s' % (n, key, value.encode('utf-8').hex()))
count = 0
for n, card in enumerate(vobject.readComponents(text), 1):
    count = n
    out(n, 'FN', card.fn.value)
    out(n, 'FAMILY', card.n.value.family)
    out(n, 'GIVEN', card.n.value.given)
    out(n, 'NOTE', card.note.value if hasattr(card, 'note') else '')
    cats = []
    for c in card.contents.get('categories', []):
        cats += c.value
    out(n, 'CATEGORIES', '|'.join(cats))
    out(n, 'ORG', ';'.join(card.org.value) if hasattr(card, 'org') else '')
    out(n, 'STREET', card.adr.value.street if hasattr(card, 'adr') else '')
    out(n, 'CITY', card.adr.value.city if hasattr(card, 'adr') else '')
    out(n, 'EMAIL', '|'.join(e.value for e in card.contents.get('email', [])))
    out(n, 'TEL', '|'.join(t.value + '/' + ','.join(t.params.get('TYPE', [])).lower() for t in card.contents.get('tel', [])))
out(0, 'COUNT', str(count))
)";

// A card as vobject writes it: 3.0, a long note with line breaks (folded), umlauts.
const char* const WriteScript = R"(
import sys, vobject
card = vobject.vCard()
card.add('n').value = vobject.vcard.Name(family='M\u00fcller-Wei\u00df', given='J\u00fcrgen')
card.add('fn').value = 'J\u00fcrgen M\u00fcller-Wei\u00df'
card.add('org').value = ['Gr\u00fcn & Partner']
tel = card.add('tel'); tel.value = '0221 12345'; tel.type_param = 'FAX'
tel = card.add('tel'); tel.value = '0170 999'; tel.type_param = 'CELL'
card.add('email').value = 'jm@example.de'
card.add('categories').value = ['Kunde', 'Presse']
card.add('note').value = 'Erste Zeile mit \u00e4\u00f6\u00fc\nZweite Zeile, mit Komma; und Semikolon\n' + 'lang ' * 40
card.add('adr').value = vobject.vcard.Address(street='Domstra\u00dfe 1', city='K\u00f6ln', code='50667', country='D')
open(sys.argv[1], 'w', encoding='utf-8', newline='').write(card.serialize())
)";

// The fallback contains parentheses and so can never equal a hex value: a key that was not printed
// fails the comparison with a readable text, and stays distinct from a value that is present but
// empty.
std::string at(const PeerValues& values, int card, const char* key) {
    const auto found = values.find({card, key});
    return found == values.end() ? "(missing)" : found->second;
}

// The expected side of a comparison: table bytes are turned into UTF-8 and then into hex, the form
// in which the script prints its values. Hex keeps line breaks and tabs in a value from upsetting
// the line-based dump.
std::string utf8(const std::string& win1252) { return Hex(Win1252ToUtf8(win1252)); }

// The parameter is the version to write; what is expected of the reader is the same for both.
class PeersRead : public ::testing::TestWithParam<VCardVersion> {};

TEST_P(PeersRead, EveryCardWithUmlautsNoteAndCategories) {
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed (scripts/install-deps.sh installs it)";
    TestEnvironment env;
    AddressRecord koeln = ListAddress(1, "M\xFCller", "J\xFCrgen", "50667", "K\xF6ln", "0221 1");
    // One category with a comma in it. Unless the export escapes the comma, the reader sees two
    // categories and the script joins them with a bar, as "Kunde| Köln", which the comparison
    // below rejects.
    koeln.Kategorie = "Kunde, K\xF6ln";
    // The semicolon separates the parts of an address in a vCard, so it must be escaped to stay
    // inside the street.
    koeln.Strasse = "Stra\xDF"
                    "e 1; Hinterhaus";
    // An e-mail address in a phone field: it is expected under EMAIL, and TEL must list the first
    // number alone.
    koeln.Tel2 = "jm@example.de";
    AddressRecord firm = ListAddress(2, "\xC4pfel GmbH", "Eva Wei\xDF", "10115", "Berlin");
    // For a business address Name1 is the company and Name2 the contact person, whose name the
    // export splits: "Eva Weiß" becomes given name Eva and family name Weiß.
    firm.SetBusiness(true);
    firm.Kategorie = "Lieferant";
    // Gathers what is hard to carry over: comma, semicolon, backslash, a line break, the euro sign
    // (\x80 in Windows-1252) and a run of 100 letters that does not fit a line of 75 octets and
    // forces folding.
    const std::string note = "Gr\xFC\xDF"
                             "e, liebe \xC4rztin;\r\nZweite Zeile \x80 und \\ Backslash\r\n" +
                             std::string(100, 'x');
    WriteAddressTable(env.dataDir, {koeln, firm}, {note, ""});
    auto table = OpenAddressTable(env.dataDir);
    const std::string file = env.root + "/peer.vcf";
    ASSERT_TRUE(ExportVCards(*table, file, {GetParam(), false}).ok);
    const std::string script = env.root + "/read.py";
    WriteBytes(script, ReadScript);
    // Error output is merged into the normal output, so when the script fails the assertion below
    // shows Python's own message.
    const CommandResult read = RunCommand("/usr/bin/python3 '" + script + "' '" + file + "' 2>&1");
    ASSERT_EQ(read.status, 0) << read.output;
    PeerValues values = ParsePeerDump(read.output);
    // The script prints the total under card number 0, since the cards themselves count from 1.
    EXPECT_EQ(at(values, 0, "COUNT"), Hex("2"));
    EXPECT_EQ(at(values, 1, "FN"), utf8("J\xFCrgen M\xFCller"));
    EXPECT_EQ(at(values, 1, "FAMILY"), utf8("M\xFCller"));
    EXPECT_EQ(at(values, 1, "GIVEN"), utf8("J\xFCrgen"));
    std::string noteLf = note;
    // The table breaks lines with CR LF, the reader returns LF alone. Erasing the single CR leaves
    // the LF at the same position, from which the search goes on: "a\r\nb" becomes "a\nb".
    for (std::size_t at = noteLf.find("\r\n"); at != std::string::npos; at = noteLf.find("\r\n", at))
        noteLf.erase(at, 1);
    EXPECT_EQ(at(values, 1, "NOTE"), utf8(noteLf));
    EXPECT_EQ(at(values, 1, "CATEGORIES"), utf8("Kunde, K\xF6ln"));
    EXPECT_EQ(at(values, 1, "STREET"), utf8("Stra\xDF"
                                            "e 1; Hinterhaus"));
    EXPECT_EQ(at(values, 1, "CITY"), utf8("K\xF6ln"));
    EXPECT_EQ(at(values, 1, "EMAIL"), Hex("jm@example.de"));
    EXPECT_EQ(at(values, 1, "TEL"), Hex("0221 1/home")); // a plain phone of a private address
    EXPECT_EQ(at(values, 2, "ORG"), utf8("\xC4pfel GmbH"));
    EXPECT_EQ(at(values, 2, "FN"), utf8("Eva Wei\xDF")); // the person, the company in ORG
    EXPECT_EQ(at(values, 2, "FAMILY"), utf8("Wei\xDF"));
    EXPECT_EQ(at(values, 2, "GIVEN"), utf8("Eva"));
    EXPECT_EQ(at(values, 2, "CATEGORIES"), Hex("Lieferant"));
    // An address without a note must not get one. The script prints an empty value in that case,
    // so the key is there.
    EXPECT_EQ(at(values, 2, "NOTE"), Hex(""));
}

// Gives the two runs the readable names Version3 and Version4 in place of numbers.
INSTANTIATE_TEST_SUITE_P(Versions, PeersRead, ::testing::Values(VCardVersion::V3, VCardVersion::V4),
                         [](const ::testing::TestParamInfo<VCardVersion>& info) {
                             return std::string(info.param == VCardVersion::V3 ? "Version3" : "Version4");
                         });

// Names in letters and scripts Windows-1252 lacks: the fields get the
// nearest form, and the export gives other programs the original back.
TEST(VCardPeers, NamesOutsideWindows1252ComeBackToOtherPrograms) {
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed (scripts/install-deps.sh installs it)";
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    // The first pair is UTF-8 as it stands in the card, the second pair the Windows-1252 form
    // expected in the table fields.
    struct Person {
        const char* family;
        const char* given;
        const char* nearFamily; // Windows-1252
        const char* nearGiven;
    };
    // The nearest form changes only what the code page lacks: in the first family name ü stays as
    // \xFC while ğ becomes g. Greek is transcribed letter by letter, keeping the accent: \xE1 is
    // á.
    const Person people[] = {{"G\xC3\xBCndo\xC4\x9F"
                              "an",
                              "\xC5\x9E"
                              "ahin",
                              "G\xFCndogan", "Sahin"},
                             {"Wa\xC5\x82\xC4\x99sa", "\xC5\x81ukasz", "Walesa", "Lukasz"},
                             {"\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82", "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82",
                              "Pap\xE1s", "N\xEDkos"}};
    std::string cards;
    for (const Person& p : people)
        cards += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + p.family + ";" + p.given + ";;;\r\nFN:" + p.given +
                 " " + p.family + "\r\nEND:VCARD\r\n";
    auto table = OpenAddressTable(env.dataDir);
    ASSERT_EQ(ImportVCardText(*table, cards).appended, 3);
    std::vector<std::string> firstNotes;
    int k = 0;
    // The records come in the order of the cards, so k serves as the index into people.
    for (bool live = table->First(); live; live = table->Next(), ++k) {
        const AddressRecord r = LoadAddress(*table);
        EXPECT_EQ(r.Name1, people[k].nearFamily);
        EXPECT_EQ(r.Name2, people[k].nearGiven);
        // Kept for the end of the test, where the second import must produce the very same notes.
        firstNotes.push_back(table->ReadMemo(r.NotizBlock));
    }
    const std::string file = env.root + "/namen.vcf";
    ASSERT_TRUE(ExportVCards(*table, file, {VCardVersion::V4, false}).ok);
    WriteBytes(env.root + "/read.py", ReadScript);
    const CommandResult read = RunCommand("/usr/bin/python3 '" + env.root + "/read.py' '" + file + "' 2>&1");
    ASSERT_EQ(read.status, 0) << read.output;
    const PeerValues values = ParsePeerDump(read.output);
    // The script numbers cards from 1, the array starts at 0.
    for (int n = 1; n <= 3; ++n) {
        const Person& p = people[n - 1];
        EXPECT_EQ(at(values, n, "FAMILY"), Hex(p.family)) << n;
        EXPECT_EQ(at(values, n, "GIVEN"), Hex(p.given)) << n;
        EXPECT_EQ(at(values, n, "FN"), Hex(std::string(p.given) + " " + p.family)) << n;
        // What the import put into the note to preserve the original spelling must be used for N
        // and FN on export and not appear as a note to other programs.
        EXPECT_EQ(at(values, n, "NOTE"), Hex("")) << "the kept originals went back into N";
    }
    // And into the program again: the same fields and notes.
    TestEnvironment again;
    // A second data directory with an empty table, so the exported file is read without the
    // records it came from.
    WriteAddressTable(again.dataDir, {});
    auto second = OpenAddressTable(again.dataDir);
    ASSERT_EQ(ImportVCards(*second, file).appended, 3);
    k = 0;
    for (bool live = second->First(); live; live = second->Next(), ++k) {
        const AddressRecord r = LoadAddress(*second);
        EXPECT_EQ(r.Name1, people[k].nearFamily);
        // Equal notes show that a further trip through file and table neither loses the original
        // names nor adds to the text.
        EXPECT_EQ(second->ReadMemo(r.NotizBlock), firstNotes[static_cast<std::size_t>(k)]);
    }
}

TEST(VCardPeers, WeReadWhatVobjectWrites) {
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed (scripts/install-deps.sh installs it)";
    TestEnvironment env;
    const std::string file = env.root + "/vobject.vcf";
    const std::string script = env.root + "/write.py";
    WriteBytes(script, WriteScript);
    const CommandResult written = RunCommand("/usr/bin/python3 '" + script + "' '" + file + "' 2>&1");
    ASSERT_EQ(written.status, 0) << written.output;
    // A check of the test itself: CR LF followed by a blank is a folded line. If the peer wrote
    // none, the import below would pass without having unfolded anything.
    ASSERT_NE(ReadBytes(file).find("\r\n "), std::string::npos) << "the peer was to fold its long note";

    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    const VCardImportResult result = ImportVCards(*table, file);
    ASSERT_EQ(result.appended, 1) << VCardImportReport(result);
    ASSERT_TRUE(table->First());
    const AddressRecord a = LoadAddress(*table);
    // ORG makes it a business address: company, then the contact person.
    EXPECT_EQ(a.Privat, 1);
    // In a business address the company takes Name1, and the person's full name goes undivided
    // into Name2, unlike a private address with family name and given name in separate fields.
    EXPECT_EQ(a.Name1, "Gr\xFCn & Partner");
    EXPECT_EQ(a.Name2, "J\xFCrgen M\xFCller-Wei\xDF");
    EXPECT_EQ(a.Strasse, "Domstra\xDF"
                         "e 1");
    EXPECT_EQ(a.Ort, "K\xF6ln");
    EXPECT_EQ(a.Plz, "50667");
    EXPECT_EQ(a.Land, "D");
    // The default labels name TEL3 "Fax:" and TEL4 "Mobil:".
    EXPECT_EQ(a.Tel3, "0221 12345");
    EXPECT_EQ(a.Tel4, "0170 999");
    EXPECT_EQ(a.Frei1, "jm@example.de");
    // The field takes the first category only; the second, Presse, is expected as a labelled line
    // at the end of the note.
    EXPECT_EQ(a.Kategorie, "Kunde");
    const std::string note = table->ReadMemo(a.NotizBlock);
    // Rebuilds the peer's 'lang ' * 40 with its last blank. The exact comparison shows that
    // unfolding neither drops a blank at a cut nor adds one.
    std::string lang;
    for (int i = 0; i < 40; ++i)
        lang += "lang ";
    EXPECT_EQ(note, "Erste Zeile mit \xE4\xF6\xFC\r\nZweite Zeile, mit Komma; und Semikolon\r\n" + lang +
                        "\r\nWeitere Kategorie (vCard CATEGORIES): Presse");
}

// abook, a real address book, drops a phone with a parameter it does not know.
TEST(VCardPeers, AnAddressBookProgramTakesEveryPhone) {
    if (RunCommand("command -v abook >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "abook is not installed (scripts/install-deps.sh installs it)";
    TestEnvironment env;
    // The labels decide which kind of phone the export declares. Keys 8, 9 and 10 name Tel2, Tel3
    // and Tel4, so these arrive as mobile, fax and workphone; they must be set before the export,
    // because the default labels differ.
    for (const auto& [key, label] : {std::pair{8, "Mobil"}, std::pair{9, "Fax"},
                                     std::pair{10, "Gesch\xE4"
                                                   "ft"}})
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, label);
    AddressRecord a = ListAddress(1, "M\xFCller", "J\xFCrgen", "50667", "K\xF6ln", "0221 1");
    a.Tel2 = "0170 2";
    a.Tel3 = "0221 3";
    a.Tel4 = "0221 4";
    a.Frei1 = "jm@example.de";
    WriteAddressTable(env.dataDir, {a});
    auto table = OpenAddressTable(env.dataDir);
    for (VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
        const std::string file = env.root + "/abook.vcf";
        ASSERT_TRUE(ExportVCards(*table, file, {version, false}).ok);
        const CommandResult read =
            RunCommand("abook --convert --informat vcard --infile '" + file + "' --outformat abook --outfile - 2>&1");
        ASSERT_EQ(read.status, 0) << read.output;
        // The line feed at the end of each text pins the whole value: without it "phone=0221 1"
        // would also match a longer number.
        for (const char* line : {"name=J\xC3\xBCrgen M\xC3\xBCller\n", "city=K\xC3\xB6ln\n", "phone=0221 1\n",
                                 "mobile=0170 2\n", "fax=0221 3\n", "workphone=0221 4\n", "email=jm@example.de\n"})
            EXPECT_NE(read.output.find(line), std::string::npos) << line << read.output;
    }
}

TEST(VCardPeers, OlderPhoneWithQuotedPrintable) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    auto table = OpenAddressTable(env.dataDir);
    const VCardImportResult result = ImportVCards(*table, ORVITA_TEST_DATA "/vcard/phone-2.1.vcf");
    ASSERT_EQ(result.appended, 2) << VCardImportReport(result);
    // A quoted-printable or charset problem that cost a card would show up here.
    EXPECT_TRUE(result.skipped.empty());
    ASSERT_TRUE(table->First());
    const AddressRecord a = LoadAddress(*table);
    // Despite its name, 0 stands for a private address and 1 for a business one, as the card with
    // ORG in the test above shows. Hence Name1 and Name2 are family name and given name here.
    EXPECT_EQ(a.Privat, 0);
    EXPECT_EQ(a.Anrede, "Herr");
    EXPECT_EQ(a.Name1, "M\xFCller");
    EXPECT_EQ(a.Name2, "J\xFCrgen");
    EXPECT_EQ(a.Strasse, "Hauptstra\xDF"
                         "e 1");
    EXPECT_EQ(a.Ort, "K\xF6ln");
    EXPECT_EQ(a.Land, "Deutschland");
    // No labels are written in this test, so the default ones apply: mobile in Tel4, fax in Tel3.
    EXPECT_EQ(a.Tel4, "0170 1234567");
    EXPECT_EQ(a.Tel3, "0221 555");
    EXPECT_EQ(table->ReadMemo(a.NotizBlock),
              "Erste Zeile\r\nZweite Zeile mit \xE4\xF6\xFC und einer langen Fortsetzung");
    ASSERT_TRUE(table->Next());
    const AddressRecord b = LoadAddress(*table);
    EXPECT_EQ(b.Name1, "Wei\xDF");
    EXPECT_EQ(b.Name2, "Gr\xE4te");
    EXPECT_EQ(b.Frei1, "graete@example.de");
}

} // namespace
