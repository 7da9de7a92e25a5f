#pragma once

// A modem for the tests: a pseudo-terminal pair from openpty(). The program
// opens the slave side by its path (set as COM<n> in "MODEM"); the test
// reads what arrives on the master side and the line settings of the slave.
// The test keeps its own slave descriptor open, so the line is never hung
// up under it and nothing written is lost when the program closes the port
// (releaseSlave() lets go of it, so that closing the master hangs up).
//
// Like a Hayes modem it answers each command line it receives while the
// test reads: "OK" to every command but a dial and a hang-up, and what the
// test set with answerDialWith() to a dial. It answers only inside
// received(), which runs the program's event loop meanwhile, so the program
// sees the answers as it would see a modem's.

#include "util/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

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
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    PseudoModem(const PseudoModem&) = delete;
    PseudoModem& operator=(const PseudoModem&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    // Makes COM<port> this modem and the port the one dialled.
    void connectAs(int port = 1) const {
        SettingsFile::WriteString("MODEM", SettingsFile::NumberedKey("COM", port), slavePath_);
        SettingsFile::WriteInt("MODEM", "COMPORT", static_cast<std::int16_t>(port));
    }

    // Everything that arrived since the last call, answering each command
    // line as it comes. Waits up to 200 ms for the first byte, then until
    // the line has been quiet for 50 ms.
    std::string received() {
        std::string bytes;
        QElapsedTimer clock;
        clock.start();
        qint64 lastByte = -1;
        while (master_ >= 0) {
            QCoreApplication::processEvents();
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 5) > 0 && (ready.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                bytes.append(buffer, static_cast<std::size_t>(n));
                pending_.append(buffer, static_cast<std::size_t>(n));
                answerCommands();
                lastByte = clock.elapsed();
                continue;
            }
            if (lastByte < 0 ? clock.elapsed() > 200 : clock.elapsed() - lastByte > 50)
                break;
        }
        return bytes;
    }

    // What the modem says to a dial command; nothing by default.
    void answerDialWith(std::string text) { dialAnswer_ = std::move(text); }
    // What the modem says to any other command but a hang-up; "OK" by default.
    void answerCommandsWith(std::string text) { commandAnswer_ = std::move(text); }
    // Sends bytes to the program as the modem would.
    void say(std::string_view text) const {
        if (master_ >= 0) [[maybe_unused]]
            const auto written = ::write(master_, text.data(), text.size());
    }

    // Lets go of the test's own slave descriptor.
    void releaseSlave() {
        ::close(slave_);
        slave_ = -1;
    }
    // The modem goes away: its side of the line closes.
    void closeMaster() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    termios lineSettings() const {
        termios settings{};
        ::tcgetattr(slave_, &settings);
        return settings;
    }

private:
    void answerCommands() {
        std::size_t end;
        while ((end = pending_.find('\r')) != std::string::npos) {
            std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            while (!command.empty() && command.front() == '\n')
                command.erase(0, 1);
            if (command.rfind("ATD", 0) == 0) {
                if (!dialAnswer_.empty())
                    say(dialAnswer_ + "\r\n");
            } else if (command.rfind("AT", 0) == 0 && command != "ATH" && !commandAnswer_.empty()) {
                say(commandAnswer_ + "\r\n");
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string pending_;
    std::string dialAnswer_;
    std::string commandAnswer_ = "OK";
};

} // namespace orvita::testing
