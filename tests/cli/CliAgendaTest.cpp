// orvita-cli agenda on a data directory the program's own code wrote: the
// days with their rows in the day view's order and marks in words, wrong
// use, and a table without its TERMIN order.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/RunCommand.h"

#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"

#include <filesystem>

namespace orvita::testing {
namespace {

// Fills a data directory through the program's own table classes, closes it, then starts the built
// command line program as a separate process and checks its exit status and printed text. The
// fixture supplies the database and its path; the tests insert dated and periodic appointments and
// compare the listing with literal German text. Setting the table's order before appending is what
// gives the command the index it reads by. The last test leaves that step out to get the refusal.
class CliAgenda : public DatabaseFixture {
protected:
    // Callers quote the directory themselves, so an empty argument string really means a call with
    // no arguments. Standard error is folded into the output, which lets refusals be checked
    // through the same string.
    CommandResult agenda(const std::string& arguments) {
        return RunCommand(std::string(ORVITA_CLI) + " agenda " + arguments + " 2>&1");
    }
};

TEST_F(CliAgenda, ListsTheDaysAsTheDayViewDoes) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AppointmentTable& table = *appointmentTable();
    // Must come before the rows: WrongUseAndAMissingOrder appends without it and gets status 1
    // with TERMIN.NDX named.
    table.SetOrder(1);
    // Keys read as two-digit year, month, day, hour and minute: 5912231400 is listed on 23.12.2059
    // at 14:00, while 9001011000 falls in 1990. The rows go in out of time order, so a listing in
    // record order would fail.
    AppendAppointment(table, "5912231400", "Vierzehn", StatusReminderArmed);
    AppendAppointment(table, "5912220900", "Neun", StatusDone);
    AppendAppointment(table, "5912221100", "Elf", StatusOpen, "", "/tmp/brief.txt");
    AppendAppointment(table, "9001011000", "Lange vorbei");
    // Times of periodic appointments are plain hour-minute numbers, 800 for 08:00. The weekly
    // one's last argument 1 means Monday, so it shows on the 22nd and not on Tuesday the 23rd.
    periodicAppointments().Insert(DailyAppointment(1100, "Elf periodisch"));
    periodicAppointments().Insert(WeeklyAppointment(800, "Montags", 1));
    CloseDatabase();

    // The trailing 2 asks for two days. At the same time of 11:00 the periodic row stands before
    // the dated one, and an empty line separates the days without following the last.
    const CommandResult run = agenda("'" + dataDir() + "' 22.12.2059 2");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "Montag, 22.12.2059\n"
                          "  08:00  Montags  (periodisch)\n"
                          "  09:00  Neun  (erledigt)\n"
                          "  11:00  Elf periodisch  (periodisch)\n"
                          "  11:00  Elf  (Dokument)\n"
                          "\n"
                          "Dienstag, 23.12.2059\n"
                          "  11:00  Elf periodisch  (periodisch)\n"
                          "  14:00  Vierzehn  (Erinnerung)\n");
    // Without a count one day is listed, and a date typed without leading zeros is accepted.
    // Periodic rows reach back into the past and keep their own mark; only the dated row is shown
    // as over.
    const CommandResult past = agenda("'" + dataDir() + "' 1.1.1990");
    EXPECT_EQ(past.output, "Montag, 01.01.1990\n"
                           "  08:00  Montags  (periodisch)\n"
                           "  10:00  Lange vorbei  (vorbei)\n"
                           "  11:00  Elf periodisch  (periodisch)\n");
}

TEST_F(CliAgenda, YearlyAppointmentsOnTheirDayAndInTheInfo) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    appointmentTable()->SetOrder(1);
    // Arguments are time, text, day and month. In 2027, no leap year, 29 February falls back to
    // the 28th; in 2028 it stays on the 29th and the 28th is a heading with no rows.
    periodicAppointments().Insert(YearlyAppointment(900, "Schalttag", 29, 2));
    periodicAppointments().Insert(YearlyAppointment(1000, "Geburtstag Anna", 1, 3));
    CloseDatabase();

    EXPECT_EQ(agenda("'" + dataDir() + "' 28.2.2027 2").output, "Sonntag, 28.02.2027\n"
                                                                "  09:00  Schalttag  (periodisch)\n"
                                                                "\n"
                                                                "Montag, 01.03.2027\n"
                                                                "  10:00  Geburtstag Anna  (periodisch)\n");
    EXPECT_EQ(agenda("'" + dataDir() + "' 28.2.2028 2").output, "Montag, 28.02.2028\n"
                                                                "\n"
                                                                "Dienstag, 29.02.2028\n"
                                                                "  09:00  Schalttag  (periodisch)\n");
    const CommandResult info = RunCommand(std::string(ORVITA_CLI) + " info '" + dataDir() + "' 2>&1");
    EXPECT_NE(info.output.find("09:00  Schalttag  (Jedes Jahr am 29. Februar, sonst am 28. Februar)"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("10:00  Geburtstag Anna  (Jedes Jahr am 1. M\u00E4rz)"), std::string::npos)
        << info.output;
}

// Texts are kept in Windows-1252; the terminal gets them in UTF-8.
TEST_F(CliAgenda, PrintsUmlautsInUtf8) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    appointmentTable()->SetOrder(1);
    // The literal is split because a hex escape takes in every hex digit that follows: the c of
    // "ckruf" would join FC. The l after the second escape is no hex digit, so that one needs no
    // split.
    AppendAppointment(*appointmentTable(), "5912220900",
                      "R\xFC"
                      "ckruf M\xFCller");
    // An octal escape ends after three digits, so the e behind it stays a letter.
    periodicAppointments().Insert(DailyAppointment(1100, "Blumen gie\337en"));
    CloseDatabase();

    const CommandResult run = agenda("'" + dataDir() + "' 22.12.2059");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "Montag, 22.12.2059\n"
                          "  09:00  R\u00FCckruf M\u00FCller\n"
                          "  11:00  Blumen gie\u00DFen  (periodisch)\n");
    // The allowed span is the hundred years that the two-digit year of the key can tell apart: 60
    // to 99 for 1960 to 1999, 00 to 59 for 2000 to 2059.
    EXPECT_EQ(agenda("'" + dataDir() + "' 1.1.2100").output,
              "Das Datum \"1.1.2100\" ist ung\u00FCltig (TT.MM.JJJJ, 1960 bis 2059).\n");
}

TEST_F(CliAgenda, WrongUseAndAMissingOrder) {
    // Status 2 stands for a wrong call, status 1 for data that cannot be listed. The wrong calls
    // are tried before a database exists, so their 2 shows that the arguments are judged before
    // the missing table is reported.
    EXPECT_EQ(agenda("").status, 2);
    EXPECT_EQ(agenda("'" + dataDir() + "' 31.13.2026").status, 2);
    EXPECT_EQ(agenda("'" + dataDir() + "' 1.1.2027 null").status, 2);
    EXPECT_EQ(agenda("'" + dataDir() + "' 1.1.2100").status, 2);
    EXPECT_EQ(agenda("'" + dataDir() + "' 1.1.2027").status, 1); // no TERMINE
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AppendAppointment(*appointmentTable(), "5912220900", "Ohne Index");
    CloseDatabase();
    const CommandResult run = agenda("'" + dataDir() + "' 22.12.2059");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("TERMIN.NDX"), std::string::npos) << run.output;
}

} // namespace
} // namespace orvita::testing
