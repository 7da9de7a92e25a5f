#pragma once

// Public holidays of a region: the sixteen German states ("DE-BY", ISO
// 3166-2) and Austria ("AT"). Fixed days come from a table, movable ones from
// Easter Sunday (the Gregorian computation of Meeus, Jones and Butcher), each
// with the years in which it is a public holiday: Frauentag in Berlin from
// 2019 and in Mecklenburg-Vorpommern from 2023, Reformationstag in Bremen,
// Hamburg, Niedersachsen and Schleswig-Holstein from 2018 and everywhere in
// 2017, Weltkindertag in Thüringen from 2019, Buß- und Bettag everywhere
// until 1994 and in Sachsen since. Only holidays of the whole region count;
// days kept in some towns only (Mariä Himmelfahrt in Bavaria's Catholic
// communities, Fronleichnam in parts of Sachsen and Thüringen) do not.
// Texts are Windows-1252. No Qt.

#include "util/Dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct HolidayRegion {
    std::string_view code; // "DE-BY"
    std::string_view name; // "Deutschland \x96 Bayern"
};

// Every region known, in the order the choice lists them.
const std::vector<HolidayRegion>& HolidayRegions();

// Whether the code names a known region; "" (none) is not one.
bool IsHolidayRegion(std::string_view code);

struct Holiday {
    DayNumber day = 0;
    std::string name;
};

// The region's public holidays of the year, in date order; none for an
// unknown region.
std::vector<Holiday> PublicHolidays(std::string_view region, int year);

// Easter Sunday of a Gregorian year.
DayNumber EasterSunday(int year);

} // namespace orvita
