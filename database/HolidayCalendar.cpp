/*
 * Tells which public holiday falls on a day in the configured region. HolidayOn compares the
 * settings file's present state with the one last seen; a difference makes it read the region
 * again and drop the computed years, and a year is then computed when first asked for. One mutex
 * guards this shared cache for the whole call. WriteHolidayRegion leaves the cache alone: the
 * changed file is what the next call notices.
 */
#include "database/HolidayCalendar.h"

#include "util/Holidays.h"
#include "util/SettingsFile.h"

#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace orvita {
namespace {

constexpr std::size_t RegionBuffer = 16;

// What the settings file was when the region was read.
struct FileState {
    std::string path;
    bool exists = false;
    ino_t inode = 0;
    long long size = 0;
    long long modified = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
};

// A file that cannot be queried gives exists = false and zeros, a state that equals itself, so a
// missing file causes no repeated reading.
FileState settingsFileState() {
    FileState state;
    state.path = SettingsFile::SettingsFilePath();
    struct stat status {};
    if (::stat(state.path.c_str(), &status) == 0) {
        state.exists = true;
        state.inode = status.st_ino;
        state.size = status.st_size;
        state.modified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    }
    return state;
}

struct Cache {
    std::mutex lock;
    std::optional<FileState> file;
    std::string region;
    std::map<int, std::vector<Holiday>> years;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

std::string ConfiguredHolidayRegion() {
    const std::string code = SettingsFile::ReadString(HolidaySection, HolidayKey, "", RegionBuffer);
    return IsHolidayRegion(code) ? code : std::string();
}

void WriteHolidayRegion(std::string_view code) {
    SettingsFile::WriteString(HolidaySection, HolidayKey, IsHolidayRegion(code) ? code : std::string_view());
}

std::optional<std::string> HolidayOn(DayNumber day) {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    // Taken before the region is read: a write in between leaves an older state in the cache, and
    // the next call reads again.
    const FileState now = settingsFileState();
    if (!c.file || !(*c.file == now)) {
        c.file = now;
        c.region = ConfiguredHolidayRegion();
        c.years.clear();
    }
    if (c.region.empty())
        return std::nullopt;
    const int year = DayNumberToDate(day).Year;
    auto found = c.years.find(year);
    if (found == c.years.end())
        found = c.years.emplace(year, PublicHolidays(c.region, year)).first;
    for (const Holiday& holiday : found->second)
        if (holiday.day == day)
            return holiday.name;
    return std::nullopt;
}

} // namespace orvita
