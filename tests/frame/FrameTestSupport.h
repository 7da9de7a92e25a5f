#pragma once

// What the frame tests add to the test environment: a child window that
// records the commands it gets, factories making such windows, and a main
// frame started on an environment the way the program starts it.

#include "frame/MainFrame.h"
#include "frame/MdiChild.h"
#include "tests/support/TestEnvironment.h"

#include <QCloseEvent>
#include <QSize>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvita::testing {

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
        if (closeLog)
            closeLog->push_back(kind());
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
    // Where each close request is written down too (it outlives the window).
    std::vector<ChildKind>* closeLog = nullptr;
    std::vector<DayNumber> days;
};

// Registers factories making TestChild windows for every kind; the last one
// made of each kind is kept in made[kind].
struct TestChildren {
    explicit TestChildren(MainFrame& frame);
    TestChild* made[ChildKindCount] = {};
    int createdCount[ChildKindCount] = {};
};

struct FrameOptions {
    // TestChild windows for every kind, reached through StartedFrame::child().
    bool testChildren = true;
    // The program's own windows and commands (RegisterFeatures, ...); registered
    // after the TestChildren, so they take the kinds they register.
    void (*registerWindows)(MainFrame&) = nullptr;
    QSize size = QSize(); // resized to before it is shown, when valid
    bool show = true;
};

// A main frame made, its windows registered, shown and set up: what the
// program does at start. The frame goes before the environment it runs on.
class StartedFrame {
public:
    // On an environment of its own, with the three tables created.
    explicit StartedFrame(const FrameOptions& options = {});
    // On the test's environment, as the test has prepared it: settings the
    // frame reads when it is made, the clock, tables or none.
    explicit StartedFrame(TestEnvironment& environment, const FrameOptions& options = {});
    StartedFrame(const StartedFrame&) = delete;
    StartedFrame& operator=(const StartedFrame&) = delete;

    // The last TestChild made of a kind, and how many were made; none
    // without testChildren.
    TestChild* child(ChildKind kind) const;
    int created(ChildKind kind) const;

private:
    void start(const FrameOptions& options);
    std::unique_ptr<TestEnvironment> ownEnvironment_; // made first, gone last

public:
    TestEnvironment& env;
    MainFrame frame;

private:
    std::unique_ptr<TestChildren> children_;
};

} // namespace orvita::testing
