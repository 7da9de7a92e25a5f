// Tables of other dBASE programs as import sources: field names in any
// letter case, the variants Visual FoxPro and dBASE IV write (with their
// memo files), the code page mark, memos into NOTIZ, logical and date values
// converted, the defaults of fields without a source. Each fixture is written
// here in the shape those programs give; python3-dbf writes the Visual FoxPro
// one, dbfread checks the hand-written dBASE IV one.

#include "exchange/core/AddressImport.h"

#include "database/AddressFields.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Writes small source tables byte by byte, imports them into an address table in a temporary
// directory and compares the stored records, notes, raw dates and report text. A Fixture becomes
// file bytes in dbfBytes, and dbase4Memos supplies a memo file where one is wanted. importFrom
// opens both tables, maps fields by name, runs ImportAddresses and reads the target back. The
// target must have been written with WriteAddressTable first, and it keeps its records between
// calls, so a second import in one test adds to the first. The last test stops at OpenImportSource
// and needs no target.
struct FieldSpec {
    // At most 10 characters, so that a zero byte is left between the name and the type at offset
    // 11.
    std::string name;
    char type;
    // Stored in a single byte, so 255 is the largest width; the refusal test uses 0 on purpose.
    int length;
};

// A table as another program writes it: the values are the field's bytes (padded with blanks).
struct Fixture {
    unsigned char version = 0x03;
    // Goes into header byte 29; 0 means the table does not state its code page.
    unsigned char codePage = 0;
    std::vector<FieldSpec> fields;
    // Values stand in field order. A row may be shorter than the field list, and the values it
    // lacks are written as blanks.
    std::vector<std::vector<std::string>> records;
    int deleted = 0; // 1-based, 0 none
    bool backlink = false;
};

// Overwrites two bytes in place, low byte first, so s must already reach at + 1. The block size
// 512 is 0x0200 and is stored as 0x00, 0x02.
void putU16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

// Four bytes, low byte first. The braces build the string from single characters and so keep zero
// bytes: 1 gives 01 00 00 00, where a C string would end after the first byte.
std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24 & 0xFF)};
}

// Puts together a 32-byte header, 32 bytes for each field, a carriage return, the fixed-length
// records and an end mark. Two fields of 20 characters give a header length of 32 + 64 + 1 = 97
// and a record length of 1 + 40 = 41.
std::string dbfBytes(const Fixture& f) {
    // Starts at 1 for the deletion mark that stands before the values of a record.
    int recordLength = 1;
    for (const FieldSpec& field : f.fields)
        recordLength += field.length;
    // This is also the offset of the first record, so whatever is put before the records has to be
    // counted here.
    const int headerLength = 32 + 32 * static_cast<int>(f.fields.size()) + 1 + (f.backlink ? 263 : 0);
    std::string out(32, '\0');
    out[0] = static_cast<char>(f.version);
    // The date of the last change, with the year counted from 1900. It is fixed so that the bytes
    // do not depend on the day of the run.
    out[1] = 126, out[2] = 1, out[3] = 3;
    out.replace(4, 4, le32(static_cast<std::uint32_t>(f.records.size())));
    putU16(out, 8, static_cast<unsigned>(headerLength));
    putU16(out, 10, static_cast<unsigned>(recordLength));
    out[29] = static_cast<char>(f.codePage);
    for (const FieldSpec& field : f.fields) {
        std::string d(32, '\0');
        d.replace(0, field.name.size(), field.name);
        d[11] = field.type;
        d[16] = static_cast<char>(field.length);
        out += d;
    }
    out += '\r';
    if (f.backlink)
        out += std::string(263, '\0');
    for (std::size_t r = 0; r < f.records.size(); ++r) {
        out += static_cast<int>(r + 1) == f.deleted ? '*' : ' ';
        for (std::size_t i = 0; i < f.fields.size(); ++i) {
            std::string value = i < f.records[r].size() ? f.records[r][i] : "";
            // Pads and cuts alike: "Meier" in a field of 20 gets 15 blanks, and a longer value
            // loses its end, so the records keep their fixed length.
            value.resize(static_cast<std::size_t>(f.fields[i].length), ' ');
            out += value;
        }
    }
    out += '\x1A';
    return out;
}

// A dBASE IV memo file: block size in the header, each memo with its mark and length.
std::string dbase4Memos(const std::vector<std::string>& memos) {
    std::string out(512, '\0');
    out.replace(0, 4, le32(static_cast<std::uint32_t>(memos.size() + 1)));
    putU16(out, 20, 512);
    for (const std::string& memo : memos) {
        // The count 4 keeps the zero byte that ends the mark; without it the string would stop
        // after three bytes. The length covers the 8 bytes of mark and length, the text and the
        // two end bytes, so 700 bytes of text give 710.
        std::string block = std::string("\xFF\xFF\x08\x00", 4) + le32(static_cast<std::uint32_t>(8 + memo.size() + 2)) +
                            memo + "\x1A\x1A";
        // Rounds up to whole blocks: 710 bytes give (710 + 511) / 512 = 2 blocks, or 1024 bytes.
        block.resize((block.size() + 511) / 512 * 512, '\0');
        out += block;
    }
    return out;
}

// The three lists run in step: the same index in records, notes and entryDates means the same
// address.
struct Imported {
    ImportResult result;
    std::vector<AddressRecord> records;
    std::vector<std::string> notes;
    std::vector<std::string> entryDates; // ERFDATUM as stored
};

// Imports source with the mapping "TARGET" -> "source field name".
Imported importFrom(const std::string& dataDir, const std::string& source,
                    const std::map<std::string, std::string>& map, bool toAnsi = false) {
    Imported out;
    auto addresses = OpenAddressTable(dataDir);
    auto from = OpenImportSource(source);
    // ASSERT_TRUE cannot stand in a function that returns a value. The failure is recorded here
    // and the empty result goes back to the caller.
    EXPECT_TRUE(from) << source;
    if (!from)
        return out;
    // Starting from the defaults leaves the target fields that the map does not name as an import
    // without a source would fill them.
    std::vector<ImportMapping> mappings = DefaultMappings(*addresses);
    // Target names are compared exactly, unlike source names. A key that matches no target is
    // passed over without a failure, so a misspelt one shows only in the imported values.
    for (ImportMapping& m : mappings)
        if (const auto it = map.find(m.targetName); it != map.end()) {
            EXPECT_TRUE(AssignSource(m, *from, it->second)) << it->second;
        }
    out.result = ImportAddresses(*addresses, *from, mappings, toAnsi);
    for (bool live = addresses->First(); live; live = addresses->Next()) {
        const AddressRecord r = LoadAddress(*addresses);
        out.records.push_back(r);
        // Without a memo block an empty text is added, which keeps notes in step with records.
        out.notes.push_back(r.NotizBlock > 0 ? addresses->ReadMemo(r.NotizBlock) : "");
        out.entryDates.push_back(addresses->FieldText(addresses->FieldNumber("ERFDATUM")));
    }
    return out;
}

// A missing interpreter gives a status other than 0 just as a missing module does, so both count
// as not installed. The name stands inside single quotes in a shell command and must not contain
// one.
bool pythonHas(const char* module) {
    return RunCommand(std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null").status == 0;
}

TEST(ForeignSource, FieldNamesInAnyLetterCase) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    Fixture f;
    f.fields = {{"Name", 'C', 20}, {"ort", 'C', 20}};
    f.records = {{"Meier", "Bonn"}};
    WriteBytes(env.root + "/gis.dbf", dbfBytes(f));
    auto source = OpenImportSource(env.root + "/gis.dbf");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->FieldAt(1).name, "Name"); // shown as the table has it
    for (const char* asked : {"Name", "NAME", "name"}) {
        ImportMapping m;
        EXPECT_TRUE(AssignSource(m, *source, asked)) << asked;
        EXPECT_EQ(m.sourceName, "Name");
        // Field numbers count from 1, as in FieldAt(1) above.
        EXPECT_EQ(m.sourceField, 1);
    }
    // Neither source name is spelled as in the table, which has "Name" and "ort".
    const Imported got = importFrom(env.dataDir, env.root + "/gis.dbf", {{"NAME1", "NAME"}, {"ORT", "Ort"}});
    ASSERT_EQ(got.records.size(), 1u);
    EXPECT_EQ(got.records[0].Name1, "Meier");
    EXPECT_EQ(got.records[0].Ort, "Bonn");
}

// Visual FoxPro as python3-dbf writes it: 0x30, the backlink after the
// fields, memos in an .FPT with binary block numbers, code page 850 marked.
TEST(ForeignSource, VisualFoxProWithMemosLogicalAndDates) {
    if (!pythonHas("dbf"))
        GTEST_SKIP() << "/usr/bin/python3 with the dbf module is not installed";
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    const std::string base = env.root + "/kunden";
    // The doubled backslashes leave the escapes for Python to resolve, so the script itself is
    // plain ASCII. Python counts from 0, so t[1] is the record "Gone".
    WriteBytes(env.root + "/make.py",
               "import dbf\n"
               "t = dbf.Table('" +
                   base +
                   "', 'name C(20); notiz M; privat L; seit D; anzahl I', dbf_type='vfp', "
                   "codepage='cp850')\n"
                   "t.open(dbf.READ_WRITE)\n"
                   "t.append(('M\\u00fcller', 'Erste Zeile\\r\\nzweite \\u00e4', True, dbf.Date(2003, 3, 5), 7))\n"
                   "t.append(('Gone', '', False, None, 0))\n"
                   "t.append(('Schulz', '', False, None, -12))\n"
                   "dbf.delete(t[1])\n"
                   "t.close()\n");
    const CommandResult made = RunCommand("/usr/bin/python3 '" + env.root + "/make.py' 2>&1");
    ASSERT_EQ(made.status, 0) << made.output;
    // Makes sure the module wrote the Visual FoxPro variant; otherwise the checks below could pass
    // on another format.
    ASSERT_EQ(ReadBytes(base + ".dbf")[0], '\x30');

    const Imported got = importFrom(
        env.dataDir, base + ".dbf",
        {{"NAME1", "NAME"}, {"NOTIZ", "NOTIZ"}, {"PRIVAT", "PRIVAT"}, {"ERFDATUM", "SEIT"}, {"FREI1", "ANZAHL"}});
    EXPECT_TRUE(got.result.complete);
    EXPECT_EQ(got.result.codePage, "DOS 850 (laut Tabelle)");
    // Three records were appended and one of them deleted, and the deleted one must not be
    // imported.
    ASSERT_EQ(got.records.size(), 2u);
    EXPECT_EQ(got.records[0].Name1, "M\xFCller");
    EXPECT_EQ(got.notes[0], "Erste Zeile\r\nzweite \xE4");
    EXPECT_EQ(got.records[0].Privat, 1);
    EXPECT_EQ(got.entryDates[0], "20030305");
    // The source field is a binary integer and has to arrive as decimal text; -12 in the other
    // record checks the sign.
    EXPECT_EQ(got.records[0].Frei1, "7");
    EXPECT_EQ(got.records[1].Name1, "Schulz");
    EXPECT_EQ(got.notes[1], "");
    EXPECT_EQ(got.records[1].Privat, 0);
    EXPECT_EQ(got.entryDates[1], ""); // mapped, and the source has no date
    EXPECT_EQ(got.records[1].Frei1, "-12");
}

// dBASE IV with memo (0x8B): the memo file's own block layout.
TEST(ForeignSource, DbaseFourWithMemosAsDbfreadReadsThem) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    Fixture f;
    f.version = 0x8B;
    f.fields = {{"NAME", 'C', 20}, {"BEMERKUNG", 'M', 10}};
    // A memo field holds its block number as right-aligned decimal text, and ten blanks mean that
    // there is no memo.
    f.records = {{"Meier", "         1"}, {"Lang", "          "}, {"Kurz", "         2"}};
    WriteBytes(env.root + "/ADR4.DBF", dbfBytes(f));
    // With its 8 bytes in front and 2 behind, this memo takes 710 bytes and runs through blocks 2
    // and 3, so a reader has to follow the stored length past the block border.
    const std::string second(700, 'x'); // over one block
    WriteBytes(env.root + "/ADR4.DBT", dbase4Memos({"Notiz eins\r\nmit Zeile", second}));
    if (pythonHas("dbfread")) {
        // The fixture is what dBASE IV readers expect.
        const CommandResult peer = RunCommand(
            "/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" + env.root +
            "/ADR4.DBF', encoding='latin-1'); print([(r['NAME'], (r['BEMERKUNG'] or '')[:12]) for r in t])\" 2>&1");
        // The command cuts each memo to 12 characters, which is just "Notiz eins" and its line
        // break. The full texts are compared after the import.
        EXPECT_EQ(peer.output, "[('Meier', 'Notiz eins\\r\\n'), ('Lang', ''), ('Kurz', 'xxxxxxxxxxxx')]\n");
    }
    const Imported got = importFrom(env.dataDir, env.root + "/ADR4.DBF", {{"NAME1", "NAME"}, {"NOTIZ", "BEMERKUNG"}});
    ASSERT_EQ(got.records.size(), 3u);
    // The notes must hold the text alone, without the mark and length before it or the two end
    // bytes behind it.
    EXPECT_EQ(got.notes, (std::vector<std::string>{"Notiz eins\r\nmit Zeile", "", second}));
    EXPECT_EQ(got.records[2].Name1, "Kurz");
}

// A memo mapped needs its memo file; one not mapped needs none.
TEST(ForeignSource, MemoFileOnlyWhenAMemoIsMapped) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    Fixture f;
    f.version = 0x83;
    f.fields = {{"NAME", 'C', 20}, {"NOTIZEN", 'M', 10}};
    f.records = {{"Meier", "         1"}};
    WriteBytes(env.root + "/OHNE.DBF", dbfBytes(f)); // no OHNE.DBT beside it
    const Imported names = importFrom(env.dataDir, env.root + "/OHNE.DBF", {{"NAME1", "NAME"}});
    ASSERT_EQ(names.records.size(), 1u);
    EXPECT_EQ(names.records[0].Name1, "Meier");

    const Imported memo = importFrom(env.dataDir, env.root + "/OHNE.DBF", {{"NAME1", "NAME"}, {"NOTIZ", "NOTIZEN"}});
    // The refusal has to come before the first record is appended, or the target would be left
    // with half an import.
    EXPECT_TRUE(memo.result.refused);
    EXPECT_EQ(memo.records.size(), 1u); // nothing more appended
    const std::string report = ImportReport(memo.result);
    EXPECT_NE(report.find("Memodatei fehlt"), std::string::npos) << report;
    EXPECT_NE(report.find("Es wurde nichts importiert."), std::string::npos) << report;
}

// The mark in byte 29 decides the code page; "ASCII" overrides it.
TEST(ForeignSource, CodePageMarkIsHonoured) {
    struct Case {
        unsigned char mark;
        const char* bytes; // "Müller" in that code page
        bool ascii;
        const char* said;
    };
    // Byte 0x81 is the same letter in DOS 850 and 437, and 0xFC is the same in Windows 1252 and
    // 1250. Within each pair only the reported name tells which code page was chosen.
    for (const Case& c : {Case{0x02, "M\x81ller", false, "DOS 850 (laut Tabelle)"},
                          Case{0x01, "M\x81ller", false, "DOS 437 (laut Tabelle)"},
                          Case{0x03, "M\xFCller", false, "Windows 1252 (laut Tabelle)"},
                          Case{0x00, "M\xFCller", false, "ohne Angabe (Windows 1252)"},
                          Case{0x00, "M\x81ller", true, "DOS 850 (Option ASCII)"},
                          Case{0xC8, "M\xFCller", false, "Windows 1250 (laut Tabelle)"}}) {
        // A new directory for each case keeps the target at exactly one record.
        TestEnvironment env;
        WriteAddressTable(env.dataDir, {});
        Fixture f;
        f.codePage = c.mark;
        f.fields = {{"NAME", 'C', 20}};
        f.records = {{c.bytes}};
        WriteBytes(env.root + "/CP.DBF", dbfBytes(f));
        const Imported got = importFrom(env.dataDir, env.root + "/CP.DBF", {{"NAME1", "NAME"}}, c.ascii);
        ASSERT_EQ(got.records.size(), 1u);
        EXPECT_EQ(got.records[0].Name1, "M\xFCller") << c.said;
        EXPECT_EQ(got.result.codePage, c.said);
        EXPECT_NE(ImportReport(got.result).find(std::string("Zeichensatz der Quelltabelle: ") + c.said),
                  std::string::npos);
    }
    // A code page beyond Windows-1252: the nearest form (Windows 1250's \xA3 is \xC5\x81, L with stroke).
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    Fixture f;
    f.codePage = 0xC8;
    f.fields = {{"NAME", 'C', 20}};
    f.records = {{"\xA3ukasz"}};
    WriteBytes(env.root + "/PL.DBF", dbfBytes(f));
    // In Windows-1252 the byte \xA3 is the pound sign, so "Lukasz" shows that the mark was used
    // before the nearest letter was looked for. at(0) throws if nothing was imported, which fails
    // the test.
    EXPECT_EQ(importFrom(env.dataDir, env.root + "/PL.DBF", {{"NAME1", "NAME"}}).records.at(0).Name1, "Lukasz");
}

// Logical values to PRIVAT, dates to ERFDATUM; what is neither is left empty and counted.
TEST(ForeignSource, LogicalAndDateValuesConvert) {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {});
    Fixture f;
    // SEIT is a character field, so the dates have to be recognised from their text.
    f.fields = {{"NAME", 'C', 10}, {"PRIVAT", 'L', 1}, {"SEIT", 'C', 10}};
    f.records = {{"a", "T", "20030305"}, {"b", "F", "05.03.2003"}, {"c", "y", "NotAYear"},
                 {"d", "n", "20030230"}, {"e", "?", ""},           {"f", "x", "2003-03-05"}};
    WriteBytes(env.root + "/LOG.DBF", dbfBytes(f));
    const Imported got =
        importFrom(env.dataDir, env.root + "/LOG.DBF", {{"NAME1", "NAME"}, {"PRIVAT", "PRIVAT"}, {"ERFDATUM", "SEIT"}});
    ASSERT_EQ(got.records.size(), 6u);
    std::vector<int> privat;
    for (const AddressRecord& r : got.records)
        privat.push_back(r.Privat);
    // T and y count as true, F and n as false. Both "?" and "x" are stored as 0, but "?" is how
    // dBASE writes a logical value not yet set, so only "x" is counted in notLogical.
    EXPECT_EQ(privat, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(got.entryDates, (std::vector<std::string>{"20030305", "20030305", "", "", "", "20030305"}));
    // "NotAYear" and 20030230, a day that does not exist, are counted; the empty value of record e
    // is not.
    EXPECT_EQ(got.result.notDates, 2);
    EXPECT_EQ(got.result.notLogical, 1);
    const std::string report = ImportReport(got.result);
    EXPECT_NE(report.find("2 Werte f\xFCr ERFDATUM waren kein Datum und blieben leer."), std::string::npos) << report;
    EXPECT_NE(report.find("1 Wert f\xFCr PRIVAT war weder logisch noch eine Zahl"), std::string::npos) << report;

    // Without a source for them: the defaults of a vCard import.
    const Imported plain = importFrom(env.dataDir, env.root + "/LOG.DBF", {{"NAME1", "NAME"}});
    // The target still holds the six records of the first import, so the last one is sure to come
    // from this one.
    const AddressRecord& last = plain.records.back();
    EXPECT_EQ(last.Privat, 0);
    EXPECT_EQ(last.ErfDatum, Today());
    EXPECT_EQ(last.Tag, 0);
}

TEST(ForeignSource, UnreadableVariantsAreRefusedWithTheReason) {
    TestEnvironment env;
    Fixture seven;
    seven.version = 0x8C; // dBASE 7: another header layout
    seven.fields = {{"NAME", 'C', 10}};
    Fixture zero;
    zero.fields = {{"NAME", 'C', 0}};
    Fixture shortened;
    shortened.fields = {{"NAME", 'C', 10}};
    shortened.records = {{"a"}, {"b"}};
    std::string cut = dbfBytes(shortened);
    // A record takes 1 + 10 bytes and the end mark one more, so cutting 12 bytes leaves one whole
    // record while the header still says two.
    cut.resize(cut.size() - 12); // the last record cut off
    const std::pair<std::string, const char*> cases[] = {
        {dbfBytes(seven), "das Tabellenformat 0x8C kann nicht gelesen werden"},
        {dbfBytes(zero), "hat die L\xE4nge 0"},
        {cut, "der Kopf nennt 2 Datens\xE4tze, die Datei enth\xE4lt nur 1"}};
    for (const auto& [bytes, reason] : cases) {
        WriteBytes(env.root + "/X.DBF", bytes);
        // Made anew for each case and before the table is opened, so that the count of one message
        // covers this attempt alone.
        RecordingEngineErrorSink messages;
        EXPECT_FALSE(OpenImportSource(env.root + "/X.DBF"));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find(reason), std::string::npos) << messages.Messages()[0].text;
    }
}

} // namespace
