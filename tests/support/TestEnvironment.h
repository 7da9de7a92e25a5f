#pragma once

// What every test of a data directory needs: settings in a temporary config
// directory whose DATENPFAD names a temporary data directory, a fixed clock
// (22 December 2026, 14:30), the scripted user-interaction seam and a
// recording engine sink. No Qt here.

#include "engine/EngineErrors.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ScriptedUserInteraction.h"
#include "tests/support/TemporaryDirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace orvita::testing {

class TestEnvironment {
public:
    TestEnvironment();

    std::string dataDir;   // with a closing '/'
    std::string configDir; // with a closing '/'
    std::string root;      // the temporary directory itself

    void setNow(int year, int month, int day, int hour, int minute, int second = 0);
    // Creates the three tables in dataDir (without opening them).
    void createDatabase();
    // The texts of the message boxes shown so far.
    std::vector<std::string> messageTexts() const;

    ScriptedUserInteraction ui;
    RecordingEngineErrorSink engineMessages;

private:
    TemporaryDirectory temporary_;
    std::unique_ptr<ScopedConfigDirectory> config_;
    FixedClock clock_;
    ScopedClock scopedClock_{clock_};
};

} // namespace orvita::testing
