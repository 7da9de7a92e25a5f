// Handing a URL to the desktop through a stand-in xdg-open on the PATH: its
// exit status decides, and an opener that goes on running (the program it
// started runs in its place) counts as success.

#include "frame/DesktopOpener.h"
#include "frame/QtUserInteraction.h"
#include "tests/support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class DesktopOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void exitStatusOfTheOpenerDecides_data();
    void exitStatusOfTheOpenerDecides();
    void noOpenerAtAllFails();
};

namespace {

// Puts an xdg-open with this script body first on the PATH for the scope.
class FakeOpener {
public:
    explicit FakeOpener(const QByteArray& body) : path_(qgetenv("PATH")) {
        const QString script = QString::fromStdString(directory_.path()) + QStringLiteral("xdg-open");
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QByteArray::fromStdString(directory_.path()) + ":" + path_);
    }
    ~FakeOpener() { qputenv("PATH", path_); }
    std::string log() const { return directory_.path() + "log"; }

private:
    orvita::testing::TemporaryDirectory directory_;
    QByteArray path_;
};

} // namespace

void DesktopOpenerTest::exitStatusOfTheOpenerDecides_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no program for tel: (exit 3)") << QByteArray("exit 3") << false;
    QTest::newRow("opener failed (exit 4)") << QByteArray("exit 4") << false;
    QTest::newRow("program found") << QByteArray("echo \"$1\" > \"$(dirname \"$0\")/log\"") << true;
    QTest::newRow("program runs on in the opener's place") << QByteArray("sleep 5") << true;
}

void DesktopOpenerTest::exitStatusOfTheOpenerDecides() {
    QFETCH(QByteArray, body);
    QFETCH(bool, opened);
    FakeOpener opener(body);
    QElapsedTimer clock;
    clock.start();
    orvita::QtUserInteraction desktop;
    QCOMPARE(desktop.OpenUrl("tel:+497111234"), opened);
    // Never waits for a program the opener started.
    QVERIFY(clock.elapsed() < 4000);
    if (body.startsWith("echo")) {
        QFile log(QString::fromStdString(opener.log()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("tel:+497111234\n"));
    }
}

void DesktopOpenerTest::noOpenerAtAllFails() {
    const QByteArray path = qgetenv("PATH");
    orvita::testing::TemporaryDirectory empty;
    qputenv("PATH", QByteArray::fromStdString(empty.path()));
    const bool opened = orvita::OpenWithDesktop(QStringLiteral("tel:0711"));
    qputenv("PATH", path);
    QVERIFY(!opened);
}

QTEST_MAIN(DesktopOpenerTest)
#include "DesktopOpenerTest.moc"
