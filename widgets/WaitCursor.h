#pragma once

// The hourglass for the length of a scope: long passes and window changes
// show it, and it goes back whatever way the scope is left.

#include <QApplication>

namespace orvita {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace orvita
