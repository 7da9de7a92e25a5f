// What the HTTP side of the sync guarantees against real servers on
// loopback: a certificate the system does not trust is used only with the
// fingerprint the user confirmed, and a changed one is refused again; Digest
// is answered, a wrong password only once; a server that never answers ends
// at the deadline or when cancelled.

#include "tests/sync/DavServer.h"
#include "tests/sync/SilentServer.h"

#include "sync/DavClient.h"
#include "sync/DavXml.h"
#include "sync/Discovery.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvita::testing {
namespace {

class DavClientTest : public ::testing::Test {
protected:
    // Qt's network classes need an application object for their event loop. Its arguments are
    // static because it refers to them for as long as it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

// Goes through the life of a pinned certificate: unknown, confirmed, replaced, confirmed anew.
TEST_F(DavClientTest, ASelfSignedCertificateOnlyWithItsConfirmedFingerprint) {
    DavServer server(DavServerKind::RadicaleTls);
    ASSERT_TRUE(server.Running()) << server.Log();
    const QUrl url(QString::fromStdString(server.Url()));
    const QString first = QString::fromStdString(server.Fingerprint());
    // A SHA-256 digest has 64 hex digits. The check also catches the empty string that
    // Fingerprint() gives when no certificate can be read.
    ASSERT_EQ(first.size(), 64);

    // The refusal carries the fingerprint twice, as a field for the program and inside the message
    // for the user, who has to compare it.
    DavClient unconfirmed(DavServer::User, DavServer::Password);
    const Discovery refused = Discover(unconfirmed, url);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failure, DavFailure::Certificate);
    EXPECT_EQ(refused.certificateFingerprint, first);
    EXPECT_TRUE(refused.problem.contains(first)) << refused.problem.toStdString();

    // Passed in upper case on purpose, since letter case must make no difference.
    DavClient confirmed(DavServer::User, DavServer::Password, first.toUpper());
    const Discovery found = Discover(confirmed, url);
    ASSERT_TRUE(found.ok) << found.problem.toStdString();
    EXPECT_FALSE(found.addressHome.isEmpty());

    // Another certificate on the same server: the old fingerprint pins nothing.
    ASSERT_TRUE(server.RenewCertificate()) << server.Log();
    // Read from the certificate file again, so this is the value after the renewal.
    const QString second = QString::fromStdString(server.Fingerprint());
    ASSERT_NE(second, first);
    DavClient stale(DavServer::User, DavServer::Password, first);
    const Discovery changed = Discover(stale, url);
    EXPECT_EQ(changed.failure, DavFailure::Certificate);
    EXPECT_EQ(changed.certificateFingerprint, second);
    // The same client succeeds once the new fingerprint is set. A refused certificate does not
    // block it for good, unlike the wrong password in the next test.
    stale.SetPinnedFingerprint(second);
    EXPECT_TRUE(Discover(stale, url).ok);
}

TEST_F(DavClientTest, DigestIsAnsweredAndAWrongPasswordAskedOnce) {
    DavServer server(DavServerKind::XandikosDigest);
    ASSERT_TRUE(server.Running()) << server.Log();
    const QUrl url(QString::fromStdString(server.Url()));
    {
        // The proxy asks by Digest only.
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        // get() returns at once, so a local loop waits for the reply. It is deleted before network
        // goes out of scope.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        EXPECT_TRUE(reply->rawHeader("WWW-Authenticate").startsWith("Digest "))
            << reply->rawHeader("WWW-Authenticate").toStdString();
        delete reply;
    }
    DavClient right(DavServer::User, DavServer::Password);
    const Discovery found = Discover(right, url);
    ASSERT_TRUE(found.ok) << found.problem.toStdString() << server.Log();
    EXPECT_FALSE(found.addressBooks.empty());

    DavClient wrong(DavServer::User, QStringLiteral("falsch"));
    const Discovery refused = Discover(wrong, url);
    EXPECT_EQ(refused.failure, DavFailure::AuthenticationFailed);
    // The count stays at 1 after the second Send as well: the client remembers the failure and
    // answers from memory, so a wrong password cannot run into a lockout on the server.
    EXPECT_EQ(wrong.Requests(), 1);
    EXPECT_EQ(wrong.Send("PROPFIND", url).failure, DavFailure::AuthenticationFailed);
    EXPECT_EQ(wrong.Requests(), 1);
}

TEST_F(DavClientTest, AServerThatNeverAnswersEndsAtTheDeadlineOrWhenCancelled) {
    SilentServer silent;
    ASSERT_TRUE(silent.Listening());

    DavClient bounded(DavServer::User, DavServer::Password);
    // The deadline belongs to the client and not to a single request. The second Send therefore
    // returns TimedOut without going out, and Requests() stays at 1.
    bounded.SetDeadline(std::chrono::milliseconds(300));
    const DavReply late = bounded.Send("PROPFIND", QUrl(QString::fromStdString(silent.Url() + "anna/")));
    EXPECT_EQ(late.failure, DavFailure::TimedOut);
    EXPECT_FALSE(FailureText(late).isEmpty());
    // Every later request fails at once.
    EXPECT_EQ(bounded.Send("PROPFIND", QUrl(QString::fromStdString(silent.Url() + "anna/"))).failure,
              DavFailure::TimedOut);
    EXPECT_EQ(bounded.Requests(), 1);

    DavClient cancelled(DavServer::User, DavServer::Password);
    // The timer can only fire while Send waits, so Send must keep the event loop running. If it
    // blocked the thread, the cancel would never arrive.
    QTimer::singleShot(200, [&cancelled] { cancelled.Cancel(); });
    EXPECT_EQ(cancelled.Send("PROPFIND", QUrl(QString::fromStdString(silent.Url() + "anna/"))).failure,
              DavFailure::Cancelled);
}

// The vCard versions an address book names, as RFC 6352 writes them and as
// Xandikos does (content-type elements); a missing version is 3.0.
TEST(SupportedAddressData, TheVersionsAnAddressBookTakes) {
    // Only a list that names 3.0 and no vCard 4.0 gives true. The 4.0 in the fourth case belongs
    // to the JSON format and does not count, and an empty list restricts nothing.
    const struct {
        const char* types;
        bool onlyThree;
    } cases[] = {
        {"<c:address-data-type content-type=\"text/vcard\" version=\"3.0\"/>"
         "<c:address-data-type content-type=\"text/vcard\" version=\"4.0\"/>",
         false},
        {"<c:address-data-type content-type=\"text/vcard\"/>", true},
        {"<c:content-type content-type=\"text/vcard\" version=\"3.0\" />", true},
        {"<c:address-data-type content-type=\"application/vcard+json\" version=\"4.0\"/>"
         "<c:address-data-type content-type=\"text/vcard\" version=\"3.0\"/>",
         true},
        {"", false},
    };
    for (const auto& c : cases) {
        // Each case is set into a complete multistatus reply with status 200, so it takes the same
        // way through the parser as a server's answer.
        const QByteArray body = QByteArray("<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                                           "<d:response><d:href>/anna/book/</d:href><d:propstat><d:prop>"
                                           "<c:supported-address-data>") +
                                c.types +
                                "</c:supported-address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                                "</d:propstat></d:response></d:multistatus>";
        const DavMultistatus read = ParseMultistatus(body);
        // The entry is accessed next, so a reply that could not be read must stop the test here.
        ASSERT_EQ(read.entries.size(), 1u) << c.types;
        EXPECT_EQ(TakesOnlyVCard3(read.entries[0].addressDataVersions), c.onlyThree) << c.types;
    }
}

} // namespace
} // namespace orvita::testing
