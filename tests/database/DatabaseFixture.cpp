#include "tests/database/DatabaseFixture.h"

#include "database/TableSet.h"
#include "util/SettingsFile.h"

#include <filesystem>

namespace orvita::testing {

DatabaseFixture::DatabaseFixture() {
    dataDir_ = root_.path() + "data/";
    std::filesystem::create_directories(dataDir_);
    ClockReading r;
    r.year = 2026;
    r.month = 12;
    r.day = 22;
    r.weekDay = 2;
    r.hour = 14;
    r.minute = 30;
    clock_.set(r);
    scopedClock_ = std::make_unique<ScopedClock>(clock_);
    config_ = std::make_unique<ScopedConfigDirectory>(root_.path() + "config");
    SettingsFile::writeString("OPTIONEN", "DATENPFAD", dataDir_);
}

DatabaseFixture::~DatabaseFixture() {
    CloseDatabase();
    config_.reset();
    scopedClock_.reset();
}

bool DatabaseFixture::exists(const std::string& path) const { return std::filesystem::exists(path); }

} // namespace orvita::testing
