#pragma once

// The machine's local time zone as libical knows it. Appointments are kept
// in local wall-clock time, so the export names this zone (with its
// VTIMEZONE) and the import converts every other zone into it.
//
// The zone's name comes from TZ (":Europe/Berlin", "Europe/Berlin" or a path
// into the zone database), else from the target of /etc/localtime, else from
// /etc/timezone. A zone the database does not hold (a POSIX rule string in
// TZ, say) gives no zone: times are then written and read as floating local
// times.

#include <string>

struct _icaltimezone;
struct icalcomponent_impl;

namespace orvita {

// The IANA name of the local zone, "" when none can be found.
std::string LocalZoneName();

// The libical zone of LocalZoneName (libical owns it); nullptr when there is
// none. UTC names give libical's UTC zone.
_icaltimezone* LocalZone();

// Takes out of calendar every VTIMEZONE whose rules libical could not expand
// in bounded time and memory: a zone changes its offset a few times a year,
// so an observance may recur yearly only (by month, by day of the month or
// of the week, by position), and a zone holds at most MaxZoneOnsets onsets
// listed one by one (observances and RDATEs). Times naming such a zone are
// then read through the zone database by the zone's name, else as local
// times. Returns how many zones were taken out.
inline constexpr int MaxZoneOnsets = 2000;
int DropUnboundedZones(icalcomponent_impl* calendar);

} // namespace orvita
