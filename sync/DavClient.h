#pragma once

// HTTP for the sync, one request at a time, over Qt Network: waits in a
// local event loop (a QCoreApplication must exist) and hands back status,
// body and the headers the sync reads.
//
// - Basic and Digest authentication, answered from the given user and
//   password; a server that asks again (a wrong password) is not asked a
//   second time: the request fails with AuthenticationFailed.
// - TLS certificates are verified. A certificate that does not verify is
//   accepted only when its SHA-256 fingerprint is the one the user
//   confirmed (pinnedFingerprint, hex); the failure names the fingerprint so
//   the program can ask.
// - Redirects are followed (up to five) only within the same scheme, host
//   and port, keeping the method and body.
// - Cancel() (from another thread or a progress window) ends the request
//   under way; every later one fails at once.
// - SetDeadline() bounds the time of all requests from then on: the one
//   under way when it passes is ended, every later one fails at once
//   (TimedOut).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace orvita {

enum class DavFailure { None, Network, AuthenticationFailed, Certificate, Cancelled, Redirect, TimedOut };

struct DavReply {
    int status = 0; // HTTP status, 0 when no reply came
    QByteArray body;
    QByteArray etag;
    QUrl url; // after redirects
    DavFailure failure = DavFailure::None;
    QString error; // what went wrong, in English from Qt or as below
    QString certificateFingerprint;

    bool Ok() const { return failure == DavFailure::None && status >= 200 && status < 300; }
};

using DavHeaders = QList<QPair<QByteArray, QByteArray>>;

class DavClient {
public:
    DavClient(QString user, QString password, QString pinnedFingerprint = {});
    ~DavClient();

    DavReply Send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                  const DavHeaders& headers = {});

    void Cancel() { cancelled_ = true; }
    void SetDeadline(std::chrono::milliseconds fromNow);
    // Trusts the certificate with that SHA-256 fingerprint (hex) from now on.
    void SetPinnedFingerprint(const QString& fingerprint) { pin_ = fingerprint.toLower(); }
    bool Cancelled() const { return cancelled_; }
    int Requests() const { return requests_; }

private:
    DavReply once(const QByteArray& method, const QUrl& url, const QByteArray& body, const DavHeaders& headers);

    QString user_, password_, pin_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::atomic<bool> cancelled_ = false;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
    bool authenticationRefused_ = false;
    int requests_ = 0;
};

} // namespace orvita
