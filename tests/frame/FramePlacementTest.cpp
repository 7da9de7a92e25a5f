// Where the frame opens: fitted to the screen the first time, as it was left
// afterwards. Run on a 1920 x 1080 screen at scale factor 2 (set for this
// test), which leaves the program 960 x 540 logical pixels.

#include "frame/FramePlacement.h"
#include "app/Features.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "tests/frame/FrameTestSupport.h"
#include "util/SettingsFile.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using namespace orvita;
using namespace orvita::testing;

// fitted() checks FittedFrameGeometry on plain rectangles passed in as data, so those rows do not
// depend on the real screen. The other two tests show a real MainFrame through ShowFrameAsKept and
// do depend on it.
class FramePlacementTest : public QObject {
    Q_OBJECT
private slots:
    // A failure here stops the whole run, so a missing scale factor shows up as one clear error
    // instead of odd geometry later.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 960, 540)); }
    void fitted_data();
    void fitted();
    void theWholeFrameFitsADenseScreen();
    void placeAndMaximisedAreKeptForTheNextStart_data();
    void placeAndMaximisedAreKeptForTheNextStart();
};

void FramePlacementTest::fitted_data() {
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect wide(0, 0, 1920, 1080);
    // A null kept rectangle stands for a first start. The frame then gets 85 percent of each side,
    // 1920 to 1632 and 1080 to 918, and half the rest as margin: (1920 - 1632) / 2 = 144 and (1080
    // - 918) / 2 = 81.
    QTest::newRow("first start on a wide screen: most of it, centred") << QRect() << wide << QRect(144, 81, 1632, 918);
    QTest::newRow("first start on a small screen: the minimum, never beyond the screen")
        << QRect() << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400);
    QTest::newRow("kept place on the screen: as it was")
        << QRect(100, 50, 900, 700) << wide << QRect(100, 50, 900, 700);
    QTest::newRow("kept place larger than the screen now: shrunk and moved onto it")
        << QRect(300, 200, 2500, 1400) << wide << QRect(0, 0, 1920, 1080);
    // The kept left edge, 2500, lies beyond the screen's last column, 1919, so nothing overlaps
    // and the result equals that of a first start.
    QTest::newRow("kept place on a screen that is gone: fitted anew")
        << QRect(2500, 100, 900, 700) << wide << QRect(144, 81, 1632, 918);
    QTest::newRow("second screen to the right")
        << QRect(2000, 100, 900, 700) << QRect(1920, 0, 1920, 1080) << QRect(2000, 100, 900, 700);
}

void FramePlacementTest::fitted() {
    QFETCH(QRect, kept);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(FittedFrameGeometry(kept, available, QSize(800, 560)), expected);
}

void FramePlacementTest::theWholeFrameFitsADenseScreen() {
    TestEnvironment env;
    env.createDatabase();
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures, .show = false});
    MainFrame& frame = started.frame;
    ShowFrameAsKept(frame);
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.sendCommand(Command::OpenAppointmentWindow);
    frame.sendCommand(Command::OpenAddressList);
    // Layout requests are posted events; they have to be handled before the sizes below are
    // measured.
    QCoreApplication::processEvents();
    const QRect screen = frame.screen()->availableGeometry();
    QVERIFY2(
        screen.contains(frame.geometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // Nothing in the frame asks for more than the screen has.
    QVERIFY2(frame.minimumSizeHint().height() <= screen.height(),
             qPrintable(QString::number(frame.minimumSizeHint().height())));
    QVERIFY(frame.minimumSizeHint().width() <= screen.width());
}

void FramePlacementTest::placeAndMaximisedAreKeptForTheNextStart_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("a frame left at its own place") << false;
    QTest::newRow("a maximised frame") << true;
}

void FramePlacementTest::placeAndMaximisedAreKeptForTheNextStart() {
    QFETCH(bool, maximised);
    TestEnvironment env;
    env.createDatabase();
    // Ends at x 740 and y 530, inside 960 x 540, so restoring it needs no shrinking or moving.
    const QRect place(40, 50, 700, 480);
    {
        // The block destroys the first frame before the second is made, while env outlives both
        // and carries the kept settings across.
        StartedFrame started(env, {.show = false});
        ShowFrameAsKept(started.frame);
        QVERIFY(QTest::qWaitForWindowExposed(&started.frame));
        QVERIFY(!started.frame.isMaximized());
        // Set before maximising, so that this becomes the normal geometry the maximised frame goes
        // back to.
        started.frame.setGeometry(place);
        if (maximised)
            started.frame.showMaximized();
        QVERIFY(started.frame.close());
    }

    StartedFrame again(env, {.show = false});
    ShowFrameAsKept(again.frame);
    QVERIFY(QTest::qWaitForWindowExposed(&again.frame));
    QCOMPARE(again.frame.isMaximized(), maximised);
    // Maximised, it keeps the place it goes back to.
    QCOMPARE(maximised ? again.frame.normalGeometry() : again.frame.geometry(), place);
}

QTEST_MAIN(FramePlacementTest)
#include "FramePlacementTest.moc"
