// Calendars of other programs where a series is not what a first reading
// gives: DTSTART off the rule with COUNT (held against python3-dateutil),
// rules with escaped separators or none readable at all, series entered only
// for a while, an open end exported as open.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"

#include <cstdlib>

namespace orvita::testing {
namespace {

DayNumber D(int day, int month, int year) { return DateToDayNumber(day, month, year); }

std::string calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fremd//Kalender//EN\r\n" + events + "END:VCALENDAR\r\n";
}

std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

class ICalendarForeignTest : public DatabaseFixture {
protected:
    void SetUp() override { setenv("TZ", "Europe/Berlin", 1); }

    ICalendarPlan read(const std::string& text, DayNumber today = D(1, 1, 2027)) {
        ICalendarPlan plan;
        std::string error;
        EXPECT_TRUE(ReadICalendar(text, today, plan, error)) << error;
        return plan;
    }

    static std::vector<std::string> keys(const ICalendarPlan& plan) {
        std::vector<std::string> out;
        for (const AppointmentRecord& r : plan.oneOff)
            out.push_back(r.Termin);
        return out;
    }
};

// RFC 5545: DTSTART is the first instance and counts in COUNT, whether the rule yields it or not.
TEST_F(ICalendarForeignTest, AnOffRuleStartCountsInCount) {
    struct Case {
        const char* rule;
        const char* dateutil; // the rule for dateutil, which leaves an off-rule start out
    };
    for (const Case& c : {Case{"FREQ=MONTHLY;BYDAY=-1FR;COUNT=5", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=4"},
                          Case{"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=4",
                               "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=3"}}) {
        // Wednesday 20 January 2027, on neither rule.
        const ICalendarPlan plan =
            read(calendar(event("s", std::string("DTSTART:20270120T100000\r\nRRULE:") + c.rule + "\r\nSUMMARY:S\r\n")));
        std::vector<std::string> expected = {"2701201000"};
        const CommandResult peer =
            RunCommand(std::string("/usr/bin/python3 -c \"from dateutil.rrule import rrulestr; import datetime; "
                                   "print(' '.join(d.strftime('%y%m%d%H%M') for d in rrulestr('") +
                       c.dateutil + "', dtstart=datetime.datetime(2027, 1, 20, 10, 0))))\" 2>&1");
        if (peer.status != 0)
            GTEST_SKIP() << "python3-dateutil: " << peer.output;
        std::string days = peer.output.substr(0, peer.output.find('\n'));
        for (std::size_t at = 0; at < days.size(); at += 11)
            expected.push_back(days.substr(at, 10));
        EXPECT_EQ(keys(plan), expected) << c.rule;
    }
}

TEST_F(ICalendarForeignTest, EscapedSeparatorsAndUnreadableRules) {
    const ICalendarPlan plan =
        read(calendar(event("a", "DTSTART:20270105T100000\r\nRRULE:FREQ=DAILY\\;COUNT=10\r\nSUMMARY:Zehn Tage\r\n") +
                      event("b", "DTSTART:20270105T110000\r\nRRULE:FREQ=SOMETIMES\r\nSUMMARY:Kaputt\r\n")));
    // Ten days as a periodic appointment, the unreadable rule's event once.
    ASSERT_EQ(plan.periodic.size(), 1u);
    EXPECT_EQ(plan.periodic[0].StartDate, D(5, 1, 2027));
    EXPECT_EQ(plan.periodic[0].EndDate, D(14, 1, 2027));
    EXPECT_EQ(keys(plan), std::vector<std::string>{"2701051100"});
    const std::string summary = ImportSummary(plan, ICalendarStored{0, 0, true});
    EXPECT_NE(summary.find("Diese Regeln lie\xDF"
                           "en sich nicht lesen; von ihren Serien steht nur der erste Termin im Kalender:\r\n"
                           "  \x84Kaputt\x93 (RRULE:FREQ=SOMETIMES)"),
              std::string::npos)
        << summary;
}

TEST_F(ICalendarForeignTest, TheSummaryNamesSeriesEnteredOnlyForAWhile) {
    const ICalendarPlan plan = read(calendar(
        event("w", "DTSTART:20270106T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=WE\r\nSUMMARY:Jour fixe\r\n") +
        event("k", "DTSTART:20270106T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3\r\nSUMMARY:Kurz\r\n")));
    EXPECT_EQ(plan.expandedSeries, 2);
    // The open one goes on after the 366 days; the short one is in whole.
    ASSERT_EQ(plan.cutSeries.size(), 1u);
    EXPECT_EQ(plan.cutSeries[0], "\x84Jour fixe\x93 (FREQ=WEEKLY;INTERVAL=2;BYDAY=WE) bis 01.01.2028");
    const std::string summary = ImportSummary(plan, ICalendarStored{0, 0, true});
    EXPECT_NE(summary.find("Nur bis zum genannten Tag eingetragen; sp\xE4tere Termine dieser Serien fehlen:\r\n"
                           "  \x84Jour fixe\x93"),
              std::string::npos)
        << summary;
}

TEST_F(ICalendarForeignTest, AnOpenEndIsExportedOpen) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    const ICalendarPlan plan =
        read(calendar(event("o", "DTSTART:20270104T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Offen\r\n") +
                      event("e", "DTSTART:20270104T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20270301T090000\r\n"
                                 "SUMMARY:Endet\r\n")));
    ASSERT_EQ(plan.periodic.size(), 2u);
    for (const PeriodicAppointment& p : plan.periodic)
        periodicAppointments().Insert(p);
    ICalendarExportCounts counts;
    const std::string file = dataDir() + "offen.ics";
    ASSERT_TRUE(ExportICalendar(*appointmentTable(), periodicAppointments(), dataDir(), file, counts));
    CloseDatabase();
    std::string text = ReadBytes(file);
    for (std::size_t at = text.find("\r\n "); at != std::string::npos; at = text.find("\r\n ", at))
        text.erase(at, 3);
    const std::size_t open = text.find("SUMMARY:Offen");
    const std::size_t ends = text.find("SUMMARY:Endet");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(ends, std::string::npos);
    const auto ruleOf = [&](std::size_t summary) {
        const std::size_t begin = text.rfind("BEGIN:VEVENT", summary);
        const std::size_t rrule = text.find("RRULE:", begin);
        return text.substr(rrule, text.find("\r\n", rrule) - rrule);
    };
    EXPECT_EQ(ruleOf(open), "RRULE:FREQ=WEEKLY;BYDAY=MO");
    EXPECT_NE(ruleOf(ends).find("UNTIL=20270301T"), std::string::npos) << ruleOf(ends);
}

} // namespace
} // namespace orvita::testing
