// At twice the pixel density (QT_SCALE_FACTOR=2, set for this test) the bar
// pictures and the program icon are drawn for the screen's pixels, not drawn
// at the old size and blown up: a picture blown up from single pixels has
// only uniform 2 x 2 blocks, one drawn at the density has detail inside them.

#include "frame/AboutDialog.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/SpeedBar.h"
#include "tests/frame/FrameTestSupport.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QTest>

using namespace orvita;
using namespace orvita::testing;

namespace {

// How many of the 2 x 2 device-pixel blocks (one logical pixel each) hold
// more than one colour.
int blocksWithDetail(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                ++count;
        }
    return count;
}

// A picture is sharp at density 2 when it has twice the pixels of its
// logical size and detail within a good share of its edge blocks.
void verifySharp(const QPixmap& picture, QSize logical, const char* what) {
    QVERIFY2(picture.devicePixelRatio() == 2.0, what);
    QCOMPARE(picture.size(), logical * 2);
    const int detail = blocksWithDetail(picture.toImage());
    QVERIFY2(detail >= 20, qPrintable(QStringLiteral("%1: %2 blocks with detail").arg(what).arg(detail)));
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ApplyLook(*qApp);
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }
    void barButtonsAreSharp_data();
    void barButtonsAreSharp();
    void programIconAndPictureAreSharp();
};

void HighDensityTest::barButtonsAreSharp_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("help") << int(Command::Help) << true << false;
    QTest::newRow("print, wider") << int(Command::Print) << true << false;
    QTest::newRow("first, pressed") << int(Command::First) << true << true;
    QTest::newRow("delete, disabled") << int(Command::Delete) << false << false;
}

void HighDensityTest::barButtonsAreSharp() {
    QFETCH(int, command);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    StartedFrame started;
    BarButton* button = started.frame.topBar()->button(command);
    QVERIFY(button);
    button->setEnabled(enabled);
    button->setDown(pressed);
    verifySharp(button->grab(), button->size(), "bar button");
}

void HighDensityTest::programIconAndPictureAreSharp() {
    StartedFrame started;
    verifySharp(started.frame.windowIcon().pixmap(QSize(32, 32), 2.0), QSize(32, 32), "window icon");
    verifySharp(ProgramPicture(240, 110), QSize(240, 110), "program picture");
}

QTEST_MAIN(HighDensityTest)
#include "HighDensityTest.moc"
