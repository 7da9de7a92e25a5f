// The address list at N = 10 000 and 100 000 synthetic German addresses in
// NAME1 order, one in a thousand marked: painting the 20 rows (all records
// and marked only), Home, End, Page Down, the go-to field, and the text
// search over all records with its progress window. The window is shown on
// the offscreen platform, so every figure includes the real paint.
//
// The search field: a text typed key by key at N = 10 000, 100 000 and
// 1 000 000, each key's list found and painted (key_ms the mean, worst_key_ms
// the slowest key of the text), and the first key after the records were
// re-read (the search then reads the searched fields and the order afresh);
// the pass that lists the deleted addresses (and counts them for the pack
// question).
//
// Read the figures against the targets of the list: a repaint or page step
// within 20 ms, a repaint with the sparse filter within 100 ms, each key of
// the search field within 100 ms, the text search within 2 s; maxrss_kb
// should not grow with N beyond the table's index page cache and, once the
// search field was used, its cache of the searched fields.

#include "addresses/AddressListFilter.h"
#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "database/DeletedAddresses.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "platform/Paths.h"
#include "platform/ScriptedUserInteraction.h"
#include "widgets/ControlId.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace orvita;

namespace {

constexpr int Small = 10000;
constexpr int Large = 100000;
constexpr int Huge = 1000000;

// One shown list window per N, kept for the whole run.
struct ListUnderTest {
    std::unique_ptr<AddressTable> table;
    std::unique_ptr<AddressListWindow> window;
};

// The windows stay for the whole run and go before the application does.
std::map<int, ListUnderTest>& shownWindows() {
    static std::map<int, ListUnderTest> windows;
    return windows;
}

ListUnderTest& listOf(int n) {
    auto& lists = shownWindows();
    ListUnderTest& list = lists[n];
    if (list.window)
        return list;
    // Built afresh by every run: the text search leaves its marks behind.
    const std::string base = bench::SyntheticTable(n);
    // Fresh index and marks for every run.
    list.table = std::make_unique<AddressTable>(base);
    list.table->Open();
    SetAddressSortOrder(FieldName1);
    list.table->SetOrder(FieldName1);
    list.window = std::make_unique<AddressListWindow>(*list.table, [] { return static_cast<DbfTable*>(nullptr); });
    list.window->resize(1000, 60 + 2 + TableView::headerHeight + 20 * TableView::rowHeight + 5 + 35);
    list.window->show();
    if (!QTest::qWaitForWindowExposed(list.window.get()))
        std::fprintf(stderr, "list window not exposed\n");
    list.window->listView().reset();
    return list;
}

AddressListView& viewOf(benchmark::State& state) { return listOf(static_cast<int>(state.range(0))).window->listView(); }

void report(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["maxrss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_Repaint(benchmark::State& state) {
    AddressListView& view = viewOf(state);
    view.filter().onlyMarked = false;
    view.moveBy(TableView::First);
    for (auto _ : state)
        view.viewport()->repaint();
    state.counters["rows"] = view.rowsFilled();
    report(state);
}

void BM_RepaintOnlyMarked(benchmark::State& state) {
    AddressListView& view = viewOf(state);
    view.filter().onlyMarked = true;
    view.moveBy(TableView::First);
    for (auto _ : state)
        view.viewport()->repaint();
    state.counters["rows"] = view.rowsFilled();
    view.filter().onlyMarked = false;
    report(state);
}

void BM_Move(benchmark::State& state, int code) {
    AddressListView& view = viewOf(state);
    view.filter().onlyMarked = false;
    view.moveBy(TableView::First);
    for (auto _ : state) {
        view.moveBy(code);
        if (code == TableView::PageForward && view.rowsFilled() <= view.lastRowIndex()) {
            state.PauseTiming();
            view.moveBy(TableView::First);
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = view.rowsFilled();
    report(state);
}

void BM_GoToLetter(benchmark::State& state, const char* letter) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    AddressListView& view = list.window->listView();
    QLineEdit& field = list.window->goToField();
    for (auto _ : state) {
        state.PauseTiming();
        view.moveBy(TableView::First);
        field.setText(QString::fromLatin1(letter));
        field.setModified(true);
        state.ResumeTiming();
        list.window->goToLetter();
    }
    report(state);
}

// A sort button: the order built for the first time since the table was
// opened (Again false: the table is closed and opened between iterations,
// which drops every order it kept), or switched back to after another order
// (Again true).
void BM_SortBy(benchmark::State& state, int field, bool again) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    const int other = field == FieldName1 ? FieldName1 + 1 : FieldName1;
    for (auto _ : state) {
        state.PauseTiming();
        if (again) {
            list.window->sortBy(field);
            list.window->sortBy(other);
        } else {
            list.table->Close();
            list.table->Open();
        }
        state.ResumeTiming();
        list.window->sortBy(field);
        list.window->listView().viewport()->repaint();
    }
    list.window->sortBy(FieldName1);
    report(state);
}

// keptOrders: every sort button pressed once before, as in a session, so
// every search hit (a mark written) passes the orders kept beside NAME1.
void BM_TextSearch(benchmark::State& state, const char* text, bool keptOrders) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    if (keptOrders) {
        for (int field : {7, 11, 12, 14, static_cast<int>(FieldName1)})
            list.window->sortBy(field);
        list.table->KeepOrder(FieldNummer);
    }
    ScopedDialogScript script([text](QDialog& dialog) {
        findControl<QLineEdit>(dialog, 101)->setText(QString::fromLatin1(text));
        return static_cast<int>(QDialog::Accepted);
    });
    ScriptedUserInteraction answers;
    AddressTable& table = *list.table;
    for (auto _ : state) {
        state.PauseTiming();
        // Each search marks its hits afresh: the marks of the last one go,
        // the generator's own (every thousandth number) stay.
        for (std::int32_t record : FindRecordsContaining(table, text).hits)
            if (table.GoToRecord(record) && table.FieldLong(FieldNummer) % 1000 != 0)
                table.SetMark(0);
        answers.AnswerNext(MessageAnswer::No); // keep the generator's marks
        state.ResumeTiming();
        list.window->textSearch();
    }
    report(state);
}

// Types text into the search field key by key; each key filters and paints.
void BM_SearchTyping(benchmark::State& state, const char* text) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    QLineEdit& field = list.window->searchField();
    const QString typed = QString::fromLatin1(text);
    // The searched fields and the order are read by the first key ever
    // (BM_SearchFirstKey times that); here every key finds them read.
    field.setText(typed.left(1));
    field.clear();
    double totalMs = 0;
    double worstMs = 0;
    std::int64_t keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.clear();
        state.ResumeTiming();
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            const auto start = std::chrono::steady_clock::now();
            field.setText(typed.left(n));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            ++keys;
        }
    }
    state.counters["rows"] = list.window->listView().rowsFilled();
    state.counters["key_ms"] = keys ? totalMs / static_cast<double>(keys) : 0;
    state.counters["worst_key_ms"] = worstMs;
    field.clear();
    report(state);
}

// The first key after Command::RereadRecords (every save sends it).
void BM_SearchFirstKey(benchmark::State& state) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    QLineEdit& field = list.window->searchField();
    for (auto _ : state) {
        state.PauseTiming();
        field.clear();
        list.window->handleCommand(Command::RereadRecords);
        state.ResumeTiming();
        field.setText(QStringLiteral("S"));
    }
    field.clear();
    report(state);
}

// "Gel\xF6schte Adressen\x85" and the pack question read every record once.
void BM_ListDeletedAddresses(benchmark::State& state) {
    ListUnderTest& list = listOf(static_cast<int>(state.range(0)));
    std::size_t deleted = 0;
    for (auto _ : state)
        deleted = ListDeletedAddresses(*list.table).size();
    state.counters["deleted"] = static_cast<double>(deleted);
    report(state);
}

} // namespace

BENCHMARK(BM_ListDeletedAddresses)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_SearchTyping, Schmidt42, "Schmidt 42")
    ->Arg(Small)
    ->Arg(Large)
    ->Arg(Huge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchTyping, Phone0341, "0341 12")
    ->Arg(Small)
    ->Arg(Large)
    ->Arg(Huge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SearchFirstKey)->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Repaint)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOnlyMarked)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Move, Home, TableView::First)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Move, End, TableView::Last)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Move, PageDown, TableView::PageForward)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GoToLetter, S, "s")->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GoToLetter, W, "w")->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond);
#define SORT_BENCH(name, field)                                                                                        \
    BENCHMARK_CAPTURE(BM_SortBy, name##First, field, false)                                                            \
        ->Arg(Small)                                                                                                   \
        ->Arg(Large)                                                                                                   \
        ->Arg(Huge)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(3);                                                                                               \
    BENCHMARK_CAPTURE(BM_SortBy, name##Again, field, true)                                                             \
        ->Arg(Small)                                                                                                   \
        ->Arg(Large)                                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(3)
SORT_BENCH(Name1, FieldName1);
SORT_BENCH(Name2, 7);
SORT_BENCH(Plz, FieldPlz);
SORT_BENCH(Ort, 12);
SORT_BENCH(Tel1, 14);
BENCHMARK_CAPTURE(BM_TextSearch, Leipzig, "Leipzig", false)
    ->Arg(Small)
    ->Arg(Large)
    ->Arg(Huge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_TextSearch, LeipzigOrdersKept, "Leipzig", true)
    ->Arg(Small)
    ->Arg(Large)
    ->Arg(Huge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_TextSearch, Str, "str", false)
    ->Arg(Small)
    ->Arg(Large)
    ->Arg(Huge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
