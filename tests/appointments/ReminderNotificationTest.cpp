// A reminder that comes due while the frame is minimised or another window
// is active also goes to the desktop as a notification; the reminder dialog
// shows as before. Runs on a session bus of its own (dbus-run-session), with
// a notification service of the test's own on a second connection that
// records each call. Without a service the dialog alone shows.

#include "app/Features.h"
#include "database/TableSet.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"
#include "widgets/ControlId.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvita;
using namespace orvita::testing;

namespace {

struct Notification {
    QString appName;
    QString icon;
    QString summary;
    QString body;
};

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationService(const QString& connectionName)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {}
    ~NotificationService() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(bus_.name());
    }
    bool start() {
        return bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots) &&
               bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    std::vector<Notification> received;

public slots:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        received.push_back({appName, icon, summary, body});
        return uint(received.size());
    }

private:
    QDBusConnection bus_;
};

} // namespace

class ReminderNotificationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus"); }
    void init();
    void cleanup();
    void inTheBackgroundTheDesktopIsToldToo_data();
    void inTheBackgroundTheDesktopIsToldToo();
    void withoutANotificationServiceTheDialogStillShows();

private:
    // The program started with one armed appointment due at 10:00, a tick
    // at 10:00, the reminder dialog answered; what it showed.
    QStringList remindAt(const std::function<void(MainFrame&)>& before);

    std::unique_ptr<TestEnvironment> env_;
};

void ReminderNotificationTest::init() {
    env_ = std::make_unique<TestEnvironment>();
    env_->createDatabase();
    env_->setNow(2026, 12, 22, 9, 0);
    QVERIFY(OpenDatabase());
    AppointmentTable& table = *appointmentTable();
    const std::int32_t no =
        AppendAppointment(table, "2612221000", "Zahnarzt <Dr. M\xFCller>", StatusReminderArmed, "Karte & Geld");
    QVERIFY(table.GoToRecord(no));
    AppointmentRecord record = LoadAppointment(table);
    record.Mahner = "2612221000";
    StoreAppointment(record, table);
    QVERIFY(table.Update());
    CloseDatabase();
}

void ReminderNotificationTest::cleanup() {
    CloseDatabase();
    env_.reset();
}

QStringList ReminderNotificationTest::remindAt(const std::function<void(MainFrame&)>& before) {
    QStringList shown;
    ScopedDialogScript script([&shown](QDialog& dialog) {
        shown << findControl<QLineEdit>(dialog, 101)->text();
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    before(started.frame);
    env_->setNow(2026, 12, 22, 10, 0);
    started.frame.timerTick();
    // Let the bus deliver what was sent before the frame goes.
    QTest::qWait(200);
    return shown;
}

void ReminderNotificationTest::inTheBackgroundTheDesktopIsToldToo_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("told");
    QTest::newRow("frame active: the dialog is enough") << 0 << false;
    QTest::newRow("frame minimised") << 1 << true;
    QTest::newRow("another window active") << 2 << true;
}

void ReminderNotificationTest::inTheBackgroundTheDesktopIsToldToo() {
    QFETCH(int, state);
    QFETCH(bool, told);
    NotificationService service(QStringLiteral("notifications"));
    QVERIFY(service.start());
    QWidget other;
    const QStringList shown = remindAt([&](MainFrame& frame) {
        if (state == 0) {
            frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
        } else if (state == 1) {
            frame.showMinimized();
            QTRY_VERIFY(frame.isMinimized());
        } else {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
        }
    });
    QCOMPARE(shown, QStringList{QString::fromUtf8("Zahnarzt <Dr. M\303\274ller>")});
    if (!told) {
        QVERIFY(service.received.empty());
        return;
    }
    QTRY_COMPARE(service.received.size(), std::size_t{1});
    const Notification& n = service.received.front();
    QCOMPARE(n.appName, QStringLiteral("ORVITA"));
    QCOMPARE(n.icon, QStringLiteral("orvita"));
    QCOMPARE(n.summary, QString::fromUtf8("Zahnarzt <Dr. M\303\274ller>"));
    // The body is read as markup by the desktop: escaped, the user's text shows as written.
    QCOMPARE(n.body, QStringLiteral("22.12.2026 10:00\nKarte &amp; Geld"));
}

void ReminderNotificationTest::withoutANotificationServiceTheDialogStillShows() {
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.Notifications")));
    const QStringList shown = remindAt([](MainFrame& frame) { frame.showMinimized(); });
    QCOMPARE(shown.size(), 1);
}

QTEST_MAIN(ReminderNotificationTest)
#include "ReminderNotificationTest.moc"
