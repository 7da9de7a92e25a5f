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

} // namespace orvita::bench
