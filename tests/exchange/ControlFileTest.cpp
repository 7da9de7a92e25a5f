// The mail-merge control file byte for byte: header, values, separators,
// marked addresses in the sort order, the DOS conversion, the quoting that
// keeps one column per field, defused formulas; its settings; and a file
// that cannot be written.

#include "exchange/core/ControlFile.h"

#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Runs WriteControlFile over a small address table and compares the bytes on disk with spelled-out
// strings, then checks the mail-merge settings and the fields on offer. The four records built
// here go through the fixture into a real table, which also gets a fifth, deleted one. The
// parameterised test varies options and sort order, while the single tests reuse the fixture for
// links, file modes, blank dates and failure. The settings tests need no table and work on the INI
// file of their own TestEnvironment. The expected strings repeat these records, so a change to a
// record must be carried into them.
std::vector<AddressRecord> letterAddresses() {
    AddressRecord meier = ListAddress(1, "Meier", "", "10115", "Berlin");
    meier.ErfDatum = DateToDayNumber(5, 3, 1995);
    // The comma forces quotes only in the case that separates by commas.
    meier.Strasse = "Hauptstr. 1, Hinterhaus";
    meier.Tag = 1;
    // Adler is the one unmarked address among the four, so a file with only marked addresses must
    // lack it. Byte F6 in the town has to come out as 94 after the DOS conversion.
    AddressRecord koeln = ListAddress(2, "Adler", "", "50667", "K\xF6ln");
    koeln.Strasse = "\"Am Dom\" 2";
    // Name and town begin with = and -, the two starts that the defusing case expects to get an
    // apostrophe in front.
    AddressRecord formula = ListAddress(3, "=HYPERLINK(\"x\")", "", "", "-Ort");
    formula.Tag = 1;
    formula.ErfDatum = DateToDayNumber(31, 12, 2026);
    // The semicolon in the town is quoted in a semicolon file and stays bare in a tab file.
    AddressRecord zander = ListAddress(4, "Zander", "", "", "Bonn;Beuel");
    zander.Tag = 1;
    zander.ErfDatum = DateToDayNumber(1, 1, 2000);
    zander.Info = "zwei\r\nZeilen";
    return {meier, koeln, formula, zander};
}

// One run of the byte comparison. The name becomes part of the test name, so it must be unique and
// made of characters GoogleTest accepts there. With byName1 the table is switched to order 6
// before writing; otherwise the addresses come as 1, 2, 3, 4.
struct FileCase {
    const char* name;
    ControlFileOptions options;
    bool byName1;
    std::string expected;
};

// Shared by the TEST_P and the TEST_F tests. GetParam is valid only in the former, so SetUp must
// not ask for it.
class ControlFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        WriteAddressTable(env.dataDir, letterAddresses());
        table = OpenAddressTable(env.dataDir);
        // A deleted address is never written.
        AddressRecord gone = ListAddress(5, "Geloescht", "", "", "Berlin");
        // The buffer is cleared and filled before Append writes it as record 5. Delete then marks
        // that record, which stays in the table and still counts in the progress total.
        table->ClearBuffer();
        StoreAddress(gone, *table);
        ASSERT_TRUE(table->Append());
        ASSERT_TRUE(table->Delete());
    }
    // SetUp does not create the directory "out"; a test that writes here has to do so first.
    std::string path() const { return env.root + "out/ADRESS.TXT"; }

    // Declared before the table so that it is destroyed after it: the table goes while its data
    // directory still exists.
    TestEnvironment env;
    std::unique_ptr<AddressTable> table;
};

// The braces fill ControlFileOptions by position. The last three are all bool, so the compiler
// would not notice a swapped pair.
ControlFileOptions Options(std::vector<std::string> fields, ControlSeparator separator, bool onlyMarked = false,
                           bool toOem = false, bool defuse = false) {
    return {std::move(fields), separator, onlyMarked, toOem, defuse};
}

TEST_P(ControlFileTest, WritesTheFileByteForByte) {
    std::filesystem::create_directory(env.root + "out");
    if (GetParam().byName1)
        table->SetOrder(6);
    RecordingProgress progress;
    ASSERT_TRUE(WriteControlFile(*table, path(), GetParam().options, &progress));
    EXPECT_EQ(ReadBytes(path()), GetParam().expected);
    EXPECT_EQ(progress.message, "Steuerdatei wird erstellt!");
    // The total is 5 even when only three marked addresses are written: it counts the table's
    // records, the deleted one included, not the lines of the file.
    EXPECT_EQ(progress.total, 5);
    EXPECT_EQ(progress.ended, 1);
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // A newly created file is readable and writable by its owner alone. The mask drops the file
    // type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

using S = ControlSeparator;
// The quoting rule can be read off the strings. A separator or line break inside a value brings
// quotes, and so does a leading quote: "Am Dom" 2 becomes """Am Dom"" 2". The quotes inside
// =HYPERLINK("x") alone do not. Sorted by name the numbers run 3, 1, 4, as = sorts before the
// letters. An unknown field keeps its header and gives empty values, and no fields at all still
// gives five line ends, one for the header and four for the addresses.
INSTANTIATE_TEST_SUITE_P(
    Files, ControlFileTest,
    ::testing::Values(
        FileCase{"NameAndTownWithSemicolon", Options({"NAME1", "ORT"}, S::Semicolon), false,
                 "NAME1;ORT\r\nMeier;Berlin\r\nAdler;K\xF6ln\r\n=HYPERLINK(\"x\");-Ort\r\nZander;\"Bonn;Beuel\"\r\n"},
        FileCase{"AsciiConvertsValuesNeverTheHeader", Options({"ORT", "GR\xDC\xDF"}, S::Tab, false, true), false,
                 "ORT\tGR\xDC\xDF\r\nBerlin\t\r\nK\x94ln\t\r\n-Ort\t\r\nBonn;Beuel\t\r\n"},
        FileCase{"OnlyMarkedInSortOrder", Options({"NUMMER", "NAME1"}, S::Comma, true), true,
                 "NUMMER,NAME1\r\n3,=HYPERLINK(\"x\")\r\n1,Meier\r\n4,Zander\r\n"},
        FileCase{"EntryDateAsDayMonthYear", Options({"NAME1", "ERFDATUM"}, S::Semicolon, true), false,
                 "NAME1;ERFDATUM\r\nMeier;05.03.1995\r\n=HYPERLINK(\"x\");31.12.2026\r\nZander;01.01.2000\r\n"},
        FileCase{
            "ValuesWithSeparatorQuoteOrLineBreakAreQuoted", Options({"STRASSE", "INFO"}, S::Comma), false,
            "STRASSE,INFO\r\n\"Hauptstr. 1, Hinterhaus\",\r\n\"\"\"Am Dom\"\" 2\",\r\n,\r\n,\"zwei\r\nZeilen\"\r\n"},
        FileCase{"FormulasDefusedWhenAsked", Options({"NAME1", "ORT"}, S::Tab, true, false, true), false,
                 "NAME1\tORT\r\nMeier\tBerlin\r\n'=HYPERLINK(\"x\")\t'-Ort\r\nZander\tBonn;Beuel\r\n"},
        FileCase{"UnknownFieldGivesEmptyValues", Options({"NAME1", "TELEFAX"}, S::Semicolon, true), false,
                 "NAME1;TELEFAX\r\nMeier;\r\n=HYPERLINK(\"x\");\r\nZander;\r\n"},
        FileCase{"NoFieldsChosen", Options({}, S::Comma), false, "\r\n\r\n\r\n\r\n\r\n"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(ControlFileTest, ReplacesAnOldFileAndTheFileALinkNames) {
    const std::string target = env.root + "elsewhere.txt";
    WriteBytes(target, "keep");
    std::filesystem::create_directory(env.root + "out");
    std::filesystem::create_symlink(target, path());
    ASSERT_TRUE(WriteControlFile(*table, path(), Options({"NAME1"}, S::Comma, true)));
    // Writing goes through the link: the link survives, and its target loses the old "keep"
    // entirely.
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(ReadBytes(target), "NAME1\r\nMeier\r\n=HYPERLINK(\"x\")\r\nZander\r\n");
    // This removes the link, not its target, so the next write creates a regular file at the path.
    std::filesystem::remove(path());
    ASSERT_TRUE(WriteControlFile(*table, path(), Options({"NAME1"}, S::Comma, true)));
    // An existing file keeps its mode.
    ::chmod(path().c_str(), 0644);
    ASSERT_TRUE(WriteControlFile(*table, path(), Options({"ORT"}, S::Comma, true)));
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(env.root + "out", std::filesystem::path(path()).parent_path().string());
    // One entry in the directory means that no temporary file was left beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.root + "out"), {}), 1);
}

// An imported address often has no capture date: it is written empty, not
// as the day a blank date field reads as.
TEST_F(ControlFileTest, ABlankDateIsWrittenEmpty) {
    std::filesystem::create_directory(env.root + "out");
    // SetFieldString and Update work on the current record, so Adler must be made current first.
    ASSERT_TRUE(table->GoToRecord(2));
    table->SetFieldString(table->FieldNumber("ERFDATUM"), "");
    ASSERT_TRUE(table->Update());
    // Adler is unmarked, so the blank date shows only when all addresses are written.
    ASSERT_TRUE(WriteControlFile(*table, path(), Options({"NAME1", "ERFDATUM"}, S::Semicolon)));
    EXPECT_EQ(ReadBytes(path()),
              "NAME1;ERFDATUM\r\nMeier;05.03.1995\r\nAdler;\r\n=HYPERLINK(\"x\");31.12.2026\r\nZander;01.01.2000\r\n");
}

TEST_F(ControlFileTest, AFileThatCannotBeCreatedIsReported) {
    int error = 0;
    RecordingProgress progress;
    EXPECT_FALSE(
        WriteControlFile(*table, env.root + "missing/ADRESS.TXT", Options({"NAME1"}, S::Comma), &progress, &error));
    EXPECT_EQ(error, ENOENT);
    // The progress has not begun, so the file must be opened before the display is started.
    EXPECT_EQ(progress.begun, 0);
}

TEST(MailMergeSettingsTest, DefaultsAndRoundTrip) {
    TestEnvironment env;
    MailMergeSettings defaults = ReadMailMergeSettings();
    EXPECT_EQ(defaults.path, DefaultControlFilePath());
    EXPECT_EQ(defaults.options.separator, S::Comma);
    EXPECT_FALSE(defaults.options.onlyMarked);
    EXPECT_FALSE(defaults.options.toOem);
    EXPECT_FALSE(defaults.options.defuseFormulas);
    EXPECT_TRUE(defaults.options.fields.empty());

    MailMergeSettings settings;
    settings.path = "/tmp/Briefe/ADRESS.TXT";
    // All three switches differ from their defaults, so one that was not stored would read back as
    // false.
    settings.options = Options({"NAME1", "ORT", "FREI1"}, S::Semicolon, true, true, true);
    WriteMailMergeSettings(settings);
    const MailMergeSettings back = ReadMailMergeSettings();
    EXPECT_EQ(back.path, settings.path);
    EXPECT_EQ(back.options.fields, settings.options.fields);
    EXPECT_EQ(back.options.separator, S::Semicolon);
    EXPECT_TRUE(back.options.onlyMarked);
    EXPECT_TRUE(back.options.toOem);
    EXPECT_TRUE(back.options.defuseFormulas);
    // Reading the raw text pins the key names and number codes, which a round trip alone would
    // not. The FELD keys count from 1.
    const std::string ini = ReadBytes(env.configDir + "ORVITA.INI");
    for (const char* line : {"DATEINAME=/tmp/Briefe/ADRESS.TXT", "BEGRENZUNG=2", "MARKIERTE=1", "ASCII=1", "FELDZAHL=3",
                             "FELD1=NAME1", "FELD3=FREI1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;

    // No separator has the code 7; the reader reports this in separatorKnown.
    SettingsFile::WriteInt(MailMergeSection, "BEGRENZUNG", 7);
    EXPECT_FALSE(ReadMailMergeSettings().separatorKnown);
}

// Sets an environment variable for the guard's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv, which may invalidate the pointer getenv returned. An empty
        // optional means the variable was not set, which differs from being set to an empty text.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Until the user names a file, it goes to the documents directory the
// desktop names, else the home directory; never relative to wherever the
// program was started.
TEST(MailMergeSettingsTest, DefaultFileIsInTheDocumentsDirectory) {
    TestEnvironment env;
    const std::string home = env.root + "/home/";
    std::filesystem::create_directories(home + ".config");
    const ScopedVariable homeVariable("HOME", home);
    const ScopedVariable configVariable("XDG_CONFIG_HOME", home + ".config");
    struct Case {
        const char* userDirs; // nullptr: no file
        std::string expected;
    };
    // The cases cover no file, a path with $HOME expanded, an absolute path, and a relative one,
    // which is ignored in favour of the home directory.
    for (const Case& c : {Case{nullptr, home + "ADRESS.TXT"},
                          Case{"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                               home + "Dokumente/ADRESS.TXT"},
                          Case{"XDG_DOCUMENTS_DIR=\"/srv/akten\"\n", "/srv/akten/ADRESS.TXT"},
                          Case{"XDG_DOCUMENTS_DIR=\"akten\"\n", home + "ADRESS.TXT"}}) {
        // Removed on each pass so that no case sees the file of the one before; a missing file is
        // no error here.
        std::filesystem::remove(home + ".config/user-dirs.dirs");
        if (c.userDirs)
            WriteBytes(home + ".config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(ReadMailMergeSettings().path, c.expected) << (c.userDirs ? c.userDirs : "no file");
    }
}

TEST(MailMergeFieldsTest, OfferedFieldsLeaveOutInfoNotesAndMark) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {});
    auto table = OpenAddressTable(dir.path());
    const std::vector<std::string> names = MailMergeFieldNames(*table);
    // Asserted, because the checks below index into the list and take its last entry.
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names[3], "ERFDATUM");
    EXPECT_EQ(std::count(names.begin(), names.end(), "INFO"), 0);
    EXPECT_EQ(names.back(), "FREI3");
}

} // namespace
