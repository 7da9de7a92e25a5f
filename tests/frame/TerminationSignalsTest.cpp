// SIGTERM and SIGHUP reach the program as a call from its event loop, so
// that it ends in order; without the guard the default handling is back.

#include "frame/TerminationSignals.h"

#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalsEndTheEventLoopInOrder_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsEndTheEventLoopInOrder() {
        QFETCH(int, signal);
        int quits = 0;
        {
            orvita::TerminationSignals guard([&quits] { ++quits; });
            QVERIFY(::raise(signal) == 0);
            // The handler only notes it: the call comes from the event loop.
            QCOMPARE(quits, 0);
            QTRY_COMPARE(quits, 1);
        }
        // Gone: a child that gets the signal ends by it as usual.
        const pid_t child = ::fork();
        if (child == 0) {
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        QVERIFY(::waitpid(child, &status, 0) == child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
    }
};

QTEST_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
