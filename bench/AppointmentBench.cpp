// The appointment window at N = 1 000 and 10 000 one-off appointments over
// the year 2026 with 50 periodic ones of every rule kind (bench/
// SyntheticAppointments.h): changing the day as the calendar does and
// painting the day's list (periodic rows merged in), the overview's page
// steps, and the agenda of the whole year, once through the function
// orvita-cli agenda prints with and once as the orvita-cli process itself.
// The window is shown on the offscreen platform, so every figure includes
// the real paint.
//
// Read the figures against the window's targets: a day change or a paint
// within 20 ms, an overview page step within 20 ms, the year's agenda
// within 1 s. maxrss_kb is the peak of the whole process, so compare it
// between runs of one N each (--benchmark_filter='/1000$', '/10000$'); it
// should not grow with N beyond the table's read buffers.
//
// `bench_appointments --write-directory DIR [N]` writes the data of N
// (default 10 000) appointments into the existing directory DIR and ends,
// to time `orvita-cli agenda DIR 01.01.2026 365` from outside.

#include "appointments/AppointmentListView.h"
#include "appointments/AppointmentWindow.h"
#include "appointments/MonthCalendar.h"
#include "database/AppointmentDay.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "platform/Paths.h"

#include "bench/SyntheticAddresses.h"
#include "bench/SyntheticAppointments.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace orvita;

namespace {

constexpr int Small = 1000;
constexpr int Large = 10000;
constexpr int Periodic = 50;

// One shown appointment window per N, kept for the whole run.
struct WindowUnderTest {
    std::string dir;
    std::unique_ptr<AppointmentTable> table;
    PeriodicCollection periodic;
    std::unique_ptr<AppointmentWindow> window;
};

std::map<int, WindowUnderTest>& shownWindows() {
    static std::map<int, WindowUnderTest> windows;
    return windows;
}

WindowUnderTest& windowOf(int n) {
    WindowUnderTest& w = shownWindows()[n];
    if (w.window)
        return w;
    w.dir = bench::SyntheticAppointmentDirectory(n, Periodic);
    w.table = std::make_unique<AppointmentTable>(w.dir + AppointmentTableName);
    w.table->Open();
    w.table->SetOrder(1);
    LoadPeriodicAppointments(w.dir + PeriodicFileName, w.periodic);
    w.window = std::make_unique<AppointmentWindow>(*w.table, w.periodic);
    w.window->show();
    if (!QTest::qWaitForWindowExposed(w.window.get()))
        std::fprintf(stderr, "appointment window not exposed\n");
    return w;
}

// The window in the day view with periodic and done appointments shown.
AppointmentWindow& dayViewOf(benchmark::State& state) {
    AppointmentWindow& window = *windowOf(static_cast<int>(state.range(0))).window;
    window.overviewBox().setChecked(false);
    window.doneBox().setChecked(true);
    window.periodicBox().setChecked(true);
    window.checkBoxesChanged();
    QCoreApplication::processEvents();
    return window;
}

void pickDay(AppointmentWindow& window, DayNumber day) {
    window.calendar().setDate(day);
    window.handleCommand(Command::CalendarChanged);
    window.calendar().repaint();
}

long residentKb() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void report(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["maxrss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["rss_kb"] = static_cast<double>(residentKb());
}

// Day steps through the year: `step` days at a time (wrapping at its end),
// or with step 0 back and forth between 10 January and 16 December.
void BM_DayChange(benchmark::State& state, int step) {
    AppointmentWindow& window = dayViewOf(state);
    const DayNumber start = bench::SyntheticYearStart();
    int offset = 9;
    pickDay(window, start + offset);
    for (auto _ : state) {
        offset = step == 0 ? (offset == 9 ? 349 : 9) : (offset + step) % bench::SyntheticYearDays;
        pickDay(window, start + offset);
    }
    state.counters["rows"] = window.listView().rowsFilled();
    report(state);
}

void BM_DayRepaint(benchmark::State& state) {
    AppointmentWindow& window = dayViewOf(state);
    pickDay(window, bench::SyntheticYearStart() + 160);
    for (auto _ : state)
        window.listView().viewport()->repaint();
    state.counters["rows"] = window.listView().rowsFilled();
    report(state);
}

void BM_OverviewPage(benchmark::State& state, int code) {
    AppointmentWindow& window = *windowOf(static_cast<int>(state.range(0))).window;
    window.overviewBox().setChecked(true);
    window.checkBoxesChanged();
    QCoreApplication::processEvents();
    AppointmentListView& list = window.listView();
    const int restart = code == TableView::PageForward ? TableView::First : TableView::Last;
    list.moveBy(restart);
    for (auto _ : state) {
        const std::int32_t top = list.topRecord();
        list.moveBy(code);
        if (list.topRecord() == top) {
            state.PauseTiming();
            list.moveBy(restart);
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = list.rowsFilled();
    report(state);
}

// The year's agenda through the function orvita-cli agenda prints with, on
// a table opened as it opens it.
void BM_AgendaYear(benchmark::State& state) {
    const std::string dir = bench::SyntheticAppointmentDirectory(static_cast<int>(state.range(0)), Periodic);
    AppointmentTable table(dir + AppointmentTableName);
    table.Open();
    table.OpenIndexes("TERMIN");
    PeriodicCollection periodic;
    LoadPeriodicAppointments(dir + PeriodicFileName, periodic);
    const DateTimeKey now = NowKey();
    std::size_t lines = 0;
    for (auto _ : state) {
        std::int32_t from = 1;
        std::string text;
        for (int i = 0; i < bench::SyntheticYearDays; ++i)
            text += AgendaText(table, periodic, bench::SyntheticYearStart() + i, now, from);
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        benchmark::DoNotOptimize(text);
    }
    state.counters["lines"] = static_cast<double>(lines);
    report(state);
}

// The same as the real orvita-cli process.
void BM_AgendaProcess(benchmark::State& state) {
    const std::string dir = bench::SyntheticAppointmentDirectory(static_cast<int>(state.range(0)), Periodic);
    qint64 bytes = 0;
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(ORVITA_CLI_PATH), {QStringLiteral("agenda"), QString::fromStdString(dir),
                                                    QStringLiteral("01.01.2026"), QStringLiteral("365")});
        cli.waitForFinished(60000);
        bytes = cli.readAllStandardOutput().size();
        if (cli.exitCode() != 0)
            state.SkipWithError("orvita-cli agenda failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    report(state);
}

int writeDirectory(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s --write-directory DIR [N]\n", argv[0]);
        return 2;
    }
    const std::string dir = WithClosingSlash(argv[2]);
    const int n = argc == 4 ? std::atoi(argv[3]) : Large;
    if (!std::filesystem::is_directory(dir) || std::filesystem::exists(dir + AppointmentTableName + ".DBF") || n < 0) {
        std::fprintf(stderr, "%s: an existing directory without TERMINE.DBF, and N >= 0\n", argv[0]);
        return 2;
    }
    bench::WriteSyntheticAppointments(dir, n, Periodic);
    std::printf("%s: %d appointments, %d periodic\n", dir.c_str(), n, Periodic);
    return 0;
}

} // namespace

BENCHMARK_CAPTURE(BM_DayChange, NextDay, 1)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayChange, NextMonth, 30)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayChange, JanuaryDecember, 0)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayRepaint)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OverviewPage, PageDown, TableView::PageForward)
    ->Arg(Small)
    ->Arg(Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OverviewPage, PageUp, TableView::PageBack)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaYear)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaProcess)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--write-directory") == 0)
        return writeDirectory(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string config = bench::BenchDirectory() + "config/";
    ScopedConfigDirectory settings(config);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownWindows().clear();
    return 0;
}
