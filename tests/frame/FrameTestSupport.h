#pragma once

// What the frame tests add to the test environment: a child window that
// records the commands it gets, and factories making such windows.

#include "frame/MainFrame.h"
#include "frame/MdiChild.h"
#include "tests/support/TestEnvironment.h"

#include <QCloseEvent>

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
