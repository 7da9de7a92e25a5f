// The shared 3-D drawing helpers, checked pixel by pixel.

#include "widgets/Look3D.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace orvita;

namespace {

// Has each drawing helper paint onto a small solid-blue image, then reads single pixels back and
// compares colours. The canvas is blue because no helper is expected to paint blue, so a pixel
// that is still blue was left alone. Each test draws inside an inner block, whose end destroys the
// painter and so finishes painting before the image is read. Expected positions follow from the 20
// by 12 canvas, whose last column is 19 and last row 11.
const QColor White(255, 255, 255);
const QColor Grey(127, 127, 127);
const QColor Blue(0, 0, 255);

QImage canvas() {
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(Blue);
    return image;
}

} // namespace

class Look3DTest : public QObject {
    Q_OBJECT
private slots:
    void raisedFrameOfDepthTwo();
    void sunkenFrameWithoutFill();
    void headerCellLeavesItsOuterRing();
    void textCellWritesBlackText();
};

void Look3DTest::raisedFrameOfDepthTwo() {
    QImage image = canvas();
    {
        QPainter p(&image);
        drawRaisedFrame(p, QRect(0, 0, 20, 12), true, 2);
    }
    // Each pass checks one ring of the frame: i = 0 reads x 0 and 19, y 0 and 11; i = 1 reads x 1
    // and 18, y 1 and 10. The other coordinate is 5, clear of the corners where white and grey
    // edges meet.
    for (int i : {0, 1}) {
        QCOMPARE(image.pixelColor(5, i), White);     // top
        QCOMPARE(image.pixelColor(i, 5), White);     // left
        QCOMPARE(image.pixelColor(19 - i, 5), Grey); // right
        QCOMPARE(image.pixelColor(5, 11 - i), Grey); // bottom
    }
    QCOMPARE(image.pixelColor(10, 6), LightGrey);
}

void Look3DTest::sunkenFrameWithoutFill() {
    QImage image = canvas();
    {
        QPainter p(&image);
        drawSunkenFrame(p, QRect(0, 0, 20, 12), false, 1);
    }
    QCOMPARE(image.pixelColor(5, 0), Grey);
    QCOMPARE(image.pixelColor(0, 5), Grey);
    QCOMPARE(image.pixelColor(19, 5), White);
    QCOMPARE(image.pixelColor(5, 11), White);
    // With the fill flag false the inside keeps the canvas colour.
    QCOMPARE(image.pixelColor(10, 6), Blue);
}

void Look3DTest::headerCellLeavesItsOuterRing() {
    QImage image = canvas();
    {
        QPainter p(&image);
        drawHeaderCell(p, QRect(0, 0, 20, 12), true);
    }
    // Filled light grey, edges drawn one pixel in.
    QCOMPARE(image.pixelColor(5, 0), LightGrey);
    QCOMPARE(image.pixelColor(5, 1), White);
    QCOMPARE(image.pixelColor(1, 5), White);
    QCOMPARE(image.pixelColor(18, 5), Grey);
    QCOMPARE(image.pixelColor(5, 10), Grey);
}

void Look3DTest::textCellWritesBlackText() {
    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(Blue);
    {
        QPainter p(&image);
        drawTextCell(p, 0, 0, 80, 20, QStringLiteral("NAME1"));
    }
    int dark = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 2; y < 18; ++y)
            dark += image.pixelColor(x, y).lightness() < 60;
    QCOMPARE(dark, 0); // the text starts 5 pixels in
    dark = 0;
    for (int x = 5; x < 60; ++x)
        for (int y = 2; y < 18; ++y)
            dark += image.pixelColor(x, y).lightness() < 60;
    // Only a minimum is asked for, since the exact number of dark pixels depends on the font and
    // its smoothing.
    QVERIFY(dark > 10);
}

QTEST_MAIN(Look3DTest)
#include "Look3DTest.moc"
