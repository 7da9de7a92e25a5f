/*
 * Lists the public holidays of a region by filtering one rule table. A region code is looked up as
 * a bit; a rule carries a set of such bits and a span of years, and PublicHolidays takes the rules
 * that match both. dayOf turns a rule's anchor into a day number, with EasterSunday as the base
 * for movable days, and the result is sorted by day. The region list and the code check read the
 * same region table as the lookup.
 */
#include "util/Holidays.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvita {
namespace {

// Bit i of a state set is the German state at index i of the regions.
enum State : std::uint32_t {
    BW = 1u << 0,
    BY = 1u << 1,
    BE = 1u << 2,
    BB = 1u << 3,
    HB = 1u << 4,
    HH = 1u << 5,
    HE = 1u << 6,
    MV = 1u << 7,
    NI = 1u << 8,
    NW = 1u << 9,
    RP = 1u << 10,
    SL = 1u << 11,
    SN = 1u << 12,
    ST = 1u << 13,
    SH = 1u << 14,
    TH = 1u << 15,
    // Covers bits 0 to 15 and so leaves Austria out; a rule for both countries has to name both.
    AllStates = 0xFFFFu,
    Austria = 1u << 16,
};

enum class Anchor {
    Fixed,         // month and day
    Easter,        // days after Easter Sunday
    RepentanceDay, // the Wednesday before 23 November
};

// A holiday whose regions differ in their years takes several rows. Rows of one holiday must not
// share a region and a year, or PublicHolidays would list it twice.
struct Rule {
    const char* name;
    Anchor anchor;
    int month; // Fixed
    int day;   // Fixed: day of the month; Easter: offset in days
    std::uint32_t regions;
    int firstYear;
    int lastYear;
};

// The ends of the int range let an open-ended rule pass the same two comparisons as a dated one.
constexpr int Always = std::numeric_limits<int>::min();
constexpr int Ever = std::numeric_limits<int>::max();

// clang-format off
constexpr Rule Rules[] = {
    {"Neujahr", Anchor::Fixed, 1, 1, AllStates | Austria, Always, Ever},
    {"Heilige Drei K\xF6nige", Anchor::Fixed, 1, 6, BW | BY | ST | Austria, Always, Ever},
    {"Internationaler Frauentag", Anchor::Fixed, 3, 8, BE, 2019, Ever},
    {"Internationaler Frauentag", Anchor::Fixed, 3, 8, MV, 2023, Ever},
    {"Karfreitag", Anchor::Easter, 0, -2, AllStates, Always, Ever},
    {"Ostersonntag", Anchor::Easter, 0, 0, BB, Always, Ever},
    {"Ostermontag", Anchor::Easter, 0, 1, AllStates | Austria, Always, Ever},
    {"Tag der Arbeit", Anchor::Fixed, 5, 1, AllStates, Always, Ever},
    {"Staatsfeiertag", Anchor::Fixed, 5, 1, Austria, Always, Ever},
    {"Tag der Befreiung", Anchor::Fixed, 5, 8, BE, 2020, 2020},
    {"Tag der Befreiung", Anchor::Fixed, 5, 8, BE, 2025, 2025},
    {"Christi Himmelfahrt", Anchor::Easter, 0, 39, AllStates | Austria, Always, Ever},
    {"Pfingstsonntag", Anchor::Easter, 0, 49, BB, Always, Ever},
    {"Pfingstmontag", Anchor::Easter, 0, 50, AllStates | Austria, Always, Ever},
    {"Fronleichnam", Anchor::Easter, 0, 60, BW | BY | HE | NW | RP | SL | Austria, Always, Ever},
    {"Tag der deutschen Einheit", Anchor::Fixed, 6, 17, AllStates, Always, 1990},
    {"Jahrestag des Volksaufstandes in der DDR", Anchor::Fixed, 6, 17, BE, 2028, 2028},
    {"Mari\xE4 Himmelfahrt", Anchor::Fixed, 8, 15, SL | Austria, Always, Ever},
    {"Weltkindertag", Anchor::Fixed, 9, 20, TH, 2019, Ever},
    {"Tag der Deutschen Einheit", Anchor::Fixed, 10, 3, AllStates, 1990, Ever},
    {"Nationalfeiertag", Anchor::Fixed, 10, 26, Austria, 1965, Ever},
    {"Reformationstag", Anchor::Fixed, 10, 31, BB | MV | SN | ST | TH, Always, Ever},
    {"Reformationstag", Anchor::Fixed, 10, 31, HB | HH | NI | SH, 2017, Ever},
    {"Reformationstag", Anchor::Fixed, 10, 31, BW | BY | BE | HE | NW | RP | SL, 2017, 2017},
    {"Allerheiligen", Anchor::Fixed, 11, 1, BW | BY | NW | RP | SL | Austria, Always, Ever},
    {"Bu\xDF- und Bettag", Anchor::RepentanceDay, 0, 0, SN, Always, Ever},
    {"Bu\xDF- und Bettag", Anchor::RepentanceDay, 0, 0, AllStates & ~SN, Always, 1994},
    {"Mari\xE4 Empf\xE4ngnis", Anchor::Fixed, 12, 8, Austria, Always, Ever},
    {"1. Weihnachtstag", Anchor::Fixed, 12, 25, AllStates, Always, Ever},
    {"Christtag", Anchor::Fixed, 12, 25, Austria, Always, Ever},
    {"2. Weihnachtstag", Anchor::Fixed, 12, 26, AllStates, Always, Ever},
    {"Stefanitag", Anchor::Fixed, 12, 26, Austria, Always, Ever},
};
// clang-format on

struct RegionEntry {
    HolidayRegion region;
    std::uint32_t bit;
};

// "–" is 0x96 in Windows-1252.
const RegionEntry Regions[] = {
    {{"DE-BW", "Deutschland \x96 Baden-W\xFCrttemberg"}, BW},
    {{"DE-BY", "Deutschland \x96 Bayern"}, BY},
    {{"DE-BE", "Deutschland \x96 Berlin"}, BE},
    {{"DE-BB", "Deutschland \x96 Brandenburg"}, BB},
    {{"DE-HB", "Deutschland \x96 Bremen"}, HB},
    {{"DE-HH", "Deutschland \x96 Hamburg"}, HH},
    {{"DE-HE", "Deutschland \x96 Hessen"}, HE},
    {{"DE-MV", "Deutschland \x96 Mecklenburg-Vorpommern"}, MV},
    {{"DE-NI", "Deutschland \x96 Niedersachsen"}, NI},
    {{"DE-NW", "Deutschland \x96 Nordrhein-Westfalen"}, NW},
    {{"DE-RP", "Deutschland \x96 Rheinland-Pfalz"}, RP},
    {{"DE-SL", "Deutschland \x96 Saarland"}, SL},
    {{"DE-SN", "Deutschland \x96 Sachsen"}, SN},
    {{"DE-ST", "Deutschland \x96 Sachsen-Anhalt"}, ST},
    {{"DE-SH", "Deutschland \x96 Schleswig-Holstein"}, SH},
    {{"DE-TH", "Deutschland \x96 Th\xFCringen"}, TH},
    {{"AT", "\xD6sterreich"}, Austria},
};

// The match is exact, so "de-by" is unknown. 0 means no region, and no entry may use it as its
// bit.
std::uint32_t regionBit(std::string_view code) {
    for (const RegionEntry& entry : Regions)
        if (entry.region.code == code)
            return entry.bit;
    return 0;
}

DayNumber dayOf(const Rule& rule, int year) {
    switch (rule.anchor) {
    case Anchor::Fixed: return DateToDayNumber(rule.day, rule.month, year);
    case Anchor::Easter: return EasterSunday(year) + rule.day;
    case Anchor::RepentanceDay: {
        // 23 November's weekday decides: the Wednesday 1..7 days before it.
        const DayNumber november23 = DateToDayNumber(23, 11, year);
        const int weekDay = DayNumberToDate(november23).WeekDay; // 0 Sunday
        // Wednesday is 3, and the added 7 keeps the sum positive when the 23rd is a Sunday. In
        // 1995 it was a Thursday, so back is 1 and the day is 22 November; in 1994 it was itself a
        // Wednesday, so 0 becomes 7 and the day is 16 November.
        const int back = (weekDay - 3 + 7) % 7;
        return november23 - (back == 0 ? 7 : back);
    }
    }
    return 0;
}

} // namespace

const std::vector<HolidayRegion>& HolidayRegions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const std::vector<HolidayRegion> regions = [] {
        std::vector<HolidayRegion> list;
        for (const RegionEntry& entry : Regions)
            list.push_back(entry.region);
        return list;
    }();
    return regions;
}

bool IsHolidayRegion(std::string_view code) { return regionBit(code) != 0; }

// For 1995 a is 0, h 24, l 1 and m 0, so 24 + 1 + 114 = 139 gives month 4 and day 16, which is 16
// April.
DayNumber EasterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    // The 32 balances the largest h and k, 29 and 3, so the remainder does not turn negative.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    // m is 1 for a few late dates and pulls them back a week: in 1981 h is 29 and l is 6, which
    // gives 19 April instead of 26 April.
    const int m = (a + 11 * h + 22 * l) / 451;
    // 114 is 3 * 31 + 21, so h and l both 0 give 22 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return DateToDayNumber(day, month, year);
}

std::vector<Holiday> PublicHolidays(std::string_view region, int year) {
    const std::uint32_t bit = regionBit(region);
    std::vector<Holiday> holidays;
    if (bit == 0)
        return holidays;
    // First and last year are both included, so 1990 lists 17 June as well as 3 October.
    for (const Rule& rule : Rules)
        if ((rule.regions & bit) && year >= rule.firstYear && year <= rule.lastYear)
            holidays.push_back({dayOf(rule, year), rule.name});
    // The table is not in date order, since Easter moves. A stable sort keeps table order for two
    // holidays on one day: on 1 May 2008 Tag der Arbeit comes before Christi Himmelfahrt.
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const Holiday& a, const Holiday& b) { return a.day < b.day; });
    return holidays;
}

} // namespace orvita
