// Two-way sync of the one-off and periodic appointments with real CalDAV
// servers on loopback: events from a phone come in (a weekly series as a
// periodic appointment), ORVITA's go up, what the phone stored beyond
// ORVITA's fields stays through a local edit, deletions go both ways.

#include "tests/support/AppointmentTables.h"
#include "tests/support/TestEnvironment.h"
#include "tests/sync/DavServer.h"

#include "appointments/core/AppointmentSyncStore.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/CreateTable.h"
#include "sync/CollectionSync.h"
#include "sync/Discovery.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace orvita::testing {
namespace {

// Wraps the given property lines in a complete calendar with one event. The lines must end in
// CRLF, the last one too, because END:VEVENT follows them directly.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Telefon//DE\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20270101T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

class AppointmentSync : public ::testing::TestWithParam<DavServerKind> {
protected:
    // Runs once before the tests of a suite. QCoreApplication keeps a reference to argc and uses
    // argv as long as it lives, so both are static. A process may hold only one application
    // object, hence the look at instance() first. The time zone is set because appointments are
    // stored as plain local times, while the expectations name Europe/Berlin.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ::setenv("TZ", "Europe/Berlin", 1);
    }

    // Every test gets a fresh server and a client that has been through discovery. A failed ASSERT
    // here skips the test body, so the tests can rely on client_ and collection_.
    void SetUp() override {
        server_ = std::make_unique<DavServer>(GetParam());
        ASSERT_TRUE(server_->Running()) << server_->Log();
        client_ = std::make_unique<DavClient>(DavServer::User, DavServer::Password);
        const Discovery found = Discover(*client_, QUrl(QString::fromStdString(server_->Url())));
        ASSERT_TRUE(found.ok) << found.problem.toStdString();
        // A server may offer no calendar yet. One is then created in the calendar home that
        // discovery reported, otherwise the first one found is used.
        if (found.calendars.empty()) {
            const Created made = CreateCollection(*client_, found.calendarHome, CollectionKind::Calendar);
            ASSERT_TRUE(made.ok) << made.problem.toStdString();
            collection_ = made.collection;
        } else {
            collection_ = found.calendars.front();
        }
        env.createDatabase();
    }

    // Opens the table and the periodic file from disk for each run, so a run knows only what was
    // saved, as a newly started program would. The checks are EXPECTs because ASSERT cannot be
    // used in a function that returns a value. With refused given, it receives the number of items
    // the store turned away in this run.
    SyncSummary sync(int* refused = nullptr) {
        AppointmentTable table(env.dataDir + AppointmentTableName);
        EXPECT_TRUE(table.Open());
        PeriodicCollection periodic;
        LoadPeriodicAppointments(env.dataDir + PeriodicFileName, periodic);
        AppointmentSyncStore store(table, periodic, env.dataDir);
        SyncOptions options;
        // A fixed date instead of the clock keeps the result of a conflict the same on every run.
        options.conflictDate = "03.01.2027 14:30";
        const SyncSummary summary = SyncCollection(*client_, collection_, store, env.dataDir, options);
        EXPECT_TRUE(summary.ok) << summary.problem.toStdString();
        if (refused)
            *refused = store.Refused();
        return summary;
    }

    // The href is resolved against the collection's URL. A bare name such as telefon-1.ics lands
    // inside the collection, provided its URL ends in a slash, and an absolute path from a listing
    // replaces the whole path.
    DavReply request(const QByteArray& method, const QString& href, const std::string& body = {},
                     DavHeaders headers = {}) {
        if (!body.empty())
            headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/calendar; charset=utf-8")));
        return client_->Send(method, collection_.url.resolved(QUrl(href)), QByteArray::fromStdString(body), headers);
    }

    // Reads the collection past the sync code, with one listing and one GET per item. The map is
    // keyed by UID because the tests do not know the hrefs of uploaded events. Two items with the
    // same UID would fall into one entry and show up as a size that is too small.
    std::map<std::string, std::pair<QString, std::string>> serverEvents() {
        std::map<std::string, std::pair<QString, std::string>> events;
        const DavReply listing =
            request("PROPFIND", collection_.url.path(), {}, {qMakePair(QByteArray("Depth"), QByteArray("1"))});
        for (const DavEntry& entry : ParseMultistatus(listing.body).entries) {
            // A listing of depth 1 names the collection itself as well, which is not an event.
            if (entry.collection || entry.href == collection_.url.path())
                continue;
            const DavReply item = request("GET", entry.href);
            events[ItemUid(item.body)] = {entry.href, item.body.toStdString()};
        }
        return events;
    }

    // Returns the live records in table order, counted from 1. Deleted records are still there and
    // have to be skipped, so an index in the result equals record number minus one only while
    // nothing is deleted.
    std::vector<AppointmentRecord> oneOffs() {
        AppointmentTable table(env.dataDir + AppointmentTableName);
        EXPECT_TRUE(table.Open());
        std::vector<AppointmentRecord> out;
        for (std::int32_t n = 1; n <= table.RecordCount(); ++n)
            if (table.GoToRecord(n) && !table.IsDeleted())
                out.push_back(LoadAppointment(table));
        return out;
    }
    PeriodicCollection periodics() {
        PeriodicCollection periodic;
        LoadPeriodicAppointments(env.dataDir + PeriodicFileName, periodic);
        return periodic;
    }

    // Members are destroyed from last to first: the client goes before its server, and the data
    // directory goes last.
    TestEnvironment env;
    std::unique_ptr<DavServer> server_;
    std::unique_ptr<DavClient> client_;
    DavCollection collection_;
};

// Three local entries and three from the phone meet in a first sync, then a sync without changes,
// then one with an edit and a deletion here and a deletion there. The steps build on each other,
// and the record numbers used later depend on the order of insertion.
TEST_P(AppointmentSync, BothWaysWithSeriesKeptFieldsAndDeletions) {
    {
        // The block closes the table before sync() opens the same file.
        AppointmentTable table(env.dataDir + AppointmentTableName);
        ASSERT_TRUE(table.Open());
        // The moment is written as year, month, day, hour and minute with two digits each:
        // 2701151030 must arrive on the server as 20270115T103000. The armed reminder is what the
        // VALARM check below looks for.
        AppendAppointment(table, "2701151030", "Zahnarzt", StatusReminderArmed, "Bonn\r\nzweite Zeile");
        AppendAppointment(table, "2701201400", "Sitzung");
        PeriodicCollection periodic;
        LoadPeriodicAppointments(env.dataDir + PeriodicFileName, periodic);
        periodic.Insert(WeeklyAppointment(800, "Montagsrunde", 1));
        ASSERT_TRUE(SavePeriodicAppointments(periodic));
    }
    // LOCATION and DTEND are there to be found again after the local edit further down.
    ASSERT_TRUE(request("PUT", "telefon-1.ics",
                        event("telefon-1", "DTSTART;TZID=Europe/Berlin:20270112T090000\r\n"
                                           "DTEND;TZID=Europe/Berlin:20270112T100000\r\nSUMMARY:Friseur\r\n"
                                           "LOCATION:Markt 3\r\n"))
                    .Ok());
    ASSERT_TRUE(request("PUT", "telefon-2.ics",
                        event("telefon-2", "DTSTART;TZID=Europe/Berlin:20270105T190000\r\n"
                                           "RRULE:FREQ=WEEKLY;BYDAY=TU\r\nSUMMARY:Chor\r\n"))
                    .Ok());
    // Only INTERVAL=2 sets this rule apart from the choir's, so the refusal is due to the interval
    // alone.
    ASSERT_TRUE(request("PUT", "telefon-3.ics",
                        event("telefon-3", "DTSTART;TZID=Europe/Berlin:20270105T190000\r\n"
                                           "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU\r\nSUMMARY:Alle zwei Wochen\r\n"))
                    .Ok());
    int refused = 0;
    const SyncSummary first = sync(&refused);
    // Up go Zahnarzt, Sitzung and Montagsrunde, down come Friseur and Chor.
    EXPECT_EQ(first.uploaded, 3);
    EXPECT_EQ(first.downloaded, 2);
    EXPECT_EQ(refused, 1) << "a series ORVITA cannot hold stays on the server alone";
    auto local = oneOffs();
    // The two local records come first, so the downloaded Friseur is record 3, at index 2. The
    // ASSERT guards the access.
    ASSERT_EQ(local.size(), 3u);
    EXPECT_EQ(local[2].Text, "Friseur");
    EXPECT_EQ(local[2].Termin, "2701120900");
    PeriodicCollection periodic = periodics();
    ASSERT_EQ(periodic.Count(), 2);
    // The series is searched for because its position in the collection is not part of the check.
    // BYDAY=TU must set WeekDays[2], and 19:00 is held as the number 1900.
    bool choir = false;
    for (int i = 0; i < periodic.Count(); ++i)
        choir |= periodic.At(i)->Title.Text() == "Chor" && periodic.At(i)->RuleKind == 1 &&
                 periodic.At(i)->WeekDays[2] == 1 && periodic.At(i)->Time == 1900;
    EXPECT_TRUE(choir);
    auto events = serverEvents();
    // Three uploaded and three from the phone, the refused series among them.
    ASSERT_EQ(events.size(), 6u);
    bool zahnarzt = false, montag = false;
    for (const auto& [uid, item] : events) {
        zahnarzt |= item.second.find("SUMMARY:Zahnarzt") != std::string::npos &&
                    item.second.find("DTSTART;TZID=Europe/Berlin:20270115T103000") != std::string::npos &&
                    item.second.find("BEGIN:VALARM") != std::string::npos;
        montag |= item.second.find("SUMMARY:Montagsrunde") != std::string::npos &&
                  item.second.find("RRULE:FREQ=WEEKLY") != std::string::npos;
    }
    EXPECT_TRUE(zahnarzt);
    EXPECT_TRUE(montag);

    // Nothing changed (the refused series is not fetched again); then a local edit of the phone's event keeps its place
    // and end.
    const int before = client_->Requests();
    const SyncSummary quiet = sync(&refused);
    EXPECT_EQ(quiet.uploaded + quiet.downloaded + quiet.deletedHere + quiet.deletedThere, 0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(client_->Requests() - before, 1) << "one sync-collection report";
    {
        AppointmentTable table(env.dataDir + AppointmentTableName);
        ASSERT_TRUE(table.Open());
        // Record 3 is Friseur, and record 2, deleted below, is Sitzung. The edit is completed with
        // Update() before the table moves on.
        table.GoToRecord(3);
        AppointmentRecord r = LoadAppointment(table);
        r.Text = "Friseur (Anna)";
        StoreAppointment(r, table);
        table.Update();
        table.GoToRecord(2);
        table.Delete();
    }
    ASSERT_TRUE(request("DELETE", events.at("telefon-2").first).Ok());
    const SyncSummary edited = sync();
    // One change of each sort: the edited Friseur goes up, Sitzung is deleted on the server, and
    // Chor is deleted here.
    EXPECT_EQ(edited.uploaded, 1);
    EXPECT_EQ(edited.deletedThere, 1);
    EXPECT_EQ(edited.deletedHere, 1);
    events = serverEvents();
    // Six less Sitzung and Chor. The refused series is still among the four, as it was never
    // deleted here.
    EXPECT_EQ(events.size(), 4u);
    const std::string& friseur = events.at("telefon-1").second;
    EXPECT_NE(friseur.find("SUMMARY:Friseur (Anna)"), std::string::npos) << friseur;
    EXPECT_NE(friseur.find("LOCATION:Markt 3"), std::string::npos) << friseur;
    EXPECT_NE(friseur.find("DTEND;TZID=Europe/Berlin:20270112T100000"), std::string::npos) << friseur;
    EXPECT_EQ(periodics().Count(), 1);
    EXPECT_EQ(oneOffs().size(), 2u);
}

// Many events from the server into an empty table, several at the same
// moment: taken once, their UIDs kept, and the next sync finds nothing to do
// on either side (nothing goes up again under a new UID).
TEST_P(AppointmentSync, ManyEventsAtTheSameMomentsComeDownOnce) {
    // Days repeat every 5 and hours every 3 events, which gives 15 different moments with 8 events
    // each. Events 0 and 15 both start at 20260201T090000, event 7 at 20260203T100000.
    constexpr int Many = 120;
    std::string events;
    for (int i = 0; i < Many; ++i) {
        char start[32];
        std::snprintf(start, sizeof start, "202602%02dT%02d0000", i % 5 + 1, 9 + i % 3);
        events += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Telefon//DE\r\nBEGIN:VEVENT\r\nUID:many-" +
                  std::to_string(i) + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + start + "\r\nSUMMARY:Termin " +
                  std::to_string(i) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // The string collects all events, and the part from the last BEGIN:VCALENDAR is the one
        // just added, so each PUT carries a single event.
        ASSERT_TRUE(
            request("PUT", QStringLiteral("many-%1.ics").arg(i), events.substr(events.rfind("BEGIN:VCALENDAR"))).Ok());
    }
    const SyncSummary first = sync();
    EXPECT_EQ(first.downloaded, Many);
    EXPECT_EQ(first.uploaded, 0);
    EXPECT_EQ(oneOffs().size(), std::size_t(Many));
    const SyncSummary second = sync();
    EXPECT_EQ(second.uploaded + second.downloaded + second.deletedHere + second.deletedThere, 0);
    // Counted by UID, so an event that went up again under a new UID would make this more than
    // 120.
    EXPECT_EQ(serverEvents().size(), std::size_t(Many));
}

// Runs each test above once per server. The lambda supplies the last part of the test's name,
// which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, AppointmentSync, ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos),
                         [](const auto& info) {
                             return std::string(info.param == DavServerKind::Radicale ? "Radicale" : "Xandikos");
                         });

} // namespace
} // namespace orvita::testing
