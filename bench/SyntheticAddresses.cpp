/*
 * Builds tables of made-up addresses from a fixed seed and gives callers copies they may change. A
 * request goes from SyntheticTable or CopySyntheticTable to a cache that outlives the process, and
 * the table is generated there only when it is absent. SyntheticTable puts its copies in a
 * directory that lasts as long as the program run. One random generator runs through all records
 * of a table, so an added, removed or moved draw alters everything after it.
 */
#include "bench/SyntheticAddresses.h"

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "engine/CreateTable.h"
#include "util/Dates.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <utility>

namespace orvita::bench {

namespace {
// Umlauts are single Latin-1 bytes. Where the next letter is a hex digit, as the f in Sch\344fer,
// the escape is octal, which ends after three digits; a hex escape would swallow the letter.
const char* const surnames[] = {"M\xFCller", "Schmidt", "Schneider", "Fischer",  "Weber",       "Meyer",
                                "Wagner",    "Becker",  "Schulz",    "Hoffmann", "Sch\344fer",  "Koch",
                                "Bauer",     "Richter", "Klein",     "Wolf",     "Schr\366der", "Neumann"};
const char* const firstNames[] = {"Hans", "Anna", "J\xFCrgen", "Maria", "Peter", "Ursula", "Klaus", "Monika"};
const char* const towns[] = {"Berlin",    "Hamburg",   "M\xFCnchen",    "K\xF6ln",
                             "Frankfurt", "Stuttgart", "D\xFCsseldorf", "Leipzig"};
const char* const streets[] = {"Hauptstra\337e", "Schulstra\337e", "Gartenweg", "Bahnhofstra\337e", "Lindenallee"};

// list must be a real array, taken by reference: for a pointer the sizeof quotient would not be
// the element count. With the 5 streets a draw of 12 gives index 2, Gartenweg.
template <typename List> std::string pick(std::mt19937& rng, const List& list) {
    return list[rng() % (sizeof(list) / sizeof(list[0]))];
}
} // namespace

AddressRecord SyntheticAddress(std::mt19937& rng, std::int32_t number) {
    AddressRecord a;
    a.Nummer = number;
    // Category, business flag, salutation and mark follow from the number and use no draw: number
    // 6 is a private partner in Kunden, addressed as Frau.
    a.Kategorie = (number % 3 == 0) ? "Kunden" : "Privat";
    a.SetBusiness(number % 2 == 1);
    // Days stop at 28, so every month is valid; the years run from 1990 to 2025.
    a.ErfDatum = DateToDayNumber(1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 12),
                                 1990 + static_cast<int>(rng() % 36));
    a.Anrede = number % 2 ? "Herrn" : "Frau";
    a.Name1 = pick(rng, surnames) + " " + std::to_string(rng() % 1000);
    a.Name2 = pick(rng, firstNames);
    a.Strasse = pick(rng, streets) + " " + std::to_string(1 + rng() % 200);
    a.Plz = std::to_string(10000 + rng() % 89999);
    a.Ort = pick(rng, towns);
    a.Land = "D";
    a.Tel1 = "0" + std::to_string(30 + rng() % 900) + " " + std::to_string(100000 + rng() % 899999);
    a.Info = "Kontakt seit " + std::to_string(1990 + rng() % 36);
    a.Tag = number % 1000 == 0 ? 1 : 0;
    return a;
}

std::string SyntheticNote(std::mt19937& rng) {
    std::string text;
    while (text.size() < 300)
        text += pick(rng, firstNames) + " hat angerufen wegen " + pick(rng, towns) + ". ";
    // The loop adds whole sentences and overshoots, so the cut may fall inside a word. It cannot
    // split a character, as each is one byte.
    return text.substr(0, 300);
}

void WriteSyntheticTable(const std::string& base, int n, int gapEvery) {
    CreateTable(base, AddressFieldNames(), AddressFieldCodes());
    AddressTable table(base);
    table.Open();
    std::mt19937 rng(4711);
    std::int32_t number = 0;
    for (int i = 0; i < n; ++i) {
        ++number;
        // One extra step is enough from gapEvery 2 on, as two neighbouring numbers are never both
        // multiples. With gapEvery 10 and n = 20 the numbers are 1 to 9, 11 to 19, 21 and 22.
        if (gapEvery > 0 && number % gapEvery == 0)
            ++number;
        AddressRecord a = SyntheticAddress(rng, number);
        table.ClearBuffer();
        // Counts records, not numbers. The memo is written first because the record stores the
        // block that WriteMemo returns.
        if (i % 10 == 0)
            a.NotizBlock = table.WriteMemo(0, SyntheticNote(rng));
        StoreAddress(a, table);
        table.Append();
    }
    table.Close();
}

namespace {
class RunDirectory {
public:
    RunDirectory() {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvita-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern + "/";
    }
    ~RunDirectory() {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
} // namespace

const std::string& BenchDirectory() {
    static RunDirectory directory;
    return directory.path();
}

namespace {
// Raise when the generator's output changes: cached tables of another
// generation are then made anew.
constexpr int GeneratorGeneration = 1;

std::string cacheDirectory() {
    // An empty variable counts as unset. The default name carries the user id, so users sharing a
    // temporary directory get separate caches.
    if (const char* chosen = std::getenv("ORVITA_BENCH_CACHE"); chosen && *chosen)
        return std::string(chosen) + "/";
    return (std::filesystem::temp_directory_path() / ("orvita-bench-cache-" + std::to_string(::getuid()))).string() +
           "/";
}

// The cached table's base name, generated first when it is not there. A
// table is written under a scratch directory and renamed into place when
// whole, so an interrupted run never leaves half a table in the cache.
std::string cachedTable(int n, int gapEvery) {
    const std::string name =
        "g" + std::to_string(GeneratorGeneration) + "-" + std::to_string(n) + "-" + std::to_string(gapEvery);
    const std::string root = cacheDirectory();
    const std::string dir = root + name + "/";
    // The .DBF alone shows that the table is whole, because the directory appears under this name
    // only by the rename below.
    if (!std::filesystem::exists(dir + AddressTableName + ".DBF")) {
        std::filesystem::create_directories(root);
        // The scratch directory lies beside its target, normally on the same file system, which
        // rename requires.
        std::string scratch = root + name + ".XXXXXX";
        if (!::mkdtemp(scratch.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        WriteSyntheticTable(scratch + "/" + AddressTableName, n, gapEvery);
        std::error_code failed;
        std::filesystem::rename(scratch, dir, failed);
        if (failed) // another run put it there first
            std::filesystem::remove_all(scratch, failed);
    }
    return dir + AddressTableName;
}
} // namespace

// copy_file throws when the cached files are missing or base's directory does not exist.
void CopySyntheticTable(const std::string& base, int n, int gapEvery) {
    const std::string cached = cachedTable(n, gapEvery);
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::copy_file(cached + extension, base + extension,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Callers with the same arguments share one copy and see each other's changes; CopySyntheticTable
// gives a fresh one.
std::string SyntheticTable(int n, int gapEvery) {
    static std::map<std::pair<int, int>, std::string> built;
    const std::string& root = BenchDirectory();
    if (auto it = built.find({n, gapEvery}); it != built.end())
        return it->second;
    const std::string dir = root + "addresses-" + std::to_string(n) + "-" + std::to_string(gapEvery) + "/";
    std::filesystem::create_directories(dir);
    const std::string base = dir + AddressTableName;
    CopySyntheticTable(base, n, gapEvery);
    // Entered only after the copy succeeded, so a failed attempt is not remembered as built.
    built[{n, gapEvery}] = base;
    return base;
}

} // namespace orvita::bench
