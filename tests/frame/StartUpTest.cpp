// What runs before the frame: single instance and the Qt version check.

#include "frame/StartUp.h"
#include "tests/support/TemporaryDirectory.h"

#include <QProcess>
#include <QTest>

using namespace orvita;

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefused();
    void lockOfAFinishedProgramIsTakenOver();
    void qtRuntimeVersion_data();
    void qtRuntimeVersion();
    void versionMessageNamesTheVersionNeeded();
};

void StartUpTest::secondInstanceIsRefused() {
    testing::TemporaryDirectory directory;
    const QString place = QString::fromStdString(directory.path());
    {
        SingleInstance first(place);
        QVERIFY(first.acquired());
        SingleInstance second(place);
        QVERIFY(!second.acquired());
    }
    // Once the first one has ended, the next start runs.
    SingleInstance again(place);
    QVERIFY(again.acquired());
}

void StartUpTest::lockOfAFinishedProgramIsTakenOver() {
    testing::TemporaryDirectory directory;
    const QString place = QString::fromStdString(directory.path());
    // A lock file naming a process that no longer runs, as a crash leaves it.
    QProcess finished;
    finished.start(QStringLiteral("/bin/true"));
    QVERIFY(finished.waitForFinished());
    const qint64 gonePid = finished.processId() > 0 ? finished.processId() : 999999;
    testing::WriteBytes(directory.path() + "orvita.lock",
                        std::to_string(gonePid) + "\norvita\n" + QSysInfo::machineHostName().toStdString() + "\n");
    SingleInstance instance(place);
    QVERIFY(instance.acquired());
}

void StartUpTest::qtRuntimeVersion_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the build's own version") << "6.4.2" << true;
    QTest::newRow("a newer patch") << "6.4.3" << true;
    QTest::newRow("a newer minor, compared as a number") << "6.10.0" << true;
    QTest::newRow("an older patch") << "6.4.1" << false;
    QTest::newRow("an older minor") << "6.3.9" << false;
    QTest::newRow("the previous major") << "5.15.8" << false;
    QTest::newRow("the next major") << "7.0.0" << false;
}

void StartUpTest::qtRuntimeVersion() {
    QFETCH(QString, runtime);
    QFETCH(bool, accepted);
    QCOMPARE(QtRuntimeAccepted(runtime.toStdString(), "6.4.2"), accepted);
}

void StartUpTest::versionMessageNamesTheVersionNeeded() {
    QCOMPARE(QtVersionMessage("6.4.2"),
             std::string("Dieses Programm ben\xF6tigt Qt 6.4.2 oder eine neuere Version 6.x"));
    // The program accepts the libraries it runs with here.
    QVERIFY(QtRuntimeAccepted(qVersion(), QT_VERSION_STR));
}

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
