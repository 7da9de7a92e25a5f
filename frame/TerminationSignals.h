#pragma once

// SIGTERM and SIGHUP (the desktop session ending, a system shutting down)
// end the program in order instead of killing it: the handler only notes
// the signal, and the event loop then runs `quit`, so that the windows are
// taken down as on any other end (an open modem line is hung up, the
// speed-dial list is saved). One instance at a time; the default handling
// comes back when it goes.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orvita {

class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> quit);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvita
