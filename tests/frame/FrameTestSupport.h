#pragma once

// What every frame test needs: settings in a temporary config directory
// whose DATENPFAD names a temporary data directory, a fixed clock, the
// scripted user-interaction seam and a recording engine sink; and a child
// window that records the commands it gets.

#include "engine/EngineErrors.h"
#include "frame/MainFrame.h"
#include "frame/MdiChild.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ScriptedUserInteraction.h"
#include "tests/platform/TemporaryDirectory.h"

#include <QCloseEvent>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvita::testing {

class FrameEnvironment {
public:
    FrameEnvironment();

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

class TestChild : public MdiChild {
public:
    explicit TestChild(ChildKind kind) : MdiChild(kind) {}
    QSize sizeHint() const override { return {320, 220}; }

    bool handleCommand(int command) override {
        commands.push_back(command);
        return handled.count(command) > 0;
    }
    void activated(MainFrame& frame) override {
        for (int command : enable)
            frame.enableButton(command);
        for (int command : disable)
            frame.disableButton(command);
        if (!printHint.empty())
            frame.setPrintHint(printHint);
    }
    void clockTick() override { ++ticks; }
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
    void dayChanged(DayNumber today) override { days.push_back(today); }

    std::vector<int> commands;
    std::set<int> handled;
    std::vector<int> enable;
    std::vector<int> disable;
    std::string printHint;
    int ticks = 0;
    bool refuseClose = false;
    int closeRequests = 0;
    std::vector<DayNumber> days;
};

// Registers factories making TestChild windows for every kind; the last one
// made of each kind is kept in made[kind].
struct TestChildren {
    explicit TestChildren(MainFrame& frame);
    TestChild* made[ChildKindCount] = {};
    int createdCount[ChildKindCount] = {};
};

} // namespace orvita::testing
