/*
 * Sets up the isolated surroundings a database test runs in: directories, settings and clock, all
 * in place once the constructor is done.
 */
#include "tests/support/TestEnvironment.h"

#include "database/TableSet.h"
#include "util/SettingsFile.h"

#include <filesystem>

namespace orvita::testing {

TestEnvironment::TestEnvironment() {
    root = temporary_.path();
    dataDir = root + "data/";
    configDir = root + "config/";
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_directories(configDir);
    // Must come before the setting is written, so that DATENPFAD lands in the temporary config
    // directory, which has to exist by then.
    config_ = std::make_unique<ScopedConfigDirectory>(configDir);
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", dataDir);
    setNow(2026, 12, 22, 14, 30);
}

void TestEnvironment::setNow(int year, int month, int day, int hour, int minute, int second) {
    // The weekday is worked out from the date, so the two cannot disagree: 22 December 2026 gives
    // Tuesday.
    const int weekDay = DayNumberToDate(DateToDayNumber(day, month, year)).WeekDay;
    clock_.Set({.year = year,
                .month = month,
                .day = day,
                .weekDay = weekDay,
                .hour = hour,
                .minute = minute,
                .second = second});
}

void TestEnvironment::createDatabase() { CreateDatabase(); }

std::vector<std::string> TestEnvironment::messageTexts() const {
    std::vector<std::string> texts;
    for (const MessageRequest& request : ui.Messages())
        texts.push_back(request.text);
    return texts;
}

} // namespace orvita::testing
