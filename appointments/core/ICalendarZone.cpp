/*
 * Finds the name of the machine's time zone and turns it into a libical zone. LocalZoneName tries
 * its sources in order, and LocalZone asks it anew on each call, so a changed TZ counts from the
 * next call on; an empty name ends in nullptr.
 */
#include "appointments/core/ICalendarZone.h"

#include <libical/ical.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

} // namespace

std::string LocalZoneName() {
    // A TZ that is set and not empty decides alone: a path without zoneinfo/ in it gives "" and
    // the system files are not asked.
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz;
        if (name.front() == ':')
            name.erase(0, 1);
        if (!name.empty() && name.front() == '/')
            return nameFromPath(name);
        return name;
    }
    std::error_code error;
    // The error_code form does not throw when /etc/localtime is missing or not a link;
    // /etc/timezone is read then.
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string name = nameFromPath(target.string());
        if (!name.empty())
            return name;
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    std::getline(file, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
        name.pop_back();
    return name;
}

_icaltimezone* LocalZone() {
    const std::string name = LocalZoneName();
    if (name.empty())
        return nullptr;
    if (name == "UTC" || name == "Etc/UTC" || name == "Etc/UCT" || name == "UCT" || name == "Zulu" ||
        name == "Etc/Zulu" || name == "Universal" || name == "Etc/Universal")
        return icaltimezone_get_utc_timezone();
    return icaltimezone_get_builtin_timezone(name.c_str());
}

} // namespace orvita
