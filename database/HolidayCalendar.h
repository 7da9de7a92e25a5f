#pragma once

// The public holidays of the region the user chose: ORVITA.INI, section
// "TERMINE", key "FEIERTAGE", holding the region's code (util/Holidays.h:
// "DE-BY", "AT"); empty, missing or unknown means none, so a settings file
// without the key behaves as before. The month calendar marks these days,
// the day view and the agenda name them, and "Jeden Werktag, an Feiertagen
// nicht" leaves them out. No Qt.

#include "util/Dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvita {

inline constexpr std::string_view HolidaySection = "TERMINE";
inline constexpr std::string_view HolidayKey = "FEIERTAGE";

// The configured region's code, "" for none.
std::string ConfiguredHolidayRegion();
// Stores the region; "" for none.
void WriteHolidayRegion(std::string_view code);

// The name of the configured region's public holiday on the day, nullopt
// when the day is none. The region's days are computed once a year is
// asked for, and the setting is read again only when the settings file has
// changed, so asking for every day of a month costs next to nothing.
std::optional<std::string> HolidayOn(DayNumber day);

} // namespace orvita
