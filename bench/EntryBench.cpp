// The address entry window at 100 000 synthetic addresses: finding an
// address by its number and showing it in the form (loadAddress, with the
// real offscreen paint of the form), once with the table ordered by NUMMER
// and once by NAME1 (the usual order, where finding a number walks the
// index). Target: within 20 ms.

#include "addresses/AddressWindow.h"
#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "platform/Paths.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace orvita;

namespace {

constexpr int Large = 100000;

struct WindowUnderTest {
    std::unique_ptr<AddressTable> table;
    std::unique_ptr<AddressWindow> window;
};

// The windows stay for the whole run and go before the application does.
std::map<int, WindowUnderTest>& shownWindows() {
    static std::map<int, WindowUnderTest> windows;
    return windows;
}

WindowUnderTest& windowFor(int order) {
    auto& windows = shownWindows();
    WindowUnderTest& w = windows[order];
    if (w.window)
        return w;
    w.table = std::make_unique<AddressTable>(bench::SyntheticTable(Large));
    w.table->Open();
    w.table->SetOrder(order);
    w.window = std::make_unique<AddressWindow>(
        *w.table, [] { return static_cast<DbfTable*>(nullptr); }, nullptr, 1024);
    w.window->show();
    if (!QTest::qWaitForWindowExposed(w.window.get()))
        std::fprintf(stderr, "entry window not exposed\n");
    return w;
}

// Numbers spread over the table, the same sequence for both orders.
void BM_FindAndShow(benchmark::State& state) {
    WindowUnderTest& w = windowFor(static_cast<int>(state.range(0)));
    std::mt19937 rng(815);
    for (auto _ : state) {
        const std::int32_t number = 1 + static_cast<std::int32_t>(rng() % Large);
        if (!w.window->loadAddress(number))
            state.SkipWithError("address not found");
        w.window->repaint();
    }
    state.counters["records"] = Large;
    state.SetLabel(state.range(0) == FieldNummer ? "ordered by NUMMER" : "ordered by NAME1");
}

// FindNummer alone, to tell the search from the showing.
void BM_FindOnly(benchmark::State& state) {
    WindowUnderTest& w = windowFor(static_cast<int>(state.range(0)));
    std::mt19937 rng(815);
    for (auto _ : state) {
        const std::int32_t number = 1 + static_cast<std::int32_t>(rng() % Large);
        if (!w.table->FindNummer(number, false))
            state.SkipWithError("address not found");
    }
    state.SetLabel(state.range(0) == FieldNummer ? "ordered by NUMMER" : "ordered by NAME1");
}

} // namespace

BENCHMARK(BM_FindOnly)->Arg(FieldNummer)->Arg(FieldName1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAndShow)->Arg(FieldNummer)->Arg(FieldName1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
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
