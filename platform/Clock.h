#pragma once

// The system clock as the program sees it. Everything that needs the present
// date or time of day asks CurrentClock(), so tests can put a fixed moment in
// place of the real one with SetClock().

namespace orvita {

// One reading of the local date and time, as the system delivers it.
struct ClockReading {
    int year = 1960;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekDay = 5; // 0 = Sunday .. 6 = Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockReading Read() const = 0;
};

// The local time of the machine.
const Clock& SystemClock();

// The clock in use: the one set last, or the system clock.
const Clock& CurrentClock();

// Installs a clock (nullptr goes back to the system clock). The caller keeps
// ownership and must keep it alive while it is installed.
void SetClock(const Clock* clock);

// A clock that always shows the same moment; tests set it to what they need.
class FixedClock : public Clock {
public:
    FixedClock() = default;
    explicit FixedClock(const ClockReading& reading) : reading_(reading) {}
    ClockReading Read() const override { return reading_; }
    void Set(const ClockReading& reading) { reading_ = reading; }

private:
    ClockReading reading_;
};

// Installs a clock for the lifetime of the guard and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

} // namespace orvita
