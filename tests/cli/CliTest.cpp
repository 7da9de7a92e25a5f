// orvita-cli as users run it: the built program on tables the engine wrote,
// its output, and its exit status (check: 0 only when sound, a message per
// fault otherwise).

#include <gtest/gtest.h>

#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/PackCommit.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/engine/TableTestSupport.h"
#include "tests/support/RunCommand.h"

#include <cstdio>
#include <filesystem>

namespace orvita {
namespace {

using packtest::RecordSpec;
using tabletest::Bytes;
using testing::CommandResult;
using testing::ReadBytes;
using testing::RunCommand;
using testing::TemporaryDirectory;
using testing::WriteBytes;

// Each test builds a small database through the engine, runs the orvita-cli program on it in a
// shell command, and compares exit status, standard output and standard error with expected text.
// The fixture gives every test its own temporary directory, so tests share no files. The damage
// cases first build a sound table and index, then change or remove one file, and expect check to
// name that fault. Tables opened directly through the engine are closed before the program runs,
// so that it works on the finished files.
struct Result {
    int status = -1;
    std::string out, err;
};

class CliTest : public ::testing::Test {
protected:
    // The arguments go into the command line unquoted, so a path containing a space would be split
    // into two. Standard error is redirected to a file because RunCommand hands back a single
    // output text; the tests need both streams apart, since some messages are expected on one and
    // some on the other.
    Result Run(const std::string& arguments) {
        // Kept beside the data directory, not in it, so that a check of the whole directory never
        // meets this file.
        const std::string errFile = dir.path() + "stderr.txt";
        const CommandResult run = RunCommand(std::string(ORVITA_CLI) + " " + arguments + " 2>'" + errFile + "'");
        Result r{run.status, run.output, ReadBytes(errFile)};
        std::filesystem::remove(errFile);
        return r;
    }

    // ADRESSEN with three addresses (the second deleted) and KATGORI.
    void MakeDatabase() {
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper,
        // not the calling test.
        ASSERT_TRUE(CreateTable(data + AddressTableName, packtest::AddressNames(), packtest::AddressCodes()));
        DbfTable addresses(data + AddressTableName);
        addresses.Open();
        // One value per field, in field order: index 0 is NUMMER and index 5 is NAME1. The vector
        // is reused, so whatever is not set again carries over to the next record. Texts are
        // Windows-1252 bytes, as the table stores them.
        std::vector<std::string> v(26);
        v[0] = "1";
        v[5] = "M\xFCller, Hans";
        // The comma in the name and the quotes and line break in the memo are there for the dump
        // test, which expects all three to survive CSV quoting.
        packtest::AppendRecords(addresses, {RecordSpec{v, "Notiz mit \"Anf\xFChrung\"\r\nund Zeile 2", false}});
        v[0] = "2";
        v[5] = "Weg";
        packtest::AppendRecords(addresses, {RecordSpec{v, "gel\xF6scht", true}});
        v[0] = "3";
        v[5] = "Meier";
        packtest::AppendRecords(addresses, {RecordSpec{v, "", false}});
        addresses.Close();
        ASSERT_TRUE(CreateTable(data + CategoryTableName, {"KATEGORIEN"}, {"A40"}));
    }

    // Must stay declared before data, whose initializer calls dir.path(); members are initialized
    // in order of declaration.
    TemporaryDirectory dir;
    std::string data = dir.path() + "daten/";
    RecordingEngineErrorSink sink;
    void SetUp() override { std::filesystem::create_directory(data); }
};

TEST_F(CliTest, HelpDescribesTheCommandsAndWrongUseIsStatusTwo) {
    const Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"info", "dump", "check", "index", "pack", "Datens\xC3\xA4tze"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // Status 2 stands for wrong use: no command, an unknown command, a command without its path. A
    // well-formed command that fails gives 1 instead.
    EXPECT_EQ(Run("").status, 2);
    EXPECT_EQ(Run("frobnicate x").status, 2);
    EXPECT_EQ(Run("info").status, 2);
}

TEST_F(CliTest, InfoShowsHeaderFieldsAndCounts) {
    MakeDatabase();
    const Result r = Run(data + "adressen");
    EXPECT_EQ(r.status, 2); // no command word
    // The path is in lower case with an extension while the table was created as ADRESSEN; the
    // program has to find it all the same.
    const Result info = Run("info " + data + "adressen.dbf");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Version:          0x83 (mit Memodatei)"), std::string::npos) << info.out;
    // The header is 32 bytes, plus 32 for each of the 26 fields, plus one end byte: 32 + 832 + 1 =
    // 865.
    EXPECT_NE(info.out.find("Kopfl\xC3\xA4nge:        865"), std::string::npos);
    EXPECT_NE(info.out.find("Satzl\xC3\xA4nge:        1098"), std::string::npos);
    EXPECT_NE(info.out.find("Datens\xC3\xA4tze:       3 (davon gel\xC3\xB6scht: 1)"), std::string::npos);
    EXPECT_NE(info.out.find("   25  NOTIZ       M       10    0"), std::string::npos);
}

TEST_F(CliTest, DumpWritesLiveRecordsAsUtf8CsvWithMemos) {
    MakeDatabase();
    const Result r = Run("dump " + data + "ADRESSEN");
    ASSERT_EQ(r.status, 0) << r.err;
    // NAME1 is field 6 and NOTIZ field 25, so 25 - 6 = 19 commas lie between their values. The
    // comma after the memo leads to the empty TAG. Record 2 is deleted and must not appear.
    const std::string blanks19(19, ',');
    const std::string expected =
        "NUMMER,KATEGORIE,PRIVAT,ERFDATUM,ANREDE,NAME1,NAME2,NAME3,STRASSE,POSTFACH,PLZ,ORT,LAND,TEL1,TEL2,"
        "TEL3,TEL4,INFO,BANK,BLZ,KTO,FREI1,FREI2,FREI3,NOTIZ,TAG\r\n"
        "1,,,,,\"M\xC3\xBCller, Hans\"" +
        blanks19 +
        "\"Notiz mit \"\"Anf\xC3\xBChrung\"\"\r\nund Zeile 2\",\r\n"
        "3,,,,,Meier" +
        blanks19 + ",\r\n";
    EXPECT_EQ(r.out, expected);
}

TEST_F(CliTest, CheckFindsTheEngineWrittenDirectorySoundAndPackKeepsItSound) {
    MakeDatabase();
    // The field name is given in lower case, yet the index file must be named NAME1.NDX.
    ASSERT_EQ(Run("index " + data + "ADRESSEN name1").status, 0);
    EXPECT_TRUE(std::filesystem::exists(data + "NAME1.NDX"));
    Result check = Run("check " + data);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find(data + "ADRESSEN.DBF: in Ordnung"), std::string::npos);
    EXPECT_NE(check.out.find(data + "KATGORI.DBF: in Ordnung"), std::string::npos);

    const Result pack = Run("pack " + data + "Adressen");
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_NE(pack.out.find("1 gel\xC3\xB6schte Datens\xC3\xA4tze entfernt, 2 bleiben"), std::string::npos) << pack.out;
    // Packing renumbers the records behind a removed one, here 3 becomes 2, so an index left as it
    // was would point at wrong records.
    EXPECT_NE(pack.out.find("NAME1.NDX neu aufgebaut"), std::string::npos);
    check = Run("check " + data);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(packtest::LiveRecords(packtest::Snapshot(data + "ADRESSEN")).size(), 2u);
}

// One way to spoil a sound database. The label becomes part of the test name, so it may hold only
// letters and digits and must be unique. The function is a plain pointer, so the lambdas in the
// table cannot capture anything.
struct Damage {
    const char* label;
    void (*apply)(const std::string& data);
    const char* reported; // part of the fault message
};

void putByte(const std::string& file, std::size_t at, unsigned char value) {
    Bytes b = ReadBytes<Bytes>(file);
    b[at] = value;
    WriteBytes(file, b);
}

// Where entry n (from 1) of the NDX root page starts: root page number at
// offset 0 of the header, entry size at offset 18, entries after 4 bytes.
std::size_t rootEntry(const Bytes& ndx, int n) {
    // Only the low two bytes of the page number are read, low byte first, which suffices for the
    // tiny indexes built here.
    const std::size_t root = ndx[0] | ndx[1] << 8;
    const std::size_t entrySize = ndx[18] | ndx[19] << 8;
    // Pages are 512 bytes. With root page 1 and an entry size of 48, entry 2 would start at 512 +
    // 4 + 48 = 564. Within an entry the record number is at offset 4 and the key at offset 8.
    return root * 512 + 4 + static_cast<std::size_t>(n - 1) * entrySize;
}

const Damage Damages[] = {
    {"VersionByteUnknown", [](const std::string& d) { putByte(d + "ADRESSEN.DBF", 0, 0x30); }, "keine dBase III Datei"},
    {"MemoFileMissing", [](const std::string& d) { std::filesystem::remove(d + "ADRESSEN.DBT"); }, "Memodatei"},
    {"MemoReferencePastTheEnd",
     [](const std::string& d) {
         Bytes b = ReadBytes<Bytes>(d + "ADRESSEN.DBF");
         const std::string field = "        77";
         // The first record starts right after the 865 header bytes, and its NOTIZ field lies 1086
         // bytes into the record. The block number is ten characters, right-aligned, so the
         // replacement must be exactly that long.
         std::copy(field.begin(), field.end(), b.begin() + 865 + 1086);
         WriteBytes(d + "ADRESSEN.DBF", b);
     },
     "Memoblock 77"},
    {"RecordCountBeyondTheFile", [](const std::string& d) { putByte(d + "ADRESSEN.DBF", 4, 9); },
     "Kopf nennt 9 S\xC3\xA4tze, die Datei enth\xC3\xA4lt 3"},
    {"IndexKeysOutOfOrder",
     [](const std::string& d) {
         // The root is the one leaf; its first key gets bytes above the second's.
         Bytes b = ReadBytes<Bytes>(d + "NAME1.NDX");
         const std::size_t firstKey = rootEntry(b, 1) + 8;
         std::fill(b.begin() + firstKey, b.begin() + firstKey + 10, 'z');
         WriteBytes(d + "NAME1.NDX", b);
     },
     "NAME1.NDX: Schl\xC3\xBCssel nicht in Reihenfolge"},
    {"IndexNamesARecordTwice",
     [](const std::string& d) {
         Bytes b = ReadBytes<Bytes>(d + "NAME1.NDX");
         // Only the record number is copied; the keys stay in order, so the duplicate is the one
         // fault to be found.
         std::copy_n(b.begin() + rootEntry(b, 1) + 4, 4, b.begin() + rootEntry(b, 2) + 4);
         WriteBytes(d + "NAME1.NDX", b);
     },
     "doppelt eingetragen"},
    {"IndexFileGarbage", [](const std::string& d) { WriteBytes(d + "NAME1.NDX", Bytes(100, 0xFF)); },
     "NAME1.NDX: ung\xC3\xBCltige Indexdatei"},
    {"PackInterruptedAfterItsCommit",
     [](const std::string& d) {
         const PackFileNames names = PackFileNames::For(d + "ADRESSEN");
         // A file under the ready name is what marks a pack as committed but not finished; its
         // content equals the current data.
         WriteBytes(names.dataReady, ReadBytes(names.data));
     },
     "Komprimieren wurde abgebrochen"},
};

class CliCheckDamage : public CliTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CliCheckDamage, NamesTheFaultWithStatusOne) {
    MakeDatabase();
    // The index has to exist before the damage is applied, as several cases rewrite NAME1.NDX.
    ASSERT_EQ(Run("index " + data + "ADRESSEN NAME1").status, 0);
    GetParam().apply(data);
    const Result r = Run("check " + data);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("FEHLER: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(GetParam().reported), std::string::npos) << r.out;
    // A fault in one table must not keep check from going on to the others.
    EXPECT_NE(r.out.find(data + "KATGORI.DBF: in Ordnung"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Damages, CliCheckDamage, ::testing::ValuesIn(Damages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.label); });

// ORVITA builds an order's index afresh whenever it is chosen, so an index
// of the records as they were is no damage: a note, and status 0.
TEST_F(CliTest, AnIndexLaggingBehindTheTableIsANoteNotAFault) {
    MakeDatabase();
    ASSERT_EQ(Run("index " + data + "ADRESSEN NAME1").status, 0);
    ASSERT_EQ(Run("index " + data + "ADRESSEN NUMMER").status, 0);
    {
        // Opened without its indexes, the table grows to 4 records while both index files keep 3
        // entries. The deleted record counts in both numbers.
        DbfTable t(data + "ADRESSEN");
        t.Open();
        packtest::AppendRecords(t, {RecordSpec{{"4"}, "", false}});
        t.Close();
    }
    const Result check = Run("check " + data);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("FEHLER"), std::string::npos) << check.out;
    for (const char* index : {"NAME1.NDX", "NUMMER.NDX"})
        EXPECT_NE(check.out.find("HINWEIS: " + data + index +
                                 ": 3 Eintr\xC3\xA4ge f\xC3\xBCr 4 Datens\xC3\xA4tze (veraltet, wird beim "
                                 "n\xC3\xA4\x63hsten \xC3\x96\x66\x66nen neu aufgebaut)"),
                  std::string::npos)
            << check.out;
    EXPECT_NE(check.out.find(data + "ADRESSEN.DBF: in Ordnung"), std::string::npos) << check.out;

    // Fewer records than entries (a pack by another program) is the same lag.
    ASSERT_EQ(Run("index " + data + "ADRESSEN NAME1").status, 0);
    {
        DbfTable t(data + "ADRESSEN");
        t.Open();
        // The index just rebuilt has 4 entries. This pack drops record 2 and leaves 3 records, so
        // the entry for record 4 points past the end. The program's own pack command would have
        // rebuilt the index, hence the direct engine call.
        t.Pack();
        t.Close();
    }
    const Result afterPack = Run("check " + data);
    EXPECT_EQ(afterPack.status, 0) << afterPack.out;
    EXPECT_NE(afterPack.out.find("f\xC3\xBCr Datens\xC3\xA4tze, die es nicht mehr gibt"), std::string::npos)
        << afterPack.out;
}

// A field name that is no plain file name names no index: check neither
// reads a file outside the table's directory for it nor reports one.
TEST_F(CliTest, CheckLooksForIndexesOnlyBesideTheTable) {
    tabletest::DbfImage image;
    // Joined to the data directory, the first name would lead to PWN.NDX one level up, where the
    // test puts a file that is no index. Had check opened it, a fault would show. NAME1 has no
    // index file, which is no fault either.
    image.fields = {{"../PWN", 'C', 10, 0}, {"NAME1", 'C', 10, 0}};
    image.records = {image.Record({"a", "b"})};
    WriteBytes(data + "ODD.DBF", image.Build());
    WriteBytes(dir.path() + "PWN.NDX", std::string("not an index"));

    const Result check = Run("check " + data + "ODD");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("PWN"), std::string::npos) << check.out;
    EXPECT_EQ(check.err.find("PWN"), std::string::npos) << check.err;
}

TEST_F(CliTest, PackFinishesAnInterruptedPackFirst) {
    MakeDatabase();
    const PackFileNames names = PackFileNames::For(data + "KATGORI");
    WriteBytes(names.dataReady, ReadBytes(names.data));
    const Result r = Run("pack " + data + "KATGORI.DBF");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("abgebrochenes Komprimieren zu Ende gef\xC3\xBChrt"), std::string::npos) << r.out;
    // Check reports an unfinished pack as a fault, so status 0 also shows that the ready file is
    // gone.
    EXPECT_EQ(Run("check " + data).status, 0);
}

TEST_F(CliTest, RefusesWhatItCannotDoWithAClearMessage) {
    MakeDatabase();
    Result r = Run("index " + data + "ADRESSEN GIBTESNICHT");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kein Feld GIBTESNICHT"), std::string::npos) << r.err;
    r = Run("info " + data + "FEHLT");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nicht gefunden"), std::string::npos) << r.err;
}

TEST_F(CliTest, TablesWithLowerCaseNamesOnDiskAreUsed) {
    MakeDatabase();
    // Data and memo file are renamed together, since they belong to one table.
    std::filesystem::rename(data + "ADRESSEN.DBF", data + "adressen.dbf");
    std::filesystem::rename(data + "ADRESSEN.DBT", data + "adressen.dbt");
    EXPECT_EQ(Run("info " + data + "ADRESSEN").status, 0);
    EXPECT_EQ(Run("pack " + data + "adressen.DBF").status, 0);
    EXPECT_EQ(Run("check " + data).status, 0);
    // Pack replaces both files and must keep their lower-case names. On a case-sensitive file
    // system upper-case ones would be a second table beside the old one.
    EXPECT_FALSE(std::filesystem::exists(data + "ADRESSEN.DBT"));
    EXPECT_FALSE(std::filesystem::exists(data + "ADRESSEN.DBF"));
}

} // namespace
} // namespace orvita
