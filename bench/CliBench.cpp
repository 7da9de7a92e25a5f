// orvita-cli as the real process on data directories of N = 10 000,
// 100 000 and 1 000 000 synthetic addresses: the vCard export of all
// addresses and its file imported into an empty directory, NAME1.NDX built
// by "index", and the mail-merge control file of all addresses in NAME1
// order. Each figure is the process's wall time; child_maxrss_kb is its
// peak resident memory (wait4). Targets at 1 000 000: vcard and
// import-vcard within 64 MB, index within 100 MB, index and merge growing
// at most 11 times per ten times the addresses. The iCalendar export of N
// one-off appointments is measured the same way.

#include "database/AddressFields.h"
#include "database/AppointmentTable.h"
#include "database/Categories.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"

#include "bench/SyntheticAddresses.h"
#include "bench/SyntheticAppointments.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace orvita;

namespace {

constexpr int Small = 10000;
constexpr int Large = 100000;
constexpr int Huge = 1000000;

void createOtherTables(const std::string& dir) {
    CreateTable(dir + CategoryTableName, CategoryFieldNames(), CategoryFieldCodes());
    CreateTable(dir + AppointmentTableName, AppointmentFieldNames(), AppointmentFieldCodes());
}

// A data directory of n addresses, made once per run.
std::string dataDirectory(int n) {
    static std::map<int, std::string> made;
    if (auto it = made.find(n); it != made.end())
        return it->second;
    const std::string dir = bench::BenchDirectory() + "cli-" + std::to_string(n) + "/";
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    bench::CopySyntheticTable(dir + AddressTableName, n);
    createOtherTables(dir);
    made[n] = dir;
    return dir;
}

// An empty data directory of its own, made afresh.
std::string emptyDirectory(const std::string& name) {
    const std::string dir = bench::BenchDirectory() + name + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    CreateTable(dir + AddressTableName, AddressFieldNames(), AddressFieldCodes());
    createOtherTables(dir);
    return dir;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    long maxRssKb = 0;
};

// orvita-cli with args, its output thrown away.
Run runCli(const std::vector<std::string>& args) {
    std::vector<std::string> all{ORVITA_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.maxRssKb = usage.ru_maxrss;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, const std::function<void()>& before = {}) {
    long peak = 0;
    for (auto _ : state) {
        if (before)
            before();
        const Run run = runCli(args);
        if (!run.ok) {
            state.SkipWithError("orvita-cli failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.maxRssKb);
    }
    state.counters["records"] = static_cast<double>(state.range(0));
    state.counters["child_maxrss_kb"] = static_cast<double>(peak);
}

std::string vcardFile(int n) { return bench::BenchDirectory() + "cli-" + std::to_string(n) + ".vcf"; }

void BM_CliVCard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    measure(state, {"vcard", dataDirectory(n), vcardFile(n)});
}

void BM_CliImportVCard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    if (!std::filesystem::exists(vcardFile(n)) && !runCli({"vcard", dataDirectory(n), vcardFile(n)}).ok) {
        state.SkipWithError("no vCard file");
        return;
    }
    std::string target;
    measure(state, {"import-vcard", bench::BenchDirectory() + "cli-import/", vcardFile(n)},
            [&] { target = emptyDirectory("cli-import"); });
}

void BM_CliIndexName1(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    measure(state, {"index", dataDirectory(n) + AddressTableName, "NAME1"});
}

void BM_CliMerge(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    measure(state, {"merge", dataDirectory(n), bench::BenchDirectory() + "cli-merge.txt", "--fields",
                    "NAME1,NAME2,STRASSE,PLZ,ORT", "--order", "NAME1"});
}

void BM_CliICalendar(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    measure(state, {"ical", bench::SyntheticAppointmentDirectory(n, 0), bench::BenchDirectory() + "cli.ics"});
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(Small)->Arg(Large)->Arg(Huge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

} // namespace

BENCHMARK(BM_CliVCard)->Apply(sizes);
BENCHMARK(BM_CliImportVCard)->Apply(sizes);
BENCHMARK(BM_CliIndexName1)->Apply(sizes);
BENCHMARK(BM_CliMerge)->Apply(sizes);
BENCHMARK(BM_CliICalendar)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
