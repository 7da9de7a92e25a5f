// orvita-cli ical and import-ical as users run them: a round trip between two
// data directories, bad files refused with nothing written, and the data
// directory's lock.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/RunCommand.h"

#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"
#include "platform/FileNames.h"

#include <filesystem>
#include <fstream>

namespace orvita::testing {
namespace {

// Runs the built command-line program as a child process and checks its exit status, its messages
// and what ends up in the tables. The in-process database and the child work on the same files, so
// a test closes the database before a command that has to write there, except where holding the
// directory is the point. Tables are filled through the fixture, calendar files are written byte
// for byte, and results are read back by opening the tables again. Paths handed to the program
// pass through the shell and therefore need quoting.
class CliICalendar : public DatabaseFixture {
protected:
    // The fixed time zone keeps local times independent of the machine's setting. Since stderr is
    // merged into the output, refusals and success messages are both searched in
    // CommandResult::output.
    CommandResult cli(const std::string& arguments) {
        return RunCommand("TZ=Europe/Berlin " + std::string(ORVITA_CLI) + " " + arguments + " 2>&1");
    }
    // Single quotes keep blanks and shell characters literal; the path must not contain a single
    // quote itself.
    std::string quoted(const std::string& path) { return "'" + path + "'"; }
    // Binary mode keeps \r\n and NUL bytes as given. The temporary stream is closed at the end of
    // the statement, so the file is complete before a command reads it.
    void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Needs an open database. Records are visited by number, starting at 1, so the result follows
    // the table and not the sequence of the dates.
    std::vector<AppointmentRecord> appointments() {
        std::vector<AppointmentRecord> records;
        AppointmentTable& table = *appointmentTable();
        for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
            table.GoToRecord(n);
            AppointmentRecord r = LoadAppointment(table);
            // The record number says where a record sits, not what it holds. With it zeroed,
            // records from two tables compare equal when their contents do.
            r.RecordNo = 0;
            records.push_back(r);
        }
        return records;
    }
};

// Exports one directory twice, once by absolute path and once by a relative path ending in "/.",
// and expects the same UID lines in the same sequence.
TEST_F(CliICalendar, UidsAreTheSameWhicheverWayTheDirectoryIsNamed) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AppendAppointment(*appointmentTable(), "2612221430", "Sitzung");
    periodicAppointments().Insert(WeeklyAppointment(800, "Montagsrunde", 1));
    CloseDatabase();
    auto uids = [&](const std::string& directory) {
        const std::string file = dataDir() + "u.ics";
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
        // returning a vector does not allow.
        EXPECT_EQ(cli("ical " + quoted(directory) + " " + quoted(file)).status, 0);
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("UID:", 0) == 0)
                found.push_back(line);
        return found;
    };
    const std::vector<std::string> absolute = uids(dataDir());
    // One single and one weekly appointment give two UIDs. The check is fatal because the next
    // line indexes both.
    ASSERT_EQ(absolute.size(), 2u);
    EXPECT_NE(absolute[0], absolute[1]);
    // dataDir() ends in a slash, so the first parent_path() only strips that slash and the second
    // one goes up a level: /tmp/x/data/ gives /tmp/x to change into and "data/." as the argument.
    const std::filesystem::path data(dataDir());
    // The parentheses confine the cd to a subshell. The output path stays absolute, as a relative
    // one would be resolved after the cd.
    const std::string relative = "(cd " + quoted(data.parent_path().parent_path().string()) + " && TZ=Europe/Berlin " +
                                 ORVITA_CLI + " ical " + quoted(data.parent_path().filename().string() + "/.") + " " +
                                 quoted(dataDir() + "r.ics") + ")";
    ASSERT_EQ(RunCommand(relative).status, 0);
    std::ifstream in(dataDir() + "r.ics", std::ios::binary);
    std::vector<std::string> viaRelative;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("UID:", 0) == 0)
            viaRelative.push_back(line);
    EXPECT_EQ(viaRelative, absolute);
}

TEST_F(CliICalendar, ExportAndImportIntoAnEmptyDirectoryGiveTheSameAppointments) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    // The digits read year, month, day, hour, minute: 2612221430 is 22.12.2026 14:30, the entry
    // the agenda call looks for at the end. The single-byte umlauts and the two-line note make the
    // round trip cover character conversion and line breaks.
    AppendAppointment(*appointmentTable(), "2612221430", "Sitzung \xE4\xF6\xFC", StatusReminderArmed,
                      "Notiz\r\nzweite Zeile");
    AppendAppointment(*appointmentTable(), "2701021000", "Erledigt", StatusDone, "", "/tmp/Brief.odt");
    PeriodicAppointment monday = WeeklyAppointment(800, "Montagsrunde", 1);
    // Both bounds are Mondays, days on which the weekly rule itself falls, so the end date can
    // come back unchanged.
    monday.StartDate = DateToDayNumber(5, 1, 2026);
    monday.EndDate = DateToDayNumber(28, 12, 2026);
    periodicAppointments().Insert(monday);
    const std::vector<AppointmentRecord> before = appointments();
    CloseDatabase();

    const std::string file = dataDir() + "termine.ics";
    const CommandResult exported = cli("ical " + quoted(dataDir()) + " " + quoted(file));
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_NE(exported.output.find("2 Termine und 1 periodischer Termin exportiert."), std::string::npos)
        << exported.output;

    const std::string other = dataDir() + "anderes/";
    std::filesystem::create_directory(other);
    // Only an empty appointment table is created here, so the periodic file loaded further down
    // has to come from the import.
    CreateTable(other + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
    const CommandResult imported = cli("import-ical " + quoted(other) + " " + quoted(file));
    EXPECT_EQ(imported.status, 0) << imported.output;
    EXPECT_NE(imported.output.find("Import beendet!"), std::string::npos) << imported.output;
    // The literal is split because the b of "bernommen" is a hex digit and would otherwise be
    // taken into the \xBC escape.
    EXPECT_NE(imported.output.find("2 Termine und 1 periodischer Termin \xC3\xBC"
                                   "bernommen."),
              std::string::npos)
        << imported.output;

    AppointmentTable table(other + AppointmentTableName);
    ASSERT_TRUE(table.Open());
    std::vector<AppointmentRecord> after;
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GoToRecord(n);
        AppointmentRecord r = LoadAppointment(table);
        r.RecordNo = 0;
        after.push_back(r);
    }
    table.Close();
    std::vector<AppointmentRecord> expected = before;
    expected[1].Mahner = ""; // a done appointment keeps no reminder
    EXPECT_EQ(after, expected);
    PeriodicCollection periodic;
    LoadPeriodicAppointments(other + PeriodicFileName, periodic);
    ASSERT_EQ(periodic.Count(), 1);
    EXPECT_EQ(periodic.At(0)->Title.Text(), "Montagsrunde");
    EXPECT_EQ(RuleText(*periodic.At(0)), "Jeden Montag");
    EXPECT_EQ(periodic.At(0)->EndDate, DateToDayNumber(28, 12, 2026));
    // The TERMIN order is in place: agenda lists the imported day.
    const CommandResult agenda = cli("agenda " + quoted(other) + " 22.12.2026");
    EXPECT_EQ(agenda.status, 0) << agenda.output;
    EXPECT_NE(agenda.output.find("14:30"), std::string::npos) << agenda.output;
}

// A file that cannot be used ends with status 1 and a reason, a wrong call with status 2. After
// all the attempts the directory must still have no periodic file and no appointment.
TEST_F(CliICalendar, BadFilesAreRefusedAndNothingIsWritten) {
    CreateDatabase();
    const std::string dir = dataDir();
    write(dir + "leer.ics", "");
    // The explicit length is needed because the text contains NUL bytes, at which a plain C string
    // would end. The split after \x7F keeps the E out of the escape.
    write(dir + "binaer.ics", std::string("\x7F"
                                          "ELF\0\0\x01\x02",
                                          8));
    write(dir + "karte.ics", "BEGIN:VCARD\r\nFN:Anna\r\nEND:VCARD\r\n");
    // A calendar whose events all lie outside the years the program keeps: nothing to import is a failure.
    write(dir + "alt.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:19500101T100000\r\n"
                           "SUMMARY:Alt\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"leer.ics", "Die Datei ist leer. Nichts importiert."},
        {"binaer.ics", "(sie enth\xC3\xA4lt Bin\xC3\xA4rdaten). Nichts importiert."},
        {"karte.ics", "(BEGIN:VCALENDAR fehlt am Anfang). Nichts importiert."},
        {"alt.ics", "1 Termin au\xC3\x9F"
                    "erhalb der Jahre 1960 bis 2059 wurde ausgelassen. Es wurde nichts importiert."},
        {"fehlt.ics", "Die Datei l\xC3\xA4sst sich nicht \xC3\xB6"
                      "ffnen. Nichts importiert."},
    };
    // fehlt.ics is deliberately not among the files written above, so its case tests the failed
    // open.
    for (const auto& c : cases) {
        const CommandResult run = cli("import-ical " + quoted(dir) + " " + quoted(dir + c.file));
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.file << ": " << run.output;
    }
    EXPECT_EQ(cli("import-ical " + quoted(dir)).status, 2);
    EXPECT_EQ(cli("ical " + quoted(dir + "nirgends/") + " x.ics").status, 2);
    // Checked before OpenDatabase, so that nothing done while opening or closing can influence the
    // answer.
    EXPECT_FALSE(exists(dir + PeriodicFileName));
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(appointmentTable()->RecordCount(), 0);
    CloseDatabase();
}

// While this process has the database open, the import is refused but the export still works and
// adds a notice. Once the database is closed, the same import goes through.
TEST_F(CliICalendar, ImportRefusesWhileTheProgramHoldsTheDirectory) {
    CreateDatabase();
    const std::string file = dataDir() + "ein.ics";
    write(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART:20261222T100000\r\n"
                "SUMMARY:Eins\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(OpenDatabase()); // as the running program does
    const CommandResult refused = cli("import-ical " + quoted(dataDir()) + " " + quoted(file));
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("Nichts ge\xC3\xA4ndert"), std::string::npos) << refused.output;
    EXPECT_EQ(appointmentTable()->RecordCount(), 0);
    const CommandResult exported = cli("ical " + quoted(dataDir()) + " " + quoted(dataDir() + "aus.ics"));
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_NE(exported.output.find("Hinweis: ORVITA"), std::string::npos) << exported.output;
    CloseDatabase();

    const CommandResult imported = cli("import-ical " + quoted(dataDir()) + " " + quoted(file));
    EXPECT_EQ(imported.status, 0) << imported.output;
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(appointmentTable()->RecordCount(), 1);
    CloseDatabase();
}

// The two leading blanks matter: without them the first search would also be satisfied by the
// "ical VERZ" inside the import-ical line.
TEST_F(CliICalendar, HelpNamesBothCommands) {
    const CommandResult help = cli("--help");
    EXPECT_NE(help.output.find("  ical VERZ DATEI.ics"), std::string::npos);
    EXPECT_NE(help.output.find("  import-ical VERZ DATEI.ics"), std::string::npos);
}

} // namespace
} // namespace orvita::testing
