#include "frame/MdiChild.h"

namespace orvita {

MdiChild::MdiChild(ChildKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

bool MdiChild::handleCommand(int) { return false; }

void MdiChild::activated(MainFrame&) {}

void MdiChild::clockTick() {}

void MdiChild::dayChanged(DayNumber) {}

} // namespace orvita
