#pragma once

// A modem for the tests: a pseudo-terminal pair from openpty(). The program
// opens the slave side by its path (set as COM<n> in "MODEM"); the test
// reads what arrives on the master side and the line settings of the slave.
// The test keeps its own slave descriptor open, so the line is never hung
// up under it and nothing written is lost when the program closes the port.

#include "util/SettingsFile.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace orvita::testing {

class PseudoModem {
public:
    PseudoModem() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        slavePath_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        // A speed the program does not use, so its setting shows.
        termios settings{};
        ::tcgetattr(slave_, &settings);
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B9600);
        ::tcsetattr(slave_, TCSANOW, &settings);
    }
    ~PseudoModem() {
        ::close(master_);
        ::close(slave_);
    }
    PseudoModem(const PseudoModem&) = delete;
    PseudoModem& operator=(const PseudoModem&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    // Makes COM<port> this modem and the port the one dialled.
    void connectAs(int port = 1) const {
        SettingsFile::writeString("MODEM", SettingsFile::numberedKey("COM", port), slavePath_);
        SettingsFile::writeInt("MODEM", "COMPORT", static_cast<std::int16_t>(port));
    }

    // Everything that arrived since the last call. The program's writes are
    // in the kernel when its call returns; the short wait only covers a
    // slow machine.
    std::string received() {
        std::string bytes;
        pollfd ready{master_, POLLIN, 0};
        for (int wait = 200; ::poll(&ready, 1, wait) > 0 && (ready.revents & POLLIN); wait = 20) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    termios lineSettings() const {
        termios settings{};
        ::tcgetattr(slave_, &settings);
        return settings;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace orvita::testing
