/*
 * Checks how the numeric fields of a periodic appointment turn into days, into a German sentence
 * and into a list line. RuleKind decides which other fields count: 0 is daily, 1 weekly by flags,
 * 2 monthly by date or by weekday, 3 yearly. Small builders fill these fields, the tests add a
 * validity period where days are asked, and OccursOn is then put to a whole range of days, so that
 * a wrong extra day is caught as well as a missing one. Tables hold most of the daily, weekly and
 * monthly cases, while yearly days are compared with a calendar computed in the test.
 */
#include "database/PeriodicRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"

using namespace orvita;

namespace {

struct Date {
    int day, month, year;
};

DayNumber Day(const Date& d) { return DateToDayNumber(d.day, d.month, d.year); }

// Ordinal counts from 0, so Rule(2, 1, 14) is the 15th of the month and Rule(2, 0, 3, 5) the
// fourth Friday. For a yearly rule both numbers are one less than on the calendar: Rule(3, 0, 11,
// 4) is 12 May. The validity period is not set here; a caller that asks for days has to fill it
// in.
PeriodicAppointment Rule(std::int16_t kind, std::int16_t variant = 0, std::int16_t ordinal = 0,
                         std::int16_t monthWeekDay = 0) {
    PeriodicAppointment r;
    r.RuleKind = kind;
    r.Variant = variant;
    r.Ordinal = ordinal;
    r.MonthWeekDay = monthWeekDay;
    return r;
}

// Weekdays run from 0 for Sunday to 6 for Saturday, so {1, 4} marks Monday and Thursday. An empty
// list gives a weekly rule that never occurs.
PeriodicAppointment Weekly(std::initializer_list<int> weekDays) {
    PeriodicAppointment r = Rule(1);
    for (int w : weekDays)
        r.WeekDays[static_cast<std::size_t>(w)] = 1;
    return r;
}

// ---- OccursOn: every day of a window is asked; the days that answer true
// must be exactly the expected ones.

struct OccurrenceCase {
    const char* name;
    // The dates of this record are overwritten with the period below before the rule is asked.
    PeriodicAppointment record;
    Date start, end;       // the validity period
    Date scanFrom, scanTo; // the days asked, a little wider than the period
    // Has to be in ascending order, since the days are collected in the order of the scan and the
    // two lists are compared element by element.
    std::vector<Date> expected;
};

class Occurrences : public testing::TestWithParam<OccurrenceCase> {};

TEST_P(Occurrences, HappenExactlyOnTheExpectedDays) {
    const OccurrenceCase& c = GetParam();
    PeriodicAppointment record = c.record;
    record.StartDate = Day(c.start);
    record.EndDate = Day(c.end);
    // Days are compared as formatted dates, so that a failure prints dates instead of bare day
    // numbers.
    std::vector<std::string> actual, expected;
    for (DayNumber d = Day(c.scanFrom); d <= Day(c.scanTo); ++d)
        if (OccursOn(record, d))
            actual.push_back(FormatDate(d));
    for (const Date& d : c.expected)
        expected.push_back(FormatDate(Day(d)));
    EXPECT_EQ(actual, expected);
}

// 1 January 1995 was a Sunday; 1 March 1995 a Wednesday (five Fridays in March).
INSTANTIATE_TEST_SUITE_P(
    Periodic, Occurrences,
    testing::Values(
        OccurrenceCase{"MondayAndThursdayBothEndsIncluded",
                       Weekly({1, 4}),
                       {2, 1, 1995},
                       {19, 1, 1995},
                       {1, 1, 1995},
                       {22, 1, 1995},
                       {{2, 1, 1995}, {5, 1, 1995}, {9, 1, 1995}, {12, 1, 1995}, {16, 1, 1995}, {19, 1, 1995}}},
        OccurrenceCase{
            "NoWeekdaySetNeverOccurs", Weekly({}), {1, 1, 1995}, {31, 1, 1995}, {1, 1, 1995}, {31, 1, 1995}, {}},
        OccurrenceCase{"EveryDayWithinThePeriodOnly",
                       Rule(0, 0),
                       {30, 12, 1995},
                       {2, 1, 1996},
                       {28, 12, 1995},
                       {4, 1, 1996},
                       {{30, 12, 1995}, {31, 12, 1995}, {1, 1, 1996}, {2, 1, 1996}}},
        OccurrenceCase{"UnknownDailyVariantIsEveryDay",
                       Rule(0, 7),
                       {1, 3, 1995},
                       {3, 3, 1995},
                       {28, 2, 1995},
                       {4, 3, 1995},
                       {{1, 3, 1995}, {2, 3, 1995}, {3, 3, 1995}}},
        // Christmas Monday and Tuesday are working days here: holidays are not known.
        OccurrenceCase{"WorkingDaysNeverSaturdayOrSunday",
                       Rule(0, 1),
                       {23, 12, 1995},
                       {7, 1, 1996},
                       {23, 12, 1995},
                       {7, 1, 1996},
                       {{25, 12, 1995},
                        {26, 12, 1995},
                        {27, 12, 1995},
                        {28, 12, 1995},
                        {29, 12, 1995},
                        {1, 1, 1996},
                        {2, 1, 1996},
                        {3, 1, 1996},
                        {4, 1, 1996},
                        {5, 1, 1996}}},
        OccurrenceCase{"Day31OnlyInTheLongMonths",
                       Rule(2, 1, 30),
                       {1, 1, 1995},
                       {31, 12, 1995},
                       {1, 1, 1995},
                       {31, 12, 1995},
                       {{31, 1, 1995},
                        {31, 3, 1995},
                        {31, 5, 1995},
                        {31, 7, 1995},
                        {31, 8, 1995},
                        {31, 10, 1995},
                        {31, 12, 1995}}},
        OccurrenceCase{"Day29OfFebruaryOnlyInALeapYear",
                       Rule(2, 1, 28),
                       {1, 2, 1995},
                       {31, 3, 1996},
                       {1, 2, 1995},
                       {31, 3, 1996},
                       {{29, 3, 1995},
                        {29, 4, 1995},
                        {29, 5, 1995},
                        {29, 6, 1995},
                        {29, 7, 1995},
                        {29, 8, 1995},
                        {29, 9, 1995},
                        {29, 10, 1995},
                        {29, 11, 1995},
                        {29, 12, 1995},
                        {29, 1, 1996},
                        {29, 2, 1996},
                        {29, 3, 1996}}},
        OccurrenceCase{"FourthFridayNotTheFifth",
                       Rule(2, 0, 3, 5),
                       {1, 3, 1995},
                       {30, 4, 1995},
                       {1, 3, 1995},
                       {30, 4, 1995},
                       {{24, 3, 1995}, {28, 4, 1995}}},
        OccurrenceCase{"FirstMonday",
                       Rule(2, 0, 0, 1),
                       {1, 1, 1995},
                       {28, 2, 1995},
                       {1, 1, 1995},
                       {28, 2, 1995},
                       {{2, 1, 1995}, {6, 2, 1995}}},
        OccurrenceCase{"MonthlyRuleCutByThePeriod",
                       Rule(2, 1, 14),
                       {16, 1, 1995},
                       {15, 3, 1995},
                       {1, 1, 1995},
                       {31, 3, 1995},
                       {{15, 2, 1995}, {15, 3, 1995}}},
        OccurrenceCase{"UnknownRuleKindEveryDayOfThePeriod",
                       Rule(5),
                       {10, 6, 1995},
                       {12, 6, 1995},
                       {8, 6, 1995},
                       {14, 6, 1995},
                       {{10, 6, 1995}, {11, 6, 1995}, {12, 6, 1995}}},
        // Past the 16-bit day numbers (17 September 2049).
        OccurrenceCase{"WeeklyPast2049",
                       Weekly({3}),
                       {15, 9, 2049},
                       {30, 9, 2049},
                       {15, 9, 2049},
                       {30, 9, 2049},
                       {{15, 9, 2049}, {22, 9, 2049}, {29, 9, 2049}}}),
    [](const testing::TestParamInfo<OccurrenceCase>& info) { return std::string(info.param.name); });

// A yearly rule over every day of 1980..2059 against the calendar worked out
// on its own: once a year on its day, 29 February on the 28th in other years.
TEST(Periodic, YearlyOccursOnceAYearOnItsDay) {
    // Only day and month are used here; the year 0 is a filler, as the loop over the years
    // supplies the real one. The list holds both ends of the year, the days around the end of
    // February and the 31st of a long month.
    const std::vector<Date> days{{1, 1, 0}, {12, 5, 0}, {28, 2, 0}, {29, 2, 0}, {1, 3, 0}, {31, 12, 0}, {31, 8, 0}};
    for (const Date& wanted : days) {
        // Day and month are stored less one: 12 May becomes Ordinal 11 and MonthWeekDay 4.
        PeriodicAppointment r =
            Rule(3, 0, static_cast<std::int16_t>(wanted.day - 1), static_cast<std::int16_t>(wanted.month - 1));
        r.StartDate = DateToDayNumber(1, 1, 1980);
        r.EndDate = DateToDayNumber(31, 12, 2059);
        std::vector<std::string> actual, expected;
        for (DayNumber d = r.StartDate; d <= r.EndDate; ++d)
            if (OccursOn(r, d))
                actual.push_back(FormatDate(d));
        for (int year = 1980; year <= 2059; ++year) {
            // The rule for full centuries matters within this range: 2000 can be divided by 100
            // but also by 400, so it has a 29 February.
            const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
            // For 29 February the expected date is 28.02.1981 but 29.02.1984. The other days are
            // the same in each year.
            const int day = wanted.month == 2 && wanted.day == 29 && !leap ? 28 : wanted.day;
            expected.push_back(FormatDate(DateToDayNumber(day, wanted.month, year)));
        }
        // Each list must hold 80 dates, one for each year. A rule for 29 February that also
        // answered true on the 28th of a leap year would make the list too long.
        EXPECT_EQ(actual, expected) << wanted.day << "." << wanted.month << ".";
    }
}

TEST(Periodic, YearlyDaysThatNeverComeNeverOccur) {
    // 31 April, 30 February, a thirteenth month, a negative day.
    for (const PeriodicAppointment& rule :
         {Rule(3, 0, 30, 3), Rule(3, 0, 29, 1), Rule(3, 0, 0, 12), Rule(3, 0, -1, 0)}) {
        // The loop runs over constant records, so the period is set on a copy.
        PeriodicAppointment r = rule;
        r.StartDate = DateToDayNumber(1, 1, 1995);
        r.EndDate = DateToDayNumber(31, 12, 1997);
        for (DayNumber d = r.StartDate; d <= r.EndDate; ++d)
            EXPECT_FALSE(OccursOn(r, d)) << r.Ordinal << "/" << r.MonthWeekDay << " " << FormatDate(d);
        // YearlyDayOf must agree with OccursOn and give no day at all. 30 February is not moved to
        // the end of the month; only 29 February has a substitute.
        EXPECT_FALSE(YearlyDayOf(r));
    }
}

TEST(Periodic, YearlyRespectsItsValidity) {
    PeriodicAppointment r = Rule(3, 0, 11, 4);
    // The period begins one day after the occurrence of 1995 and ends on that of 1997. The year
    // 1995 is therefore left out, and the last day still counts.
    r.StartDate = DateToDayNumber(13, 5, 1995);
    r.EndDate = DateToDayNumber(12, 5, 1997);
    std::vector<std::string> actual;
    // Asks well beyond both ends of the period, so that an occurrence outside it, such as
    // 12.05.1998, would be found.
    for (DayNumber d = DateToDayNumber(1, 1, 1995); d <= DateToDayNumber(31, 12, 1998); ++d)
        if (OccursOn(r, d))
            actual.push_back(FormatDate(d));
    EXPECT_EQ(actual, (std::vector<std::string>{"12.05.1996", "12.05.1997"}));
}

TEST(Periodic, FourthWeekdayFallsOnThe22ndTo28thOncePerMonth) {
    for (std::int16_t weekDay = 0; weekDay <= 6; ++weekDay) {
        // The first of any weekday falls on day 1 to 7, so the fourth, 21 days later, falls on 22
        // to 28. Ordinal 3 stands for the fourth.
        PeriodicAppointment r = Rule(2, 0, 3, weekDay);
        r.StartDate = DateToDayNumber(1, 1, 1995);
        r.EndDate = DateToDayNumber(31, 12, 2004);
        // One counter for each month of the ten years 1995 to 2004, 120 in all.
        std::vector<int> perMonth(12 * 10, 0);
        for (DayNumber d = r.StartDate; d <= r.EndDate; ++d) {
            if (!OccursOn(r, d))
                continue;
            const CalendarDate date = DayNumberToDate(d);
            EXPECT_EQ(date.WeekDay, weekDay) << FormatDate(d);
            EXPECT_GE(date.Day, 22) << FormatDate(d);
            EXPECT_LE(date.Day, 28) << FormatDate(d);
            // Months are numbered through from January 1995 as 0: March 1996 gives 1 * 12 + 3 - 1
            // = 14. The period set above keeps the index inside the vector.
            ++perMonth[static_cast<std::size_t>((date.Year - 1995) * 12 + date.Month - 1)];
        }
        // The range checks alone would also pass if no day occurred at all, so each month must
        // have been counted exactly once.
        for (int count : perMonth)
            EXPECT_EQ(count, 1) << "weekday " << weekDay;
    }
}

// ---- RuleText

struct RuleTextCase {
    const char* name;
    PeriodicAppointment record;
    // Empty when the rule has no text. That is different from a text with a gap in it, such as
    // "Jeden " for a weekly rule without weekdays.
    std::optional<std::string> expected;
};

class RuleTexts : public testing::TestWithParam<RuleTextCase> {};

TEST_P(RuleTexts, DescribeTheRule) { EXPECT_EQ(RuleText(GetParam().record), GetParam().expected); }

// Monday carries a proper 1 and Wednesday the given flag, so the text shows whether a value other
// than 1 counts as set.
PeriodicAppointment WeeklyWithFlag(std::int16_t flag) {
    PeriodicAppointment r = Weekly({1});
    r.WeekDays[3] = flag;
    return r;
}

// Text and occurrence do not go together for unknown values: a daily rule with an unknown variant
// or an unknown kind has no text, although OccursOn treats it as every day of its period. Numbers
// out of range leave gaps instead: weekday 7 leaves both blanks around the missing name, while
// ordinal 4 drops its word together with the blank. A day no calendar has, such as 31 April, gives
// no text.
INSTANTIATE_TEST_SUITE_P(
    Periodic, RuleTexts,
    testing::Values(RuleTextCase{"EveryDay", Rule(0, 0), "Jeden Tag"},
                    RuleTextCase{"WorkingDays", Rule(0, 1), "Jeden Werktag"},
                    RuleTextCase{"WorkingDaysButHolidays", Rule(0, 2), "Jeden Werktag, an Feiertagen nicht"},
                    RuleTextCase{"UnknownDailyVariantHasNoText", Rule(0, 3), std::nullopt},
                    RuleTextCase{"MondayAndThursday", Weekly({1, 4}), "Jeden Montag, Donnerstag"},
                    RuleTextCase{"OneWeekday", Weekly({6}), "Jeden Samstag"},
                    RuleTextCase{"AllWeekdaysFromSunday", Weekly({0, 1, 2, 3, 4, 5, 6}),
                                 "Jeden Sonntag, Montag, Dienstag, Mittwoch, Donnerstag, Freitag, Samstag"},
                    RuleTextCase{"NoWeekday", Weekly({}), "Jeden "},
                    // Only a 1 counts, as in OccursOn.
                    RuleTextCase{"WeekdayFlagOtherThanOneNotListed", WeeklyWithFlag(2), "Jeden Montag"},
                    RuleTextCase{"Day15", Rule(2, 1, 14), "Jeden 15. Tag im Monat"},
                    RuleTextCase{"Day1", Rule(2, 1, 0), "Jeden 1. Tag im Monat"},
                    RuleTextCase{"Day31", Rule(2, 1, 30), "Jeden 31. Tag im Monat"},
                    RuleTextCase{"FirstMonday", Rule(2, 0, 0, 1), "Jeden ersten Montag im Monat"},
                    RuleTextCase{"SecondSunday", Rule(2, 0, 1, 0), "Jeden zweiten Sonntag im Monat"},
                    RuleTextCase{"ThirdWednesday", Rule(2, 0, 2, 3), "Jeden dritten Mittwoch im Monat"},
                    RuleTextCase{"FourthFriday", Rule(2, 0, 3, 5), "Jeden vierten Freitag im Monat"},
                    RuleTextCase{"WeekdayOutOfRangeLeftOut", Rule(2, 0, 2, 7), "Jeden dritten  im Monat"},
                    RuleTextCase{"OrdinalOutOfRangeLeftOut", Rule(2, 0, 4, 2), "Jeden Dienstag im Monat"},
                    RuleTextCase{"UnknownMonthlyVariantHasNoText", Rule(2, 2), std::nullopt},
                    RuleTextCase{"TwelfthOfMay", Rule(3, 0, 11, 4), "Jedes Jahr am 12. Mai"},
                    RuleTextCase{"TwentyNinthOfFebruarySaysWhereItGoes", Rule(3, 0, 28, 1),
                                 "Jedes Jahr am 29. Februar, sonst am 28. Februar"},
                    RuleTextCase{"ThirtyFirstOfAprilHasNoText", Rule(3, 0, 30, 3), std::nullopt},
                    RuleTextCase{"ThirteenthMonthHasNoText", Rule(3, 0, 0, 12), std::nullopt},
                    RuleTextCase{"UnknownRuleKindHasNoText", Rule(4), std::nullopt},
                    RuleTextCase{"NegativeRuleKindHasNoText", Rule(-1), std::nullopt}),
    [](const testing::TestParamInfo<RuleTextCase>& info) { return std::string(info.param.name); });

// ---- PeriodicListLine

TEST(Periodic, ListLineIsTimeTwoBlanksTitle) {
    PeriodicAppointment r;
    // Time is the hour times 100 plus the minute, so 830 is shown as 08:30 with a leading zero.
    r.Time = 830;
    // The octal escape is the single byte 0xE4, an a with umlaut in Latin-1, and must reach the
    // list line unchanged. A hexadecimal escape would not do here, as it would take in the "f"
    // that follows.
    ASSERT_TRUE(r.Title.Set("Gesch\344ftsessen"));
    EXPECT_EQ(PeriodicListLine(r), "08:30  Gesch\344ftsessen");

    r.Time = 1700;
    // An empty title still leaves the two blanks after the time.
    ASSERT_TRUE(r.Title.Set(""));
    EXPECT_EQ(PeriodicListLine(r), "17:00  ");

    // A time that is no time of day shows the present time, as everywhere.
    FixedClock clock(ClockReading{1995, 12, 12, 2, 20, 22, 0});
    // Declared after the clock it refers to, so it is destroyed first and the fixed clock outlives
    // its use.
    ScopedClock installed(clock);
    // Read as hour and minute this would be 25:75. The line then shows 20:22 from the fixed clock,
    // which makes the result independent of the time of the run.
    r.Time = 2575;
    EXPECT_EQ(PeriodicListLine(r), "20:22  ");
}

} // namespace
