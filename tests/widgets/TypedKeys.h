// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text typed key by key, as the keyboard sends it: a press and a release
// per character, each carrying the character as its text. QTest::keyClicks
// cannot send letters beyond Latin-1's key codes (umlauts, Ş, Ł).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace orvita::testing {

inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace orvita::testing
