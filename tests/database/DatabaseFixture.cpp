/*
 * Sets up a test's directories, fixed clock and settings in its constructor, and closes the
 * database before taking clock and settings away.
 */
#include "tests/database/DatabaseFixture.h"

#include "database/TableSet.h"
#include "util/SettingsFile.h"

#include <filesystem>

namespace orvita::testing {

DatabaseFixture::DatabaseFixture() {
    dataDir_ = root_.path() + "data/";
    std::filesystem::create_directories(dataDir_);
    clock_.Set({.year = 2026, .month = 12, .day = 22, .weekDay = 2, .hour = 14, .minute = 30});
    scopedClock_ = std::make_unique<ScopedClock>(clock_);
    // Must come before the write below, which then goes to the temporary settings instead of the
    // user's own.
    config_ = std::make_unique<ScopedConfigDirectory>(root_.path() + "config");
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", dataDir_);
}

DatabaseFixture::~DatabaseFixture() {
    CloseDatabase();
    config_.reset();
    scopedClock_.reset();
}

bool DatabaseFixture::exists(const std::string& path) const { return std::filesystem::exists(path); }

} // namespace orvita::testing
