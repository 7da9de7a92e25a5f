/*
 * Checks the calendar arithmetic, in which a day number counts days from 1 January 1960 and may be
 * negative. Conversions are held against known days and against the C library over a long span.
 * The later tests build on them, for texts, carrying and stepping. ParseDate and ParseEntryDate
 * are run over separate tables of the same row type, since they treat the year differently.
 */
#include "util/Dates.h"
#include "platform/Clock.h"
#include "util/CalendarNames.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace orvita;

namespace {

// One row of the conversion table, used in both directions. weekDay counts from 0 for Sunday.
struct KnownDay {
    const char* name;
    int day, month, year;
    DayNumber number;
    int weekDay;
};

class KnownDays : public testing::TestWithParam<KnownDay> {};

TEST_P(KnownDays, ConvertBothWays) {
    const KnownDay& k = GetParam();
    EXPECT_EQ(DateToDayNumber(k.day, k.month, k.year), k.number);
    const CalendarDate d = DayNumberToDate(k.number);
    EXPECT_EQ(d.Day, k.day);
    EXPECT_EQ(d.Month, k.month);
    EXPECT_EQ(d.Year, k.year);
    EXPECT_EQ(d.WeekDay, k.weekDay);
}

// The rows sit at the edges. Day 0 is a Friday; 28 February and 1 March 1900 have adjacent numbers
// because 1900 has no leap day; 32767 and 32768 lie on either side of the 16-bit limit. 1 January
// 2000 is 40 * 365 + 10 leap days = 14610. The lambda makes the row's name part of the test name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dates, KnownDays,
    testing::Values(KnownDay{"DayZero", 1, 1, 1960, 0, 5}, KnownDay{"Dec12of1995", 12, 12, 1995, 13129, 2},
                    KnownDay{"Jan1of2000", 1, 1, 2000, 14610, 6}, KnownDay{"LastOf1999", 31, 12, 1999, 14609, 5},
                    KnownDay{"Feb28of1900", 28, 2, 1900, -21856, 3}, KnownDay{"Mar1of1900", 1, 3, 1900, -21855, 4},
                    KnownDay{"Top16Bit", 17, 9, 2049, 32767, 5}, KnownDay{"Bottom16Bit", 14, 4, 1870, -32768, 4},
                    // Past the 16-bit span: no narrowing.
                    KnownDay{"Sep18of2049", 18, 9, 2049, 32768, 6}, KnownDay{"Jan1of2100", 1, 1, 2100, 51135, 5}),
    [](const testing::TestParamInfo<KnownDay>& info) { return std::string(info.param.name); });

TEST(Dates, EveryDayRoundTripsWithTheGregorianWeekday) {
    // 1870 to 2100, checked against the C library's own calendar.
    for (DayNumber n = -32768; n <= 51135; ++n) {
        const CalendarDate d = DayNumberToDate(n);
        // ASSERT stops at the first bad day; otherwise one error could be reported for tens of
        // thousands of days.
        ASSERT_EQ(DateToDayNumber(d), n);
        std::tm tm{};
        tm.tm_year = d.Year - 1900;
        tm.tm_mon = d.Month - 1;
        tm.tm_mday = d.Day;
        tm.tm_hour = 12;
        // Called for its side effect: it fills in tm_wday from the date. It works in UTC, so the
        // local time zone and summer time play no part.
        timegm(&tm);
        ASSERT_EQ(d.WeekDay, tm.tm_wday) << FormatDate(n);
        // The first day of the span has no predecessor within it to compare with.
        if (n > -32768) {
            ASSERT_TRUE(DayNumberToDate(n - 1) != d);
        }
    }
}

// Days and months out of range are carried on, not refused. Month 0 is December of the year
// before, day 0 the last day of the month before, and 29 February 1995 becomes 1 March.
TEST(Dates, DayAndMonthCarry) {
    EXPECT_EQ(DateToDayNumber(29, 2, 1995), DateToDayNumber(1, 3, 1995));
    EXPECT_EQ(DateToDayNumber(1, 13, 1995), DateToDayNumber(1, 1, 1996));
    EXPECT_EQ(DateToDayNumber(1, 0, 1995), DateToDayNumber(1, 12, 1994));
    EXPECT_EQ(DateToDayNumber(32, 1, 1995), DateToDayNumber(1, 2, 1995));
    EXPECT_EQ(DateToDayNumber(0, 1, 1995), DateToDayNumber(31, 12, 1994));
    // 2000 is a leap year in the day counting.
    EXPECT_EQ(DateToDayNumber(29, 2, 2000), 14669);
    // 14610 for 1 January, plus 31 days of January and 29 of February.
    EXPECT_EQ(DateToDayNumber(1, 3, 2000), 14670);
}

// Century years are leap years only when divisible by 400, hence 2000 but not 1900 or 2100. The
// loop at the end takes the distance between two firsts of the month; for December it asks for
// month 13 and so relies on the carry into the next year.
TEST(Dates, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(1995));
    EXPECT_EQ(DaysInMonth(MakeDate(1, 2, 2100)), 28);
    EXPECT_EQ(DaysInMonth(MakeDate(1, 2, 2000)), 29);
    EXPECT_EQ(DaysInMonth(MakeDate(1, 2, 1995)), 28);
    EXPECT_EQ(DaysInMonth(MakeDate(1, 4, 1995)), 30);
    EXPECT_EQ(DaysInMonth(MakeDate(1, 12, 1995)), 31);
    // The month lengths agree with the day counting in every month of two centuries.
    for (int year = 1900; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            ASSERT_EQ(DaysInMonth(MakeDate(1, month, year)),
                      DateToDayNumber(1, month + 1, year) - DateToDayNumber(1, month, year));
}

TEST(Dates, WeekdaysAndOrdinals) {
    EXPECT_EQ(WeekDayOf(5, 3, 1995), 0); // a Sunday
    EXPECT_EQ(WeekDayOf(22, 12, 2026), 2);
    // A Tuesday is a working day; the Sunday and Saturday below are not.
    EXPECT_TRUE(IsWorkingDay(DateToDayNumber(22, 12, 2026)));
    EXPECT_FALSE(IsWorkingDay(DateToDayNumber(5, 3, 1995)));
    EXPECT_FALSE(IsWorkingDay(DateToDayNumber(4, 3, 1995)));
    // Tells which occurrence of its weekday a date is within the month, in line with (day - 1) / 7
    // + 1: days 1 to 7 give 1, day 8 gives 2 and day 29 gives 5.
    EXPECT_EQ(WeekDayOrdinal(MakeDate(1, 3, 1995)), 1);
    EXPECT_EQ(WeekDayOrdinal(MakeDate(7, 3, 1995)), 1);
    EXPECT_EQ(WeekDayOrdinal(MakeDate(8, 3, 1995)), 2);
    EXPECT_EQ(WeekDayOrdinal(MakeDate(29, 3, 1995)), 5);
}

TEST(Dates, Texts) {
    const DayNumber march5 = DateToDayNumber(5, 3, 1995);
    // FormatDate pads day and month to two digits; the plain form and the one with the weekday do
    // not.
    EXPECT_EQ(FormatDate(march5), "05.03.1995");
    EXPECT_EQ(FormatDatePlain(MakeDate(5, 3, 1995)), "5.3.1995");
    EXPECT_EQ(FormatDateWithWeekDay(march5), "So, 5.3.1995");
    EXPECT_EQ(FormatDate(DateToDayNumber(1, 1, 2100)), "01.01.2100");
    // MonthNames is indexed by the month number, so 3 is March, while WeekDayNames starts with
    // Sunday at 0. The ä is the single byte E4, not UTF-8.
    EXPECT_STREQ(MonthNames[3], "M\xE4rz");
    EXPECT_STREQ(WeekDayNames[0], "Sonntag");
}

TEST(Dates, TodayReadsTheInstalledClock) {
    FixedClock clock({.year = 1995, .month = 12, .day = 12, .hour = 20, .minute = 22});
    // Declared after clock and so destroyed before it, which keeps the installed clock alive as
    // long as it is in use.
    ScopedClock scoped(clock);
    EXPECT_EQ(Today(), 13129);
    EXPECT_EQ(TodayText(), "Di, 12.12.1995");
}

// One row for either parser: the text, whether it counts as valid, and the expected parts. In the
// ParseDate table a day of -1 says that the parts are not compared.
struct DateText {
    const char* name;
    const char* text;
    bool valid;
    int day, month, year;
};

class ParseDateCases : public testing::TestWithParam<DateText> {};

TEST_P(ParseDateCases, ParsesAndFlags) {
    const DateText& c = GetParam();
    const ParsedDate p = ParseDate(c.text);
    EXPECT_EQ(p.valid, c.valid);
    // Depends on the day and not on valid: a text such as 12.13.1995 is flagged invalid and must
    // still deliver 12, 13 and 1995.
    if (c.day >= 0) {
        EXPECT_EQ(p.date.Day, c.day);
        EXPECT_EQ(p.date.Month, c.month);
        EXPECT_EQ(p.date.Year, c.year);
    }
}

// The day is checked against 1 to 31 and the month against 1 to 12, without regard to the month's
// length, so 31.2.1995 passes. A two-digit year stays as typed, 95 and not 1995. In the long text
// the first fifteen characters are "1.1." and eleven zeros, which gives year 0.
INSTANTIATE_TEST_SUITE_P(Dates, ParseDateCases,
                         testing::Values(DateText{"Plain", "12.12.1995", true, 12, 12, 1995},
                                         DateText{"NoMonthLengthCheck", "31.2.1995", true, 31, 2, 1995},
                                         DateText{"FourDigitYearOfThisCentury", "22.12.2026", true, 22, 12, 2026},
                                         DateText{"TwoDigitYearKept", "5.3.95", true, 5, 3, 95},
                                         DateText{"Month13", "12.13.1995", false, 12, 13, 1995},
                                         DateText{"Day0", "0.5.1995", false, 0, 5, 1995},
                                         DateText{"Month0", "5.0.1995", false, 5, 0, 1995},
                                         DateText{"Day32", "32.1.1995", false, 32, 1, 1995},
                                         DateText{"NoPoints", "12121995", false, -1, 0, 0},
                                         DateText{"OnePoint", "12.12", false, -1, 0, 0},
                                         DateText{"EmptyYear", "12.12.", false, -1, 0, 0},
                                         DateText{"LetterInYear", "12.12.19x5", false, -1, 0, 0},
                                         DateText{"OnlyFifteenCharactersRead", "1.1.000000000001995", true, 1, 1, 0},
                                         DateText{"Empty", "", false, -1, 0, 0}),
                         [](const testing::TestParamInfo<DateText>& info) { return std::string(info.param.name); });

// What a date entry field takes: a two-digit year through the window, a
// four-digit year of any century, nothing else.
class EntryDateCases : public testing::TestWithParam<DateText> {};

TEST_P(EntryDateCases, ParsesAndFlags) {
    const DateText& c = GetParam();
    const ParsedDate p = ParseEntryDate(c.text);
    EXPECT_EQ(p.valid, c.valid);
    // Here the parts count for valid rows alone; the zeros in the refused rows are fillers.
    if (c.valid) {
        EXPECT_EQ(p.date.Day, c.day);
        EXPECT_EQ(p.date.Month, c.month);
        EXPECT_EQ(p.date.Year, c.year);
    }
}

// The year must have exactly two or four digits. Two go through the window, so 59 is 2059 and 60
// is 1960; four are taken literally, so 0099 is the year 99. The day is not carried: 31.2.26 comes
// back as day 31 of month 2.
INSTANTIATE_TEST_SUITE_P(Dates, EntryDateCases,
                         testing::Values(DateText{"NinetyNineIs1999", "1.1.99", true, 1, 1, 1999},
                                         DateText{"SixtyIs1960", "5.3.60", true, 5, 3, 1960},
                                         DateText{"FiftyNineIs2059", "5.3.59", true, 5, 3, 2059},
                                         DateText{"ZeroZeroIs2000", "29.02.00", true, 29, 2, 2000},
                                         DateText{"TwoDigitsKeepTheDayAsTyped", "31.2.26", true, 31, 2, 2026},
                                         DateText{"FourDigitYear", "22.12.2026", true, 22, 12, 2026},
                                         DateText{"FourDigitsOfAnyCentury", "5.3.0099", true, 5, 3, 99},
                                         DateText{"OneDigitYear", "1.1.5", false, 0, 0, 0},
                                         DateText{"ThreeDigitYear", "1.1.199", false, 0, 0, 0},
                                         DateText{"FiveDigitYear", "1.1.19999", false, 0, 0, 0},
                                         DateText{"SignedYear", "1.1.+99", false, 0, 0, 0},
                                         DateText{"BadMonth", "1.13.99", false, 0, 0, 0},
                                         DateText{"NoYear", "1.1.", false, 0, 0, 0},
                                         DateText{"Empty", "", false, 0, 0, 0}),
                         [](const testing::TestParamInfo<DateText>& info) { return std::string(info.param.name); });

// The part is stepped first and the result then carried. 31 January with the month up is 31
// February 1995, three days past the 28th, so 3 March. 29 February 1996 with the year up has no
// such day in 1997 and becomes 1 March.
TEST(Dates, StepDateCarries) {
    const DayNumber jan31 = DateToDayNumber(31, 1, 1995);
    EXPECT_EQ(FormatDate(StepDate(jan31, DatePart::Day, StepDirection::Up)), "01.02.1995");
    EXPECT_EQ(FormatDate(StepDate(jan31, DatePart::Month, StepDirection::Up)), "03.03.1995");
    EXPECT_EQ(FormatDate(StepDate(DateToDayNumber(29, 2, 1996), DatePart::Year, StepDirection::Up)), "01.03.1997");
    EXPECT_EQ(FormatDate(StepDate(DateToDayNumber(1, 1, 2000), DatePart::Day, StepDirection::Down)), "31.12.1999");
    EXPECT_EQ(FormatDate(StepDate(DateToDayNumber(15, 1, 2000), DatePart::Month, StepDirection::Down)), "15.12.1999");
    // Caret positions refer to DD.MM.YYYY. A caret directly before a point, at 2 or 5, still
    // belongs to the part on its left.
    EXPECT_EQ(DatePartAtCaret(0), DatePart::Day);
    EXPECT_EQ(DatePartAtCaret(2), DatePart::Day);
    EXPECT_EQ(DatePartAtCaret(3), DatePart::Month);
    EXPECT_EQ(DatePartAtCaret(5), DatePart::Month);
    EXPECT_EQ(DatePartAtCaret(6), DatePart::Year);
}

} // namespace
