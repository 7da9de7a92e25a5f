/*
 * Runs a dial over a serial modem as a small state machine driven by Qt signals. A dial opens the
 * line if needed, sends the init string or the dial command, and notes in waiting_ which reply is
 * due. Incoming bytes are gathered in received_, cut into lines and classified; an OK to the init
 * string releases the command held in pendingDial_, and other outcomes go out through answered.
 * One timer bounds both waits. Because replies arrive by signal, the thread's event loop must run
 * after dial() returns.
 */
#include "dialing/ModemLine.h"

#include "dialing/DialString.h"
#include "dialing/ModemSettings.h"

#include <QSerialPort>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace orvita {
namespace {

// Looks at the device before the serial port opens it: QSerialPort reports a
// missing, forbidden, busy and unsuitable device much alike.
ModemResult probeDevice(const std::string& path, int& error) {
    struct stat status {};
    // stat follows symbolic links, so a link to a serial device is judged by its target. EACCES
    // here means a directory on the way may not be searched.
    if (::stat(path.c_str(), &status) != 0) {
        error = errno;
        return error == EACCES ? ModemResult::NoAccess : ModemResult::NotFound;
    }
    if (!S_ISCHR(status.st_mode)) {
        error = ENOTTY;
        return ModemResult::NotSerial;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
    // from becoming the program's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        switch (error) {
        case EACCES:
        case EPERM: return ModemResult::NoAccess;
        case EBUSY: return ModemResult::InUse;
        // The device node can exist with no hardware or driver behind it; to the user that is the
        // same as a missing device.
        case ENXIO:
        case ENODEV: return ModemResult::NotFound;
        default: return ModemResult::NotOpened;
        }
    }
    // /dev/null is a character device too and passes the check above; only isatty tells it from a
    // serial line.
    const bool serial = ::isatty(fd) != 0;
    ::close(fd);
    error = serial ? 0 : ENOTTY;
    return serial ? ModemResult::Done : ModemResult::NotSerial;
}

struct AnswerText {
    std::string_view verbose;
    std::string_view numeric;
    ModemAnswer answer;
};

// Both spellings of the missing dial tone share code 6, which does no harm because they map to the
// same answer.
constexpr std::array<AnswerText, 9> Answers = {{
    {"OK", "0", ModemAnswer::Ok},
    {"CONNECT", "1", ModemAnswer::Connect},
    {"RING", "2", ModemAnswer::Ring},
    {"NO CARRIER", "3", ModemAnswer::NoCarrier},
    {"ERROR", "4", ModemAnswer::Error},
    {"NO DIALTONE", "6", ModemAnswer::NoDialtone},
    {"NO DIAL TONE", "6", ModemAnswer::NoDialtone},
    {"BUSY", "7", ModemAnswer::Busy},
    {"NO ANSWER", "8", ModemAnswer::NoAnswer},
}};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace

// Compares the whole line, without trimming, so the caller must strip line ends first. "connect
// 1200" becomes "CONNECT 1200" and matches by its prefix with the blank, while "CONNECTED" or "10"
// match no row and give Unknown.
ModemAnswer ClassifyModemAnswer(std::string_view line) {
    const std::string text = upper(line);
    for (const AnswerText& known : Answers) {
        if (text == known.verbose || text == known.numeric)
            return known.answer;
        // "CONNECT 1200", "CONNECT 14400/ARQ"
        if (known.answer == ModemAnswer::Connect && text.rfind("CONNECT ", 0) == 0)
            return known.answer;
    }
    return ModemAnswer::Unknown;
}

ModemLine::ModemLine() {
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, &ModemLine::answerTimedOut);
}

// Defined here because the header only forward-declares QSerialPort, and unique_ptr needs the
// complete type to delete it.
ModemLine::~ModemLine() = default;

bool ModemLine::isOpen() const { return port_ && port_->isOpen(); }

ModemResult ModemLine::open(int port) {
    // Stored before any check, so devicePath() names the device tried even when the open fails.
    devicePath_ = ModemDevicePath(port);
    openError_ = 0;
    if (devicePath_.empty())
        return ModemResult::NotFound;
    if (const ModemResult probed = probeDevice(devicePath_, openError_); probed != ModemResult::Done)
        return probed;
    // The port stays in a local until it is fully open, so each failing return discards it and
    // leaves port_ untouched.
    auto line = std::make_unique<QSerialPort>(QString::fromLocal8Bit(devicePath_.c_str()));
    line->setBaudRate(QSerialPort::Baud1200);
    line->setParity(QSerialPort::NoParity);
    line->setDataBits(QSerialPort::Data8);
    line->setStopBits(QSerialPort::OneStop);
    line->setFlowControl(QSerialPort::NoFlowControl);
    if (!line->open(QIODevice::ReadWrite)) {
        openError_ = errno;
        // The device answered the probe, so a refusal now is another
        // program's lock on it.
        if (line->error() == QSerialPort::PermissionError || line->error() == QSerialPort::OpenError) {
            openError_ = EBUSY;
            return ModemResult::InUse;
        }
        return ModemResult::NotOpened;
    }
    // What a modem said before this dial is no answer to it.
    line->clear(QSerialPort::Input);
    // Connected only after the open succeeded, so a failed open is reported by the return value
    // and not by lineFailed() as well.
    connect(line.get(), &QSerialPort::readyRead, this, &ModemLine::readAnswers);
    connect(line.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A hung-up line reads as end of file again and again (ReadError), a
        // removed device as ResourceError: either way nothing more comes.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError)
            lineFailed();
    });
    port_ = std::move(line);
    // A partial line left from an earlier connection would otherwise become the start of the first
    // answer.
    received_.clear();
    return ModemResult::Done;
}

// Done means only that the first bytes were handed over; the outcome follows through answered. The
// dial command goes out exactly as given, whereas the init string gets its CR LF here. A line that
// is already open is reused and port is then not looked at.
ModemResult ModemLine::dial(int port, std::string_view initString, std::string_view dialCommand) {
    if (!isOpen())
        if (const ModemResult opened = open(port); opened != ModemResult::Done)
            return opened;
    if (initString.empty()) {
        pendingDial_.clear();
        waiting_ = Waiting::DialAnswer;
        if (!send(dialCommand))
            return ModemResult::NotWritten;
    } else {
        pendingDial_ = dialCommand;
        waiting_ = Waiting::InitAnswer;
        if (!send(std::string(initString) + "\r\n"))
            return ModemResult::NotWritten;
    }
    answerTimer_.start(answerTimeout_);
    return ModemResult::Done;
}

bool ModemLine::send(std::string_view text) {
    // Needs a port_ that is set. Empty text queues nothing and so counts as a failure.
    const qint64 queued = port_->write(text.data(), static_cast<qint64>(text.size()));
    // QSerialPort buffers; flush hands the bytes to the kernel now.
    return queued > 0 && port_->flush();
}

void ModemLine::readAnswers() {
    if (!port_)
        return;
    // A reply may arrive in pieces, so the unfinished rest waits in received_. From "\r\nOK\r\nRI"
    // the loop drops the empty lines, passes on "OK" and keeps "RI" for the next call.
    received_ += port_->readAll().toStdString();
    std::size_t end;
    while ((end = received_.find_first_of("\r\n")) != std::string::npos) {
        std::string line = received_.substr(0, end);
        received_.erase(0, end + 1);
        if (!line.empty())
            takeAnswer(line);
    }
    // A modem that sends endless bytes without a line end is no modem.
    if (received_.size() > 256) {
        takeAnswer(received_.substr(0, 80));
        received_.clear();
    }
}

// Reduces the line to at most 60 printable characters, skips echoes and blank lines, then either
// moves from the init wait to the dial wait or reports the answer. Lines that come while nothing
// is awaited are reported too.
void ModemLine::takeAnswer(const std::string& line) {
    std::string shown;
    for (char c : line)
        if (c >= 0x20 && c < 0x7F && shown.size() < 60)
            shown += c;
    // The modem's echo of the command (E1).
    if (upper(shown).rfind("AT", 0) == 0)
        return;
    if (shown.empty())
        return;
    const ModemAnswer answer = ClassifyModemAnswer(shown);
    if (waiting_ == Waiting::InitAnswer) {
        if (answer == ModemAnswer::Ok) {
            waiting_ = Waiting::DialAnswer;
            // A moved-from string has no guaranteed content, hence the explicit clear.
            const std::string command = std::move(pendingDial_);
            pendingDial_.clear();
            // The dial command gets a full wait of its own, so with the default of 5 seconds an
            // init and a dial may take up to 10 seconds together.
            answerTimer_.start(answerTimeout_);
            if (!send(command))
                emit answered(ModemAnswer::Error, QStringLiteral("Fehler beim W\u00e4hlen"));
            return;
        }
        // The init string was refused: the dial command is not sent.
        pendingDial_.clear();
    }
    // The state is settled before the signal goes out, so a slot that dials again or hangs up
    // directly does not have its new state overwritten.
    waiting_ = Waiting::Nothing;
    answerTimer_.stop();
    emit answered(answer, QString::fromLatin1(shown));
}

void ModemLine::answerTimedOut() {
    if (waiting_ == Waiting::Nothing)
        return;
    waiting_ = Waiting::Nothing;
    pendingDial_.clear();
    emit answered(ModemAnswer::Silent, {});
}

// The line is closed before the signal, so receivers already see isOpen() as false. Further errors
// from the same port find port_ empty and are not reported twice.
void ModemLine::lineFailed() {
    if (!port_)
        return;
    closeLine();
    emit answered(ModemAnswer::LineLost, {});
}

void ModemLine::closeLine() {
    answerTimer_.stop();
    waiting_ = Waiting::Nothing;
    pendingDial_.clear();
    if (port_) {
        // Disconnected first, so that closing cannot call back into readAnswers() or lineFailed().
        port_->disconnect(this);
        port_->close();
        // close() runs from the port's own signal when the line went away.
        port_.release()->deleteLater();
    }
}

// Blocks until the output has drained. The wait state is cleared first, so no timeout is reported
// for a dial that is being given up.
ModemResult ModemLine::hangUp() {
    if (!isOpen()) {
        closeLine();
        return ModemResult::Done;
    }
    answerTimer_.stop();
    waiting_ = Waiting::Nothing;
    pendingDial_.clear();
    send(HangUpCommand);
    // At 1200 baud the five bytes take about 42 ms; closing earlier can cut
    // them off.
    ::tcdrain(static_cast<int>(port_->handle()));
    // Clears earlier errors so that the check after close() sees only what closing caused.
    port_->clearError();
    port_->close();
    // port_ is kept here but is no longer open; another hangUp() then takes the branch at the top,
    // disposes of it and returns Done.
    if (port_->error() != QSerialPort::NoError && port_->error() != QSerialPort::NotOpenError)
        return ModemResult::NotClosed;
    port_.reset();
    return ModemResult::Done;
}

std::string NoAccessMessage(const std::string& devicePath) {
    std::string text = "Keine Berechtigung f\xFCr die Modem-Schnittstelle " + devicePath + "!\r\n\r\n";
    struct stat status {};
    const group* owner = ::stat(devicePath.c_str(), &status) == 0 ? ::getgrgid(status.st_gid) : nullptr;
    // Root's group is no group to join.
    if (!owner || !owner->gr_name || status.st_gid == 0)
        return text + "Lassen Sie sich vom Verwalter des Rechners Lese- und Schreibrechte daf\xFCr geben.";
    // Copied because getgrgid returns storage that the library may reuse.
    const std::string group = owner->gr_name;
    const passwd* user = ::getpwuid(::getuid());
    const std::string userName = user && user->pw_name ? user->pw_name : "BENUTZERNAME";
    return text + "Die Schnittstelle geh\xF6rt der Gruppe \"" + group +
           "\". Nehmen Sie Ihr Benutzerkonto in diese Gruppe auf (als Verwalter: adduser " + userName + " " + group +
           ") und melden Sie sich danach neu an.";
}

} // namespace orvita
