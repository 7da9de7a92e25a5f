// The program's side of the sync, against a real Radicale on loopback:
// "Abgleich…" finds the collections and stores its settings (never the
// password, which without a secret store is kept for the session only),
// and "Jetzt abgleichen" syncs the open tables and reports.

#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/sync/DavServer.h"

#include "app/Features.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "sync/Discovery.h"
#include "sync/Sync.h"
#include "sync/SyncDialog.h"
#include "sync/SyncSettings.h"
#include "util/SettingsFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <fstream>

namespace orvita::testing {

template <typename T> T* control(QWidget* parent, int id) {
    for (T* widget : parent->findChildren<T*>())
        if (widget->property("controlId").toInt() == id)
            return widget;
    return nullptr;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SyncWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // No secret store here: the password must stay in memory.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    }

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
        QCOMPARE(books->currentIndex(), 1);
        QVERIFY(control<QLabel>(&dialog, 107)->text().contains("Gefunden"));
        dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/abgleich.png")); // for a look
        control<QPushButton>(&dialog, 1)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const SyncSettings stored = ReadSyncSettings();
        QCOMPARE(stored.url, server.Url());
        QCOMPARE(stored.user, std::string(DavServer::User));
        QVERIFY(stored.addressBook.find("/anna/contacts/addressbook/") != std::string::npos);
        QVERIFY(stored.calendar.find("/anna/calendars/calendar/") != std::string::npos);
        const std::string ini = fileText(SettingsFile::SettingsFilePath());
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
            QVERIFY(WriteSyncSettings({server.Url(), DavServer::User, book.collection.url.toString().toStdString(),
                                       calendar.collection.url.toString().toStdString()}));
        }
        int asked = 0;
        SetPasswordPrompt([&](QWidget*, const QString& user) -> std::optional<QString> {
            ++asked;
            return user == DavServer::User ? std::optional<QString>(DavServer::Password) : std::nullopt;
        });
        FrameOptions options;
        options.testChildren = false;
        options.registerWindows = RegisterFeatures;
        StartedFrame started(env, options);
        started.frame.sendCommand(Command::SyncNow);
        started.frame.sendCommand(Command::SyncNow);
        QCOMPARE(asked, 1); // once per session
        const std::vector<std::string> messages = env.messageTexts();
        QVERIFY(messages.size() >= 2);
        const std::string& first = messages[messages.size() - 2];
        QVERIFY2(first.find("Adressen: 4 hochgeladen") != std::string::npos, first.c_str());
        QVERIFY2(first.find("Termine: 0 hochgeladen") != std::string::npos, first.c_str());
        const std::string& second = messages.back();
        QVERIFY2(second.find("Adressen: 0 hochgeladen, 0 geholt") != std::string::npos, second.c_str());
        QVERIFY(fileText(SettingsFile::SettingsFilePath()).find(DavServer::Password) == std::string::npos);
    }
};

} // namespace orvita::testing

QTEST_MAIN(orvita::testing::SyncWindowsTest)
#include "SyncWindowsTest.moc"
