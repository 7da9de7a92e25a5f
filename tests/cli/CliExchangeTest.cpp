// mark, merge and import as users run them: the built orvita-cli on one
// copy of a data directory, the functions the dialogs call on another copy
// of the same data, and the files compared byte for byte; wrong use, a
// refused source and a running program change nothing.

#include "database/DataDirectoryLock.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "engine/DbfIndex.h"
#include "engine/EngineErrors.h"
#include "exchange/core/AddressImport.h"
#include "exchange/core/ControlFile.h"
#include "exchange/core/MarkingQuery.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace orvita {
namespace {

using testing::ReadBytes;
using testing::TemporaryDirectory;

// Checks the exchange commands by doing the same work twice: once through the built program and
// once through direct calls in the test process, each on its own directory filled with the same
// addresses. Equal bytes in the tables and control files then prove equal behaviour, and literal
// texts pin down results that both sides might get wrong alike. Parameterised cases cover the
// merge options and the refused calls. Changes to the starting data must be made to both
// directories, and record numbers, counts and expected fragments depend on them.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// The tag is the address's mark: 1 counts as marked, the default 0 does not.
AddressRecord address(std::int32_t nummer, const std::string& name, const std::string& plz, const std::string& ort,
                      const std::string& strasse = "", std::int16_t tag = 0) {
    AddressRecord a = testing::ListAddress(nummer, name, "", plz, ort);
    a.Strasse = strasse;
    a.Tag = tag;
    return a;
}

// Gives a test two data directories with the same content. GoogleTest builds the fixture anew for
// each test and each parameter, so marks and imports never carry over.
class CliExchange : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& dir : {cli.path(), dialog.path()}) {
            testing::WriteAddressTable(dir, {address(7, "Zander", "12345", "berlin", "Hauptstr. 1, Hinterhaus"),
                                             address(3, "M\xFCller", "9000", "BERLIN", "=1+2"),
                                             address(5, "Alt", "01234", "Berlin"),
                                             address(1, "Kr\xE4mer", "50667", "K\xF6ln", "Weg \"A\"", 1),
                                             address(9, "Weg", "20000", "Berlin"), address(2, "Ost", "30000", "Bonn")});
            auto table = testing::OpenAddressTable(dir);
            // Record 5 is Weg, number 9. It stays in the file as a deleted record, which leaves
            // five live addresses out of six and lets the tests show that it is neither marked nor
            // written out.
            ASSERT_TRUE(table->GoToRecord(5));
            ASSERT_TRUE(table->Delete());
        }
    }

    CliRun run(const std::string& arguments) {
        // Standard error goes through a file because RunCommand hands back a single output text,
        // and the tests must tell the report from the complaint.
        const std::string errFile = scratch.path() + "stderr.txt";
        const testing::CommandResult r =
            testing::RunCommand(std::string(ORVITA_CLI) + " " + arguments + " 2>'" + errFile + "'");
        CliRun result{r.status, r.output, ReadBytes(errFile)};
        std::filesystem::remove(errFile);
        return result;
    }

    // Reads the whole file, so a comparison also covers the header, the marks and the deleted
    // record.
    std::string table(const TemporaryDirectory& dir) const { return ReadBytes(dir.path() + "ADRESSEN.DBF"); }

    // The dialog's table as the program has it: in NAME1 order.
    std::unique_ptr<AddressTable> programTable(int order = 6) {
        auto t = testing::OpenAddressTable(dialog.path());
        // The order number chooses the index: 6 is NAME1, and the merge cases use 11 for the
        // postcode and 12 for the town.
        t->SetOrder(order);
        return t;
    }

    // Scratch takes the exported files, the import source and the caught errors, so the two data
    // directories hold nothing but their own files.
    TemporaryDirectory cli, dialog, scratch;
    // Collects engine messages raised in the test process, that is by the direct calls. The
    // command is a process of its own and tells its errors on standard error.
    RecordingEngineErrorSink messages;
};

TEST_F(CliExchange, MarkAndClearLeaveTheTableAsTheQueryDialogDoes) {
    // ORT = berlin and PLZ > 10000: 12345 and 9000 qualify (text order),
    // 01234 does not; the deleted Berlin address stays unmarked.
    CliRun r = run("mark " + cli.path() + " ORT=berlin 'PLZ>10000'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 Adressen markiert\n"); // with the one marked before
    {
        // The block ends the table object's life before the two files are compared.
        auto t = programTable();
        ASSERT_TRUE(RunMarkingQuery(*t, {MakeCriterion(*t, "ORT", "berlin", QueryOperator::Equal),
                                         MakeCriterion(*t, "PLZ", "10000", QueryOperator::Greater)}));
    }
    EXPECT_EQ(table(cli), table(dialog));
    // The number is the address's NUMMER, not its record: 5 is Alt, whose postcode 01234 sorts
    // below 10000, and 9 is the deleted Weg.
    EXPECT_FALSE(testing::IsMarked(*testing::OpenAddressTable(cli.path()), 5));
    EXPECT_FALSE(testing::IsMarked(*testing::OpenAddressTable(cli.path()), 9));

    // A second query adds its marks; NUMMER compares as a number, names in
    // any letter case.
    r = run("mark " + cli.path() + " 'nummer<3' 'Ort<>Bonn'");
    // Numbers below 3 are Krämer in Köln and Ost in Bonn. Only Krämer is outside Bonn and he is
    // marked already, so the total stays 3.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 Adressen markiert\n");
    r = run("mark " + cli.path() + " 'NUMMER>2' 'NUMMER<6' ORT=Bonn");
    // Numbers 3 to 5 are Müller and Alt, neither in Bonn. A query without a hit succeeds and takes
    // no earlier mark away.
    EXPECT_EQ(r.out, "3 Adressen markiert\n");
    {
        auto t = programTable();
        ASSERT_TRUE(RunMarkingQuery(*t, {MakeCriterion(*t, "NUMMER", "3", QueryOperator::Less),
                                         MakeCriterion(*t, "ORT", "Bonn", QueryOperator::NotEqual)}));
        ASSERT_TRUE(RunMarkingQuery(*t, {MakeCriterion(*t, "NUMMER", "2", QueryOperator::Greater),
                                         MakeCriterion(*t, "NUMMER", "6", QueryOperator::Less),
                                         MakeCriterion(*t, "ORT", "Bonn", QueryOperator::Equal)}));
    }
    EXPECT_EQ(table(cli), table(dialog));

    // Umlauts come typed in UTF-8.
    r = run("mark " + cli.path() + " 'ORT=K\xC3\xB6ln'");
    // Only Krämer lives in Köln and is marked already, so the total stays 3.
    EXPECT_EQ(r.out, "3 Adressen markiert\n");

    r = run("mark " + cli.path() + " --clear");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 Adressen markiert\n");
    // The temporary table is gone at the end of this statement, before the files are read.
    ASSERT_TRUE(ClearAllMarks(*programTable()));
    EXPECT_EQ(table(cli), table(dialog));
    EXPECT_TRUE(messages.Messages().empty());
}

// States one export twice: as command line options, and as the option structure and index order
// for the direct call. Both must describe the same choice, or the byte comparison fails.
struct MergeCase {
    const char* name;
    const char* options;
    // Filled by position: fields, separator, then the switches for marked addresses only, DOS
    // characters and defused formulas.
    ControlFileOptions expected;
    int order;
    const char* fragment; // what the file must hold (Windows-1252 or code page 850)
};

// Takes the directories and helpers from CliExchange and adds one export per parameter.
class CliMerge : public CliExchange, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(CliMerge, WritesTheControlFileTheDialogWrites) {
    const MergeCase& c = GetParam();
    const std::string file = scratch.path() + "cli.txt";
    const CliRun r = run("merge " + cli.path() + " " + file + " " + c.options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, file + " geschrieben\n");
    const std::string expected = scratch.path() + "dialog.txt";
    // The same data and options go through the direct call into a second file, so that neither
    // result overwrites the other.
    ASSERT_TRUE(WriteControlFile(*programTable(c.order), expected, c.expected));
    EXPECT_EQ(ReadBytes(file), ReadBytes(expected));
    // The byte comparison alone would pass if both sides were wrong in the same way; the fragment
    // fixes the expected text.
    EXPECT_NE(ReadBytes(file).find(c.fragment), std::string::npos) << ReadBytes(file);
    EXPECT_EQ(table(cli), table(dialog)) << "merge changes no address";
}

// Live names sort as Alt, Krämer, Müller, Ost, Zander. A value holding the separator is quoted,
// while Weg "A" with only inner quotes stays bare. Postcodes sort as text, 01234, 12345, 30000,
// 50667, 9000, so that fragment ends before Müller's row with =1+2, which the byte comparison
// covers. The marked-only fragment stops at the tab before the date and leaves its value to the
// comparison as well.
const MergeCase MergeCases[] = {
    {"NameAndTownWithSemicolons",
     "--fields NAME1,ORT --separator semikolon",
     {{"NAME1", "ORT"}, ControlSeparator::Semicolon},
     6,
     "NAME1;ORT\r\nAlt;Berlin\r\nKr\xE4mer;K\xF6ln\r\n"},
    {"StreetWithCommaQuotedInNameOrder",
     "--fields name1,STRASSE,PLZ",
     {{"NAME1", "STRASSE", "PLZ"}, ControlSeparator::Comma},
     6,
     "Kr\xE4mer,Weg \"A\",50667\r\nM\xFCller,=1+2,9000\r\nOst,,30000\r\nZander,\"Hauptstr. 1, Hinterhaus\",12345\r\n"},
    {"MarkedOnlyInDosCharactersWithTabs",
     "--fields NAME1,ORT,ERFDATUM --separator tab --marked --ascii",
     {{"NAME1", "ORT", "ERFDATUM"}, ControlSeparator::Tab, true, true},
     6,
     "NAME1\tORT\tERFDATUM\r\nKr\x84mer\tK\x94ln\t"},
    {"PostcodeOrderWithFormulasDefused",
     "--order plz --safe-csv --fields NUMMER,STRASSE,ORT",
     {{"NUMMER", "STRASSE", "ORT"}, ControlSeparator::Comma, false, false, true},
     11,
     "NUMMER,STRASSE,ORT\r\n5,,Berlin\r\n7,\"Hauptstr. 1, Hinterhaus\",berlin\r\n2,,Bonn\r\n"},
    {"TownOrder",
     "--fields ORT,NAME1 --order ORT",
     {{"ORT", "NAME1"}, ControlSeparator::Comma},
     12,
     "Bonn,Ost\r\nK\xF6ln,Kr\xE4mer\r\n"},
};

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Options, CliMerge, ::testing::ValuesIn(MergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// A foreign table KUNDEN in lower-case files with DOS umlauts, its second
// record deleted.
std::string writeSource(const std::string& dir) {
    const std::string base = dir + "KUNDEN";
    CreateTable(base, {"NACHNAME", "WOHNORT", "TELEFON"}, {"A30", "A20", "A20"});
    DbfTable source(base);
    source.Open();
    // The bytes 81 and 94 are ü and ö in code page 850; read as Windows-1252 they would be other
    // characters, which is why the import needs its ASCII option.
    const char* const people[][3] = {
        {"M\x81ller", "K\x94ln", "0221"}, {"Weg", "Bonn", "0228"}, {"Alt", "Ulm", "0731"}, {"Neu", "Aue", ""}};
    for (const auto& person : people) {
        source.ClearBuffer();
        // Table fields count from 1, the array from 0.
        for (int f = 0; f < 3; ++f)
            source.SetFieldString(f + 1, person[f]);
        source.Append();
    }
    // Drops Weg, so an import of this source appends three addresses and not four.
    source.GoToRecord(2);
    source.Delete();
    source.Close();
    // The table was created and filled as KUNDEN.DBF. It is renamed only after closing, and
    // callers must use the returned lower-case path.
    std::rename((base + ".DBF").c_str(), (dir + "kunden.dbf").c_str());
    return dir + "kunden.dbf";
}

// GIS and Python tools write field names in lower or mixed case: they match in any case.
TEST_F(CliExchange, SourceFieldNamesMatchInAnyLetterCase) {
    const std::string source = writeSource(scratch.path());
    std::string bytes = ReadBytes(source);
    // The new name has the same eight letters, so nothing in the header moves. The first hit is
    // the field's name in the header, which comes before the records. If the name were not found,
    // replace would throw and end the test.
    bytes.replace(bytes.find("NACHNAME"), 8, "Nachname");
    testing::WriteBytes(source, bytes);
    const CliRun info = run("info " + source);
    EXPECT_NE(info.out.find("Nachname"), std::string::npos) << info.out;
    // Each pass appends the same three people again; the import does not turn away repeated
    // addresses, so the count stays 3.
    for (const char* map : {"NAME1=Nachname", "NAME1=NACHNAME", "NAME1=nachname"}) {
        const CliRun r = run("import " + cli.path() + " " + source + " --map " + map);
        EXPECT_EQ(r.status, 0) << map << ": " << r.err;
        // Searching backwards from position 0 can only match at the start, so this checks the
        // first line and allows more text after it.
        EXPECT_EQ(r.out.rfind("3 Adressen angef\xC3\xBCgt\n", 0), 0u) << r.out;
    }
}

TEST_F(CliExchange, ImportAppendsWhatTheImportDialogAppends) {
    const std::string source = writeSource(scratch.path());
    // An index the user keeps beside the table is built anew afterwards.
    testing::OpenAddressTable(cli.path())->SetOrder(6);
    // Each pair names the target field first and the source field second, and letter case matters
    // on neither side.
    const CliRun r =
        run("import " + cli.path() + " " + source + " --map NAME1=nachname,ort=WOHNORT,TEL1=TELEFON --ascii");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 Adressen angef\xC3\xBCgt\nZeichensatz der Quelltabelle: DOS 850 (Option ASCII)\n");
    {
        auto t = programTable();
        auto from = OpenImportSource(source);
        ASSERT_TRUE(from);
        // Holds an entry for each target field; only the three that the command line also names
        // get a source, the others stay at their defaults.
        std::vector<ImportMapping> mappings = DefaultMappings(*t);
        for (ImportMapping& m : mappings) {
            const char* name = m.targetName == "NAME1"  ? "NACHNAME"
                               : m.targetName == "ORT"  ? "WOHNORT"
                               : m.targetName == "TEL1" ? "TELEFON"
                                                        : nullptr;
            if (name) {
                ASSERT_TRUE(AssignSource(m, *from, name));
            }
        }
        // The last argument is the counterpart of --ascii. Without it on both sides the umlauts,
        // and so the files, would differ.
        ASSERT_EQ(ImportAddresses(*t, *from, mappings, true).appended, 3);
    }
    EXPECT_EQ(table(cli), table(dialog));

    // Numbers fill the gaps (4, 6, 8), the ü arrives as 0xFC.
    auto t = testing::OpenAddressTable(cli.path());
    // Deleted records keep their place, so six records stand before the import and the first new
    // one is record 7. Numbers 1, 2, 3, 5 and 7 are in use, which makes 4 the first free one.
    ASSERT_TRUE(t->GoToRecord(7));
    EXPECT_EQ(t->FieldLong(1), 4);
    EXPECT_EQ(t->FieldText(6), "M\xFCller");
    // Opens the index made before the import. The walk below follows it, so addresses missing from
    // the index would make the count too small.
    t->OpenIndexes("NAME1");
    int entries = 0;
    for (bool live = t->First(); live; live = t->Next())
        ++entries;
    EXPECT_EQ(entries, 8); // six live addresses before, three appended
    EXPECT_TRUE(messages.Messages().empty());
}

// One call that must be refused. Status 2 marks wrong use, where the usage line is expected too;
// status 1 marks a call whose directory or source cannot be used.
struct FailedCall {
    const char* name;
    const char* arguments; // %D the data directory, %F a file in the scratch directory, %S the import source
    int status;
    const char* told; // part of standard error (UTF-8)
};

class CliExchangeRefusal : public CliExchange, public ::testing::WithParamInterface<FailedCall> {};

// Nothing changes, no control file appears, and the reason is told.
TEST_P(CliExchangeRefusal, ChangesNothing) {
    const FailedCall& c = GetParam();
    const std::string source = writeSource(scratch.path());
    // Has the name of a table but only a hundred equal bytes as content; the mark %L stands for
    // it.
    testing::WriteBytes(scratch.path() + "LEER.DBF", std::string(100, 'x'));
    std::string arguments = c.arguments;
    // Replaces each two-character mark wherever it occurs. A value must not contain its own mark,
    // or the inner loop would not end.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%D", cli.path()},
                                      {"%F", scratch.path() + "out.txt"},
                                      {"%S", source},
                                      {"%L", scratch.path() + "LEER.DBF"}})
        for (std::size_t at; (at = arguments.find(mark)) != std::string::npos;)
            arguments.replace(at, 2, value);
    // Taken after the source is written and just before the command, so any difference later comes
    // from the command.
    const std::string before = table(cli);
    const CliRun r = run(arguments);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    if (c.status == 2) {
        EXPECT_NE(r.err.find("Aufruf: orvita-cli "), std::string::npos) << r.err;
    }
    EXPECT_EQ(table(cli), before);
    // This is the path behind %F: a refused merge must not leave even an empty file there.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "out.txt"));
}

// The euro sign exists in Windows-1252 and the infinity sign after it does not, so the second
// character causes that refusal. NAME1 and name1 are one target, as field names match in any case.
// ERFDATUM can be exported but not queried.
const FailedCall FailedCalls[] = {
    {"MarkWithoutCriteria", "mark %D", 2, "Aufruf: orvita-cli mark VERZ KRITERIUM"},
    {"MarkClearWithCriteria", "mark %D --clear ORT=Bonn", 2, "--clear steht allein"},
    {"MarkWithoutOperator", "mark %D ORT", 2, "erwartet FELD=WERT"},
    {"MarkOnAFieldNotOffered", "mark %D ERFDATUM=01.01.2000", 2, "kein abfragbares Feld \"ERFDATUM\""},
    {"MarkWithAnEmptyValue", "mark %D ORT= NAME1=Alt", 2, "1 bis 40 Zeichen"},
    {"MarkWithACharacterTheTableCannotHold", "mark %D 'ORT=\xE2\x82\xAC\xE2\x88\x9E'", 2, "Windows-1252"},
    {"MarkWithoutADirectory", "mark %F ORT=Bonn", 1, "ist kein Verzeichnis"},
    {"MergeWithoutFields", "merge %D %F --ascii", 2, "--fields fehlt"},
    {"MergeWithAFieldNotOffered", "merge %D %F --fields NAME1,INFO", 2, "Feld \"INFO\" steht nicht zur Wahl"},
    {"MergeWithAnUnknownSeparator", "merge %D %F --fields NAME1 --separator strich", 2, "komma, tab oder semikolon"},
    {"MergeInAnOrderNotOffered", "merge %D %F --fields NAME1 --order STRASSE", 2, "NAME1 NAME2 PLZ ORT TEL1"},
    {"MergeWithAnUnknownOption", "merge %D %F --fields NAME1 --alle", 2, "Unbekannte Angabe \"--alle\""},
    {"ImportWithoutMapping", "import %D %S", 2, "--map fehlt"},
    {"ImportOntoTheNumber", "import %D %S --map NUMMER=NACHNAME", 2, "kein Zielfeld \"NUMMER\""},
    {"ImportFromAMissingField", "import %D %S --map NAME1=VORNAME", 2, "kein Feld \"VORNAME\""},
    {"ImportOneTargetTwice", "import %D %S --map NAME1=NACHNAME,name1=WOHNORT", 2, "schon zugeordnet"},
    {"ImportAHalfPair", "import %D %S --map NAME1=", 2, "erwartet ZIELFELD=QUELLFELD"},
    {"ImportFromAFileThatIsNoTable", "import %D %L --map NAME1=NACHNAME", 1, "LEER.DBF"},
};

INSTANTIATE_TEST_SUITE_P(Calls, CliExchangeRefusal, ::testing::ValuesIn(FailedCalls),
                         [](const ::testing::TestParamInfo<FailedCall>& info) { return info.param.name; });

// The running program holds the data directory: all three refuse.
TEST_F(CliExchange, WhileTheProgramHasTheDataOpenEachRefuses) {
    // The test process plays the running program. The lock object lives to the end of the test, so
    // it is held during every command.
    DataDirectoryLock program;
    ASSERT_EQ(program.Acquire(cli.path(), LockKind::Exclusive), LockResult::Acquired);
    const std::string source = writeSource(scratch.path());
    const std::string file = scratch.path() + "out.txt";
    const std::string before = table(cli);
    // The calls are well formed and would otherwise be carried out, so the refusal can only come
    // from the lock, and the status is 1 and not 2.
    for (const std::string& command : {"mark " + cli.path() + " ORT=Bonn", "mark " + cli.path() + " --clear",
                                       "merge " + cli.path() + " " + file + " --fields NAME1",
                                       "import " + cli.path() + " " + source + " --map NAME1=NACHNAME"}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("wird gerade von einem anderen Programm benutzt"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Nichts ge\xC3\xA4ndert; erst ORVITA beenden."), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << command;
    }
    EXPECT_EQ(table(cli), before);
    EXPECT_FALSE(std::filesystem::exists(file));
    // No order was set on this directory, so an index here would mean that a command had begun
    // work before it refused.
    EXPECT_FALSE(std::filesystem::exists(cli.path() + "NAME1.NDX"));
}

TEST_F(CliExchange, HelpNamesTheCommands) {
    // Help that was asked for goes to standard output with status 0, while wrong use puts its
    // usage line on standard error with status 2.
    const CliRun r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* line : {"  mark VERZ KRITERIUM...", "  mark VERZ --clear", "  merge VERZ DATEI --fields",
                             "  import VERZ QUELLTABELLE --map ZIELFELD=QUELLFELD"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

} // namespace
} // namespace orvita
