/*
 * Shows a drawn envelope scaled into a frame. The image is painted once on first use and shared
 * from then on. A new envelope size and a resize of the frame both lead to the same placement
 * step, which gets the rectangle from the layout function and moves the child picture there. The
 * picture's paint event then stretches the image over that rectangle.
 */
#include "printing/EnvelopeWidgets.h"

#include "printing/EnvelopeLayout.h"

#include <QPainter>

namespace orvita {

EnvelopeBlockEdit::EnvelopeBlockEdit(QWidget* parent) : LimitedTextEdit(Limit, parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

EnvelopePicture::EnvelopePicture(QWidget* parent) : QWidget(parent) {}

const QImage& EnvelopePicture::image() {
    static const QImage picture = [] {
        // A DL envelope, 2 pixels per mm: the stamp at the top right, the
        // sender's lines at the top left, the address in the window.
        QImage image(440, 220, QImage::Format_RGB32);
        image.fill(QColor(250, 248, 238));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(90, 90, 90), 4));
        painter.drawRect(QRectF(2, 2, 436, 216));
        painter.setPen(QPen(QColor(170, 40, 40), 3));
        painter.setBrush(QColor(236, 196, 120));
        painter.drawRect(QRectF(366, 18, 54, 64));
        painter.setPen(QPen(QColor(160, 160, 160), 5));
        // Three lines at y 34, 48 and 62; the first ends at x 150, the others at 120.
        for (int line = 0; line < 3; ++line)
            painter.drawLine(QPointF(30, 34 + 14 * line), QPointF(line == 0 ? 150 : 120, 34 + 14 * line));
        painter.setPen(QPen(QColor(60, 60, 60), 7));
        for (int line = 0; line < 4; ++line)
            painter.drawLine(QPointF(190, 120 + 20 * line), QPointF(line == 1 ? 330 : 370, 120 + 20 * line));
        return image;
    }();
    return picture;
}

void EnvelopePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image());
}

EnvelopePreviewFrame::EnvelopePreviewFrame(QWidget* parent) : QFrame(parent) {}

void EnvelopePreviewFrame::showEnvelope(int width, int height) {
    // The size is kept because later resizes lay the picture out again without a new call.
    width_ = width;
    height_ = height;
    place();
}

void EnvelopePreviewFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    place();
}

void EnvelopePreviewFrame::place() {
    // Without a picture child there is nothing to move; the stored size serves the next call.
    auto* picture = findChild<EnvelopePicture*>();
    if (!picture)
        return;
    const QRect where = layoutEnvelopePreview(width_, height_, size());
    picture->setGeometry(where);
    // An empty rectangle from the layout hides the picture.
    picture->setVisible(!where.isEmpty());
    picture->update();
}

} // namespace orvita
