// The address exchange at N = 10 000 and 100 000 synthetic addresses, in
// the order the program runs it (NAME1 index active): a two-criterion
// marking query, clearing every mark, the control file of all addresses,
// and importing an N-record source into a table of N. Each iteration works
// on a fresh copy of the table (copying is not timed). Peak memory of the
// whole program is reported as max_rss_kb.

#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "exchange/core/AddressImport.h"
#include "exchange/core/ControlFile.h"
#include "exchange/core/MarkingQuery.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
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

void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_MarkingQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "query"));
        table.Open();
        table.SetOrder(6);
        const std::vector<QueryCriterion> criteria = {MakeCriterion(table, "ORT", "berlin", QueryOperator::Equal),
                                                      MakeCriterion(table, "PLZ", "10000", QueryOperator::Greater)};
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunMarkingQuery(table, criteria));
    }
    reportMemory(state);
}

void BM_ClearAllMarks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "clear"));
        table.Open();
        table.SetOrder(6);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClearAllMarks(table));
    }
    reportMemory(state);
}

void BM_WriteControlFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(bench::SyntheticTable(n));
    table.Open();
    table.SetOrder(6);
    const std::string path = bench::BenchDirectory() + "ADRESS-" + std::to_string(n) + ".TXT";
    const ControlFileOptions options{{"ANREDE", "NAME1", "NAME2", "STRASSE", "PLZ", "ORT", "ERFDATUM"},
                                     ControlSeparator::Semicolon};
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteControlFile(table, path, options));
    reportMemory(state);
}

void BM_ImportAddresses(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AddressTable table(freshCopy(n, "import"));
        table.Open();
        table.SetOrder(6);
        auto source = OpenImportSource(bench::SyntheticTable(n) + ".DBF");
        std::vector<ImportMapping> mappings = DefaultMappings(table);
        for (ImportMapping& m : mappings)
            AssignSource(m, *source, m.targetName);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportAddresses(table, *source, mappings, false).appended);
    }
    reportMemory(state);
}

} // namespace

BENCHMARK(BM_MarkingQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearAllMarks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteControlFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAddresses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
