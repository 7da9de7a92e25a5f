/*
 * Turns SIGTERM and SIGHUP into an ordinary call made by the event loop. The handler writes a byte
 * into one end of a socket pair, and a notifier on the other end empties it and runs quit_. The
 * pair is shared by the whole process, because a signal handler has no object to work on.
 */
#include "frame/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvita {
namespace {

// [0] is read by the event loop, [1] written by the handler.
int signalPipe[2] = {-1, -1};

// Only async-signal-safe work: one byte into the pipe.
void noteSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    // Non-blocking at both ends: the handler cannot hang on a full buffer, and the read loop ends
    // once the bytes are used up. If no pair can be made, the default signal handling stays.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Emptied in full, so several signals in quick succession lead to one call of quit_.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (quit_)
            quit_();
    });
    handle(SIGTERM, noteSignal);
    handle(SIGHUP, noteSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    // The handlers go first; one running after the close would write to a closed or reused
    // descriptor.
    handle(SIGTERM, SIG_DFL);
    handle(SIGHUP, SIG_DFL);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace orvita
