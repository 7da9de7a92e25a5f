#pragma once

// How a second start of the program reaches the first: a local socket beside
// the single-instance lock (frame/StartUp.h), in the same private directory,
// so only the same user can connect. The second start sends one line,
// "RAISE" or "OPEN <absolute path>" (UTF-8), and the first answers "OK" once
// it has taken the request; the second then ends. A request longer than
// RequestLimit or of another form is refused without an answer.

#include <QObject>
#include <QString>

class QLocalServer;

namespace orvita {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on path; a socket file left there by an ended program is
    // replaced (the caller holds the lock, so no other program listens).
    bool listen(const QString& path);

signals:
    // The running program comes to the front; file is empty or the absolute
    // path of a file to import.
    void requested(const QString& file);

private:
    void takeConnection();

    QLocalServer* server_;
};

inline constexpr int RequestLimit = 64 * 1024;

// Sends the request to the program listening on path; true once it answered.
// file empty: raise only.
bool SendToRunningInstance(const QString& path, const QString& file, int timeoutMs = 3000);

} // namespace orvita
