/*
 * Paints the marker pictures with QPainter and hands them out as cached pixmaps. AppointmentPixmap
 * looks a picture up by kind and pixel ratio and calls render on a miss; render takes the size
 * from AppointmentPictureSize, clears a pixmap and lets the draw function of that kind paint on
 * it. The draw functions use logical coordinates, so their numbers have to stay inside the size
 * given for their kind. QPixmap and the unlocked static cache bind all of this to the GUI thread.
 */
#include "appointments/AppointmentPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <utility>

namespace orvita {
namespace {

void drawGreenHook(QPainter& p) {
    p.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(1.5, 5.5);
    path.lineTo(4.2, 8.3);
    path.lineTo(9.6, 1.5);
    p.drawPath(path);
}

void drawRedCross(QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 1.5), QPointF(9, 8.5));
    p.drawLine(QPointF(9, 1.5), QPointF(2, 8.5));
}

void drawClock(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(255, 255, 224));
    p.drawEllipse(QRectF(1, 1, 13, 13));
    p.setPen(QPen(QColor(0, 0, 128), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 7.5), QPointF(7.5, 3.5));
    p.drawLine(QPointF(7.5, 7.5), QPointF(10.5, 9));
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 4; ++i) {
        // Quarter turns give the four hour marks, 5 from the centre: i = 1 lands on (7.5, 12.5),
        // the bottom, as y grows downwards.
        const double a = i * M_PI / 2;
        p.drawPoint(QPointF(7.5 + 5 * std::cos(a), 7.5 + 5 * std::sin(a)));
    }
}

void drawPaper(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(8.5, 0.5);
    sheet.lineTo(11.5, 3.5);
    sheet.lineTo(11.5, 13.5);
    sheet.lineTo(2.5, 13.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(210, 210, 210));
    QPainterPath corner;
    corner.moveTo(8.5, 0.5);
    corner.lineTo(8.5, 3.5);
    corner.lineTo(11.5, 3.5);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    for (double y : {5.5, 7.5, 9.5, 11.5})
        p.drawLine(QPointF(4, y), QPointF(10, y));
}

void drawPeriodic(QPainter& p) {
    // A calendar sheet with a round arrow: the appointment comes back.
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 11, 12));
    p.fillRect(QRectF(1, 2, 10, 3), QColor(160, 0, 0));
    p.setPen(QPen(QColor(96, 96, 96), 1));
    for (double x : {3.5, 6.5, 9.5})
        for (double y : {7.5, 10.5})
            p.drawPoint(QPointF(x, y));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 96, 192), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring(7.5, 6.5, 7.5, 7.5);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The ring
    // runs from 60 to 330 degrees and leaves a gap at the right; the arrow head sits on its 60
    // degree end.
    p.drawArc(ring, 60 * 16, 270 * 16);
    p.setBrush(QColor(0, 96, 192));
    p.setPen(Qt::NoPen);
    QPainterPath head;
    head.moveTo(13.2, 5.3);
    head.lineTo(15.8, 8.6);
    head.lineTo(11.6, 8.9);
    head.closeSubpath();
    p.drawPath(head);
}

QPixmap render(AppointmentPicture picture, qreal ratio) {
    const QSize size = AppointmentPictureSize(picture);
    // Rounded up so that no edge is cut at fractional ratios: 11 x 10 at 1.25 becomes 14 x 13
    // device pixels.
    QPixmap pixmap(
        QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio))));
    // Has to come before the painter opens, which takes its scale from the pixmap.
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap has undefined content, so it is cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case AppointmentPicture::GreenHook: drawGreenHook(painter); break;
    case AppointmentPicture::RedCross: drawRedCross(painter); break;
    case AppointmentPicture::Clock: drawClock(painter); break;
    case AppointmentPicture::Paper: drawPaper(painter); break;
    case AppointmentPicture::Periodic: drawPeriodic(painter); break;
    }
    return pixmap;
}

} // namespace

QSize AppointmentPictureSize(AppointmentPicture picture) {
    switch (picture) {
    case AppointmentPicture::GreenHook:
    case AppointmentPicture::RedCross: return {11, 10};
    case AppointmentPicture::Clock: return {15, 15};
    case AppointmentPicture::Paper: return {14, 14};
    case AppointmentPicture::Periodic: return {16, 15};
    }
    return {};
}

const QPixmap& AppointmentPixmap(AppointmentPicture picture, qreal devicePixelRatio) {
    static std::map<std::pair<int, int>, QPixmap> cache;
    // The ratio goes into the key as whole hundredths, 1.25 as 125, so no floating-point values
    // are compared.
    const std::pair<int, int> key{static_cast<int>(picture), static_cast<int>(std::lround(devicePixelRatio * 100))};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, render(picture, devicePixelRatio)).first;
    // Entries of a std::map stay in place when others are added, so references handed out earlier
    // remain valid.
    return found->second;
}

} // namespace orvita
