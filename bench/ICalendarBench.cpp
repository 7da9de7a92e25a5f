// Reading hostile calendars: the budget is every file up to the 64 MB limit
// read or refused within 5 s and 200 MB. A time zone whose observance recurs
// every minute (or second) since 1601, about 350 bytes, and one SUMMARY of
// 8 and 60 MB (folded as others write it, the file just under the limit) are read as the import reads them.

#include "appointments/core/ICalendarImport.h"
#include "util/Dates.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

using namespace orvita;

namespace {

void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

std::string zoneCalendar(const std::string& frequency) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//DE\r\nBEGIN:VTIMEZONE\r\nTZID:Boese\r\n"
           "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=" +
           frequency +
           "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
           "BEGIN:VEVENT\r\nUID:1@x\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;TZID=Boese:20270105T100000\r\n"
           "SUMMARY:Termin\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string summaryCalendar(std::size_t bytes) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//DE\r\nBEGIN:VEVENT\r\nUID:1@x\r\n"
                       "DTSTAMP:20270101T000000Z\r\nDTSTART:20270105T100000\r\nSUMMARY:";
    text.reserve(bytes + bytes / 70 * 3 + 200);
    for (std::size_t done = 0; done < bytes; done += 74) {
        if (done > 0)
            text += "\r\n ";
        text.append(std::min<std::size_t>(74, bytes - done), 'a');
    }
    text += "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return text;
}

void read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        ICalendarPlan plan;
        std::string error;
        benchmark::DoNotOptimize(ReadICalendar(text, DateToDayNumber(1, 1, 2027), plan, error));
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    reportMemory(state);
}

void BM_ZoneRule(benchmark::State& state, const char* frequency) { read(state, zoneCalendar(frequency)); }

void BM_LongSummary(benchmark::State& state) {
    read(state, summaryCalendar(static_cast<std::size_t>(state.range(0)) << 20));
}

} // namespace

BENCHMARK_CAPTURE(BM_ZoneRule, Secondly, "SECONDLY")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoneRule, Minutely, "MINUTELY")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoneRule, Hourly, "HOURLY")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZoneRule, YearlySince1601, "YEARLY;BYMONTH=10;BYDAY=-1SU")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongSummary)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);
