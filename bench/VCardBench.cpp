// vCard export and import at N = 10 000 and 100 000 synthetic addresses (every
// tenth with a note), in the order the program runs them (NAME1 index
// active): all addresses out to a 4.0 file, and that file into an empty
// table. Each import works on a fresh empty table (making it is not timed).

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

using namespace orvita;

namespace {

void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

std::string exportFile(int n) { return bench::BenchDirectory() + "ADRESSEN-" + std::to_string(n) + ".vcf"; }

void BM_VCardExport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(bench::SyntheticTable(n));
    table.Open();
    table.SetOrder(6);
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportVCards(table, exportFile(n), {}).written);
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(exportFile(n))) / 1e6;
    reportMemory(state);
}

void BM_VCardImport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    {
        AddressTable source(bench::SyntheticTable(n));
        source.Open();
        ExportVCards(source, exportFile(n), {});
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = bench::BenchDirectory() + "vcard-import-" + std::to_string(n) + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CreateTable(dir + AddressTableName, AddressFieldNames(), AddressFieldCodes());
        AddressTable table(dir + AddressTableName);
        table.Open();
        table.SetOrder(6);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportVCards(table, exportFile(n)).appended);
    }
    reportMemory(state);
}

} // namespace

BENCHMARK(BM_VCardExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VCardImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
