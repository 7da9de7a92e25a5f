// The table engine at the sizes real address books reach: N = 10 000 and
// 100 000 synthetic German addresses, every tenth with a 300-byte note.
//
// Each figure is to be read against BM_PreadReference of the same N in the
// same run: one plain pread per record over the same data file, the physical
// floor of any record-at-a-time walk.
//
// On a shared machine single runs scatter; the figures worth comparing come
// from --benchmark_repetitions=10 --benchmark_report_aggregates_only=true,
// whose "_min" lines give each case's least disturbed run.

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "engine/DbfIndex.h"

#include "bench/SyntheticAddresses.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace orvita;

namespace {

std::string benchDirectory(int n) { return bench::BenchDirectory() + "run-" + std::to_string(n) + "/"; }

// The table of N addresses (numbers 1..N with every 50th left out, so
// NextFreeNummer has gaps to find), built once per process.
std::string prepareTable(int n) { return bench::SyntheticTable(n, 50); }

// The table of prepareTable with NAME1 drawn from 120 names only, as in a
// table of firms and their branch offices: long runs of equal keys.
std::string prepareFirmTable(int n) {
    static std::map<int, std::string> built;
    if (auto it = built.find(n); it != built.end())
        return it->second;
    const std::string source = prepareTable(n);
    const std::string dir = benchDirectory(n) + "firms/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string base = dir + AddressTableName;
    std::filesystem::copy_file(source + ".DBF", base + ".DBF");
    std::filesystem::copy_file(source + ".DBT", base + ".DBT");
    AddressTable table(base);
    table.Open();
    std::mt19937 rng(4712u);
    for (int r = 1; r <= table.RecordCount(); ++r) {
        table.GoToRecord(r);
        table.SetFieldText(FieldName1, "Firma " + std::to_string(rng() % 120) + " GmbH");
        table.Update();
    }
    table.Close();
    built[n] = base;
    return base;
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(benchmark::State& state, int n) {
    state.counters["records"] = n;
    state.counters["maxrss_kb"] = static_cast<double>(maxRssKb());
}

void BM_PreadReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string base = prepareTable(n);
    AddressTable probe(base);
    const int headerLength = probe.HeaderLength(), recordLength = probe.RecordLength();
    const int fd = ::open((base + ".DBF").c_str(), O_RDONLY);
    std::vector<char> buffer(static_cast<std::size_t>(recordLength));
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < n; ++i) {
            if (::pread(fd, buffer.data(), buffer.size(), headerLength + static_cast<off_t>(i) * recordLength) > 0)
                sum += buffer[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
    report(state, n);
}

void BM_AppendAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string dir = benchDirectory(n) + "append/";
    // A pool of addresses reused with fresh numbers, so the benchmark's own
    // memory does not grow with N and maxrss shows the engine's.
    std::mt19937 rng(1);
    std::vector<AddressRecord> pool;
    for (int i = 0; i < 1000; ++i)
        pool.push_back(bench::SyntheticAddress(rng, i + 1));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CreateTable(dir + AddressTableName, AddressFieldNames(), AddressFieldCodes());
        AddressTable table(dir + AddressTableName);
        table.Open();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            AddressRecord& a = pool[static_cast<std::size_t>(i) % pool.size()];
            a.Nummer = i + 1;
            table.ClearBuffer();
            StoreAddress(a, table);
            table.Append();
        }
        table.Close();
    }
    report(state, n);
}

void BM_FullScanEveryField(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareTable(n));
    table.Open();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (bool ok = table.First(); ok; ok = table.Next()) {
            const AddressRecord a = LoadAddress(table);
            bytes += a.Name1.size() + a.Ort.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    table.Close();
    report(state, n);
}

void BM_SetOrder(benchmark::State& state, int field) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareTable(n));
    table.Open();
    for (auto _ : state)
        table.SetOrder(field);
    table.Close();
    report(state, n);
}

// Building the NAME1 index when names repeat a lot (120 distinct). Each new
// key goes after the identical keys already there; walking that run per
// insert made the build quadratic. Release build, fastest of 3 runs, N =
// 10 000 / 100 000 (NUMMER for scale: 28.6 / 299 ms):
//   walking each run:                 65 ms / 2145 ms (x33)
//   from the run's last entry:        36 ms /  421 ms (x11.6)
void BM_SetOrderFewNames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareFirmTable(n));
    table.Open();
    for (auto _ : state)
        table.SetOrder(FieldName1);
    table.Close();
    report(state, n);
}

void BM_GoToEveryRecord(benchmark::State& state, bool withIndex) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareTable(n));
    table.Open();
    if (withIndex)
        table.SetOrder(FieldName1);
    for (auto _ : state) {
        int found = 0;
        for (int r = 1; r <= table.RecordCount(); ++r)
            found += table.GoToRecord(r);
        benchmark::DoNotOptimize(found);
    }
    table.Close();
    report(state, n);
}

void BM_ContainsOverAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareTable(n));
    table.Open();
    for (auto _ : state) {
        int hits = 0;
        for (bool ok = table.First(); ok; ok = table.Next())
            hits += table.Contains("ANR");
        benchmark::DoNotOptimize(hits);
    }
    table.Close();
    report(state, n);
}

// lookups FindNummer calls spread over the numbers; with the number index
// (the address table's default order) or in record order, where each call
// walks the table.
void BM_FindNummer(benchmark::State& state, bool numberOrder, int lookups) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(prepareTable(n));
    table.Open();
    if (numberOrder)
        table.SetOrder(FieldNummer);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 1; i <= lookups; ++i)
            hits += table.FindNummer(static_cast<std::int32_t>(static_cast<long>(i) * n / lookups), false);
        benchmark::DoNotOptimize(hits);
    }
    table.Close();
    report(state, n);
}

// As the program runs it: the NUMMER order kept beside the NAME1 order.
// With gaps (every 50th number free) the answer lies near the start; with
// none, every number in use is passed before the answer N + 1.
void BM_NextFreeNummer(benchmark::State& state, bool gaps) {
    const int n = static_cast<int>(state.range(0));
    AddressTable table(gaps ? prepareTable(n) : bench::SyntheticTable(n));
    table.Open();
    table.SetOrder(FieldName1);
    table.KeepOrder(FieldNummer);
    for (auto _ : state) {
        // A write between the searches, so none answers from the last one.
        state.PauseTiming();
        table.GoToRecord(1);
        table.Update();
        state.ResumeTiming();
        if (table.NextFreeNummer(1) != (gaps ? 50 : n + 1))
            state.SkipWithError("wrong free number");
    }
    table.Close();
    report(state, n);
}

// NAME1.NDX as another program finds it: the file opened and 1 000 names
// sought in it, spread over the table. A seek is logarithmic in the entries,
// so this should grow by little per ten times the addresses: opening must
// not read the file.
void BM_OpenAndSeekIndexFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string base = prepareTable(n);
    std::vector<std::string> names;
    {
        AddressTable table(base);
        table.Open();
        table.BuildIndex("NAME1", "NAME1");
        for (int i = 1; i <= 1000; ++i) {
            table.GoToRecord(static_cast<std::int32_t>(static_cast<long>(i) * n / 1000));
            names.push_back(table.FieldString(FieldName1));
        }
        table.Close();
    }
    const std::string indexBase = std::filesystem::path(base).parent_path().string() + "/NAME1";
    for (auto _ : state) {
        DbfIndex index;
        if (!index.Open(indexBase)) {
            state.SkipWithError("NAME1.NDX does not open");
            return;
        }
        int found = 0;
        for (const std::string& name : names)
            found += index.IndexSeek(name) != 0;
        benchmark::DoNotOptimize(found);
        index.CloseIndex();
    }
    report(state, n);
}

void BM_PackAfterDeletingEveryThird(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string source = prepareTable(n);
    const std::string dir = benchDirectory(n) + "pack/";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string base = dir + AddressTableName;
        std::filesystem::copy_file(source + ".DBF", base + ".DBF");
        std::filesystem::copy_file(source + ".DBT", base + ".DBT");
        AddressTable table(base);
        table.Open();
        for (int r = 3; r <= table.RecordCount(); r += 3) {
            table.GoToRecord(r);
            table.Delete();
        }
        state.ResumeTiming();
        table.Pack();
        table.Close();
    }
    report(state, n);
}

constexpr int Small = 10000;
constexpr int Large = 100000;
constexpr int Huge = 1000000;

// Both table sizes, in milliseconds, and the fastest of repeated runs.
void bothSizes(benchmark::internal::Benchmark* b) {
    b->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// The three sizes, for the rows that must hold at a million addresses.
void allSizes(benchmark::internal::Benchmark* b) {
    bothSizes(b);
    b->Arg(Huge);
}

} // namespace

BENCHMARK(BM_PreadReference)->Apply(bothSizes);
BENCHMARK(BM_FullScanEveryField)->Apply(bothSizes);
BENCHMARK(BM_AppendAll)->Apply(bothSizes)->Iterations(2);
BENCHMARK_CAPTURE(BM_SetOrder, Name1, static_cast<int>(FieldName1))->Apply(allSizes)->Iterations(2);
BENCHMARK_CAPTURE(BM_SetOrder, Nummer, static_cast<int>(FieldNummer))->Apply(allSizes)->Iterations(2);
BENCHMARK(BM_SetOrderFewNames)->Apply(bothSizes)->Iterations(2);
BENCHMARK_CAPTURE(BM_GoToEveryRecord, WithoutIndex, false)->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_GoToEveryRecord, WithIndex, true)->Apply(bothSizes);
BENCHMARK(BM_ContainsOverAll)->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_FindNummer, NumberOrder1000, true, 1000)->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_FindNummer, RecordOrder100, false, 100)->Apply(bothSizes)->Iterations(1);
BENCHMARK_CAPTURE(BM_NextFreeNummer, Gaps, true)->Apply(allSizes);
BENCHMARK_CAPTURE(BM_NextFreeNummer, NoneFree, false)->Apply(allSizes);
BENCHMARK(BM_OpenAndSeekIndexFile)->Apply(allSizes);
BENCHMARK(BM_PackAfterDeletingEveryThird)->Apply(bothSizes)->Iterations(2);
