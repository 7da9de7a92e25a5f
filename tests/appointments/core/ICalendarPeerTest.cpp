// What we write, read by others: python3-icalendar parses the exported
// calendar and python3-dateutil expands each RRULE over two years (yearly
// rules over a decade); the days must be the days the program's own rules
// give, one by one.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/RunCommand.h"

#include "appointments/core/ICalendarExport.h"
#include "database/DataFiles.h"
#include "database/HolidayCalendar.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvita::testing {
namespace {

// The text must match the days the peer prints, character for character, so month and day are
// padded: 5 April 2026 gives 2026-04-05.
std::string isoDate(DayNumber day) {
    const CalendarDate d = DayNumberToDate(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
    return text;
}

// An empty field between two tabs is kept, but getline yields nothing after a final tab, so a line
// with empty last fields gives fewer parts, and an empty line gives none.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream in(line);
    std::string part;
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    return parts;
}

// The peer's lines, by SUMMARY.
std::map<std::string, std::vector<std::string>> peerRead(const std::string& file, int days = 731) {
    // Python's error output is merged into the captured text, so a failed run shows its reason in
    // the message below. The path stands in single quotes and must not contain one itself.
    const CommandResult run =
        RunCommand("/usr/bin/python3 '" ORVITA_PEERS "/ical_peer.py' '" + file + "' " + std::to_string(days) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::vector<std::string>> lines;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        auto parts = splitTabs(line);
        // Padding makes the indexes 0 to 5 valid even where splitTabs dropped empty last fields.
        // Field 1, the title, is the key; a second line with the same title would replace the
        // first, so titles within one calendar must differ.
        parts.resize(6);
        lines[parts[1]] = parts;
    }
    return lines;
}

struct RuleCase {
    // Serves as the record's title, as the key into the peer's lines and as the test's name, so it
    // must be unique and hold only letters and digits.
    const char* name;
    PeriodicAppointment record;
    // The peer gets the same number, so both sides stop at the same day; it also bounds the rules
    // that run until 2059.
    int days = 731;                 // compared from the first occurrence on
    const char* holidayRegion = ""; // FEIERTAGE of the settings
};

// Ordinal counts from zero: for kind 2, 4 with weekday 1 is the fifth Monday, and 30 in variant 1
// is the 31st. For kind 3 the pair is day and month, both from zero, so 11 and 4 mean 12 May.
// Fields not set here stay zero, and the time 930 is 09:30.
PeriodicAppointment rule(std::int16_t kind, std::int16_t variant, std::int16_t ordinal, std::int16_t weekDay,
                         DayNumber start, DayNumber end) {
    PeriodicAppointment p{};
    p.RuleKind = kind;
    p.Variant = variant;
    p.Ordinal = ordinal;
    p.MonthWeekDay = weekDay;
    p.StartDate = start;
    p.EndDate = end;
    p.Time = 930;
    p.ReminderTime = 930;
    return p;
}

// The days are indexes into WeekDays: 2 is Tuesday, 4 Thursday, 6 Saturday.
PeriodicAppointment weekly(std::initializer_list<int> days, DayNumber start, DayNumber end) {
    PeriodicAppointment p = rule(1, 0, 0, 0, start, end);
    for (int d : days)
        p.WeekDays[static_cast<std::size_t>(d)] = 1;
    return p;
}

DayNumber D(int day, int month, int year) { return DateToDayNumber(day, month, year); }

// Each case sits on an edge: a month without a 31st or a fifth Monday, a leap day, a validity that
// starts or ends between two occurrences. The yearly rules need longer spans: 3000 days from 12
// May 2027 cover nine dates, and 4400 days cover the leap-day rule up to its end in 2037.
const RuleCase RuleCases[] = {
    {"WorkingDaysAcrossAYearEnd", rule(0, 1, 0, 0, D(20, 12, 2026), D(10, 1, 2027))},
    {"EveryDayOverALeapDay", rule(0, 0, 0, 0, D(25, 2, 2028), D(3, 3, 2028))},
    {"TheThirtyFirstOfEachMonth", rule(2, 1, 30, 0, D(1, 1, 2026), D(31, 12, 2027))},
    {"TheTwentyNinthAcrossALeapFebruary", rule(2, 1, 28, 0, D(1, 1, 2027), D(31, 12, 2028))},
    {"TheFifthMonday", rule(2, 0, 4, 1, D(1, 1, 2026), D(31, 12, 2027))},
    {"TheFirstSunday", rule(2, 0, 0, 0, D(1, 1, 2026), D(31, 12, 2027))},
    {"TuesdayAndThursdayEndingMidMonth", weekly({2, 4}, D(1, 1, 2026), D(14, 5, 2026))},
    {"SaturdaysStartingMidWeek", weekly({6}, D(7, 1, 2026), D(31, 12, 2059))},
    {"AcrossTheSummerTimeChange", rule(0, 0, 0, 0, D(20, 3, 2026), D(5, 4, 2026))},
    {"TheTwelfthOfMayEachYear", rule(3, 0, 11, 4, D(1, 6, 2026), D(31, 12, 2059)), 3000},
    {"TheLeapDayOnThe28thInOtherYears", rule(3, 0, 28, 1, D(1, 1, 2026), D(31, 12, 2037)), 4400},
    // The holidays left out travel as EXDATEs: Easter, Allerheiligen (a
    // Monday in 2027), Heilige Drei Könige 2028 in Bavaria.
    {"WorkingDaysButBavarianHolidays", rule(0, 2, 0, 0, D(1, 3, 2027), D(31, 1, 2028)), 731, "DE-BY"},
    {"WorkingDaysButHolidaysWithoutARegion", rule(0, 2, 0, 0, D(1, 3, 2027), D(31, 1, 2028))},
};

class ICalendarPeerRules : public DatabaseFixture, public ::testing::WithParamInterface<RuleCase> {
protected:
    // Export and expectations work in local time, so the zone is fixed; otherwise the result would
    // depend on the machine.
    void SetUp() override { setenv("TZ", "Europe/Berlin", 1); }
};

TEST_P(ICalendarPeerRules, DateutilExpandsTheDaysOurRuleGives) {
    PeriodicAppointment p = GetParam().record;
    p.Title.Set(GetParam().name);
    WriteHolidayRegion(GetParam().holidayRegion);
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    periodicAppointments().Insert(p);
    ICalendarExportCounts counts;
    const std::string file = dataDir() + "rules.ics";
    ASSERT_TRUE(ExportICalendar(*appointmentTable(), periodicAppointments(), dataDir(), file, counts));
    CloseDatabase();
    EXPECT_EQ(counts.periodic, 1);

    // The expected list comes from asking OccursOn about each day of the validity, both ends
    // included. The span is counted from the first hit, not from StartDate, and the day exactly
    // GetParam().days after it still belongs to the list. A first of 0 means no hit yet.
    std::string expected;
    DayNumber first = 0;
    for (DayNumber day = p.StartDate; day <= p.EndDate; ++day) {
        if (!OccursOn(p, day))
            continue;
        if (first == 0)
            first = day;
        if (day > first + GetParam().days)
            break;
        expected += (expected.empty() ? "" : ",") + isoDate(day);
    }
    const auto lines = peerRead(file, GetParam().days);
    ASSERT_EQ(lines.count(GetParam().name), 1u);
    const auto& line = lines.at(GetParam().name);
    // The series must start on its first real occurrence: Saturdays valid from Wednesday, 7
    // January 2026 start on the 10th. Sixteen characters reach to the minutes and leave out the
    // offset, which changes with the season.
    EXPECT_EQ(line[2].substr(0, 16), isoDate(first) + "T09:30");
    EXPECT_EQ(line[5], expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ICalendarPeerRules, ::testing::ValuesIn(RuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

class ICalendarPeer : public DatabaseFixture {
protected:
    void SetUp() override { setenv("TZ", "Europe/Berlin", 1); }
};

TEST_F(ICalendarPeer, ReadsTheOneOffAppointmentsWithTheirMarks) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AppointmentTable& table = *appointmentTable();
    AppointmentRecord armed;
    // The key is year, month, day, hour and minute with two digits each. The reminder at 14:00
    // lies 30 minutes before, which the peer must report as alarm=30.
    armed.Termin = "2607011430"; // summer time: +02:00
    armed.Mahner = "2607011400";
    armed.Status = StatusReminderArmed;
    armed.Text = "Zahnarzt M\xFCller";
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would become part of it.
    armed.Info = "Zeile eins\r\nStra\xDF"
                 "e \x80 zwei";
    table.ClearBuffer();
    StoreAppointment(armed, table);
    ASSERT_TRUE(table.Append());
    AppendAppointment(table, "2601150800", "Erledigt", StatusDone);
    AppendAppointment(table, "2601160800", "Mit Brief", StatusOpen, "", "/home/anna/Brief M\xE4rz.odt");
    ICalendarExportCounts counts;
    const std::string file = dataDir() + "termine.ics";
    ASSERT_TRUE(ExportICalendar(table, periodicAppointments(), dataDir(), file, counts));
    CloseDatabase();
    EXPECT_EQ(counts.oneOff, 3);

    const auto lines = peerRead(file);
    ASSERT_EQ(lines.size(), 3u);
    const auto& z = lines.at("Zahnarzt M\xC3\xBCller");
    EXPECT_EQ(z[2], "2026-07-01T14:30:00+02:00");
    // The CRLF of the notes arrives as one line break, which the peer prints as a backslash and an
    // n so that its output stays on one line. Byte 80 is the euro sign in Windows-1252 and must
    // come out as UTF-8.
    EXPECT_EQ(z[3], "Zeile eins\\nStra\xC3\x9F"
                    "e \xE2\x82\xAC zwei");
    EXPECT_EQ(z[4], "alarm=30");
    EXPECT_EQ(lines.at("Erledigt")[2], "2026-01-15T08:00:00+01:00");
    EXPECT_EQ(lines.at("Erledigt")[4], "done");
    EXPECT_EQ(lines.at("Mit Brief")[4], "attach=file:///home/anna/Brief%20M%C3%A4rz.odt");
}

} // namespace
} // namespace orvita::testing
