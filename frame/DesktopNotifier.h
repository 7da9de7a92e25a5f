#pragma once

// Desktop notifications (org.freedesktop.Notifications on the session bus)
// for what must reach the user while the program is in the background: a
// dialog over a minimised or inactive frame goes unseen. The call is sent
// without waiting for an answer, so without a session bus or a notification
// service nothing happens and nothing waits.

#include <QString>

namespace orvita {

// The main frame is minimised or not the active window (no frame: false).
bool FrameInBackground();

// Sends the notification, from "ORVITA" with the program icon.
void NotifyDesktop(const QString& summary, const QString& body);

// NotifyDesktop, only while FrameInBackground().
void NotifyWhenInBackground(const QString& summary, const QString& body);

} // namespace orvita
