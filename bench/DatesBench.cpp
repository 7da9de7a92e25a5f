// Day-number conversions sit in every list row and reminder check.
#include "util/DateTimeKey.h"
#include "util/Dates.h"

#include <benchmark/benchmark.h>

using namespace orvita;

static void BM_DayNumberRoundTrip(benchmark::State& state) {
    DayNumber n = 0;
    for (auto _ : state) {
        const CalendarDate d = DayNumberToDate(n);
        benchmark::DoNotOptimize(DateToDayNumber(d));
        // 37 and 40000 share no factor, so the steps reach each day number from 0 to 39999 once
        // before any repeats.
        n = (n + 37) % 40000;
    }
}
BENCHMARK(BM_DayNumberRoundTrip);

static void BM_CompareMoments(benchmark::State& state) {
    // DoNotOptimize keeps the result in use, so the call on constant arguments is not dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareMoments("9912312359", "0001010000"));
}
BENCHMARK(BM_CompareMoments);
