// Public holidays against references nobody here wrote: Easter Sunday
// 1980-2059 against python3-dateutil, every region's public holidays
// 2020-2035 against the npm package date-holidays (installed into the build
// by scripts/install-npm-test-tools.sh), and the years from which the newer
// holidays hold.

#include "util/Holidays.h"
#include "util/Dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

using namespace orvita;

namespace {

// Hands the command to the shell through popen and collects its standard output up to end of file.
// The exit status is not looked at, so a command that fails shows only as missing output. The
// Easter test notices that by counting lines, the region test by refusing an empty set.
std::string run(const std::string& command) {
    std::string output;
    // pclose is the deleter, so the pipe is closed and the child waited for on each way out. A
    // null pipe never reaches the deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t n;
    // The buffer is not null-terminated, so only the n bytes just read may be appended.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        output.append(buffer, n);
    return output;
}

// Year first and padded with zeros, as 2021-03-05: the text equals the reference's form, and the
// order in a set of strings is the order of the days.
std::string isoDate(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// Two holidays on the same day become one entry, here as in reference(), so the sets compare days
// and not names. Both end years are included.
std::set<std::string> ours(std::string_view region, int from, int to) {
    std::set<std::string> days;
    for (int year = from; year <= to; ++year)
        for (const Holiday& holiday : PublicHolidays(region, year))
            days.insert(isoDate(holiday.day));
    return days;
}

// date-holidays' days of type "public", one ISO date a line.
std::set<std::string> reference(std::string_view region, int from, int to) {
    // "DE-BY" gives "DE" and "BY". A code of three characters or fewer has no state part; the size
    // check keeps substr(3) from throwing on a plain "DE".
    const std::string country(region.substr(0, 2));
    const std::string state = region.size() > 3 ? std::string(region.substr(3)) : std::string();
    // The script uses single quotes throughout because run() passes it to the shell inside double
    // quotes; a double quote within it would end the argument early. For DE-BY it begins with new
    // H('DE','BY'). The slice keeps the date and drops the time that follows it.
    const std::string script = "const H=require('date-holidays');const h=new H('" + country + "'" +
                               (state.empty() ? "" : ",'" + state + "'") + ");for(let y=" + std::to_string(from) +
                               ";y<=" + std::to_string(to) +
                               ";y++)for(const x of h.getHolidays(y))if(x.type==='public')"
                               "console.log(x.date.slice(0,10));";
    std::istringstream lines(run("NODE_PATH='" ORVITA_NPM_DIR "/node_modules' node -e \"" + script + "\""));
    std::set<std::string> days;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            days.insert(line);
    return days;
}

std::string listed(const std::set<std::string>& days) {
    std::string text;
    for (const std::string& day : days)
        text += day + " ";
    return text.empty() ? "(none)" : text;
}

} // namespace

// A line's year comes from its position alone, so the lines must arrive in ascending order without
// gaps. Python's range leaves out its end, so 1980 up to 2060 makes 80 years.
TEST(Holidays, EasterSundayAgreesWithDateutil1980To2059) {
    std::istringstream lines(run("/usr/bin/python3 -c \"from dateutil.easter import easter\n"
                                 "for y in range(1980, 2060): print(easter(y).isoformat())\""));
    int years = 0;
    for (std::string line; std::getline(lines, line); ++years)
        EXPECT_EQ(isoDate(EasterSunday(1980 + years)), line);
    // With no output the loop compares nothing; only this count makes the test fail then.
    EXPECT_EQ(years, 80);
}

// Runs once for each entry of HolidayRegions(), so a region added there is compared without a
// change here.
class RegionHolidays : public ::testing::TestWithParam<HolidayRegion> {};

TEST_P(RegionHolidays, EqualDateHolidays2020To2035) {
    const std::string code(GetParam().code);
    const std::set<std::string> expected = reference(code, 2020, 2035);
    // Stops here because, without a reference, each computed day would be reported as surplus and
    // hide the real cause.
    ASSERT_FALSE(expected.empty()) << "date-holidays gave nothing for " << code
                                   << "; make test-build installs it into " ORVITA_NPM_DIR;
    const std::set<std::string> computed = ours(code, 2020, 2035);
    std::set<std::string> missing, extra;
    for (const std::string& day : expected)
        if (!computed.count(day))
            missing.insert(day);
    for (const std::string& day : computed)
        if (!expected.count(day))
            extra.insert(day);
    EXPECT_TRUE(missing.empty()) << code << " lacks " << listed(missing);
    EXPECT_TRUE(extra.empty()) << code << " has beyond the reference " << listed(extra);
}

// GoogleTest takes only letters, digits and underscores in these names, so "DE-BY" becomes "DEBY".
// The names must stay unique after the hyphen is gone.
INSTANTIATE_TEST_SUITE_P(Holidays, RegionHolidays, ::testing::ValuesIn(HolidayRegions()),
                         [](const ::testing::TestParamInfo<HolidayRegion>& info) {
                             std::string name;
                             for (char c : info.param.code)
                                 if (c != '-')
                                     name += c;
                             return name;
                         });

struct Milestone {
    const char* name;
    const char* region;
    int day, month, year;
    bool holiday;
};

class HolidayYears : public ::testing::TestWithParam<Milestone> {};

// Looks through the whole year's list for the day number. A region without holidays leaves found
// at false, which is what the unknown region expects.
TEST_P(HolidayYears, HoldFromTheirYear) {
    const Milestone& m = GetParam();
    const DayNumber day = DateToDayNumber(m.day, m.month, m.year);
    bool found = false;
    for (const Holiday& holiday : PublicHolidays(m.region, m.year))
        found = found || holiday.day == day;
    EXPECT_EQ(found, m.holiday);
}

// Pairs of years stand on both sides of a change: 8 March is no holiday in DE-BE in 2018 but is
// one in 2019. Repentance day is the Wednesday before 23 November, hence the 16th in 1994, the
// 22nd in 1995 and the 17th in 2027.
INSTANTIATE_TEST_SUITE_P(Holidays, HolidayYears,
                         ::testing::Values(Milestone{"FrauentagBerlin2018", "DE-BE", 8, 3, 2018, false},
                                           Milestone{"FrauentagBerlin2019", "DE-BE", 8, 3, 2019, true},
                                           Milestone{"FrauentagMecklenburg2022", "DE-MV", 8, 3, 2022, false},
                                           Milestone{"FrauentagMecklenburg2023", "DE-MV", 8, 3, 2023, true},
                                           Milestone{"ReformationstagBavaria2017", "DE-BY", 31, 10, 2017, true},
                                           Milestone{"ReformationstagBavaria2018", "DE-BY", 31, 10, 2018, false},
                                           Milestone{"ReformationstagHamburg2016", "DE-HH", 31, 10, 2016, false},
                                           Milestone{"ReformationstagHamburg2018", "DE-HH", 31, 10, 2018, true},
                                           Milestone{"RepentanceDaySaxony2027", "DE-SN", 17, 11, 2027, true},
                                           Milestone{"RepentanceDayBavaria1994", "DE-BY", 16, 11, 1994, true},
                                           Milestone{"RepentanceDayBavaria1995", "DE-BY", 22, 11, 1995, false},
                                           Milestone{"UnityDay1989Was17June", "DE-NW", 17, 6, 1989, true},
                                           Milestone{"UnityDay1991Is3October", "DE-NW", 3, 10, 1991, true},
                                           Milestone{"AllSaintsNotInBerlin", "DE-BE", 1, 11, 2027, false},
                                           Milestone{"UnknownRegionHasNone", "DE-XX", 1, 1, 2027, false}),
                         [](const ::testing::TestParamInfo<Milestone>& info) { return std::string(info.param.name); });
