#pragma once

// The program's grey 3-D look: the Fusion style with a light-grey palette for
// the whole application, and the shared pens, brushes and drawing helpers the
// bars, the status line and the grids paint with. Raised frames have white
// top and left edges and grey (127, 127, 127) right and bottom edges; sunken
// frames the other way round.

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRect>
#include <QString>

class QApplication;
class QPainter;
class QPixmap;

namespace orvita {

// The light grey of windows, bars and cells: RGB 192, 192, 192.
inline const QColor LightGrey{192, 192, 192};

void ApplyLook(QApplication& application);

const QBrush& lightGreyBrush();
const QBrush& windowBrush();
const QPen& greyPen();
const QPen& whitePen();
const QPen& blackPen();

// Fills the rectangle shrunk by depth - 1 with light grey when fill is set,
// then draws depth rings of raised edges from the outside in.
void drawRaisedFrame(QPainter& painter, const QRect& rect, bool fill, int depth);
void drawSunkenFrame(QPainter& painter, const QRect& rect, bool fill, int depth);
// A raised one-pixel cell, filled light grey when fill is set.
void drawHeaderCell(QPainter& painter, const QRect& rect, bool fill);
// A filled header cell with the text 5 pixels from the left, vertically
// centred, on one line; with mnemonic set an "&" underlines the next letter.
void drawTextCell(QPainter& painter, int x, int y, int width, int height, const QString& text, bool mnemonic = false);
void drawStretchedBitmap(QPainter& painter, const QPixmap& bitmap, int x, int y, int width, int height);

} // namespace orvita
