/*
 * Gives child windows do-nothing answers to the frame's calls, a remembered size for their normal
 * state, and a way to send commands back that looks the frame up at each call.
 */
#include "frame/MdiChild.h"

#include "frame/MainFrame.h"

namespace orvita {

MdiChild::MdiChild(ChildKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

bool MdiChild::handleCommand(int) { return false; }

void MdiChild::activated(MainFrame&) {}

void MdiChild::clockTick() {}

void MdiChild::dayChanged(DayNumber) {}

QSize MdiChild::sizeHint() const {
    const QSize own = restoredSize_.isValid() ? restoredSize_ : QWidget::sizeHint();
    // An invalid size stays invalid, as expanding it would turn it into a real one; 300x200 with a
    // minimum of 400x100 gives 400x200.
    return own.isValid() ? own.expandedTo(minimumSize()).expandedTo(minimumSizeHint()) : own;
}

void MdiChild::keepRestoredSize() {
    // Qt sets this on an explicit resize; without it size() is just a default.
    if (testAttribute(Qt::WA_Resized))
        restoredSize_ = size();
}

void MdiChild::sendToFrame(int command) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->sendCommand(command);
}

void MdiChild::sendToFrame(int command, std::int32_t number) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->sendCommand(command, number);
}

void MdiChild::sendToFrame(int command, const std::vector<std::string>& texts) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->sendCommand(command, texts);
}

void MdiChild::postToFrame(int command) const {
    if (MainFrame* frame = MainFrame::instance())
        frame->postCommand(command);
}

} // namespace orvita
