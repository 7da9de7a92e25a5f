/*
 * Turns the C library's local time into a ClockReading and keeps one process-wide pointer to the
 * clock in use, which ScopedClock swaps and puts back, so nested guards must end in reverse order.
 */
#include "platform/Clock.h"

#include <ctime>

namespace orvita {
namespace {

class LocalClock : public Clock {
public:
    ClockReading Read() const override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        ClockReading r;
        // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        r.year = local.tm_year + 1900;
        r.month = local.tm_mon + 1;
        r.day = local.tm_mday;
        r.weekDay = local.tm_wday;
        r.hour = local.tm_hour;
        r.minute = local.tm_min;
        r.second = local.tm_sec;
        return r;
    }
};

const Clock* installed = nullptr;

} // namespace

const Clock& SystemClock() {
    static const LocalClock clock;
    return clock;
}

const Clock& CurrentClock() { return installed ? *installed : SystemClock(); }

void SetClock(const Clock* clock) { installed = clock; }

ScopedClock::ScopedClock(const Clock& clock) : previous_(installed) { installed = &clock; }

ScopedClock::~ScopedClock() { installed = previous_; }

} // namespace orvita
