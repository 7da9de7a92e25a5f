/*
 * Checks helpers that keep a time of day as one number, hour times 100 plus minute, so that 805 is
 * 08:05, along with the conversions between numbers and text. Arithmetic, parsing and stepping
 * depend only on their arguments. Formatting can fall back to the present time, so its test
 * installs a fixed clock first.
 */
#include "util/Times.h"
#include "platform/Clock.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

using namespace orvita;

namespace {

// The tests here use only the hour and minute; the date is the same throughout.
ClockReading at(int hour, int minute) { return {.year = 1995, .month = 12, .day = 12, .hour = hour, .minute = minute}; }

// Sums go through minutes and do not wrap at midnight: 23:50 is 1430 minutes, plus 15 makes 1445,
// written as 2405. A result below zero stays negative. MinutesBetween takes the second time from
// the first: 600 - 585 = 15.
TEST(Times, Arithmetic) {
    EXPECT_EQ(AddMinutes(2350, 15), 2405);
    EXPECT_EQ(AddMinutes(1000, -15), 945);
    EXPECT_EQ(AddMinutes(10, -15), -5);
    EXPECT_EQ(AddMinutes(805, 0), 805);
    EXPECT_EQ(MinutesBetween(1000, 945), 15);
    EXPECT_EQ(MinutesBetween(945, 1000), -15);
}

TEST(Times, Texts) {
    // The clock is declared before the scope that installs it, so it outlives that scope.
    FixedClock clock(at(20, 22));
    ScopedClock scoped(clock);
    EXPECT_EQ(FormatTime(805), "08:05");
    EXPECT_EQ(FormatTime(0), "00:00");
    EXPECT_EQ(FormatTime(2405), "24:05"); // hour 24 is still shown as it is
    EXPECT_EQ(FormatTime(2500), "20:22"); // out of range: the present time
    EXPECT_EQ(FormatTime(-5), "20:22");
    EXPECT_EQ(FormatTime(1261), "20:22");
    EXPECT_EQ(FormatTimeField(805), "8:05");
    // Unlike FormatTime, this one does not turn to the clock but limits hour and minute
    // separately: 2500 becomes 23:00 and 1075 becomes 10:59.
    EXPECT_EQ(FormatTimeField(2500), "23:00");
    EXPECT_EQ(FormatTimeField(1075), "10:59");
    EXPECT_EQ(Now(), 2022);
    EXPECT_EQ(NowText(), "20:22");
}

struct TimeText {
    const char* name;
    const char* text;
    // Compared even when valid is false, since the number is returned all the same.
    ClockTime time;
    bool valid;
};

class ParseTimeCases : public testing::TestWithParam<TimeText> {};

TEST_P(ParseTimeCases, ParsesAndFlags) {
    const ParsedTime p = ParseTime(GetParam().text);
    EXPECT_EQ(p.time, GetParam().time);
    EXPECT_EQ(p.valid, GetParam().valid);
}

// Digits are taken as they stand: 24:00 gives 2400 and 12:60 gives 1260, flagged but not
// corrected. Letters and empty text count as 0 and so pass as midnight.
INSTANTIATE_TEST_SUITE_P(
    Times, ParseTimeCases,
    testing::Values(TimeText{"ShortHour", "9:30", 930, true}, TimeText{"LongHour", "09:30", 930, true},
                    TimeText{"Midnight", "0:00", 0, true}, TimeText{"LastMinute", "23:59", 2359, true},
                    TimeText{"Hour24", "24:00", 2400, false}, TimeText{"Minute60", "12:60", 1260, false},
                    TimeText{"NotANumberIsZero", "ab:cd", 0, true}, TimeText{"Empty", "", 0, true}),
    [](const testing::TestParamInfo<TimeText>& info) { return std::string(info.param.name); });

struct Step {
    const char* name;
    ClockTime from;
    TimeUnit unit;
    StepDirection direction;
    ClockTime to;
};

class StepTimeCases : public testing::TestWithParam<Step> {};

TEST_P(StepTimeCases, Steps) {
    const Step& s = GetParam();
    EXPECT_EQ(StepTime(s.from, s.unit, s.direction), s.to);
}

// A quarter step first rounds down to the quarter: 10:07 becomes 10:00, then 10:15 or 9:45. An
// hour step leaves the minute alone. Both wrap at midnight: 23:50 rounds to 23:45 and goes up to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Times, StepTimeCases,
    testing::Values(Step{"QuarterUpRoundsDown", 1007, TimeUnit::Quarter, StepDirection::Up, 1015},
                    Step{"QuarterDownRoundsDown", 1007, TimeUnit::Quarter, StepDirection::Down, 945},
                    Step{"QuarterUpPastMidnight", 2350, TimeUnit::Quarter, StepDirection::Up, 0},
                    Step{"QuarterDownPastMidnight", 10, TimeUnit::Quarter, StepDirection::Down, 2345},
                    Step{"HourDownPastMidnight", 30, TimeUnit::Hour, StepDirection::Down, 2330},
                    Step{"HourUpPastMidnight", 2315, TimeUnit::Hour, StepDirection::Up, 15},
                    Step{"HourUpKeepsMinute", 1007, TimeUnit::Hour, StepDirection::Up, 1107}),
    [](const testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

TEST(Times, CaretChoosesUnit) {
    EXPECT_EQ(TimeUnitAtCaret(0), TimeUnit::Hour);
    EXPECT_EQ(TimeUnitAtCaret(1), TimeUnit::Hour);
    EXPECT_EQ(TimeUnitAtCaret(2), TimeUnit::Quarter);
}

// Blanks around a number are ignored and decimals cut off, but trailing letters make the whole
// text 0. A number too large stops at the 32-bit maximum.
TEST(Times, NumberTexts) {
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(-13), "-13");
    EXPECT_EQ(NumberText(145), "145");
    EXPECT_EQ(TextNumber("145"), 145);
    EXPECT_EQ(TextNumber(" -13 "), -13);
    EXPECT_EQ(TextNumber("12.75"), 12);
    EXPECT_EQ(TextNumber("05"), 5);
    EXPECT_EQ(TextNumber("12abc"), 0);
    EXPECT_EQ(TextNumber(""), 0);
    EXPECT_EQ(TextNumber("-"), 0);
    EXPECT_EQ(TextNumber("99999999999"), 2147483647);
}

} // namespace
