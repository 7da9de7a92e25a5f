// The iCalendar import: calendars others write (UTC, America/New_York,
// all-day events, rules we cannot express), the round trip through our own
// export, and bad input.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/AppointmentTables.h"

#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "appointments/core/ICalendarRules.h"
#include "appointments/core/ICalendarText.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"

#include <cstdlib>

namespace orvita::testing {
namespace {

DayNumber D(int day, int month, int year) { return DateToDayNumber(day, month, year); }

// A calendar around the events, with the New York zone as others write it.
std::string calendar(const std::string& events) {
    // The zone changes on the second Sunday in March and the first Sunday in November, which
    // differs from Berlin and gives the tests weeks with an unusual time difference. The events
    // must be complete, each line ended by CRLF, since END:VCALENDAR follows directly.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fremd//Kalender//EN\r\n"
           "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
           "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
           "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
           "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
           events + "END:VCALENDAR\r\n";
}

// The lines must end with CRLF, because END:VEVENT is appended directly. Two events with the same
// uid belong to one series; the test for moved occurrences relies on that.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

class ICalendarImportTest : public DatabaseFixture {
protected:
    // The expected keys are Berlin wall-clock times, so the zone is set before any calendar is
    // read.
    void SetUp() override { setenv("TZ", "Europe/Berlin", 1); }

    // Today is a parameter with a fixed default, so the window in which a series is expanded does
    // not move with the clock. A failed read is reported with its error but does not stop the
    // test, as a method that returns a value cannot use ASSERT; callers therefore check sizes
    // before they index.
    ICalendarPlan read(const std::string& text, DayNumber today = D(22, 12, 2026)) {
        ICalendarPlan plan;
        std::string error;
        EXPECT_TRUE(ReadICalendar(text, today, plan, error)) << error;
        return plan;
    }
};

TEST_F(ICalendarImportTest, OtherZonesBecomeLocalTimeAndAllDayEventsStartAtMidnight) {
    const ICalendarPlan plan = read(calendar(
        event("utc", "DTSTART:20260115T090000Z\r\nSUMMARY:In UTC\r\n") +
        event("ny-winter", "DTSTART;TZID=America/New_York:20260115T090000\r\nSUMMARY:New York Winter\r\n") +
        // 20 March: New York is on summer time already, Berlin not yet.
        event("ny-march", "DTSTART;TZID=America/New_York:20260320T090000\r\nSUMMARY:New York M\xC3\xA4rz\r\n") +
        event("ny-late", "DTSTART;TZID=America/New_York:20260701T200000\r\nSUMMARY:Nach Mitternacht\r\n") +
        event("allday", "DTSTART;VALUE=DATE:20260401\r\nDTEND;VALUE=DATE:20260402\r\nSUMMARY:Ganzer Tag\r\n") +
        event("floating", "DTSTART:20260402T071500\r\nSUMMARY:Ohne Zone\r\n")));
    // The events lie before the default today of 22 December 2026 and are still all taken: the
    // window limits expanded series, not single events.
    ASSERT_EQ(plan.oneOff.size(), 6u);
    // 09:00 UTC is 10:00 in Berlin in winter. New York at 09:00 is 14:00 UTC in January, so 15:00
    // here, but 13:00 UTC on 20 March, so 14:00 here.
    EXPECT_EQ(plan.oneOff[0].Termin, "2601151000");
    EXPECT_EQ(plan.oneOff[1].Termin, "2601151500");
    EXPECT_EQ(plan.oneOff[2].Termin, "2603201400");
    EXPECT_EQ(plan.oneOff[2].Text, "New York M\xE4rz");
    // 20:00 on 1 July in New York is midnight UTC and 02:00 in Berlin, so the date moves on as
    // well.
    EXPECT_EQ(plan.oneOff[3].Termin, "2607020200");
    EXPECT_EQ(plan.oneOff[4].Termin, "2604010000");
    // A time without a zone is taken as local time, unchanged.
    EXPECT_EQ(plan.oneOff[5].Termin, "2604020715");
    EXPECT_TRUE(plan.periodic.empty());
}

TEST_F(ICalendarImportTest, AlarmsDoneMarksAndAttachments) {
    const ICalendarPlan plan = read(calendar(
        event("a", "DTSTART:20260601T080000Z\r\nSUMMARY:Mit Erinnerung\r\nDESCRIPTION:Erste Zeile\\nZweite Zeile\r\n"
                   "ATTACH:file:///home/anna/Brief%20M%C3%A4rz.odt\r\nATTACH:https://example.org/plan\r\n"
                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1H30M\r\nDESCRIPTION:x\r\nEND:VALARM\r\n") +
        event("b", "DTSTART:20260601T090000Z\r\nSUMMARY:Fertig\r\n"
                   "X-ORVITA-DONE:TRUE\r\n")));
    ASSERT_EQ(plan.oneOff.size(), 2u);
    const AppointmentRecord& a = plan.oneOff[0];
    // 08:00 UTC is 10:00 in summer; the trigger of an hour and a half before gives the reminder at
    // 08:30.
    EXPECT_EQ(a.Termin, "2606011000");
    EXPECT_EQ(a.Status, StatusReminderArmed);
    EXPECT_EQ(a.Mahner, "2606010830");
    // There is room for one file: the local path goes into File, decoded to the one-byte character
    // set, while the web address is kept as a line at the end of the notes.
    EXPECT_EQ(a.Info, "Erste Zeile\r\nZweite Zeile\r\nAnhang: https://example.org/plan");
    EXPECT_EQ(a.WithFile, 1);
    EXPECT_EQ(a.File, "/home/anna/Brief M\xE4rz.odt");
    EXPECT_EQ(plan.oneOff[1].Status, StatusDone);
}

TEST_F(ICalendarImportTest, RulesTheProgramExpressesBecomePeriodicAppointments) {
    const ICalendarPlan plan = read(calendar(
        event("wd", "DTSTART:20260105T083000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\nSUMMARY:Werktags\r\n") +
        event("m31", "DTSTART;VALUE=DATE:20260131\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31;UNTIL=20261231\r\n"
                     "SUMMARY:Monatsletzter\r\n") +
        event("5mo", "DTSTART:20260330T120000\r\nRRULE:FREQ=MONTHLY;BYDAY=5MO;COUNT=4\r\nSUMMARY:F\xC3\xBCnfter\r\n") +
        event("tuth", "DTSTART:20260106T180000\r\nRRULE:FREQ=DAILY;BYDAY=TU,TH\r\nSUMMARY:Di Do\r\n"
                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n")));
    ASSERT_EQ(plan.periodic.size(), 4u);
    // Zero shows that the rules were translated as such and none was broken up into single days.
    EXPECT_EQ(plan.expandedSeries, 0);
    const PeriodicAppointment& wd = plan.periodic[0];
    EXPECT_EQ(RuleText(wd), "Jeden Werktag");
    EXPECT_EQ(wd.StartDate, D(5, 1, 2026));
    // A rule without UNTIL or COUNT is open, which the program stores as 31 December 2059, the
    // last day it can hold.
    EXPECT_EQ(wd.EndDate, D(31, 12, 2059));
    EXPECT_EQ(wd.Time, 830);
    EXPECT_EQ(RuleText(plan.periodic[1]), "Jeden 31. Tag im Monat");
    // An all-day series has no time and gets midnight, as the single all-day event does.
    EXPECT_EQ(plan.periodic[1].Time, 0);
    EXPECT_EQ(plan.periodic[1].EndDate, D(31, 12, 2026));
    // 30 March, 29 June, 31 August, 30 November: COUNT gives the last day.
    EXPECT_EQ(plan.periodic[2].Ordinal, 4);
    EXPECT_EQ(plan.periodic[2].EndDate, D(30, 11, 2026));
    EXPECT_EQ(plan.periodic[2].Title.Text(), "F\xFCnfter");
    // A daily rule limited to weekdays yields the same days as a weekly one, so it is stored as
    // the weekly kind.
    EXPECT_EQ(RuleText(plan.periodic[3]), "Jeden Dienstag, Donnerstag");
    EXPECT_EQ(plan.periodic[3].Remind, 1);
}

TEST_F(ICalendarImportTest, YearlySeriesBecomeYearlyAppointments) {
    const ICalendarPlan plan =
        read(calendar(event("bd", "DTSTART;VALUE=DATE:19800315\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Geburtstag\r\n") +
                      event("tax", "DTSTART:20270531T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=31;COUNT=3\r\n"
                                   "SUMMARY:Steuer\r\n") +
                      event("leap", "DTSTART;VALUE=DATE:20280229\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"
                                    "SUMMARY:Schalttag\r\n")));
    EXPECT_EQ(plan.expandedSeries, 0);
    ASSERT_EQ(plan.periodic.size(), 3u);
    EXPECT_EQ(RuleText(plan.periodic[0]), "Jedes Jahr am 15. M\xE4rz");
    // The start is kept although it lies decades before today; a periodic appointment is not cut
    // to the expansion window.
    EXPECT_EQ(plan.periodic[0].StartDate, D(15, 3, 1980));
    EXPECT_EQ(plan.periodic[0].EndDate, D(31, 12, 2059));
    EXPECT_EQ(RuleText(plan.periodic[1]), "Jedes Jahr am 31. Mai");
    // COUNT=3 from 2027 means 2027, 2028 and 2029, so the end is the third occurrence.
    EXPECT_EQ(plan.periodic[1].EndDate, D(31, 5, 2029));
    // The last day of February is the 29th in leap years and the 28th in the others, exactly what
    // the program's yearly rule for 29 February gives. That is why this series can stay periodic,
    // unlike a plain yearly one.
    EXPECT_EQ(RuleText(plan.periodic[2]), "Jedes Jahr am 29. Februar, sonst am 28. Februar");
    EXPECT_TRUE(OccursOn(plan.periodic[2], D(28, 2, 2029)));
}

// A plain yearly rule on 29 February skips three years in four; the program's
// yearly rule would put it on the 28th, so the series is taken day by day.
TEST_F(ICalendarImportTest, ALeapDaySeriesKeepsItsOwnDays) {
    // Today is moved to 1 January 2028 so that the window holds a 29 February; from the default
    // day on, the next 366 days have none and the list would be empty.
    const ICalendarPlan plan = read(
        calendar(event("s", "DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Serie\r\n")), D(1, 1, 2028));
    EXPECT_TRUE(plan.periodic.empty());
    ASSERT_EQ(plan.oneOff.size(), 1u);
    EXPECT_EQ(plan.oneOff[0].Termin.substr(0, 6), "280229");
}

// The lines carry no SUMMARY, since the test appends its own, and must end with CRLF. Each case
// misses the periodic kinds for one reason: an interval of two, two months a year, a last Friday
// that is now the fourth and now the fifth, a day left out, a local time that shifts for some
// weeks, or a first day (Wednesday, 7 January 2026) that the Monday rule does not yield.
struct SeriesCase {
    const char* name;
    const char* lines;
};

// Series no periodic kind yields exactly: taken as one-off appointments.
const SeriesCase Expanded[] = {
    {"EverySecondTuesday", "DTSTART:20260106T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU\r\n"},
    {"EveryOtherYear", "DTSTART;VALUE=DATE:20250301\r\nRRULE:FREQ=YEARLY;INTERVAL=2\r\n"},
    {"YearlyOnTwoDays", "DTSTART;VALUE=DATE:20260301\r\nRRULE:FREQ=YEARLY;BYMONTH=3,9\r\n"},
    {"LastFridayOfTheMonth", "DTSTART:20260130T100000\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n"},
    {"WithAnException", "DTSTART:20260105T100000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20261223T100000\r\n"},
    {"NewYorkAcrossTheTimeChanges", "DTSTART;TZID=America/New_York:20260105T090000\r\nRRULE:FREQ=WEEKLY\r\n"},
    {"DtstartOffTheRule", "DTSTART:20260107T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"},
};

class ICalendarExpansion : public ICalendarImportTest, public ::testing::WithParamInterface<SeriesCase> {};

// Both ends of the window count: 22 December 2026 to 22 December 2027 are 365 days apart and so
// 366 days. The notes of each appointment must name the series and the window, so that the user
// can see that it ends there.
TEST_P(ICalendarExpansion, TakesTheNext366DaysAndSaysSo) {
    const ICalendarPlan plan = read(calendar(event("s", std::string(GetParam().lines) + "SUMMARY:Serie\r\n")));
    EXPECT_TRUE(plan.periodic.empty());
    EXPECT_EQ(plan.expandedSeries, 1);
    // Without this an empty result would pass, as the loop below would check nothing.
    ASSERT_FALSE(plan.oneOff.empty());
    for (const AppointmentRecord& r : plan.oneOff) {
        const DayNumber day = ParseKeyDate(r.Termin);
        EXPECT_GE(day, D(22, 12, 2026)) << r.Termin;
        EXPECT_LE(day, D(22, 12, 2027)) << r.Termin;
        EXPECT_EQ(r.Info.substr(0, 7), "Serie (") << r.Info;
        // The literal is split after the hex escape because "b" is a hex digit too and would be
        // read as part of it.
        EXPECT_NE(r.Info.find("als Einzeltermine vom 22.12.2026 bis 22.12.2027 \xFC"
                              "bernommen."),
                  std::string::npos)
            << r.Info;
    }
}

INSTANTIATE_TEST_SUITE_P(Series, ICalendarExpansion, ::testing::ValuesIn(Expanded),
                         [](const ::testing::TestParamInfo<SeriesCase>& info) { return info.param.name; });

TEST_F(ICalendarImportTest, ExpandedSeriesKeepTheirDaysTimesAndExceptions) {
    const ICalendarPlan second = read(calendar(
        event("s", "DTSTART:20260106T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU\r\nSUMMARY:Zweiter\r\n")));
    // 6 January 2026 and every 14 days: 22 December 2026 is one, 21 December 2027 the last.
    ASSERT_EQ(second.oneOff.size(), 27u);
    EXPECT_EQ(second.oneOff.front().Termin, "2612221000");
    EXPECT_EQ(second.oneOff[1].Termin, "2701051000");
    EXPECT_EQ(second.oneOff.back().Termin, "2712211000");

    const ICalendarPlan ny = read(calendar(
        event("n", "DTSTART;TZID=America/New_York:20260105T090000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Wochenrunde\r\n")));
    // Each occurrence is converted on its own day: 09:00 in New York is usually 15:00 in Berlin,
    // but 14:00 on 15 March 2027, between the change there on the 14th and the one here on the
    // 28th.
    ASSERT_EQ(ny.oneOff.size(), 52u); // the Mondays 28 December 2026 .. 20 December 2027
    EXPECT_EQ(ny.oneOff[0].Termin, "2612281500");
    EXPECT_EQ(ny.oneOff[11].Termin, "2703151400"); // New York on summer time, Berlin not yet
    EXPECT_EQ(ny.oneOff[13].Termin, "2703291500");

    // COUNT=30 from 1 December ends on the 30th; the left-out day counts too and does not push the
    // end to the 31st. The 23rd goes through EXDATE, and the 24th is replaced by the second event
    // with the same uid.
    const ICalendarPlan exception = read(calendar(
        event("x", "DTSTART:20261201T100000\r\nRRULE:FREQ=DAILY;COUNT=30\r\nEXDATE:20261223T100000\r\nSUMMARY:T\r\n") +
        event("x", "RECURRENCE-ID:20261224T100000\r\nDTSTART:20261224T160000\r\nSUMMARY:Verschoben\r\n")));
    std::vector<std::string> keys;
    for (const AppointmentRecord& r : exception.oneOff)
        keys.push_back(r.Termin);
    // The moved occurrence comes last because its event stands second in the file; the plan is not
    // sorted by date.
    EXPECT_EQ(keys, (std::vector<std::string>{"2612221000", "2612251000", "2612261000", "2612271000", "2612281000",
                                              "2612291000", "2612301000", "2612241600"}));
}

TEST_F(ICalendarImportTest, TextsTheFieldsCannotHoldAreKeptOrReported) {
    const std::string longTitle(70, 'T');
    const ICalendarPlan plan = read(calendar(
        event("l", "DTSTART:20260601T080000Z\r\nSUMMARY:" + longTitle + "\r\nDESCRIPTION:Notiz\r\n") +
        event("u", "DTSTART:20260601T090000Z\r\nSUMMARY:Gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x9C\x93 an \xC5\x9E"
                   "ahin\r\n") +
        event("far", "DTSTART:20700101T090000Z\r\nSUMMARY:Zu sp\xC3\xA4t\r\n") + event("none", "SUMMARY:Ohne\r\n")));
    ASSERT_EQ(plan.oneOff.size(), 2u);
    // The title field holds 50 characters. The whole title of 70 is added to the notes, after the
    // description, so nothing is lost.
    EXPECT_EQ(plan.oneOff[0].Text, longTitle.substr(0, 50));
    EXPECT_EQ(plan.oneOff[0].Info, "Notiz\r\nTEXT vollst\xE4ndig: " + longTitle);
    // A letter without its mark, a sign without a Latin form as "?".
    EXPECT_EQ(plan.oneOff[1].Text, "Gr\xFC\xDF"
                                   "e ? an Sahin");
    // The number counts appointments, not characters: the second event has two signs that do not
    // fit but counts once.
    EXPECT_EQ(plan.replaced, 1);
    EXPECT_EQ(plan.outsideYears, 1);
    EXPECT_EQ(plan.withoutStart, 1);
    // The first two values are the numbers stored, one-off and periodic. The 4 in the text is the
    // whole file: two taken, one outside the years, one without a start.
    const std::string summary = ImportSummary(plan, {2, 0, true});
    EXPECT_NE(summary.find("4 Termine in der Datei; 2 Termine und 0 periodische Termine \xFC"
                           "bernommen."),
              std::string::npos)
        << summary;
    // Each noun and verb agrees with its number.
    EXPECT_NE(summary.find("\r\n1 Termin au\xDF"
                           "erhalb der Jahre 1960 bis 2059 wurde ausgelassen."),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("\r\n1 Termin enthielt Zeichen"), std::string::npos) << summary;
}

struct BadCase {
    const char* name;
    // A std::string, not a pointer, because the binary case contains a zero byte that would end a
    // C string.
    std::string text;
    const char* message;
};

class ICalendarBadInput : public ICalendarImportTest, public ::testing::WithParamInterface<BadCase> {};

// A failed read must leave the plan empty as well as return false, so that a caller cannot store
// half a calendar. The message is compared in full, because it tells the user which kind of wrong
// file it is.
TEST_P(ICalendarBadInput, AClearMessageAndNothingToStore) {
    ICalendarPlan plan;
    std::string error;
    EXPECT_FALSE(ReadICalendar(GetParam().text, D(22, 12, 2026), plan, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(plan.oneOff.empty());
    EXPECT_TRUE(plan.periodic.empty());
}

// The binary text needs its length: 17 bytes for the first line with its CRLF and 4 after it make
// 21. The last two cases differ in their ends: a complete calendar without a VEVENT has no
// appointments, while one that breaks off within a line is damaged.
const BadCase BadCases[] = {
    {"Empty", "", "Die Datei ist leer."},
    {"OnlyBlankLines", "\r\n  \r\n", "Die Datei ist leer."},
    {"Binary", std::string("BEGIN:VCALENDAR\r\n\0\x01\x02\xFF", 21),
     "Die Datei ist keine Kalenderdatei (sie enth\xE4lt Bin\xE4rdaten)."},
    {"AnAddressCard", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna\r\nEND:VCARD\r\n",
     "Die Datei ist keine Kalenderdatei im iCalendar-Format (BEGIN:VCALENDAR fehlt am Anfang)."},
    {"NoEvents", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
     "Die Kalenderdatei enth\xE4lt keine Termine (VEVENT)."},
    {"CutOffBeforeItsFirstEvent", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEV",
     "Die Kalenderdatei ist unvollst\xE4ndig oder besch\xE4"
     "digt; sie l\xE4sst sich nicht lesen."},
};

INSTANTIATE_TEST_SUITE_P(Bad, ICalendarBadInput, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(ICalendarImportTest, ALineOfOneMegabyteIsReadAndCut) {
    // One unfolded line of 1,048,576 characters; the notes keep the first 255, and the cut is
    // counted once for the event.
    const std::string huge(1 << 20, 'x');
    const ICalendarPlan plan =
        read(calendar(event("h", "DTSTART:20260601T080000Z\r\nSUMMARY:Lang\r\nDESCRIPTION:" + huge + "\r\n")));
    ASSERT_EQ(plan.oneOff.size(), 1u);
    EXPECT_EQ(plan.oneOff[0].Info, huge.substr(0, 255));
    EXPECT_EQ(plan.shortened, 1);
}

// A zone whose observance recurs more often than yearly would have libical
// expand it from 1601 on (a minutely rule: hours and gigabytes). Such a zone
// is dropped: its name is looked up in the zone database, else the time is
// read as it stands.
struct HostileZoneCase {
    const char* name;
    // Becomes the RRULE of the zone's only observance, which starts in 1601.
    const char* rule;
    const char* tzid;
    const char* termin; // in Berlin
};
class ICalendarHostileZone : public ICalendarImportTest, public ::testing::WithParamInterface<HostileZoneCase> {};

TEST_P(ICalendarHostileZone, IsDroppedAndTheEventStillReads) {
    const std::string tzid = GetParam().tzid;
    // The event names the same TZID as the zone block, so reading it needs the zone that was
    // dropped.
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//DE\r\nBEGIN:VTIMEZONE\r\nTZID:" + tzid +
                             "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:" + GetParam().rule +
                             "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
                             event("z", "DTSTART;TZID=" + tzid + ":20270105T100000\r\nSUMMARY:Termin\r\n") +
                             "END:VCALENDAR\r\n";
    const ICalendarPlan plan = read(text);
    ASSERT_EQ(plan.oneOff.size(), 1u);
    // The block claims +01:00, which is Berlin's winter time, so an unknown name gives 10:00
    // either way. The New York case tells the two apart: the block would give 10:00, the zone
    // database gives 10:00 at -05:00, which is 16:00 in Berlin.
    EXPECT_EQ(plan.oneOff[0].Termin, GetParam().termin);
    EXPECT_EQ(plan.oneOff[0].Text, "Termin");
}

// The yearly case shows that FREQ alone does not decide: ten days with twelve hours each make 120
// changes a year.
const HostileZoneCase HostileZones[] = {
    {"Secondly", "FREQ=SECONDLY", "Boese", "2701051000"},
    {"Minutely", "FREQ=MINUTELY", "Boese", "2701051000"},
    {"Hourly", "FREQ=HOURLY", "Boese", "2701051000"},
    {"YearlyEveryHourOfEveryDay", "FREQ=YEARLY;BYYEARDAY=1,2,3,4,5,6,7,8,9,10;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11",
     "Boese", "2701051000"},
    {"NamedZoneFromTheDatabase", "FREQ=MINUTELY", "America/New_York", "2701051600"},
};
INSTANTIATE_TEST_SUITE_P(Rules, ICalendarHostileZone, ::testing::ValuesIn(HostileZones),
                         [](const ::testing::TestParamInfo<HostileZoneCase>& info) { return info.param.name; });

TEST_F(ICalendarImportTest, ATenMegabyteSummaryIsReadAndCutAndTheNextPropertiesStillCount) {
    std::string folded, unfolded;
    // About ten megabytes in pieces of 74 characters. With the leading space a continuation line
    // has 75, the length iCalendar recommends as the limit; the reader has to remove each CRLF and
    // space, so the expected text is collected without them.
    for (int i = 0; i < (10 << 20) / 74; ++i) {
        const std::string piece(74, static_cast<char>('a' + i % 26));
        folded += (i > 0 ? "\r\n " : "") + piece;
        unfolded += piece;
    }
    const std::string flat(10 << 20, 'b');
    // The same size is tried twice, folded and as a single line, since the two take different
    // amounts of work to join.
    for (const auto& [summary, text] : {std::pair{folded, unfolded}, std::pair{flat, flat}}) {
        const ICalendarPlan plan =
            read(calendar(event("lang", "DTSTART:20260601T080000Z\r\nSUMMARY:" + summary + "\r\n") +
                          event("kurz", "DTSTART:20260602T080000Z\r\nSUMMARY:Danach\r\n")));
        ASSERT_EQ(plan.oneOff.size(), 2u);
        EXPECT_EQ(plan.oneOff[0].Text, text.substr(0, 50));
        // The prefix takes 18 of the 255 characters the notes can hold, which leaves 237 for the
        // title.
        EXPECT_EQ(plan.oneOff[0].Info, "TEXT vollst\xE4ndig: " + text.substr(0, 255 - 18))
            << "the whole title is kept in the notes, cut";
        // The following event must be unharmed: the long value may neither swallow it nor end the
        // reading early.
        EXPECT_EQ(plan.oneOff[1].Text, "Danach");
        EXPECT_EQ(plan.shortened, 1);
    }
}

TEST_F(ICalendarImportTest, RoundTripGivesTheSameAppointments) {
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    AppointmentTable& table = *appointmentTable();
    std::vector<AppointmentRecord> originals;
    // Stores a record and keeps a copy to compare with later. A failed ASSERT leaves only the
    // lambda, so the record is then missing from the originals as well; the count of 4 after the
    // export shows it.
    const auto add = [&](const std::string& key, const std::string& reminder, std::int16_t status,
                         const std::string& text, const std::string& info, const std::string& file) {
        AppointmentRecord r;
        r.Termin = key;
        r.Mahner = reminder;
        r.Status = status;
        r.Text = text;
        r.Info = info;
        r.WithFile = file.empty() ? 0 : 1;
        r.File = file;
        table.ClearBuffer();
        StoreAppointment(r, table);
        ASSERT_TRUE(table.Append());
        originals.push_back(r);
    };
    add("2612221430", "2612221415", StatusReminderArmed, "Besprechung \x84Haus\x93", "Zeile 1\r\nZeile 2", "");
    add("2703290230", "", StatusDone, "In der Zeitumstellung", "", "/tmp/Notiz \xE4.txt");
    // The reminder is 15 minutes earlier but falls on the day, month and year before, so the
    // distance has to be computed on real dates, not on the digits of the keys.
    add("2701010005", "2612312350", StatusReminderArmed, "Kurz nach Mitternacht", "", "");
    // 255 characters fill the notes exactly; none may be lost on the way.
    add("2606150900", "", StatusOpen, "Offen", std::string(255, 'n'), "");
    std::vector<PeriodicAppointment> periodic;
    PeriodicAppointment weekly = WeeklyAppointment(800, "Montags und Freitags", 1);
    weekly.WeekDays[5] = 1;
    weekly.StartDate = D(1, 3, 2026);
    weekly.EndDate = D(15, 7, 2026);
    weekly.Notes.Set("Raum 3\r\nmit Beamer");
    weekly.Remind = 1;
    PeriodicAppointment fifth = DailyAppointment(1900, "F\xFCnfter Mittwoch");
    fifth.RuleKind = 2;
    fifth.Ordinal = 4;
    fifth.MonthWeekDay = 3;
    fifth.StartDate = D(1, 1, 2026);
    fifth.EndDate = D(31, 12, 2059);
    PeriodicAppointment working = DailyAppointment(700, "Werktags");
    working.Variant = 1;
    working.HasDocument = 1;
    working.DocumentPath.Set("/home/anna/Plan.ods");
    PeriodicAppointment birthday = DailyAppointment(600, "Geburtstag Anna");
    birthday.RuleKind = 3;
    birthday.Ordinal = 11;
    birthday.MonthWeekDay = 4;
    birthday.StartDate = D(1, 1, 2026);
    birthday.EndDate = D(31, 12, 2059);
    PeriodicAppointment leapDay = DailyAppointment(2000, "Schalttag");
    leapDay.RuleKind = 3;
    leapDay.Ordinal = 28;
    leapDay.MonthWeekDay = 1;
    leapDay.StartDate = D(1, 3, 2026);
    leapDay.EndDate = D(1, 3, 2040);
    for (PeriodicAppointment* p : {&weekly, &fifth, &working, &birthday, &leapDay})
        periodicAppointments().Insert(*p);
    ICalendarExportCounts counts;
    // The table and the collection are read here, so the database is closed only afterwards; the
    // import then works from the text alone.
    const std::string text = WriteICalendar(table, periodicAppointments(), dataDir(), counts);
    CloseDatabase();
    EXPECT_EQ(counts.oneOff, 4);
    EXPECT_EQ(counts.periodic, 5);

    const ICalendarPlan plan = read(text);
    EXPECT_EQ(plan.expandedSeries, 0);
    ASSERT_EQ(plan.oneOff.size(), originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
        AppointmentRecord expected = originals[i];
        // A reminder time belongs to an armed appointment; with another status it comes back
        // empty.
        if (expected.Status != StatusReminderArmed)
            expected.Mahner = "";
        EXPECT_EQ(plan.oneOff[i], expected) << i;
    }
    ASSERT_EQ(plan.periodic.size(), 5u);
    // The collection orders by time; the export follows it.
    const PeriodicAppointment* expected[] = {&birthday, &working, &weekly, &fifth, &leapDay};
    for (std::size_t i = 0; i < 5; ++i) {
        PeriodicAppointment want = *expected[i];
        PeriodicAppointment got = plan.periodic[i];
        // The first and last days the rule occurs on stand for the validity;
        // an open end (31.12.2059) travels as open and comes back so.
        const std::optional<PeriodicRRule> rule = RRuleOf(want);
        ASSERT_TRUE(rule);
        // The export starts a series at its first occurrence. The Monday and Friday rule is valid
        // from Sunday, 1 March to Wednesday, 15 July 2026 and so comes back as 2 March to 13 July.
        want.StartDate = rule->firstDay;
        if (want.EndDate < D(31, 12, 2059))
            want.EndDate = rule->lastDay;
        // The daily kind does not use WeekDays, so a difference there is no error and is evened
        // out before the comparison.
        if (want.RuleKind == 0)
            want.WeekDays = got.WeekDays;
        EXPECT_EQ(got.Title.Text(), want.Title.Text());
        EXPECT_EQ(got.Notes.Text(), want.Notes.Text());
        EXPECT_EQ(got.DocumentPath.Text(), want.DocumentPath.Text());
        EXPECT_EQ(std::tie(got.StartDate, got.EndDate, got.Time, got.RuleKind, got.Variant, got.WeekDays,
                           got.HasDocument, got.Remind),
                  std::tie(want.StartDate, want.EndDate, want.Time, want.RuleKind, want.Variant, want.WeekDays,
                           want.HasDocument, want.Remind))
            << i;
        // Ordinal and MonthWeekDay mean something only for the monthly and yearly kinds; for the
        // others they are not compared.
        if (want.RuleKind >= 2) {
            EXPECT_EQ(std::tie(got.Ordinal, got.MonthWeekDay), std::tie(want.Ordinal, want.MonthWeekDay));
        }
    }
}

TEST(ICalendarText, FileUrlsOnlyNameLocalFiles) {
    // The path is turned into UTF-8 before it is escaped, so one byte becomes two escapes. The "#"
    // must be escaped too, or the rest would be read as a fragment.
    EXPECT_EQ(FileUrl("/a b/\xE4#.txt"), "file:///a%20b/%C3%A4%23.txt");
    EXPECT_EQ(PathOfFileUrl("file:///a%20b/%C3%A4%23.txt"), "/a b/\xE4#.txt");
    EXPECT_EQ(PathOfFileUrl("file://localhost/tmp/x"), "/tmp/x");
    EXPECT_EQ(PathOfFileUrl("file:/tmp/x"), "/tmp/x");
    // Another host is refused, since its path would otherwise be taken for a file on this machine.
    EXPECT_EQ(PathOfFileUrl("file://server/tmp/x"), std::nullopt);
    EXPECT_EQ(PathOfFileUrl("https://example.org/x"), std::nullopt);
    EXPECT_EQ(PathOfFileUrl("file:///tmp/a%0Ab"), std::nullopt); // a line break in a path
    // A sign without a one-byte form is refused here, not replaced by "?" as in a title, because a
    // changed path would name a different file.
    EXPECT_EQ(PathOfFileUrl("file:///tmp/%E2%9C%93"), std::nullopt);
    EXPECT_EQ(PathOfFileUrl("file:///tmp/%zz"), std::nullopt);
}

} // namespace
} // namespace orvita::testing
