#pragma once

// A data directory of its own for each test: settings in a temporary config
// directory whose DATENPFAD points at a temporary data directory, a fixed
// clock (22 December 2026, 14:30) and a sink that records engine messages.

#include "engine/EngineErrors.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvita::testing {

class DatabaseFixture : public ::testing::Test {
protected:
    DatabaseFixture();
    ~DatabaseFixture() override;

    // The data directory with its closing '/'.
    const std::string& dataDir() const { return dataDir_; }
    bool exists(const std::string& path) const;

    RecordingEngineErrorSink messages;

private:
    TemporaryDirectory root_; // first in, last out: it outlives what uses it
    std::string dataDir_;
    FixedClock clock_;
    std::unique_ptr<ScopedClock> scopedClock_;
    std::unique_ptr<ScopedConfigDirectory> config_;
};

} // namespace orvita::testing
