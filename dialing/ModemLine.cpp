/*
 * Drives a modem through one QSerialPort that lives from the first successful dial to the hang-up.
 * dialNumber opens the port when needed and writes the command; hangUp writes its own command and
 * closes. Failures come back as ModemResult values, and the device path tried last stays in
 * devicePath_, so that a caller can pass it to NoAccessMessage.
 */
#include "dialing/ModemLine.h"

#include "dialing/DialString.h"
#include "dialing/ModemSettings.h"

#include <QSerialPort>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {
namespace {

// Opening fails for a missing, busy or forbidden device alike; only the
// last is something the user can mend.
bool accessDenied(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES; }

// Empty text counts as a failure, since nothing gets queued.
bool writeAll(QSerialPort& port, std::string_view text) {
    const qint64 queued = port.write(text.data(), static_cast<qint64>(text.size()));
    // QSerialPort buffers; flush hands the bytes to the kernel now, without
    // waiting for the line, so a close right after loses nothing.
    return queued > 0 && port.flush();
}

} // namespace

ModemLine::ModemLine() = default;

ModemLine::~ModemLine() = default;

bool ModemLine::isOpen() const { return port_ && port_->isOpen(); }

// On a line that is already open the port argument is ignored and the command goes to the device
// opened earlier; another port takes effect only after hangUp.
ModemResult ModemLine::dialNumber(int port, std::string_view prefix, std::string_view digits) {
    if (!isOpen()) {
        devicePath_ = ModemDevicePath(port);
        if (devicePath_.empty())
            return ModemResult::NotOpened;
        auto line = std::make_unique<QSerialPort>(QString::fromLocal8Bit(devicePath_.c_str()));
        line->setBaudRate(QSerialPort::Baud1200);
        line->setParity(QSerialPort::NoParity);
        line->setDataBits(QSerialPort::Data8);
        line->setStopBits(QSerialPort::OneStop);
        line->setFlowControl(QSerialPort::NoFlowControl);
        // Ownership passes to port_ only after a successful open, so a failed dial leaves no
        // half-opened port behind.
        if (!line->open(QIODevice::ReadWrite))
            return accessDenied(devicePath_) ? ModemResult::NoAccess : ModemResult::NotOpened;
        port_ = std::move(line);
    }
    return writeAll(*port_, DialCommand(prefix, digits)) ? ModemResult::Done : ModemResult::NotWritten;
}

ModemResult ModemLine::hangUp() {
    if (!isOpen())
        return ModemResult::Done;
    // The result is not looked at: the port has to be closed even when the modem took no byte.
    writeAll(*port_, HangUpCommand);
    // Clears what the write may have left, so that the check below sees only errors from closing.
    port_->clearError();
    port_->close();
    if (port_->error() != QSerialPort::NoError && port_->error() != QSerialPort::NotOpenError)
        return ModemResult::NotClosed;
    port_.reset();
    return ModemResult::Done;
}

std::string NoAccessMessage(const std::string& devicePath) {
    std::string text = "Keine Berechtigung f\xFCr die Modem-Schnittstelle " + devicePath + "!\r\n\r\n";
    struct stat status {};
    // A device that cannot be examined leaves owner null and gets the general advice below.
    const group* owner = ::stat(devicePath.c_str(), &status) == 0 ? ::getgrgid(status.st_gid) : nullptr;
    // Root's group is no group to join.
    if (!owner || !owner->gr_name || status.st_gid == 0)
        return text + "Lassen Sie sich vom Verwalter des Rechners Lese- und Schreibrechte daf\xFCr geben.";
    const std::string group = owner->gr_name;
    const passwd* user = ::getpwuid(::getuid());
    const std::string userName = user && user->pw_name ? user->pw_name : "BENUTZERNAME";
    return text + "Die Schnittstelle geh\xF6rt der Gruppe \"" + group +
           "\". Nehmen Sie Ihr Benutzerkonto in diese Gruppe auf (als Verwalter: adduser " + userName + " " + group +
           ") und melden Sie sich danach neu an.";
}

} // namespace orvita
