// The program's side of the sync, against real servers on loopback:
// "Abgleich…" finds the collections and stores its settings (never the
// password, which without a secret store is kept for the session only),
// "Jetzt abgleichen" (menu or bar button) syncs the open tables and reports,
// the sync at start and at exit runs quietly and never keeps the program
// from ending, and a self-signed certificate is trusted only as confirmed.

#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/sync/DavServer.h"
#include "tests/sync/SilentServer.h"

#include "app/Features.h"
#include "database/TableSet.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/SpeedBar.h"
#include "sync/CertificateTrust.h"
#include "sync/Discovery.h"
#include "sync/Sync.h"
#include "sync/SyncDialog.h"
#include "sync/SyncSettings.h"
#include "util/SettingsFile.h"
#include "widgets/ProgressDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>

namespace orvita::testing {

// Finds a descendant by its type and its "controlId" property, or returns null. Callers use the
// result at once, so the id must exist on a widget of type T. A widget without the property reads
// as 0, which makes 0 useless as an id. In the sync dialog 101 to 103 take the address, user and
// password, 104 searches, 105 and 106 list the collections, 107 shows the outcome and 1 is OK.
template <typename T> T* control(QWidget* parent, int id) {
    for (T* widget : parent->findChildren<T*>())
        if (widget->property("controlId").toInt() == id)
            return widget;
    return nullptr;
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The items in a collection, as another client sees them.
int itemsOn(const QUrl& collection, const QString& fingerprint = {}) {
    // Depth 1 lists the collection itself and its direct members. The collection's own entry is
    // left out, so two cards give three entries and a count of 2. Any status but 207 gives -1,
    // which keeps a failed request apart from an empty collection.
    DavClient client(DavServer::User, DavServer::Password, fingerprint);
    const DavReply listing = client.Send("PROPFIND", collection, PropfindEtagsBody(), {{"Depth", "1"}});
    int items = 0;
    for (const DavEntry& entry : ParseMultistatus(listing.body).entries)
        items += !entry.collection && !entry.etag.isEmpty();
    return listing.status == 207 ? items : -1;
}

// Filled by position in makeCollections and in the test with the silent server, so the address
// book must stay first.
struct Collections {
    QUrl book, calendar;
};

// An address book and a calendar made by another client.
Collections makeCollections(const DavServer& server) {
    // The fingerprint is handed over in advance, so this client accepts the self-signed
    // certificate without asking. The results are not checked here; a caller that depends on them
    // tests the URLs for being empty.
    DavClient client(DavServer::User, DavServer::Password, QString::fromStdString(server.Fingerprint()));
    const Discovery found = Discover(client, QUrl(QString::fromStdString(server.Url())));
    const Created book = CreateCollection(client, found.addressHome, CollectionKind::Addresses);
    const Created calendar = CreateCollection(client, found.calendarHome, CollectionKind::Calendar);
    return {book.collection.url, calendar.collection.url};
}

// Leaves the start and exit switches and the pinned fingerprint at their defaults; a test sets
// those it needs before writing the settings.
SyncSettings settingsFor(const std::string& url, const Collections& made) {
    SyncSettings s;
    s.url = url;
    s.user = DavServer::User;
    s.addressBook = made.book.toString().toStdString();
    s.calendar = made.calendar.toString().toStdString();
    return s;
}

// A fingerprint shown in a message: sixteen pairs to a line.
bool showsFingerprint(const std::string& message, const QString& hex) {
    // Sixteen pairs with a separator between them take 16 * 2 + 15 = 47 characters. The separator
    // at index 47 gives way to the line break, and the second line starts at index 48.
    const QString text = QString::fromStdString(message), shown = FingerprintText(hex);
    return text.contains(shown.left(47) + QStringLiteral("\r\n") + shown.mid(48));
}

// Searches all messages recorded in this environment, so a false result also covers those shown
// while the frame started.
bool anyMessageNames(const TestEnvironment& env, const std::string& part) {
    for (const std::string& text : env.messageTexts())
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// The slots run one after another in one process, each with an environment of its own. The server
// is declared before the frame and so destroyed after it, which keeps it reachable for a sync at
// exit. Each slot that starts a frame sets its password prompt first.
class SyncWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the test slots. The last argument overwrites an address
    // inherited from the desktop session, through which the tests could otherwise reach the user's
    // own secret store.
    void initTestCase() {
        // No secret store here: the password must stay in memory.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    }

    // Drives the dialog without exec(): click() runs the handlers directly, and the search has to
    // be finished when it returns, because the lists are read right after. No collections are
    // created here, so the test relies on the server starting with one of each kind.
    void dialogFindsTheCollectionsAndKeepsNoPassword() {
        DavServer server(DavServerKind::Xandikos);
        QVERIFY2(server.Running(), server.Log().c_str());
        TestEnvironment env;
        SyncDialog dialog(nullptr);
        control<QLineEdit>(&dialog, 101)->setText(QString::fromStdString(server.Url()));
        control<QLineEdit>(&dialog, 102)->setText(DavServer::User);
        control<QLineEdit>(&dialog, 103)->setText(DavServer::Password);
        control<QPushButton>(&dialog, 104)->click();
        QComboBox* books = control<QComboBox>(&dialog, 105);
        QComboBox* calendars = control<QComboBox>(&dialog, 106);
        QCOMPARE(books->count(), 2); // "(nicht abgleichen)" and the one address book
        QCOMPARE(calendars->count(), 2);
        // Index 0 is the entry for no sync, so 1 means that the collection found was selected
        // without the user's doing.
        QCOMPARE(books->currentIndex(), 1);
        QVERIFY(control<QLabel>(&dialog, 107)->text().contains("Gefunden"));
        control<QCheckBox>(&dialog, 109)->setChecked(true);
        dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/abgleich.png")); // for a look
        control<QPushButton>(&dialog, 1)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const SyncSettings stored = ReadSyncSettings();
        QCOMPARE(stored.url, server.Url());
        QCOMPARE(stored.user, std::string(DavServer::User));
        QVERIFY(stored.addressBook.find("/anna/contacts/addressbook/") != std::string::npos);
        QVERIFY(stored.calendar.find("/anna/calendars/calendar/") != std::string::npos);
        // Only box 109 was ticked, so it must have set the switch for the exit and left the one
        // for the start alone.
        QVERIFY(!stored.atStart && stored.atExit);
        const std::string ini = fileText(SettingsFile::SettingsFilePath());
        // Finding the section proves that the file was read. With an empty text the password check
        // below would pass without showing anything.
        QVERIFY(ini.find("[ABGLEICH]") != std::string::npos);
        QVERIFY(ini.find(DavServer::Password) == std::string::npos);
        // The message that the password is kept for this session only.
        const std::vector<std::string> messages = env.messageTexts();
        QCOMPARE(messages.size(), std::size_t(1));
        QVERIFY(messages[0].find("bis zum Programmende") != std::string::npos);
    }

    void syncNowSyncsTheOpenTablesAndReports() {
        DavServer server(DavServerKind::Radicale);
        QVERIFY2(server.Running(), server.Log().c_str());
        TestEnvironment env;
        env.createDatabase();
        WriteAddressTable(env.dataDir, NumberedAddresses(4));
        // The collections, made by another client.
        QCoreApplication::processEvents();
        {
            DavClient client(DavServer::User, DavServer::Password);
            const Discovery found = Discover(client, QUrl(QString::fromStdString(server.Url())));
            QVERIFY(found.ok);
            const Created book = CreateCollection(client, found.addressHome, CollectionKind::Addresses);
            const Created calendar = CreateCollection(client, found.calendarHome, CollectionKind::Calendar);
            QVERIFY(book.ok && calendar.ok);
            // The members are given by position: server address, user, address book, calendar.
            QVERIFY(WriteSyncSettings({server.Url(), DavServer::User, book.collection.url.toString().toStdString(),
                                       calendar.collection.url.toString().toStdString()}));
        }
        int asked = 0;
        // Counts its calls, and gives the password only for the user from the settings; for
        // another name it returns nothing, as if the user had cancelled.
        SetPasswordPrompt([&](QWidget*, const QString& user) -> std::optional<QString> {
            ++asked;
            return user == DavServer::User ? std::optional<QString>(DavServer::Password) : std::nullopt;
        });
        FrameOptions options;
        options.testChildren = false;
        options.registerWindows = RegisterFeatures;
        StartedFrame started(env, options);
        // The bar button, named by its hint.
        BarButton* button = started.frame.topBar()->button(Command::SyncNow);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Gleicht Adressen und Termine mit dem Server ab"));
        QVERIFY(button->toolTip().startsWith(button->accessibleName()));
        started.frame.topBar()->grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/abgleich-leiste.png")); // for a look
        // The same command is sent twice, by the button and then directly. The first run uploads
        // the four addresses, the second must find nothing left to do, and the password is asked
        // for in the first only.
        QTest::mouseClick(button, Qt::LeftButton);
        started.frame.sendCommand(Command::SyncNow);
        QCOMPARE(asked, 1); // once per session
        const std::vector<std::string> messages = env.messageTexts();
        // Messages from before the two syncs may come first, so the reports are counted from the
        // end: with five messages they are those at index 3 and 4.
        QVERIFY(messages.size() >= 2);
        const std::string& first = messages[messages.size() - 2];
        QVERIFY2(first.find("Adressen: 4 hochgeladen") != std::string::npos, first.c_str());
        QVERIFY2(first.find("Termine: 0 hochgeladen") != std::string::npos, first.c_str());
        const std::string& second = messages.back();
        QVERIFY2(second.find("Adressen: 0 hochgeladen, 0 geholt") != std::string::npos, second.c_str());
        QVERIFY(fileText(SettingsFile::SettingsFilePath()).find(DavServer::Password) == std::string::npos);
    }

    void syncsQuietlyAtStartAndAtExit() {
        DavServer server(DavServerKind::Radicale);
        QVERIFY2(server.Running(), server.Log().c_str());
        TestEnvironment env;
        env.createDatabase();
        WriteAddressTable(env.dataDir, NumberedAddresses(2));
        const Collections made = makeCollections(server);
        SyncSettings settings = settingsFor(server.Url(), made);
        settings.atStart = settings.atExit = true;
        QVERIFY(WriteSyncSettings(settings));
        SetPasswordPrompt([](QWidget*, const QString&) { return std::optional<QString>(DavServer::Password); });
        FrameOptions options;
        options.testChildren = false;
        options.registerWindows = RegisterFeatures;
        StartedFrame started(env, options);
        // The sync at start may still be running when the frame is up, so the server is asked
        // repeatedly until both addresses are there. Waiting here also makes sure that the card
        // added next is left for the sync at exit.
        QTRY_COMPARE(itemsOn(made.book), 2);
        // Meanwhile a phone adds a card; closing the program fetches it.
        {
            DavClient phone(DavServer::User, DavServer::Password);
            // resolved() appends the name only because the collection's URL ends in a slash;
            // otherwise it would replace the last part of the path. If-None-Match with * lets the
            // PUT succeed only where nothing exists yet.
            const DavReply put =
                phone.Send("PUT", made.book.resolved(QUrl("phone.vcf")),
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nN:Zett;Zoe;;;\r\nFN:Zoe Zett\r\nEND:VCARD\r\n",
                           {{"Content-Type", "text/vcard"}, {"If-None-Match", "*"}});
            QVERIFY(put.Ok());
        }
        started.frame.close();
        QVERIFY(!started.frame.isVisible());
        // The two addresses of its own and the one from the phone. Nothing waits after close(), so
        // the sync at exit must have written its result before close() returns.
        QCOMPARE(addressTable()->RecordCount(), 3);
        QVERIFY(!anyMessageNames(env, "Abgleich"));
    }

    void aServerThatDoesNotAnswerNeverKeepsTheProgramFromEnding() {
        SilentServer silent;
        TestEnvironment env;
        env.createDatabase();
        // These collections exist nowhere; the paths only have to lead to the silent port, where
        // the first request already hangs.
        SyncSettings settings = settingsFor(silent.Url(), {QUrl(QString::fromStdString(silent.Url() + "anna/book/")),
                                                           QUrl(QString::fromStdString(silent.Url() + "anna/cal/"))});
        settings.atExit = true;
        QVERIFY(WriteSyncSettings(settings));
        SetPasswordPrompt([](QWidget*, const QString&) { return std::optional<QString>(DavServer::Password); });
        FrameOptions options;
        options.testChildren = false;
        options.registerWindows = RegisterFeatures;
        StartedFrame started(env, options);
        bool progressShown = false;
        // Has to be set before close(), which does not return while the sync is waiting. The timer
        // fires in the event loop that runs meanwhile and presses the cancel button. It fires
        // once, so the progress window must be visible after 300 ms, or progressShown stays false.
        QTimer::singleShot(300, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<ProgressDialog*>(window); progress && progress->isVisible()) {
                    progressShown = true;
                    progress->cancelButton()->click();
                }
        });
        started.frame.close();
        QVERIFY(progressShown);
        QVERIFY(!started.frame.isVisible());
        // Cancelled by the user: nothing to tell.
        QVERIFY(!anyMessageNames(env, "Abgleich"));
    }

    void aSelfSignedCertificateIsTrustedOnlyAsConfirmed() {
        DavServer server(DavServerKind::RadicaleTls);
        QVERIFY2(server.Running(), server.Log().c_str());
        TestEnvironment env;
        env.createDatabase();
        // Read before the certificate is renewed, since afterwards the server reports only the new
        // one.
        const QString first = QString::fromStdString(server.Fingerprint());
        const Collections made = makeCollections(server);
        QVERIFY(!made.book.isEmpty() && !made.calendar.isEmpty());
        {
            SyncDialog dialog(nullptr);
            control<QLineEdit>(&dialog, 101)->setText(QString::fromStdString(server.Url()));
            control<QLineEdit>(&dialog, 102)->setText(DavServer::User);
            control<QLineEdit>(&dialog, 103)->setText(DavServer::Password);
            // Not confirmed (the box's answer is no): nothing is found.
            control<QPushButton>(&dialog, 104)->click();
            QVERIFY(control<QLabel>(&dialog, 107)->text().contains(QStringLiteral("Zertifikat")));
            // The one message is the question about the certificate; the refusal itself is told in
            // the dialog's label, not in a second box.
            QCOMPARE(env.messageTexts().size(), std::size_t(1));
            QVERIFY(showsFingerprint(env.messageTexts()[0], first));
            // Confirmed: found, and kept with OK.
            env.ui.AnswerNext(MessageAnswer::Yes);
            // The Yes set above holds for the next question only, which is why it comes directly
            // before the click that brings it up.
            control<QPushButton>(&dialog, 104)->click();
            QVERIFY(control<QLabel>(&dialog, 107)->text().contains(QStringLiteral("Gefunden")));
            control<QPushButton>(&dialog, 1)->click();
        }
        // The confirmed fingerprint has to be in the settings file now, as the frame started below
        // compares the server's certificate with it.
        QCOMPARE(QString::fromStdString(ReadSyncSettings().pinnedFingerprint), first);

        // Another certificate: asked again with a warning; refused, no sync.
        QVERIFY2(server.RenewCertificate(), server.Log().c_str());
        const QString second = QString::fromStdString(server.Fingerprint());
        SetPasswordPrompt([](QWidget*, const QString&) { return std::optional<QString>(DavServer::Password); });
        FrameOptions options;
        options.testChildren = false;
        options.registerWindows = RegisterFeatures;
        StartedFrame started(env, options);
        // Taken after the frame has started, so its own messages do not count. The refused sync
        // then adds two: the question at index before, and the report as the last.
        const std::size_t before = env.messageTexts().size();
        started.frame.sendCommand(Command::SyncNow);
        const std::vector<std::string> messages = env.messageTexts();
        QCOMPARE(messages.size(), before + 2);
        const QString warning = QString::fromStdString(messages[before]);
        QVERIFY(warning.startsWith(QStringLiteral("Achtung")));
        // The warning has to show both fingerprints, the one offered now and the one kept, so that
        // the user can compare them.
        QVERIFY(showsFingerprint(messages[before], second) && showsFingerprint(messages[before], first));
        QVERIFY2(messages.back().find("Zertifikat") != std::string::npos, messages.back().c_str());
        // A refusal must leave the kept fingerprint as it was; otherwise the next sync would
        // accept the new certificate without asking.
        QCOMPARE(QString::fromStdString(ReadSyncSettings().pinnedFingerprint), first);
        // Confirmed: the sync runs and the new one is kept.
        env.ui.AnswerNext(MessageAnswer::Yes);
        started.frame.sendCommand(Command::SyncNow);
        // The test wrote no addresses, so nothing is uploaded; the report itself shows that the
        // sync got past the certificate this time.
        QVERIFY2(env.messageTexts().back().find("Adressen: 0 hochgeladen") != std::string::npos,
                 env.messageTexts().back().c_str());
        QCOMPARE(QString::fromStdString(ReadSyncSettings().pinnedFingerprint), second);
    }
};

} // namespace orvita::testing

// Makes the main function, which creates the QApplication the widgets need and runs the slots. The
// moc file is included below because the class with Q_OBJECT is defined in this source file, not
// in a header.
QTEST_MAIN(orvita::testing::SyncWindowsTest)
#include "SyncWindowsTest.moc"
