// orvita-cli info on a whole data directory.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/RunCommand.h"

#include "database/PeriodicFile.h"
#include "database/TableSet.h"

#include <cstdio>

namespace orvita::testing {
namespace {

// Runs the info and check commands on a directory prepared by the fixture and searches their
// combined stdout and stderr for the expected lines. Database contents are written in this process
// and closed before the command reads them; damaged files are written as raw bytes. Arguments go
// to the shell unquoted, so the directory name must contain no blanks or shell characters.
CommandResult runCli(const std::string& arguments) {
    return RunCommand(std::string(ORVITA_CLI) + " " + arguments + " 2>&1");
}

using CliInfo = DatabaseFixture;

TEST_F(CliInfo, ListsTablesAndPeriodicAppointments) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    for (int i = 1; i <= 3; ++i) {
        AddressRecord a = EmptyAddress();
        a.Nummer = i;
        a.Name1 = "Name " + std::to_string(i);
        // Empties the record buffer so that nothing of the previous address can carry over into
        // the next one.
        addressTable()->ClearBuffer();
        StoreAddress(a, *addressTable());
        ASSERT_TRUE(addressTable()->Append());
    }
    // A deleted record still counts: three appended and one deleted are reported as 3 records, 1
    // of them deleted.
    ASSERT_TRUE(addressTable()->GoToRecord(2));
    ASSERT_TRUE(addressTable()->Delete());
    PeriodicAppointment weekly = NewPeriodicAppointment();
    weekly.Time = 930;
    weekly.RuleKind = 1;
    // Day 1 is Monday and day 4 Thursday, as the expected rule text below shows.
    weekly.WeekDays[1] = 1;
    weekly.WeekDays[4] = 1;
    ASSERT_TRUE(weekly.Title.Set("Teamrunde"));
    PeriodicAppointment monthly = NewPeriodicAppointment();
    monthly.Time = 800;
    monthly.RuleKind = 2;
    monthly.Variant = 1;
    // The ordinal counts from zero here: 14 is printed as the 15th day of the month.
    monthly.Ordinal = 14;
    // An octal escape ends after three digits, so the b that follows needs no split literal. The
    // one byte \374 comes out as the two UTF-8 bytes \xC3\274.
    ASSERT_TRUE(monthly.Title.Set("Miete \374berweisen"));
    // The 09:30 entry goes in before the 08:00 one, so the final comparison of positions shows
    // that the listing is sorted by time.
    periodicAppointments().Insert(weekly);
    periodicAppointments().Insert(monthly);
    CloseDatabase();

    const CommandResult r = runCli("info " + dataDir());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ADRESSEN: 3 Datens\xC3\xA4tze (davon gel\xC3\xB6scht: 1)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("KATGORI: 0 Datens\xC3\xA4tze"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("TERMINE: 0 Datens\xC3\xA4tze"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Periodische Termine: 2"), std::string::npos) << r.output;
    const std::size_t first = r.output.find("08:00  Miete \xC3\274berweisen  (Jeden 15. Tag im Monat)");
    const std::size_t second = r.output.find("09:30  Teamrunde  (Jeden Montag, Donnerstag)");
    EXPECT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(second, std::string::npos) << r.output;
    EXPECT_LT(first, second);
}

// check of a data directory looks at PERTERM.STM as info and agenda read
// it: a file that does not read cleanly is a fault, exit status 1.
TEST_F(CliInfo, CheckFindsADamagedPeriodicFile) {
    CreateDatabase();
    const std::string file = dataDir() + "PERTERM.STM";
    const std::string sound = ReadBytes(std::string(ORVITA_TEST_DATA) + "/perterm/two-records.stm");
    // An empty sample would make the "cut short" case the same as the "empty" one.
    ASSERT_FALSE(sound.empty());
    WriteBytes(file, sound);
    const CommandResult good = runCli("check " + dataDir());
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_NE(good.output.find(file + ": in Ordnung"), std::string::npos) << good.output;

    // Explicit lengths keep the NUL bytes inside the strings.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"random bytes", std::string("\x13\x9c\x7f\x00\x41\xfe\x22\x10\x99", 9)},
        {"empty", ""},
        {"count -1", std::string("\xff\xff\x0a\x00\x0a\x00\x01", 7)},
        {"cut short", sound.substr(0, sound.size() / 2)},
    };
    for (const auto& [name, bytes] : damaged) {
        WriteBytes(file, bytes);
        const CommandResult r = runCli("check " + dataDir());
        EXPECT_EQ(r.status, 1) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("FEHLER: " + file +
                                ": besch\xC3\xA4"
                                "digt"),
                  std::string::npos)
            << name << "\n"
            << r.output;
        // info has to fail on the same damaged file, not just check.
        EXPECT_EQ(runCli("info " + dataDir()).status, 1) << name;
    }
}

// CreateDatabase is left out on purpose, so the directory has no tables.
TEST_F(CliInfo, AMissingTableFails) {
    const CommandResult r = runCli("info " + dataDir());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("ADRESSEN: fehlt"), std::string::npos) << r.output;
}

} // namespace
} // namespace orvita::testing
