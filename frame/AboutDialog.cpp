/*
 * Puts a freshly painted picture into the about form and closes the dialog as accepted when its
 * button is clicked. ProgramPicture needs no dialog and paints anew on each call.
 */
#include "frame/AboutDialog.h"

#include "ui_ABOUT.h"
#include "widgets/Look3D.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

namespace orvita {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ABOUT>()) {
    ui_->setupUi(this);
    ui_->picture->setPixmap(ProgramPicture(240, 110));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the unique_ptr can delete Ui::ABOUT only where that type is complete; the
// header merely declares it.
AboutDialog::~AboutDialog() = default;

QPixmap ProgramPicture(int width, int height) {
    // Drawn for the densest screen, so that it is sharp wherever it shows.
    const qreal ratio = QGuiApplication::instance() ? qGuiApp->devicePixelRatio() : 1.0;
    // Allocated in device pixels, while the painting below stays in logical ones: 240 by 110 at
    // ratio 2 takes 480 by 220 pixels.
    QPixmap picture(QSize(width, height) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(LightGrey);
    QPainter p(&picture);
    const QRect all(0, 0, width, height);
    drawSunkenFrame(p, all, false, 1);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0, 0, 128));
    sky.setColorAt(1, QColor(64, 96, 192));
    p.fillRect(all.adjusted(2, 2, -2, -2), sky);
    p.setRenderHint(QPainter::Antialiasing);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    // A height of 110 gives a title of 33 pixels and a subtitle of 12. The minimums keep text in
    // very small pictures.
    title.setPixelSize(std::max(10, height * 3 / 10));
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(all.adjusted(0, 0, 0, -height / 4), Qt::AlignCenter, QStringLiteral("ORVITA"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(std::max(7, height / 9));
    p.setFont(sub);
    p.setPen(QColor(255, 255, 160));
    p.drawText(all.adjusted(0, height / 2, 0, -height / 10), Qt::AlignCenter, QStringLiteral("Adressen und Termine"));
    return picture;
}

} // namespace orvita
