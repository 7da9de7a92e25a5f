#pragma once

// The serial line to a Hayes modem, opened by a dial and closed by a
// hang-up (one per dial dialog). The port's device comes from section
// "MODEM" (ModemSettings.h); the line runs at 1200 baud, no parity, 8 data
// bits, 1 stop bit, no flow control.
//
// A dial sends the init string first, when there is one, and the dial
// command only after the modem answered it with OK. The modem's answers are
// read as they come, without blocking, and reported by `answered`; a modem
// that stays silent for answerTimeout() is reported as such. A line that
// goes away (a USB modem unplugged, the device's hang-up) is closed at once
// and reported. A hang-up sends "ATH" and closes the line only once those
// bytes have left it.
//
// The results say what happened; the dial dialog turns them into its
// messages. No widgets.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

class QSerialPort;

namespace orvita {

enum class ModemResult {
    Done,
    // The device does not exist: nothing was sent.
    NotFound,
    // The device exists but this user may not open it (on Debian the serial
    // devices belong to the group "dialout"): nothing was sent.
    NoAccess,
    // The path names something that is no serial port (a regular file,
    // /dev/null): nothing was sent.
    NotSerial,
    // Another program holds the device: nothing was sent.
    InUse,
    // The device could not be opened for another reason (openError()).
    NotOpened,
    // The port is open but took no byte; it stays open until the hang-up.
    NotWritten,
    // Closing the port failed.
    NotClosed,
};

// What the modem said, in verbose ("OK") or numeric ("0") form.
enum class ModemAnswer {
    Ok,
    Connect,
    Ring,
    NoCarrier,
    Error,
    NoDialtone,
    Busy,
    NoAnswer,
    // Nothing within answerTimeout().
    Silent,
    // A line that is none of the answers above.
    Unknown,
    // The line went away under the program; it is closed.
    LineLost,
};

class ModemLine : public QObject {
    Q_OBJECT
public:
    ModemLine();
    ~ModemLine() override;

    // Opens COM<port> (1..4) unless the line is open and sets it up; sends
    // the init string (when not empty) and, after its OK, the dial command.
    // NotFound for a port outside 1..4. With an init string the dial command
    // waits: an ERROR or silence instead of OK is reported and nothing is
    // dialled.
    ModemResult dial(int port, std::string_view initString, std::string_view dialCommand);
    // Writes "ATH" CR LF, waits until it has left the line and closes it;
    // Done when nothing is open.
    ModemResult hangUp();

    bool isOpen() const;
    // The device the last dial tried.
    const std::string& devicePath() const { return devicePath_; }
    // The system's error number of the last failed open.
    int openError() const { return openError_; }

    std::chrono::milliseconds answerTimeout() const { return answerTimeout_; }
    void setAnswerTimeout(std::chrono::milliseconds timeout) { answerTimeout_ = timeout; }

signals:
    // `text` is the modem's line as received (printable ASCII only).
    void answered(orvita::ModemAnswer answer, const QString& text);

private:
    enum class Waiting { Nothing, InitAnswer, DialAnswer };

    ModemResult open(int port);
    bool send(std::string_view text);
    void readAnswers();
    void takeAnswer(const std::string& line);
    void answerTimedOut();
    void lineFailed();
    void closeLine();

    std::unique_ptr<QSerialPort> port_;
    std::string devicePath_;
    int openError_ = 0;
    std::string received_;
    std::string pendingDial_;
    Waiting waiting_ = Waiting::Nothing;
    QTimer answerTimer_;
    std::chrono::milliseconds answerTimeout_{5000};
};

// The answer a modem line stands for; Unknown for anything else.
ModemAnswer ClassifyModemAnswer(std::string_view line);

// What to tell a user who may not open the device: the group it belongs to
// (on Debian "dialout") and how to join it (Windows-1252).
std::string NoAccessMessage(const std::string& devicePath);

} // namespace orvita
