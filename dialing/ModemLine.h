#pragma once

// The serial line to a Hayes modem, opened by a dial and closed by a
// hang-up (one per dial dialog). The port's device comes from section
// "MODEM" (ModemSettings.h); the line runs at 1200 baud, no parity, 8 data
// bits, 1 stop bit, no flow control. Writes go to the kernel's output
// queue and return at once; the modem's answers are never read.
//
// The results say what happened; the dial dialog turns them into its
// messages. No widgets.

#include <memory>
#include <string>
#include <string_view>

class QSerialPort;

namespace orvita {

enum class ModemResult {
    Done,
    // The device could not be opened (missing or in use): nothing was sent.
    NotOpened,
    // The device exists but this user may not open it (on Debian the serial
    // devices belong to the group "dialout"): nothing was sent.
    NoAccess,
    // The port is open but took no byte; it stays open until the hang-up.
    NotWritten,
    // Closing the port failed.
    NotClosed,
};

class ModemLine {
public:
    ModemLine();
    ~ModemLine();
    ModemLine(const ModemLine&) = delete;
    ModemLine& operator=(const ModemLine&) = delete;

    // Opens COM<port> (1..4) unless the line is open, sets it up and writes
    // the prefix, the digits and CR LF. NotOpened for a port outside 1..4.
    ModemResult dialNumber(int port, std::string_view prefix, std::string_view digits);
    // Writes "ATH" CR LF and closes the line; Done when nothing is open.
    ModemResult hangUp();

    bool isOpen() const;
    // The device the last dial tried.
    const std::string& devicePath() const { return devicePath_; }

private:
    std::unique_ptr<QSerialPort> port_;
    std::string devicePath_;
};

// What to tell a user who may not open the device: the group it belongs to
// (on Debian "dialout") and how to join it (Windows-1252).
std::string NoAccessMessage(const std::string& devicePath);

} // namespace orvita
