// orvita-cli beside a running ORVITA, across an interrupted pack, and with
// file contents and paths that must neither be garbled nor drive the
// terminal. The built program runs on real files; for "a terminal" it gets a
// real pseudo-terminal.

#include "tests/database/DatabaseFixture.h"
#include "tests/engine/PackTestSupport.h"
#include "tests/support/Fifo.h"
#include "tests/support/RunCommand.h"

#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"
#include "engine/DbfTable.h"
#include "engine/PackCommit.h"
#include "util/SettingsFile.h"

#include <filesystem>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace orvita::testing {
namespace {

using packtest::RecordSpec;

struct CliRun {
    int status = -1;
    std::string out, err;
};

class CliSafety : public DatabaseFixture {
protected:
    CliRun cli(const std::string& arguments) {
        const std::string errFile = dataDir() + "../stderr.txt";
        const CommandResult r = RunCommand(std::string(ORVITA_CLI) + " " + arguments + " 2>'" + errFile + "'");
        CliRun run{r.status, r.output, ReadBytes(errFile)};
        std::filesystem::remove(errFile);
        return run;
    }

    // orvita-cli with its standard output on a pseudo-terminal: what the
    // terminal received.
    std::string onTerminal(const std::vector<std::string>& arguments) {
        int master = -1, slave = -1;
        // No output processing: the test sees the bytes the program wrote.
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
            return "openpty failed";
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(slave, STDOUT_FILENO);
            ::close(master);
            ::close(slave);
            std::vector<char*> argv{const_cast<char*>(ORVITA_CLI)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ORVITA_CLI, argv.data());
            ::_exit(127);
        }
        ::close(slave);
        std::string seen;
        char chunk[4096];
        for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
            seen.append(chunk, static_cast<std::size_t>(n));
        ::close(master);
        ::waitpid(child, nullptr, 0);
        return seen;
    }

    // ADRESSEN with one address per NAME1 value, and the other two tables.
    void makeAddresses(const std::vector<std::string>& names, const std::string& memo = "") {
        CreateDatabase();
        DbfTable addresses(dataDir() + AddressTableName);
        ASSERT_TRUE(addresses.Open());
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::vector<std::string> v(26);
            v[0] = std::to_string(i + 1);
            v[5] = names[i];
            packtest::AppendRecords(addresses, {RecordSpec{v, memo, false}});
        }
        addresses.Close();
    }

    std::string table() const { return dataDir() + AddressTableName; }
};

// A running ORVITA holds its data directory: the commands that write refuse
// and change nothing, the readers work and say so in one line.
TEST_F(CliSafety, WhileTheProgramHasTheDataOpenWritersRefuseAndReadersSaySo) {
    makeAddresses({"M\xFCller", "Meier"});
    ASSERT_TRUE(OpenDatabase());
    const std::string before = ReadBytes(table() + ".DBF");

    for (const std::string& command : {"pack " + table(), "index " + table() + " NAME1"}) {
        const CliRun r = cli(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("wird gerade von einem anderen Programm benutzt"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Nichts ge\xC3\xA4ndert; erst ORVITA beenden."), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadBytes(table() + ".DBF"), before);
    EXPECT_FALSE(exists(dataDir() + "NAME1.NDX"));

    for (const std::string& command :
         {"info " + table(), "info " + dataDir(), "dump " + table(), "check " + dataDir()}) {
        const CliRun r = cli(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        EXPECT_NE(r.err.find("Hinweis: ORVITA (oder ein anderes Programm) hat die Daten in " + dataDir() +
                             " ge\xC3\xB6\x66\x66net"),
                  std::string::npos)
            << command << "\n"
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }

    CloseDatabase();
    const CliRun pack = cli("pack " + table());
    EXPECT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.err, "");
}

// A FIFO in place of a table: the readers refuse it at once with the reason
// instead of waiting for a writer (timeout turns a hang into a failure).
TEST_F(CliSafety, AFifoInPlaceOfATableIsRefusedAtOnce) {
    makeAddresses({"Meier"});
    ASSERT_TRUE(OpenDatabase());
    CloseDatabase();
    for (const char* file : {"TERMINE.DBF", "ADRESSEN.DBF"}) {
        const std::string fifo = dataDir() + file;
        const std::string kept = fifo + ".kept";
        std::filesystem::rename(fifo, kept);
        ASSERT_TRUE(MakeFifo(fifo));
        std::vector<std::string> commands = {"info " + dataDir()};
        if (std::string(file) == "TERMINE.DBF")
            commands.push_back("agenda " + dataDir() + " 01.01.2027");
        for (const std::string& command : commands) {
            const CommandResult r = RunCommand("timeout 20 " + std::string(ORVITA_CLI) + " " + command + " 2>&1");
            EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
            EXPECT_NE(r.output.find(fifo + " ist keine gew\xC3\xB6hnliche Datei"), std::string::npos) << command << "\n"
                                                                                                      << r.output;
        }
        std::filesystem::remove(fifo);
        std::filesystem::rename(kept, fifo);
    }
}

struct ReadCommand {
    const char* name;
    const char* arguments; // %T the table, %D the data directory
};

class CliAcrossAnUnfinishedPack : public CliSafety, public ::testing::WithParamInterface<ReadCommand> {};

// Killed before the last rename of a pack: the new memo file already beside
// the old data file. A reader must neither finish the pack (it writes
// nothing) nor read the mismatched pair.
TEST_P(CliAcrossAnUnfinishedPack, RefusesWithStatusOneAndChangesNothing) {
    makeAddresses({"Eins", "Zwei"}, "eine Notiz");
    const PackFileNames names = PackFileNames::For(table());
    WriteBytes(names.dataReady, ReadBytes(names.data));
    const auto listing = packtest::DirectoryListing(dataDir());

    std::string arguments = GetParam().arguments;
    if (const auto at = arguments.find("%T"); at != std::string::npos)
        arguments.replace(at, 2, table());
    if (const auto at = arguments.find("%D"); at != std::string::npos)
        arguments.replace(at, 2, dataDir());
    const CliRun r = cli(arguments);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string said = r.out + r.err;
    EXPECT_NE(said.find("Komprimieren wurde abgebrochen"), std::string::npos) << said;
    EXPECT_NE(said.find("orvita-cli pack oder der n\xC3\xA4\x63hste Start von ORVITA f\xC3\xBChrt es zu Ende"),
              std::string::npos)
        << said;
    EXPECT_EQ(r.out.find("Eins"), std::string::npos) << r.out;
    EXPECT_EQ(packtest::DirectoryListing(dataDir()), listing);
    EXPECT_EQ(ReadBytes(names.dataReady), ReadBytes(names.data));
}

const ReadCommand ReadCommands[] = {
    {"DumpOfTheTable", "dump %T"},
    {"InfoOfTheTable", "info %T"},
    {"InfoOfTheDirectory", "info %D"},
    {"CheckOfTheDirectory", "check %D"},
};

INSTANTIATE_TEST_SUITE_P(Readers, CliAcrossAnUnfinishedPack, ::testing::ValuesIn(ReadCommands),
                         [](const ::testing::TestParamInfo<ReadCommand>& info) {
                             return std::string(info.param.name);
                         });

// Paths are the file system's bytes (UTF-8 here); only table contents are
// Windows-1252.
TEST_F(CliSafety, PathsArePrintedAsTheFileSystemHasThem) {
    const std::string umlauts = dataDir() + "Daten-\xC3\xA4\xC3\xB6\xC3\xBC/";
    std::filesystem::create_directory(umlauts);
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", umlauts);
    CreateDatabase();
    const std::string garbled = "\xC3\x83\xC2\xA4";
    const std::pair<const char*, std::string> commands[] = {{"info", umlauts},
                                                            {"info", umlauts + "ADRESSEN"},
                                                            {"check", umlauts},
                                                            {"pack", umlauts + "ADRESSEN"},
                                                            {"info", umlauts + "FEHLT"}};
    for (const auto& [command, path] : commands) {
        const CliRun r = cli(std::string(command) + " '" + path + "'");
        const std::string said = r.out + r.err;
        EXPECT_NE(said.find(umlauts), std::string::npos) << command << " " << path << "\n" << said;
        EXPECT_EQ(said.find(garbled), std::string::npos) << command << " " << path << "\n" << said;
    }
}

// Bytes in the tables that a terminal would act on: CSI clearing the
// screen, OSC setting the title and writing the clipboard, the Windows-1252
// bytes that stand for C1 controls.
const std::string Hostile[] = {"\x1B[2J", "\x1B]0;Titel\x07", "\x1B]52;c;SGFsbG8=\x07",
                               "a\x81\x8D\x8F\x90\x9D"
                               "b"};

TEST_F(CliSafety, DumpOnATerminalShowsControlsAsEscapes) {
    makeAddresses({Hostile[0], Hostile[1], Hostile[2], Hostile[3]}, "Zeile 1\r\nZeile 2\x1B[31m");
    const std::string seen = onTerminal({"dump", table()});
    EXPECT_EQ(seen.find('\x1B'), std::string::npos);
    EXPECT_EQ(seen.find('\x07'), std::string::npos);
    for (unsigned char c1 = 0x80; c1 <= 0x9F; ++c1)
        EXPECT_EQ(seen.find(std::string("\xC2") + static_cast<char>(c1)), std::string::npos) << int{c1};
    for (const char* shown : {"\\x1B[2J", "\\x1B]0;Titel\\x07", "\\x1B]52;c;SGFsbG8=\\x07",
                              "a\\x81\\x8D\\x8F\\x90\\x9Db", "Zeile 1\r\nZeile 2\\x1B[31m"})
        EXPECT_NE(seen.find(shown), std::string::npos) << shown << "\n" << seen;
}

TEST_F(CliSafety, DumpToAPipeKeepsTheDataButNoRawC1Control) {
    makeAddresses({Hostile[0], Hostile[3]});
    const CliRun r = cli("dump " + table());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n1,,,,,\x1B[2J,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n2,,,,,a\\x81\\x8D\\x8F\\x90\\x9Db,"), std::string::npos) << r.out;
    for (unsigned char c1 = 0x80; c1 <= 0x9F; ++c1)
        EXPECT_EQ(r.out.find(std::string("\xC2") + static_cast<char>(c1)), std::string::npos) << int{c1};
}

TEST_F(CliSafety, InfoAndMessagesNeverPassAControlOn) {
    makeAddresses({"x"});
    // A table file name carrying ESC reaches what is printed as a path.
    const std::string odd = dataDir() + "A\x1B[2JB";
    std::filesystem::copy_file(table() + ".DBF", odd + ".DBF");
    std::filesystem::copy_file(table() + ".DBT", odd + ".DBT");
    for (const std::string command : {"info", "check", "pack"}) {
        const CliRun r = cli(command + " '" + (command == "info" ? odd : odd + ".DBF") + "'");
        EXPECT_EQ((r.out + r.err).find('\x1B'), std::string::npos) << command;
        EXPECT_NE((r.out + r.err).find("A\\x1B[2JB"), std::string::npos) << command << r.out << r.err;
    }
}

struct SafeCsvCase {
    const char* name;
    const char* value;
    const char* exact;
    const char* defused;
};

class CliSafeCsv : public CliSafety, public ::testing::WithParamInterface<SafeCsvCase> {};

TEST_P(CliSafeCsv, PrefixesFormulasOnlyWhenAsked) {
    makeAddresses({GetParam().value});
    const CliRun exact = cli("dump " + table());
    const CliRun defused = cli("dump --safe-csv " + table());
    ASSERT_EQ(exact.status, 0) << exact.err;
    ASSERT_EQ(defused.status, 0) << defused.err;
    EXPECT_NE(exact.out.find(std::string("\r\n1,,,,,") + GetParam().exact + ","), std::string::npos) << exact.out;
    EXPECT_NE(defused.out.find(std::string("\r\n1,,,,,") + GetParam().defused + ","), std::string::npos) << defused.out;
}

const SafeCsvCase SafeCsvCases[] = {
    {"Equals", "=HYPERLINK(\"x\")", "\"=HYPERLINK(\"\"x\"\")\"", "\"'=HYPERLINK(\"\"x\"\")\""},
    {"Plus", "+49 30 1234", "+49 30 1234", "'+49 30 1234"},
    {"Minus", "-2+3", "-2+3", "'-2+3"},
    {"At", "@SUMME(A1)", "@SUMME(A1)", "'@SUMME(A1)"},
    {"Tab", "\tx", "\tx", "'\tx"},
    {"FormulaCharacterInside", "a=b", "a=b", "a=b"},
};

INSTANTIATE_TEST_SUITE_P(Values, CliSafeCsv, ::testing::ValuesIn(SafeCsvCases),
                         [](const ::testing::TestParamInfo<SafeCsvCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CliSafety, HelpSaysHowDumpWritesControlsFormulasAndMemos) {
    const CliRun help = cli("--help");
    ASSERT_EQ(help.status, 0);
    for (const char* said :
         {"--safe-csv", "\\x1B", "0x81, 0x8D", "Ende der Memodatei", "16 MB", "verweigern index und pack"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
}

// Every record pointing at one memo that runs to the end of the memo file
// without its end mark: each gets the bytes up to the file's end, no more.
TEST_F(CliSafety, AMemoWithoutEndMarkIsReadToTheEndOfTheFileOnly) {
    makeAddresses({"Eins", "Zwei"}, "geteilt");
    {
        // Both records name block 1; the memo there loses its end mark.
        std::string dbf = ReadBytes(table() + ".DBF");
        const std::size_t memoField = 865 + 1086;
        dbf.replace(memoField, 10, "         1");
        dbf.replace(memoField + 1098, 10, "         1");
        WriteBytes(table() + ".DBF", dbf);
        std::string dbt = ReadBytes(table() + ".DBT");
        dbt.resize(512 + 7);
        WriteBytes(table() + ".DBT", dbt);
    }
    const CliRun r = cli("dump " + table());
    EXPECT_NE(r.out.find("1,,,,,Eins" + std::string(19, ',') + "geteilt,\r\n2,,,,,Zwei" + std::string(19, ',') +
                         "geteilt,\r\n"),
              std::string::npos)
        << r.out << r.err;
}

} // namespace
} // namespace orvita::testing
