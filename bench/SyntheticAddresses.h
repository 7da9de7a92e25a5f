#pragma once

// The synthetic German address book the benchmarks work on: the same names,
// streets and towns for every benchmark, drawn from a seeded generator so a
// run can be repeated.

#include "database/AddressRecord.h"

#include <random>
#include <string>

namespace orvita::bench {

// Address number `number`: category, partner kind, entry date, names,
// street, postcode, town, phone and info drawn from rng; one address in a
// thousand is marked.
AddressRecord SyntheticAddress(std::mt19937& rng, std::int32_t number);

// A note of 300 characters.
std::string SyntheticNote(std::mt19937& rng);

// Creates the address table `base` (.DBF and .DBT) with n synthetic
// addresses from one generator seeded 4711, every tenth with a note (the
// first address among them). Numbers run from 1; with gapEvery > 0 every
// multiple of gapEvery is left out, so there are free numbers to find.
void WriteSyntheticTable(const std::string& base, int n, int gapEvery = 0);

// The benchmark program's own directory: made with mkdtemp under the
// system's temporary place on first use, removed with all it holds when the
// program ends. Never a fixed name, so no run reuses or overwrites another's
// files. With a closing '/'.
const std::string& BenchDirectory();

// Copies the table WriteSyntheticTable(n, gapEvery) makes to base (.DBF and
// .DBT). The table is generated once into a cache directory kept between
// runs and programs (ORVITA_BENCH_CACHE, else orvita-bench-cache-UID under
// the system's temporary place), since a million addresses take a while to
// write; each run then works on a copy of its own.
void CopySyntheticTable(const std::string& base, int n, int gapEvery = 0);

// ADRESSEN of n synthetic addresses (CopySyntheticTable) in a directory of
// its own inside BenchDirectory, made once per program run and (n,
// gapEvery); the base name for the engine.
std::string SyntheticTable(int n, int gapEvery = 0);

} // namespace orvita::bench
