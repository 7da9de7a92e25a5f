// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way a message request of the user-interaction seam becomes a Qt
// message box, for the program and the installer alike: the request's icon
// and buttons (German texts come from the translator main loads), its
// caption, its text shown as plain text with every line break made one, the
// owner (without one the window that has the focus), and the answer for the
// button that closed the box.

#include "platform/UserInteraction.h"

#include <QString>

#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace orvita {

// A message text as the box shows it: CR LF, LF CR, CR and LF each one
// line break.
QString MessageBoxText(const std::string& text);
// The window a box or dialog belongs to: owner, or without one the window
// that has the focus.
QWidget* OwnerWindow(void* owner);
// The box ShowMessageBox runs: caption, text (MessageBoxText, never
// markup), icon and buttons of the request, owned by owner; at least as
// wide as its caption.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* owner);
// The answer for the button that closed the box (Escape: Cancel where
// offered, otherwise the safe answer).
MessageAnswer MessageBoxAnswer(int button, MessageButtons buttons);
// Builds the box for request, runs it and gives the answer.
MessageAnswer ShowMessageBox(const MessageRequest& request);

} // namespace orvita
