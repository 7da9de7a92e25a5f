// What orvita-cli reports done is on the disk: strace watches the writing
// commands, and each syncs its table and memo file before any index and
// before it says it is done.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/RunCommand.h"

#include "database/TableSet.h"

#include <fstream>
#include <sstream>

namespace orvita::testing {
namespace {

// Turns the system calls of a writing command into a short ordered list of events and checks the
// order by comparing positions in it. A run under strace leaves a log, which is reduced to file
// syncs and writes to standard output. The test then looks up the first report, the first index
// sync and each expected table sync. An event that did not happen counts as lying past the end, so
// a missing sync fails the same comparison as a late one.
struct Traced {
    int status = -1;
    std::vector<std::string> events; // "sync NAME" and "report" in the order they happened
};

// Runs orvita-cli under strace; the fsync calls with the file they name and
// the first write to standard output (the report).
Traced traced(const std::string& directory, const std::string& arguments) {
    // The directory must end in a slash for this to work. The log then lies beside the data
    // directory and not among its tables.
    const std::string log = directory + "../strace.log";
    // LeakSanitizer cannot work under ptrace.
    const CommandResult run = RunCommand("ASAN_OPTIONS=detect_leaks=0 TZ=Europe/Berlin strace -f -qq -y -e "
                                         "trace=fsync,fdatasync,write -o '" +
                                         log + "' " + ORVITA_CLI + " " + arguments + " >/dev/null 2>&1");
    Traced result{run.status, {}};
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // With -f and -o strace puts the process number and a space before the call, hence the
        // leading space in the search.
        const std::size_t call = line.find(" fsync(");
        if (call != std::string::npos) {
            // The -y option prints the path behind the descriptor, as in
            // fsync(5</tmp/x/ADRESSEN.DBF>), which becomes "sync ADRESSEN.DBF".
            const std::size_t open = line.find('<', call), close = line.find('>', open);
            if (open != std::string::npos && close != std::string::npos) {
                const std::string path = line.substr(open + 1, close - open - 1);
                result.events.push_back("sync " + path.substr(path.rfind('/') + 1));
            }
        } else if (line.find(" write(1<") != std::string::npos && line.find("/dev/null") != std::string::npos) {
            // Standard output goes to /dev/null, so descriptor 1 appears with that path. Several
            // writes give several events; positionOf takes the first. Messages on standard error
            // use descriptor 2 and do not count.
            result.events.push_back("report");
        }
    }
    std::remove(log.c_str());
    return result;
}

// Returns the list's size when the event is absent, which callers rely on: such a position is
// never less than that of an event that did happen.
std::size_t positionOf(const std::vector<std::string>& events, const std::string& event) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == event)
            return i;
    return events.size();
}

std::string joined(const std::vector<std::string>& events) {
    std::ostringstream text;
    for (const std::string& event : events)
        text << event << "; ";
    return text.str();
}

class CliDurability : public DatabaseFixture {};

TEST_F(CliDurability, WritingCommandsSyncTablesThenIndexesBeforeTheyReport) {
    if (RunCommand("command -v strace >/dev/null").status != 0)
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh --test installs it)";
    CreateDatabase();
    const std::string dir = "'" + dataDir() + "'";
    std::ofstream(dataDir() + "../a.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meier;Hans\r\nFN:Hans Meier\r\nNOTE:Notiz\r\nEND:VCARD\r\n";
    std::ofstream(dataDir() + "../t.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//DE\r\nBEGIN:VEVENT\r\nUID:1@x\r\n"
           "DTSTAMP:20270101T000000Z\r\nDTSTART:20270105T100000\r\nSUMMARY:Termin\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
    struct Case {
        std::string arguments;
        std::vector<std::string> tables; // synced before any index and before the report
    };
    // The cases share one directory and their order matters: the first imports Meier, whom the
    // mark command then looks for by name.
    const Case cases[] = {
        {"import-vcard " + dir + " '" + dataDir() + "../a.vcf'", {"ADRESSEN.DBF", "ADRESSEN.DBT"}},
        {"mark " + dir + " NAME1=Meier", {"ADRESSEN.DBF", "ADRESSEN.DBT"}},
        {"import-ical " + dir + " '" + dataDir() + "../t.ics'", {"TERMINE.DBF"}},
    };
    for (const Case& c : cases) {
        const Traced t = traced(dataDir(), c.arguments);
        ASSERT_EQ(t.status, 0) << c.arguments;
        const std::size_t report = positionOf(t.events, "report");
        // Without this check a run that printed nothing would put the report at the end of the
        // list, and every sync would seem to come before it.
        ASSERT_LT(report, t.events.size()) << c.arguments << ": " << joined(t.events);
        // Stays at the end when no index is synced, so the comparison below then only asks that
        // the table was synced at all.
        std::size_t firstIndex = t.events.size();
        for (std::size_t i = 0; i < t.events.size(); ++i)
            if (t.events[i].ends_with(".NDX")) {
                firstIndex = i;
                break;
            }
        // For the events DBF, DBT, NDX, report the table syncs are at 0 and 1, the first index at
        // 2 and the report at 3, so both comparisons hold.
        for (const std::string& table : c.tables) {
            const std::size_t synced = positionOf(t.events, "sync " + table);
            EXPECT_LT(synced, report) << c.arguments << ": " << joined(t.events);
            EXPECT_LT(synced, firstIndex) << c.arguments << ": " << joined(t.events);
        }
    }
}

} // namespace
} // namespace orvita::testing
