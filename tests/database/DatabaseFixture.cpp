#include "tests/database/DatabaseFixture.h"

#include "database/TableSet.h"
#include "util/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvita::testing {

DatabaseFixture::DatabaseFixture() {
    char pattern[] = "/tmp/orvita-db-XXXXXX";
    root_ = ::mkdtemp(pattern);
    dataDir_ = root_ + "/data/";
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
    config_ = std::make_unique<ScopedConfigDirectory>(root_ + "/config");
    SettingsFile::writeString("OPTIONEN", "DATENPFAD", dataDir_);
}

DatabaseFixture::~DatabaseFixture() {
    CloseDatabase();
    config_.reset();
    scopedClock_.reset();
    std::filesystem::remove_all(root_);
}

std::string DatabaseFixture::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void DatabaseFixture::writeFile(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool DatabaseFixture::exists(const std::string& path) const { return std::filesystem::exists(path); }

} // namespace orvita::testing
