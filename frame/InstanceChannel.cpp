/*
 * Both ends of the one-line exchange between a second start and the running program.
 * SendToRunningInstance connects, writes a request and waits for the answer; InstanceServer checks
 * each line, answers it and passes it on through requested.
 */
#include "frame/InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace orvita {
namespace {

const QByteArray raiseRequest = QByteArrayLiteral("RAISE");
const QByteArray openPrefix = QByteArrayLiteral("OPEN ");
const QByteArray answer = QByteArrayLiteral("OK\n");

} // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::takeConnection);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& path) {
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void InstanceServer::takeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Checked before looking for a complete line, so a sender that never ends its line
            // cannot make the buffer grow without limit.
            if (socket->bytesAvailable() > RequestLimit) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine(RequestLimit);
            line.chop(1);
            QString file;
            if (line.startsWith(openPrefix)) {
                file = QString::fromUtf8(line.mid(openPrefix.size()));
                // A relative path would be resolved against this process's working directory, not
                // the sender's.
                if (!file.startsWith(QLatin1Char('/'))) {
                    socket->abort();
                    return;
                }
            } else if (line != raiseRequest) {
                socket->abort();
                return;
            }
            // The answer goes out before requested is emitted, so the sender does not wait while a
            // receiver works, for example in a dialog.
            socket->write(answer);
            socket->flush();
            socket->disconnectFromServer();
            emit requested(file);
        });
    }
}

// The timeout holds for each wait, not for the whole call: with 3000, connecting, writing and each
// wait for data may take up to 3 seconds apiece.
bool SendToRunningInstance(const QString& path, const QString& file, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray request = file.isEmpty() ? raiseRequest : openPrefix + file.toUtf8();
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine(16) == answer;
}

} // namespace orvita
