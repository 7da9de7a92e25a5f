/*
 * Paints bevelled frames and cells and gives the application its matching style and palette. The
 * raised and sunken frames share one path: drawFrame fills, then lays rings through drawEdges, and
 * the two differ just in which pen takes the top left. Header and text cells call drawEdges
 * directly with their own inset. The pens and brushes are shared objects built on first use. Frame
 * and cell helpers leave the painter's pen changed, so a caller sets its own pen afterwards.
 */
#include "widgets/Look3D.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>

namespace orvita {
namespace {

// QRect's right() and bottom() are the last pixels inside, which is where a
// frame draws its right and bottom lines.
void drawEdges(QPainter& painter, const QRect& rect, const QPen& topLeft, const QPen& bottomRight) {
    // The bottom-right pen draws last and so owns the two shared corners, top right and bottom
    // left.
    painter.setPen(topLeft);
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void drawFrame(QPainter& painter, const QRect& rect, bool fill, int depth, bool raised) {
    if (depth < 1)
        depth = 1;
    // The fill reaches out to the innermost ring, which is then drawn over its border. For a 20 by
    // 10 rectangle and depth 2 it covers 18 by 8 pixels; ring 1 runs along its edge and ring 0
    // takes the outermost pixels.
    if (fill)
        painter.fillRect(rect.adjusted(depth - 1, depth - 1, -(depth - 1), -(depth - 1)), LightGrey);
    for (int i = 0; i < depth; ++i) {
        const QRect ring = rect.adjusted(i, i, -i, -i);
        if (raised)
            drawEdges(painter, ring, whitePen(), greyPen());
        else
            drawEdges(painter, ring, greyPen(), whitePen());
    }
}

} // namespace

void ApplyLook(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, LightGrey);
    palette.setColor(QPalette::Button, LightGrey);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Dark, QColor(127, 127, 127));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // setColor without a group sets the role for all groups, so the disabled greys must come after
    // the black ones above or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    application.setPalette(palette);
}

const QBrush& lightGreyBrush() {
    static const QBrush brush(LightGrey);
    return brush;
}

const QBrush& windowBrush() {
    static const QBrush brush(Qt::white);
    return brush;
}

const QPen& greyPen() {
    static const QPen pen(QColor(127, 127, 127), 1);
    return pen;
}

const QPen& whitePen() {
    static const QPen pen(QColor(255, 255, 255), 1);
    return pen;
}

const QPen& blackPen() {
    static const QPen pen(QColor(0, 0, 0), 1);
    return pen;
}

void drawRaisedFrame(QPainter& painter, const QRect& rect, bool fill, int depth) {
    drawFrame(painter, rect, fill, depth, true);
}

void drawSunkenFrame(QPainter& painter, const QRect& rect, bool fill, int depth) {
    drawFrame(painter, rect, fill, depth, false);
}

void drawHeaderCell(QPainter& painter, const QRect& rect, bool fill) {
    if (fill)
        painter.fillRect(rect, lightGreyBrush());
    // The bevel sits one pixel inside, so two adjacent cells show two plain pixels between their
    // edges.
    drawEdges(painter, rect.adjusted(1, 1, -1, -1), whitePen(), greyPen());
}

void drawTextCell(QPainter& painter, int x, int y, int width, int height, const QString& text, bool mnemonic) {
    const QRect cell(x, y, width, height);
    drawHeaderCell(painter, cell, true);
    // drawHeaderCell leaves the grey edge pen set; without this line the text would be grey.
    painter.setPen(blackPen());
    painter.drawText(cell.adjusted(5, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | (mnemonic ? Qt::TextShowMnemonic : 0),
                     text);
}

void drawStretchedBitmap(QPainter& painter, const QPixmap& bitmap, int x, int y, int width, int height) {
    painter.drawPixmap(QRect(x, y, width, height), bitmap);
}

} // namespace orvita
