/*
 * Finds the machine's time zone for libical and removes zone definitions from a calendar that
 * would cost too much to expand. LocalZone turns the name found by LocalZoneName into a libical
 * zone. DropUnboundedZones judges each VTIMEZONE by its recurrence rules and its number of listed
 * onsets, and so has to run before anything expands those zones.
 */
#include "appointments/core/ICalendarZone.h"

#include <libical/ical.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace orvita {
namespace {

constexpr std::string_view ZoneDirectoryMark = "zoneinfo/";

// "/usr/share/zoneinfo/Europe/Berlin" -> "Europe/Berlin".
std::string nameFromPath(const std::string& path) {
    const std::size_t at = path.find(ZoneDirectoryMark);
    if (at == std::string::npos)
        return "";
    return path.substr(at + ZoneDirectoryMark.size());
}

// Counts up to libical's end marker, or to N when the list is full and has no marker.
template <std::size_t N> int entries(const short (&list)[N]) {
    int n = 0;
    while (n < static_cast<int>(N) && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// A rule of the kind real zones use: yearly, on a month's day or weekday.
bool boundedRule(const icalrecurrencetype& rule) {
    // Seven entries are enough for a rule such as the second Sunday, written as
    // BYMONTHDAY=8,9,10,11,12,13,14 with BYDAY=SU.
    constexpr int DaysInAWeek = 7;
    return rule.freq == ICAL_YEARLY_RECURRENCE && rule.interval >= 1 && entries(rule.by_second) == 0 &&
           entries(rule.by_minute) == 0 && entries(rule.by_hour) == 0 && entries(rule.by_year_day) == 0 &&
           entries(rule.by_week_no) == 0 && entries(rule.by_month) <= 1 && entries(rule.by_month_day) <= DaysInAWeek &&
           entries(rule.by_day) <= DaysInAWeek;
}

bool boundedZone(icalcomponent* zone) {
    // Summed over all observances of the zone: two of them with 1998 RDATEs together make 2000 and
    // pass, one RDATE more does not.
    int onsets = 0;
    for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        ++onsets;
        for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
            if (!boundedRule(icalproperty_get_rrule(p)))
                return false;
        for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY))
            ++onsets;
        if (onsets > MaxZoneOnsets)
            return false;
    }
    return true;
}

} // namespace

int DropUnboundedZones(icalcomponent* calendar) {
    // Collected first and removed afterwards, because libical keeps the iteration position inside
    // the calendar and a removal would disturb it.
    std::vector<icalcomponent*> unbounded;
    for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        if (!boundedZone(zone))
            unbounded.push_back(zone);
    for (icalcomponent* zone : unbounded) {
        // Removing only detaches the zone from its parent; it then has to be freed here.
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
    return static_cast<int>(unbounded.size());
}

std::string LocalZoneName() {
    // A non-empty TZ decides alone: when it is a path outside the zone database the result is "",
    // and the system files are not consulted.
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz;
        if (name.front() == ':')
            name.erase(0, 1);
        if (!name.empty() && name.front() == '/')
            return nameFromPath(name);
        return name;
    }
    // With the error code a missing file or one that is no symlink does not throw but leads on to
    // /etc/timezone. A relative link target works too, as nameFromPath looks for its mark anywhere
    // in the path.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string name = nameFromPath(target.string());
        if (!name.empty())
            return name;
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    // If the file cannot be opened, name stays empty, which callers take as no zone.
    std::getline(file, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
        name.pop_back();
    return name;
}

_icaltimezone* LocalZone() {
    const std::string name = LocalZoneName();
    if (name.empty())
        return nullptr;
    // Compared exactly, case included; other names go to the lookup in libical's zone database.
    if (name == "UTC" || name == "Etc/UTC" || name == "Etc/UCT" || name == "UCT" || name == "Zulu" ||
        name == "Etc/Zulu" || name == "Universal" || name == "Etc/Universal")
        return icaltimezone_get_utc_timezone();
    return icaltimezone_get_builtin_timezone(name.c_str());
}

} // namespace orvita
