/*
 * Sends HTTP requests one at a time and holds the caller in a local event loop until each reply is
 * finished. Send repeats a request along redirects, while once carries out a single exchange and
 * sorts its outcome into a DavFailure. A cancel, a refused password and a passed deadline live in
 * members, so they stop later requests before anything goes out. The authentication, certificate
 * and polling callbacks fire inside that loop.
 */
#include "sync/DavClient.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

namespace orvita {

namespace {

constexpr int TransferTimeoutMs = 600000; // a server filling a large multiget may take minutes

// A missing port counts as the scheme's default, so an https URL without a port matches one that
// names 443.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(a.scheme() == "https" ? 443 : 80) == b.port(b.scheme() == "https" ? 443 : 80);
}

} // namespace

DavClient::DavClient(QString user, QString password, QString pinnedFingerprint)
    : user_(std::move(user)), password_(std::move(password)), pin_(std::move(pinnedFingerprint).toLower()),
      network_(std::make_unique<QNetworkAccessManager>()) {
    // Qt must not follow redirects itself, because Send checks the origin first and repeats the
    // same method and body.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QObject::connect(network_.get(), &QNetworkAccessManager::authenticationRequired,
                     [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                         // Qt asks again only when the answer was refused.
                         if (reply->property("orvitaAsked").toBool() || authenticationRefused_) {
                             // Leaving the authenticator untouched makes Qt give up. The flag is
                             // never cleared, so later requests of this client fail without
                             // another login attempt.
                             authenticationRefused_ = true;
                             return;
                         }
                         reply->setProperty("orvitaAsked", true);
                         authenticator->setUser(user_);
                         authenticator->setPassword(password_);
                     });
}

// Defined here because unique_ptr needs the complete QNetworkAccessManager to delete it, and the
// header only forward-declares it.
DavClient::~DavClient() = default;

void DavClient::SetDeadline(std::chrono::milliseconds fromNow) { deadline_ = QDeadlineTimer(fromNow); }

DavReply DavClient::Send(const QByteArray& method, const QUrl& url, const QByteArray& body, const DavHeaders& headers) {
    QUrl at = url;
    for (int hop = 0;; ++hop) {
        DavReply reply = once(method, at, body, headers);
        if (reply.failure != DavFailure::None ||
            !(reply.status == 301 || reply.status == 302 || reply.status == 307 || reply.status == 308))
            return reply;
        const QUrl next = reply.url;
        // The target is compared with the URL first asked for, not with the previous hop. As hop
        // starts at 0, five redirects are followed and a sixth fails.
        if (hop >= 5 || !next.isValid() || !sameOrigin(next, url)) {
            reply.failure = DavFailure::Redirect;
            reply.error = QStringLiteral("redirect to another server refused: ") + next.toString();
            return reply;
        }
        at = next;
    }
}

DavReply DavClient::once(const QByteArray& method, const QUrl& url, const QByteArray& body, const DavHeaders& headers) {
    DavReply result;
    result.url = url;
    if (cancelled_) {
        result.failure = DavFailure::Cancelled;
        return result;
    }
    if (authenticationRefused_) {
        result.failure = DavFailure::AuthenticationFailed;
        return result;
    }
    if (deadline_.hasExpired()) {
        result.failure = DavFailure::TimedOut;
        return result;
    }
    ++requests_;
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setRawHeader("User-Agent", "ORVITA/2.0");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    // Qt reads the body from this buffer while the request runs, so the buffer has to outlive the
    // exchange.
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QNetworkReply* reply = network_->sendCustomRequest(request, method, &buffer);

    QObject::connect(reply, &QNetworkReply::sslErrors, [this, reply, &result](const QList<QSslError>& errors) {
        if (errors.isEmpty())
            return;
        const QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
        // toHex gives lower-case digits, which is why the pin is lowered wherever it is set. The
        // fingerprint is stored even when the certificate is refused, so the caller can show it.
        result.certificateFingerprint = QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
        if (!pin_.isEmpty() && result.certificateFingerprint == pin_)
            reply->ignoreSslErrors(errors);
        else
            result.failure = DavFailure::Certificate;
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool timedOut = false;
    QTimer poll;
    // Cancel only sets a flag, so this timer does the aborting, within about 50 ms. The abort
    // finishes the reply, and that ends the loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (deadline_.hasExpired())
            timedOut = true;
        if (cancelled_ || timedOut)
            reply->abort();
    });
    poll.start(50);
    // If finished has already fired, nothing would be left to quit the loop.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.etag = reply->rawHeader("ETag");
    const QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (location.isValid())
        result.url = url.resolved(location.toUrl());
    // An aborted request can also look like a network error, so cancel and deadline are tested
    // first. Network is reported only for status 0 with no other cause.
    if (cancelled_) {
        result.failure = DavFailure::Cancelled;
    } else if (timedOut) {
        result.failure = DavFailure::TimedOut;
    } else if (authenticationRefused_ || (result.status == 401 && reply->property("orvitaAsked").toBool())) {
        authenticationRefused_ = true;
        result.failure = DavFailure::AuthenticationFailed;
    } else if (result.failure == DavFailure::None && result.status == 0) {
        result.failure = DavFailure::Network;
        result.error = reply->errorString();
    }
    if (result.failure == DavFailure::Certificate)
        result.error = QStringLiteral("certificate not trusted");
    reply->deleteLater();
    return result;
}

} // namespace orvita
