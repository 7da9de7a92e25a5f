// The progress window: what the bar paints for a value, that it paints at
// once inside a loop that never returns to the event loop, and the dialog's
// message line.

#include "widgets/ProgressDialog.h"
#include "widgets/ProgressBar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace orvita;

namespace {

const QColor barRed(128, 0, 0);

int redPixelsInRow(const QImage& image, int y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)) == barRed)
            ++count;
    return count;
}

} // namespace

class ProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    void barWidthFollowsPercent_data();
    void barWidthFollowsPercent();
    void nothingPaintedWithoutTotal();
    void setDonePaintsAtOnceOnlyWhenThePictureChanges();
    void dialogShowsItselfWithTheMessage();
};

void ProgressDialogTest::barWidthFollowsPercent_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("done");
    QTest::addColumn<int>("barWidth");
    // The bar is 200 pixels wide.
    QTest::newRow("nothing done") << 100.0 << 0.0 << 0;
    QTest::newRow("a quarter of 400 records") << 400.0 << 100.0 << 50;
    QTest::newRow("a third truncates to 66 pixels") << 3.0 << 1.0 << 66;
    QTest::newRow("all done") << 1000.0 << 1000.0 << 200;
    QTest::newRow("past the end stays inside") << 10.0 << 11.0 << 200;
}

void ProgressDialogTest::barWidthFollowsPercent() {
    QFETCH(double, total);
    QFETCH(double, done);
    QFETCH(int, barWidth);
    ProgressBar bar;
    bar.resize(200, 28);
    bar.SetTotal(total);
    bar.SetDone(done);
    const QImage image = bar.grab().toImage();
    // Row 0 is left free; the bar starts at y = 1.
    QCOMPARE(redPixelsInRow(image, 0), 0);
    QCOMPARE(redPixelsInRow(image, 27), barWidth);
    if (barWidth > 0)
        QCOMPARE(QColor(image.pixel(0, 27)), barRed);
}

void ProgressDialogTest::nothingPaintedWithoutTotal() {
    ProgressBar bar;
    bar.resize(200, 28);
    bar.SetTotal(0);
    bar.SetDone(5);
    QCOMPARE(bar.percent(), -1.0);
    QCOMPARE(redPixelsInRow(bar.grab().toImage(), 20), 0);
}

void ProgressDialogTest::setDonePaintsAtOnceOnlyWhenThePictureChanges() {
    ProgressDialog dialog("Tabelle wird durchsucht!");
    QVERIFY(dialog.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ProgressBar& bar = dialog.bar();
    bar.SetTotal(100000);
    // No event loop runs between these calls, as in a real pass.
    int paints = bar.paintCount();
    bar.SetDone(50000);
    QVERIFY(bar.paintCount() > paints);
    paints = bar.paintCount();
    bar.SetDone(50001); // the same whole percent and bar width
    QCOMPARE(bar.paintCount(), paints);
    for (int r = 1; r <= 100000; ++r)
        bar.SetDone(r + 1);
    // At most one paint per pixel of bar width or whole percent.
    QVERIFY(bar.paintCount() - paints <= bar.width() + 101);
    QCOMPARE(static_cast<int>(bar.percent()), 100);
}

void ProgressDialogTest::dialogShowsItselfWithTheMessage() {
    ProgressDialog dialog("Abfrage wird r\374ckg\xE4ngig gemacht! und noch viel mehr Text dahinter");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ORVITA V 2.0"));
    QVERIFY(!dialog.isModal());
    // At most 40 characters of the message, converted from Windows-1252.
    QCOMPARE(dialog.message(), QString::fromUtf8("Abfrage wird rückgängig gemacht! und noc"));
    auto* bar = dialog.findChild<ProgressBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->property("controlId").toInt(), 101);
    const auto labels = dialog.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front()->property("controlId").toInt(), 100);
}

QTEST_MAIN(ProgressDialogTest)
#include "ProgressDialogTest.moc"
