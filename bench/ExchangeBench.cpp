// The address exchange at N = 10 000 and 100 000 synthetic addresses, in
// the order the program runs it (NAME1 index active): a two-criterion
// marking query, clearing every mark, the control file of all addresses,
// and importing an N-record source into a table of N. Each iteration works
// on a fresh copy of the table (copying is not timed). Memory is the pass's
// own: the resident-set high-water mark is reset before each pass (Linux
// /proc/self/clear_refs) and pass_peak_kb is how far the peak rose above
// what was resident when the pass began, the largest over the iterations.

#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "exchange/core/AddressImport.h"
#include "exchange/core/ControlFile.h"
#include "exchange/core/MarkingQuery.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using namespace orvita;

namespace {

// A fresh copy of the synthetic table of n addresses; its base name.
std::string freshCopy(int n, const std::string& name) {
    const std::string source = bench::SyntheticTable(n);
    const std::string dir = bench::BenchDirectory() + name + "-" + std::to_string(n) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string base = dir + AddressTableName;
    std::filesystem::copy_file(source + ".DBF", base + ".DBF");
    std::filesystem::copy_file(source + ".DBT", base + ".DBT");
    return base;
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); -1 when unknown.
long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Brackets one pass: the high-water mark starts again at what is resident.
class PassMemory {
public:
    void Begin() {
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = statusKb("VmRSS");
    }
    void End() { peak_ = std::max(peak_, statusKb("VmHWM") - before_); }
    void Report(benchmark::State& state) const { state.counters["pass_peak_kb"] = static_cast<double>(peak_); }

private:
    long before_ = 0;
    long peak_ = 0;
};

void BM_MarkingQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PassMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "query"));
        table.Open();
        table.SetOrder(6);
        const std::vector<QueryCriterion> criteria = {MakeCriterion(table, "ORT", "berlin", QueryOperator::Equal),
                                                      MakeCriterion(table, "PLZ", "10000", QueryOperator::Greater)};
        memory.Begin();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunMarkingQuery(table, criteria));
        state.PauseTiming();
        memory.End();
        state.ResumeTiming();
    }
    memory.Report(state);
}

void BM_ClearAllMarks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PassMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "clear"));
        table.Open();
        table.SetOrder(6);
        memory.Begin();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClearAllMarks(table));
        state.PauseTiming();
        memory.End();
        state.ResumeTiming();
    }
    memory.Report(state);
}

void BM_WriteControlFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PassMemory memory;
    AddressTable table(bench::SyntheticTable(n));
    table.Open();
    table.SetOrder(6);
    const std::string path = bench::BenchDirectory() + "ADRESS-" + std::to_string(n) + ".TXT";
    const ControlFileOptions options{{"ANREDE", "NAME1", "NAME2", "STRASSE", "PLZ", "ORT", "ERFDATUM"},
                                     ControlSeparator::Semicolon};
    for (auto _ : state) {
        state.PauseTiming();
        memory.Begin();
        state.ResumeTiming();
        benchmark::DoNotOptimize(WriteControlFile(table, path, options));
        state.PauseTiming();
        memory.End();
        state.ResumeTiming();
    }
    memory.Report(state);
}

void BM_ImportAddresses(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PassMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "import"));
        table.Open();
        table.SetOrder(6);
        auto source = OpenImportSource(bench::SyntheticTable(n) + ".DBF");
        std::vector<ImportMapping> mappings = DefaultMappings(table);
        for (ImportMapping& m : mappings)
            AssignSource(m, *source, m.targetName);
        memory.Begin();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportAddresses(table, *source, mappings, false).appended);
        state.PauseTiming();
        memory.End();
        state.ResumeTiming();
    }
    memory.Report(state);
}

} // namespace

BENCHMARK(BM_MarkingQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearAllMarks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteControlFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAddresses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
