/*
 * Checks the text keys that hold a moment as YYMMDDHHMM, and the US date form beside them. Dates
 * pass through day numbers on the way in and out, so most checks compare a parsed key with
 * DateToDayNumber. The two-digit year is what needs care, in parsing as well as in comparing.
 */
#include "util/DateTimeKey.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace orvita;

namespace {

TEST(DateTimeKey, RoundTripOfAKey) {
    const DayNumber march5 = DateToDayNumber(5, 3, 1995);
    // Times are integers read as HHMM: 805 is 8:05 and is padded to "0805".
    const DateTimeKey key = FormatKeyDate(march5) + FormatKeyTime(805);
    EXPECT_EQ(key, "9503050805");
    EXPECT_EQ(MakeDateTimeKey(march5, 805), key);
    EXPECT_EQ(ParseKeyDate(key), march5);
    EXPECT_EQ(ParseKeyTime(key), 805);
}

TEST(DateTimeKey, TwoDigitYearsThroughTheWindow) {
    EXPECT_EQ(ParseKeyDate("2612221430"), DateToDayNumber(22, 12, 2026));
    EXPECT_EQ(ParseKeyDate("9503050805"), DateToDayNumber(5, 3, 1995));
    // Six digits are enough for the date. 60 to 99 mean 1960 to 1999, and 00 to 59 mean 2000 to
    // 2059; these two rows are the first and last day of that window.
    EXPECT_EQ(ParseKeyDate("600101"), DateToDayNumber(1, 1, 1960));
    EXPECT_EQ(ParseKeyDate("591231"), DateToDayNumber(31, 12, 2059));
    EXPECT_EQ(ParseKeyDate("000101"), DateToDayNumber(1, 1, 2000));
    EXPECT_EQ(FormatKeyDate(DateToDayNumber(22, 12, 2026)), "261222");
    EXPECT_EQ(FormatKeyDate(DateToDayNumber(1, 1, 2000)), "000101");
    EXPECT_EQ(WindowedYear(60), 1960);
    EXPECT_EQ(WindowedYear(99), 1999);
    EXPECT_EQ(WindowedYear(0), 2000);
    EXPECT_EQ(WindowedYear(59), 2059);
}

TEST(DateTimeKey, UsDates) {
    const DayNumber march5 = DateToDayNumber(5, 3, 1995);
    EXPECT_EQ(FormatUsDate(march5), "03-05-95");
    EXPECT_EQ(ParseUsDate("03-05-95"), march5);
    // Parsing takes '/' as well as the '-' that formatting writes.
    EXPECT_EQ(ParseUsDate("03/05/95"), march5);
    EXPECT_EQ(FormatUsDate(DateToDayNumber(22, 12, 2026)), "12-22-26");
    EXPECT_EQ(ParseUsDate("12-22-26"), DateToDayNumber(22, 12, 2026));
}

TEST(DateTimeKey, UncheckedPartsCarry) {
    // Month 13 of 1995 is January 1996; a blank day counts as 0, the last day before.
    EXPECT_EQ(ParseKeyDate("951301"), DateToDayNumber(1, 1, 1996));
    EXPECT_EQ(ParseKeyDate("9503  "), DateToDayNumber(28, 2, 1995));
    // Five characters end before the time part, which then reads as 0.
    EXPECT_EQ(ParseKeyTime("95030"), 0);
}

TEST(DateTimeKey, MomentsCompareAcrossTheCentury) {
    // Compared as plain text the key starting with 99 would be the larger; as moments, 1999 comes
    // before 2000.
    EXPECT_LT(CompareMoments("9912312359", "0001010000"), 0);
    EXPECT_GT(CompareMoments("2612221430", "9503050805"), 0);
    EXPECT_EQ(CompareMoments("2612221430", "2612221430"), 0);
    EXPECT_LT(CompareMoments("2612221429", "2612221430"), 0);
    EXPECT_GT(CompareMoments("2612230000", "2612222359"), 0);
}

TEST(DateTimeKey, NowKeyFromTheClock) {
    FixedClock clock({.year = 2026, .month = 12, .day = 22, .hour = 14, .minute = 30});
    ScopedClock scoped(clock);
    EXPECT_EQ(NowKey(), "2612221430");
}

} // namespace
