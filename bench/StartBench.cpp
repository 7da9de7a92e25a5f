// The program's frame on a data directory of N = 10 000, 100 000 and
// 1 000 000 synthetic addresses, in NAME1 order ("KUNDENSORTIERUNG" 6):
//  - Start: frame made, shown and set up (the tables opened, their orders
//    set, the address list opened) until the list is painted;
//  - OpenFromList: the highlighted address opened from the list (the entry
//    window shows it and is painted), the first time after a start and then
//    again and again with other addresses.
// Targets at 100 000: start within 0.4 s, opening within 30 ms, each at most
// about 12 times the figure at 10 000. At 1 000 000: start within 1.5 s (the
// two orders built at start dominate it), the first opening and "Neu" within
// 50 ms, a session's peak_kb within 100 MB.

#include "addresses/AddressBook.h"
#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "database/AddressFields.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "database/AppointmentTable.h"
#include "database/Categories.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "engine/CreateTable.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "platform/Paths.h"
#include "platform/ScriptedUserInteraction.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/NumberField.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace orvita;

namespace {

constexpr int Small = 10000;
constexpr int Large = 100000;
constexpr int Huge = 1000000;

// A data directory of its own per N: the addresses and two empty tables.
std::string dataDirectory(int n) {
    static std::map<int, std::string> made;
    if (auto it = made.find(n); it != made.end())
        return it->second;
    const std::string dir = bench::BenchDirectory() + "data-" + std::to_string(n) + "/";
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    bench::CopySyntheticTable(dir + AddressTableName, n);
    CreateTable(dir + CategoryTableName, CategoryFieldNames(), CategoryFieldCodes());
    CreateTable(dir + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
    made[n] = dir;
    return dir;
}

void useDirectory(int n) {
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", dataDirectory(n));
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    // As saving leaves it: the number after the last address given.
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", n + 1);
}

// A value in kB from /proc/self/status ("VmHWM"); -1 when unknown.
long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

void report(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["maxrss_kb"] = static_cast<double>(usage.ru_maxrss);
}

// The frame made, shown and set up as main does it, until the list has been
// painted.
std::unique_ptr<MainFrame> startFrame() {
    auto frame = std::make_unique<MainFrame>();
    RegisterAddressBook(*frame);
    frame->resize(1024, 740);
    frame->show();
    frame->setUp();
    MdiChild* list = frame->childWindow(ChildKind::AddressList);
    if (list) {
        QCoreApplication::processEvents();
        list->repaint();
    }
    return frame;
}

void closeFrame(std::unique_ptr<MainFrame>& frame) {
    frame->close();
    frame.reset();
    CloseDatabase();
    QCoreApplication::processEvents();
}

void BM_Start(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    useDirectory(n);
    for (auto _ : state) {
        auto frame = startFrame();
        state.PauseTiming();
        if (!frame->childWindow(ChildKind::AddressList))
            state.SkipWithError("no address list");
        closeFrame(frame);
        state.ResumeTiming();
    }
    report(state);
}

// Opens the highlighted address of the list in the entry window and paints it.
void openHighlighted(MainFrame& frame) {
    auto* list = dynamic_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    list->handleCommand(Command::OpenAddressWindow);
    QCoreApplication::processEvents();
    if (MdiChild* entry = frame.childWindow(ChildKind::Address))
        entry->repaint();
}

void BM_OpenFromListFirst(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    useDirectory(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = startFrame();
        auto* list = dynamic_cast<AddressListWindow*>(frame->childWindow(ChildKind::AddressList));
        list->listView().setHighlightedRow(7);
        state.ResumeTiming();
        openHighlighted(*frame);
        state.PauseTiming();
        auto* entry = dynamic_cast<AddressWindow*>(frame->childWindow(ChildKind::Address));
        if (!entry || entry->shownNumber() <= 0)
            state.SkipWithError("no address shown");
        closeFrame(frame);
        state.ResumeTiming();
    }
    report(state);
}

// "Neu" in the list the first time after a start: the entry window opens
// with the number it proposes, painted. The numbers run 1..N without a gap,
// so at N = 1 000 000 every number the form holds is taken and the answer is
// the message that says so.
void BM_NewFromListFirst(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    useDirectory(n);
    ScriptedUserInteraction answers;
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = startFrame();
        auto* list = dynamic_cast<AddressListWindow*>(frame->childWindow(ChildKind::AddressList));
        state.ResumeTiming();
        list->handleCommand(Command::New);
        QCoreApplication::processEvents();
        if (MdiChild* entry = frame->childWindow(ChildKind::Address))
            entry->repaint();
        state.PauseTiming();
        auto* entry = dynamic_cast<AddressWindow*>(frame->childWindow(ChildKind::Address));
        if (!entry)
            state.SkipWithError("no entry window");
        else
            state.counters["proposed"] = entry->numberField().number();
        closeFrame(frame);
        state.ResumeTiming();
    }
    report(state);
}

// A session's peak memory: start, every sort button, a text search, paging
// through a thousand pages, and saving an address twenty times. peak_kb is
// the process's resident high-water mark from the start of the session
// (reset through /proc/self/clear_refs) to its end; run it alone
// (--benchmark_filter=Session) for the figure of a fresh program.
void BM_Session(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    useDirectory(n);
    ScriptedUserInteraction answers;
    long peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        auto frame = startFrame();
        auto* list = dynamic_cast<AddressListWindow*>(frame->childWindow(ChildKind::AddressList));
        for (int command : {Command::SortByName2, Command::SortByPostcode, Command::SortByTown, Command::SortByPhone,
                            Command::SortByName1})
            list->handleCommand(command);
        {
            ScopedDialogScript script([](QDialog& dialog) {
                findControl<QLineEdit>(dialog, 101)->setText(QStringLiteral("Leipzig"));
                return static_cast<int>(QDialog::Accepted);
            });
            answers.AnswerNext(MessageAnswer::Yes);
            list->handleCommand(Command::TextSearch);
        }
        for (int page = 0; page < 1000; ++page)
            list->listView().moveBy(TableView::PageForward);
        list->listView().viewport()->repaint();
        openHighlighted(*frame);
        DbfTable& table = *addressTable();
        for (std::int32_t number = 1; number <= 20; ++number) {
            if (!table.FindNummer(number, false))
                continue;
            AddressRecord address = LoadAddress(table);
            address.Info = "Gespeichert " + std::to_string(number);
            SaveAddress(table, address, false, "", FieldName1);
        }
        QCoreApplication::processEvents();
        peak = std::max(peak, statusKb("VmHWM"));
        closeFrame(frame);
    }
    state.counters["peak_kb"] = static_cast<double>(peak);
    report(state);
}

void BM_OpenFromListAgain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    useDirectory(n);
    auto frame = startFrame();
    auto* list = dynamic_cast<AddressListWindow*>(frame->childWindow(ChildKind::AddressList));
    openHighlighted(*frame);
    int row = 1;
    for (auto _ : state) {
        state.PauseTiming();
        list->listView().moveBy(TableView::PageForward);
        list->listView().viewport()->repaint(); // rowsFilled follows the paint
        if (list->listView().rowsFilled() <= list->listView().lastRowIndex()) {
            list->listView().moveBy(TableView::First);
            list->listView().viewport()->repaint();
        }
        row = row % 15 + 1;
        list->listView().setHighlightedRow(row);
        frame->childWindow(ChildKind::AddressList)->activateWindow();
        state.ResumeTiming();
        openHighlighted(*frame);
    }
    auto* entry = dynamic_cast<AddressWindow*>(frame->childWindow(ChildKind::Address));
    if (!entry || entry->shownNumber() <= 0) {
        state.SkipWithError("no address shown");
    }
    closeFrame(frame);
    report(state);
}

} // namespace

BENCHMARK(BM_Start)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenFromListFirst)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NewFromListFirst)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Session)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenFromListAgain)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string config = bench::BenchDirectory() + "config/";
    ScopedConfigDirectory settings(config);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
