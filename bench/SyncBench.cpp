// The server sync on 10 000 cards and 10 000 events against real servers on
// loopback (Radicale; Xandikos behind nginx), as a phone left them: the first
// download into empty tables, a sync with nothing changed, 10 changed on the
// server, 10 changed here, and the peak memory of the first download. The
// servers are filled through their storage (Radicale takes a whole address
// book or calendar in one PUT; Xandikos keeps a git repository per
// collection), which is how a server with years of data looks to a client.
//
// Each run is one scenario; its times are counters in seconds.

#include "tests/support/TestEnvironment.h"
#include "tests/sync/DavServer.h"

#include "appointments/core/AppointmentSyncStore.h"
#include "database/AddressRecord.h"
#include "database/AddressTable.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "exchange/core/AddressSyncStore.h"
#include "sync/CollectionSync.h"
#include "sync/Discovery.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvita {
namespace {

using testing::DavServer;
using testing::DavServerKind;

// Counts cards and events alike, so a filled server holds 20 000 items, numbered 0 to 9999 in each
// collection.
constexpr int Items = 10000;

// The text depends on i and given alone, and the UID on i alone, so card(3, "Neu") is a changed
// version of card(3) and not a new person. Only the first name in N changes then; FN keeps
// Vorname3.
std::string card(int i, const std::string& given = "") {
    const std::string n = std::to_string(i);
    // The street literal is split after \x9F because a hex escape swallows every hex digit that
    // follows, and the e of the street name is one. The two bytes are the UTF-8 form of ß.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-card-" + n + "\r\nN:Nachname" + n + ";" +
           (given.empty() ? "Vorname" + n : given) + ";;;\r\nFN:Vorname" + n + " Nachname" + n + "\r\nORG:Firma " +
           std::to_string(i % 97) + "\r\nTEL;TYPE=CELL:0170 " + std::to_string(1000000 + i) +
           "\r\nTEL;TYPE=WORK:0228 " + std::to_string(200000 + i) + "\r\nEMAIL;TYPE=HOME:person" + n +
           "@example.org\r\nADR;TYPE=HOME:;;Hauptstra\xC3\x9F"
           "e " +
           std::to_string(i % 200 + 1) + ";Bonn;;" + std::to_string(53000 + i % 900) +
           ";Deutschland\r\nNOTE:Kennt uns seit " + std::to_string(1990 + i % 30) + "\r\nEND:VCARD\r\n";
}

// Gives a bare VEVENT, which is no valid file until calendarOf wraps it.
std::string event(int i) {
    const std::string n = std::to_string(i);
    char start[32], end[32];
    // Days stop at 28, so every month is valid. i = 9999 gives day 4, month 10 and hour 17: 4
    // October, 17:00 to 17:30. The pattern repeats after 1680 items, so several events share a
    // start.
    const int day = i % 28 + 1, month = i / 28 % 12 + 1, hour = 8 + i % 10;
    std::snprintf(start, sizeof start, "2026%02d%02dT%02d0000", month, day, hour);
    std::snprintf(end, sizeof end, "2026%02d%02dT%02d3000", month, day, hour);
    return "BEGIN:VEVENT\r\nUID:bench-event-" + n + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + start +
           "\r\nDTEND:" + end + "\r\nSUMMARY:Termin " + n + " mit Kunde " + std::to_string(i % 300) +
           "\r\nLOCATION:Raum " + std::to_string(i % 12) + "\r\nEND:VEVENT\r\n";
}

// Takes one event or many: fillRadicale wraps all of them in a single calendar, fillXandikos wraps
// each one for its own file.
std::string calendarOf(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//DE\r\n" + events + "END:VCALENDAR\r\n";
}

// Radicale: the whole collection in one PUT.
bool fillRadicale(DavClient& client, const DavCollection& book, const DavCollection& calendar) {
    std::string cards, events;
    for (int i = 0; i < Items; ++i) {
        cards += card(i);
        events += event(i);
    }
    const DavReply a = client.Send("PUT", book.url, QByteArray::fromStdString(cards), {{"Content-Type", "text/vcard"}});
    // vCards may simply follow one another in a body, but the events need one VCALENDAR around
    // them all.
    const DavReply b = client.Send("PUT", calendar.url, QByteArray::fromStdString(calendarOf(events)),
                                   {{"Content-Type", "text/calendar"}});
    return a.Ok() && b.Ok();
}

// Xandikos: one file per item in the collection's git repository, committed.
bool fillXandikos(const std::string& storage) {
    // These paths are fixed, not derived from the discovered collections, so both must mean the
    // same place or the sync would not see the files. The directories must exist already, since
    // ofstream creates none.
    const std::string book = storage + "anna/contacts/addressbook/", calendar = storage + "anna/calendars/calendar/";
    for (int i = 0; i < Items; ++i) {
        // The temporary stream is closed at the end of the statement, so each file is complete
        // before git add runs. The scenario later overwrites cards by these file names.
        std::ofstream(book + "bench-card-" + std::to_string(i) + ".vcf", std::ios::binary) << card(i);
        std::ofstream(calendar + "bench-event-" + std::to_string(i) + ".ics", std::ios::binary) << calendarOf(event(i));
    }
    for (const std::string& repository : {book, calendar}) {
        // Name and email are passed with -c so that the commit works on a machine without a git
        // identity. The && chain makes any failing step the result of the whole command.
        const std::string command =
            "cd '" + repository +
            "' && git add -A >/dev/null && git -c user.name=bench -c user.email=bench@localhost "
            "commit -qm fill";
        if (std::system(command.c_str()) != 0)
            return false;
    }
    return true;
}

// The peak resident memory since the last reset, in MB.
double peakMegabytes() {
    // VmHWM is given in kB: a line with 102400 kB yields 100.0. stod skips the blanks before the
    // number and stops at the unit; 0 means the line was not found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
// Writing 5 sets the high-water mark back to the memory resident now, not to zero, so a later peak
// still includes what the process already holds.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What one run shares between its phases. client, book and calendar must be set before syncBoth is
// called; env is declared first and so outlives the client.
struct Scenario {
    testing::TestEnvironment env;
    std::unique_ptr<DavClient> client;
    DavCollection book, calendar;

    // Syncs addresses, then appointments, and opens the local tables anew on each call, so the
    // measured times include that opening.
    bool syncBoth() {
        bool ok = true;
        {
            AddressTable addresses(env.dataDir + AddressTableName);
            addresses.Open();
            AddressSyncStore store(addresses, env.dataDir);
            // Unlike &&, &= evaluates its right side in any case, so the appointments are synced
            // even after the addresses failed.
            ok &= SyncCollection(*client, book, store, env.dataDir, {}).ok;
        }
        AppointmentTable appointments(env.dataDir + AppointmentTableName);
        appointments.Open();
        PeriodicCollection periodic;
        LoadPeriodicAppointments(env.dataDir + PeriodicFileName, periodic);
        AppointmentSyncStore store(appointments, periodic, env.dataDir);
        ok &= SyncCollection(*client, calendar, store, env.dataDir, {}).ok;
        return ok;
    }
};

// Elapsed time, waiting for the server included; the steady clock is not disturbed when the system
// time is set.
template <typename F> double seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The phases build on one another: each sync starts from the state the one before left on both
// sides, so their order cannot be changed without changing what the counters mean.
void SyncScenario(benchmark::State& state, DavServerKind kind) {
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives. It is
    // created once and kept for the next scenario, so these must be static.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    ::setenv("TZ", "Europe/Berlin", 1);
    for (auto _ : state) {
        // Declared before the Scenario, so the server is still there when the client is destroyed.
        DavServer server(kind);
        if (!server.Running()) {
            state.SkipWithError("the server did not start");
            return;
        }
        Scenario s;
        s.env.createDatabase();
        s.client = std::make_unique<DavClient>(DavServer::User, DavServer::Password);
        const Discovery found = Discover(*s.client, QUrl(QString::fromStdString(server.Url())));
        if (!found.ok) {
            state.SkipWithError("no discovery");
            return;
        }
        s.book = found.addressBooks.empty()
                     ? CreateCollection(*s.client, found.addressHome, CollectionKind::Addresses).collection
                     : found.addressBooks.front();
        s.calendar = found.calendars.empty()
                         ? CreateCollection(*s.client, found.calendarHome, CollectionKind::Calendar).collection
                         : found.calendars.front();
        const bool filled = kind == DavServerKind::Radicale ? fillRadicale(*s.client, s.book, s.calendar)
                                                            : fillXandikos(server.Root() + "storage/");
        if (!filled) {
            state.SkipWithError("the server could not be filled");
            return;
        }
        bool ok = true;
        // Reset only after the fill, so that the fill's own peak, with its large upload strings,
        // does not count as the download's.
        resetPeak();
        state.counters["first_download_s"] = seconds([&] { ok &= s.syncBoth(); });
        state.counters["peak_MB"] = peakMegabytes();
        // The same call again at once: neither side has been touched since the first download.
        state.counters["nothing_changed_s"] = seconds([&] { ok &= s.syncBoth(); });
        // Ten cards changed by the phone.
        for (int i = 0; i < 10; ++i) {
            // The names fillXandikos gave its files. With Radicale this counts on the server
            // having named the uploaded cards after their UIDs; otherwise the PUT would add cards
            // instead of changing them.
            const QString href = QStringLiteral("bench-card-%1.vcf").arg(i);
            ok &= s.client
                      ->Send("PUT", s.book.url.resolved(QUrl(href)), QByteArray::fromStdString(card(i, "Neu")),
                             {{"Content-Type", "text/vcard"}})
                      .Ok();
        }
        state.counters["ten_changed_on_server_s"] = seconds([&] { ok &= s.syncBoth(); });
        // Ten addresses changed here.
        {
            // This table lives in a block of its own, so it is gone before syncBoth opens the same
            // files again.
            AddressTable addresses(s.env.dataDir + AddressTableName);
            addresses.Open();
            for (std::int32_t n = 1; n <= 10; ++n) {
                addresses.GoToRecord(n);
                AddressRecord r = LoadAddress(addresses);
                // Table text has one byte per character, here ä as E4, while the cards sent to the
                // server are UTF-8.
                r.Ort = "Hier ge\xE4ndert";
                StoreAddress(r, addresses);
                addresses.Update();
            }
        }
        state.counters["ten_changed_here_s"] = seconds([&] { ok &= s.syncBoth(); });
        if (!ok)
            state.SkipWithError("a sync failed");
    }
}

// One iteration, because the phases are timed by hand; the benchmark's own time also covers
// starting and filling the server.
BENCHMARK_CAPTURE(SyncScenario, Radicale, DavServerKind::Radicale)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SyncScenario, Xandikos, DavServerKind::Xandikos)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace orvita
