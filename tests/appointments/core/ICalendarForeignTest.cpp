// Calendars of other programs where a series is not what a first reading
// gives: DTSTART off the rule with COUNT (held against python3-dateutil),
// rules with escaped separators or none readable at all, series entered only
// for a while, an open end exported as open; texts outside Windows-1252 and
// all-day events of several days, through import and export to
// python3-icalendar.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include "appointments/core/AppointmentSyncStore.h"
#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"

#include <cstdlib>
#include <functional>
#include <map>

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

// The events of a calendar file as python3-icalendar reads them: one line per
// event, its properties tab-separated as NAME=value (line breaks as \\n).
std::vector<std::map<std::string, std::string>> peerEvents(const std::string& file) {
    static const char* script =
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for e in cal.walk('VEVENT'):\n"
        "    out = []\n"
        "    for k in ('SUMMARY', 'LOCATION', 'DESCRIPTION', 'RRULE'):\n"
        "        if k in e: out.append(k + '=' + (e[k].to_ical().decode() if k == 'RRULE' else str(e[k])))\n"
        "    for k in ('DTSTART', 'DTEND'):\n"
        "        if k in e: out.append(k + '=' + e.decoded(k).isoformat())\n"
        "    print('\\t'.join(v.replace('\\n', '\\\\n') for v in out))\n";
    const std::string scriptFile = file + ".py";
    WriteBytes(scriptFile, script);
    const CommandResult run = RunCommand("/usr/bin/python3 '" + scriptFile + "' '" + file + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::map<std::string, std::string>> events;
    std::size_t at = 0;
    while (at < run.output.size()) {
        const std::size_t end = std::min(run.output.find('\n', at), run.output.size());
        const std::string line = run.output.substr(at, end - at);
        at = end + 1;
        std::map<std::string, std::string>& e = events.emplace_back();
        for (std::size_t from = 0; from <= line.size();) {
            const std::size_t tab = std::min(line.find('\t', from), line.size());
            const std::string part = line.substr(from, tab - from);
            const std::size_t equals = part.find('=');
            if (equals != std::string::npos)
                e[part.substr(0, equals)] = part.substr(equals + 1);
            from = tab + 1;
        }
    }
    return events;
}

const std::map<std::string, std::string>* bySummary(const std::vector<std::map<std::string, std::string>>& events,
                                                    const std::string& summary) {
    for (const auto& e : events)
        if (e.count("SUMMARY") && e.at("SUMMARY") == summary)
            return &e;
    return nullptr;
}

class ICalendarForeignFiles : public ICalendarForeignTest {
protected:
    // Imports the text into a fresh data directory, lets change() edit the
    // stored appointments, exports, and gives what the peer reads.
    std::vector<std::map<std::string, std::string>>
    throughOrvita(const std::string& text,
                  const std::function<void(AppointmentTable&, PeriodicCollection&)>& change = {}) {
        CreateDatabase();
        EXPECT_TRUE(OpenDatabase());
        plan_ = read(text);
        EXPECT_TRUE(StoreICalendarPlan(plan_, *appointmentTable(), periodicAppointments()).complete);
        if (change)
            change(*appointmentTable(), periodicAppointments());
        ICalendarExportCounts counts;
        const std::string file = dataDir() + "aus.ics";
        EXPECT_TRUE(ExportICalendar(*appointmentTable(), periodicAppointments(), dataDir(), file, counts));
        CloseDatabase();
        return peerEvents(file);
    }

    ICalendarPlan plan_;
};

// The summary, place and description of a Turkish, a Polish and a Greek text
// come back to other programs as they were, though the tables hold only
// their nearest forms; an edited text goes out as it stands.
TEST_F(ICalendarForeignFiles, TextsOutsideWindows1252ComeBackWhole) {
    const std::string turkish = "Treffen mit \xC5\x9E"
                                "ahin G\xC3\xBCndo\xC4\x9F"
                                "an"; // Şahin Gündoğan
    const std::string polish = "\xC5\x81\xC3\xB3"
                               "d\xC5\xBA, ul. Piotrkowska 3";                                    // Łódź
    const std::string greek = "\xCE\xA3\xCF\x89\xCE\xBA\xCF\x81\xCE\xAC\xCF\x84\xCE\xB7\xCF\x82"; // Σωκράτης
    const std::string longTurkish = std::string(45, 'x') + " \xC4\x9F";                           // cut and replaced
    const std::string text =
        calendar(event("t", "DTSTART:20270105T100000\r\nSUMMARY:" + turkish + "\r\nLOCATION:" + polish +
                                "\r\nDESCRIPTION:" + greek + "\\nzweite Zeile\r\n") +
                 event("w", "DTSTART:20270106T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=WE\r\nSUMMARY:Chor mit \xC5\x9E"
                            "ahin\r\nLOCATION:Kirche\r\n") +
                 event("l", "DTSTART:20270107T100000\r\nSUMMARY:" + longTurkish + "\r\n") +
                 event("e", "DTSTART:20270108T100000\r\nSUMMARY:" + greek + " alt\r\n"));
    const auto events = throughOrvita(text, [](AppointmentTable& table, PeriodicCollection&) {
        // The user corrects the last one's text: the export takes it as it stands now.
        for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
            table.GoToRecord(n);
            AppointmentRecord r = LoadAppointment(table);
            if (r.Text == "Sokr\xE1tes alt") {
                r.Text = "Sokrates neu";
                StoreAppointment(r, table);
                table.Update();
            }
        }
    });
    ASSERT_EQ(plan_.oneOff.size(), 3u);
    EXPECT_EQ(plan_.oneOff[0].Text, "Treffen mit Sahin G\xFCndogan");
    EXPECT_EQ(plan_.oneOff[0].Info, "<U+03A3><U+03C9><U+03BA><U+03C1><U+03AC><U+03C4><U+03B7><U+03C2>\r\n"
                                    "zweite Zeile\r\n"
                                    "TEXT vollst\xE4ndig: Treffen mit <U+015E>ahin G\xFCndo<U+011F>an\r\n"
                                    "Ort: <U+0141>\xF3"
                                    "d<U+017A>, ul. Piotrkowska 3");
    EXPECT_EQ(plan_.replaced, 4);
    ASSERT_EQ(events.size(), 4u);
    const auto* meeting = bySummary(events, turkish);
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->at("LOCATION"), polish);
    EXPECT_EQ(meeting->at("DESCRIPTION"), greek + "\\nzweite Zeile");
    const auto* choir = bySummary(events, "Chor mit \xC5\x9E"
                                          "ahin");
    ASSERT_NE(choir, nullptr) << "a periodic appointment keeps its original title too";
    EXPECT_EQ(choir->at("LOCATION"), "Kirche");
    EXPECT_EQ(choir->count("DESCRIPTION"), 0u);
    EXPECT_NE(bySummary(events, longTurkish), nullptr) << "the whole text beyond the field's 50 characters";
    const auto* edited = bySummary(events, "Sokrates neu");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->at("DESCRIPTION"), "TEXT vollst\xC3\xA4ndig: " + greek + " alt")
        << "an original that no longer applies stays readable in the description";
}

// Thunderbird and Google write an all-day event of several days with an
// exclusive DTEND (or a DURATION): ORVITA shows it on each of its days and
// gives it back as one event; a series of them comes in on each day of each
// occurrence.
TEST_F(ICalendarForeignFiles, AllDayEventsOfSeveralDays) {
    const std::string text =
        calendar(event("u", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270108\r\nSUMMARY:Urlaub\r\n") +
                 event("d", "DTSTART;VALUE=DATE:20270201\r\nDURATION:P2D\r\nSUMMARY:Messe\r\n") +
                 event("o", "DTSTART;VALUE=DATE:20270301\r\nDTEND;VALUE=DATE:20270302\r\nSUMMARY:Ein Tag\r\n") +
                 event("f", "DTSTART;VALUE=DATE:20270410\r\nDTEND;VALUE=DATE:20270412\r\n"
                            "RRULE:FREQ=YEARLY\r\nSUMMARY:Fest\r\n") +
                 event("k", "DTSTART;VALUE=DATE:20270601\r\nDTEND;VALUE=DATE:20270604\r\nSUMMARY:Kurs\r\n") +
                 event("g", "DTSTART;VALUE=DATE:20270701\r\nDTEND;VALUE=DATE:20270703\r\nSUMMARY:G\xC3\xBCndo\xC4\x9F"
                            "an\r\n"));
    const auto events = throughOrvita(text, [](AppointmentTable&, PeriodicCollection& periodic) {
        for (int i = 0; i < periodic.Count(); ++i) {
            // The course is moved by a day: no longer the span its note names.
            if (periodic.At(i)->Title.Text() == "Kurs") {
                ++periodic.At(i)->StartDate;
                ++periodic.At(i)->EndDate;
            }
            // A new title leaves the span as it was.
            if (periodic.At(i)->Title.Text() == "G\xFCndogan")
                periodic.At(i)->Title.Set("Besuch");
        }
    });
    EXPECT_EQ(plan_.multiDay, 4);
    EXPECT_EQ(plan_.multiDaySeries, 1);
    ASSERT_EQ(plan_.periodic.size(), 4u);
    const PeriodicAppointment& holiday = plan_.periodic[0];
    EXPECT_EQ(holiday.Notes.Text(), "Ganzt\xE4gig: 05.01.2027 bis 07.01.2027");
    std::vector<DayNumber> days;
    for (DayNumber day = D(1, 1, 2027); day <= D(31, 1, 2027); ++day)
        if (OccursOn(holiday, day))
            days.push_back(day);
    EXPECT_EQ(days, (std::vector<DayNumber>{D(5, 1, 2027), D(6, 1, 2027), D(7, 1, 2027)}));
    EXPECT_EQ(holiday.Time, 0);
    EXPECT_EQ(plan_.periodic[1].StartDate, D(1, 2, 2027));
    EXPECT_EQ(plan_.periodic[1].EndDate, D(2, 2, 2027));
    // The one-day event stays a single appointment; the feast is on both its days this year.
    EXPECT_EQ(keys(plan_), (std::vector<std::string>{"2703010000", "2704100000", "2704110000"}));
    const std::string summary = ImportSummary(plan_, ICalendarStored{3, 4, true});
    EXPECT_NE(summary.find("\r\n4 ganzt\xE4gige Termine \xFC"
                           "ber mehrere Tage stehen als t\xE4gliche periodische Termine an jedem ihrer Tage"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("\r\n1 dieser Serien hat ganzt\xE4gige Termine \xFC"
                           "ber mehrere Tage; jeder ihrer Tage steht als Einzeltermin im Kalender."),
              std::string::npos)
        << summary;

    const auto* back = bySummary(events, "Urlaub");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->at("DTSTART"), "2027-01-05");
    EXPECT_EQ(back->at("DTEND"), "2027-01-08");
    EXPECT_EQ(back->count("RRULE"), 0u);
    EXPECT_EQ(back->count("DESCRIPTION"), 0u);
    const auto* fair = bySummary(events, "Messe");
    ASSERT_NE(fair, nullptr);
    EXPECT_EQ(fair->at("DTEND"), "2027-02-03");
    const auto* moved = bySummary(events, "Kurs");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->at("RRULE").substr(0, 10), "FREQ=DAILY") << "moved days are exported as the rule they are now";
    EXPECT_EQ(moved->at("DESCRIPTION"), "Ganzt\xC3\xA4gig: 01.06.2027 bis 03.06.2027");
    const auto* visit = bySummary(events, "Besuch");
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->at("DTSTART"), "2027-07-01");
    EXPECT_EQ(visit->at("DTEND"), "2027-07-03");
    EXPECT_EQ(visit->at("DESCRIPTION"), "TEXT vollst\xC3\xA4ndig: G\xC3\xBCndo\xC4\x9F"
                                        "an");
}

// A server's copy meets our all-day event of several days: our end and our
// place stand, once each; what else the server holds stays.
TEST_F(ICalendarForeignTest, ASyncedAllDayEventHasOneEndAndOnePlace) {
    const ICalendarPlan plan = read(calendar(
        event("s", "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270108\r\nSUMMARY:Urlaub\r\nLOCATION:Sylt\r\n")));
    ASSERT_EQ(plan.periodic.size(), 1u);
    PeriodicAppointment longer = plan.periodic[0];
    // Made a day longer here, its note saying so as the import would.
    longer.EndDate = D(8, 1, 2027);
    longer.Notes.Set("Ort: Sylt\r\nGanzt\xE4gig: 05.01.2027 bis 08.01.2027");
    const std::string ours = PeriodicCalendar(longer, "s");
    const std::string theirs = calendar(event("s", "DTSTART;VALUE=DATE:20270105\r\nDURATION:P3D\r\n"
                                                   "DTEND;VALUE=DATE:20270108\r\nSUMMARY:Urlaub\r\n"
                                                   "LOCATION:Sylt\r\nCATEGORIES:Ferien\r\n"));
    const std::string merged = MergeEvents(ours, theirs);
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = merged.find(what); at != std::string::npos; at = merged.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\nDTEND"), 1) << merged;
    EXPECT_EQ(count("DTEND;VALUE=DATE:20270109\r\n"), 1) << merged;
    EXPECT_EQ(count("\nDURATION"), 0) << merged;
    EXPECT_EQ(count("\nLOCATION:Sylt\r\n"), 1) << merged;
    EXPECT_EQ(count("\nCATEGORIES:Ferien\r\n"), 1) << merged;

    // A note too full for the place keeps the server's.
    longer.Notes.Set("Ganzt\xE4gig: 05.01.2027 bis 08.01.2027");
    const std::string withoutPlace = MergeEvents(PeriodicCalendar(longer, "s"), theirs);
    EXPECT_NE(withoutPlace.find("\nLOCATION:Sylt\r\n"), std::string::npos) << withoutPlace;
}

} // namespace
} // namespace orvita::testing
