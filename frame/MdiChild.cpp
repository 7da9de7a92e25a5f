#include "frame/MdiChild.h"

#include "frame/MainFrame.h"

namespace orvita {

MdiChild::MdiChild(ChildKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

bool MdiChild::handleCommand(int) { return false; }

void MdiChild::activated(MainFrame&) {}

void MdiChild::clockTick() {}

void MdiChild::dayChanged(DayNumber) {}

void MdiChild::sendToFrame(int command) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->sendCommand(command);
}

void MdiChild::sendToFrame(int command, std::int32_t number) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->sendCommand(command, number);
}

void MdiChild::postToFrame(int command) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->postCommand(command);
}

} // namespace orvita
