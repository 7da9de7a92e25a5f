// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/LabelSheetPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvita {

LabelSheetPicture::LabelSheetPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LabelSheetPicture"));
    setMinimumSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// The picture keeps its own copy of the sheet, so later changes to the caller's object show only
// after another call. firstLabel is not checked here: a value above the sheet's label count paints
// every label grey.
void LabelSheetPicture::showSheet(const LabelSheet& sheet, int firstLabel, std::size_t labels) {
    sheet_ = sheet;
    first_ = firstLabel;
    labels_ = labels;
    update();
}

// The smaller scale wins, so neither side leaves the widget, and the 2 pixels held back leave room
// for the outline. At 150 x 212 the scales are 148/210 = 0.705 and 210/297 = 0.707, giving a page
// of 148 x 209.3 at (1, 1.3).
QRectF LabelSheetPicture::pageRect() const {
    // A4 upright, as large as the widget allows, centred.
    const double scale = std::min((width() - 2) / SheetWidthMm, (height() - 2) / SheetHeightMm);
    const QSizeF size(SheetWidthMm * scale, SheetHeightMm * scale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QRectF LabelSheetPicture::labelRect(int index) const {
    const QRectF page = pageRect();
    // The width alone gives the scale for both axes, since pageRect keeps the proportions of A4.
    const double scale = page.width() / SheetWidthMm;
    const LabelPlace place = LabelPosition(sheet_, index);
    return QRectF(page.x() + place.x * scale, page.y() + place.y * scale, sheet_.width * scale, sheet_.height * scale);
}

// Tests the same rectangles that paintEvent draws, so a click hits what is seen. Gaps and margins
// give 0; on an edge shared by two labels the lower number wins.
int LabelSheetPicture::labelAt(QPointF point) const {
    for (int index = 0; index < sheet_.labelsPerSheet(); ++index)
        if (labelRect(index).contains(point))
            return index + 1;
    return 0;
}

void LabelSheetPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(pageRect(), Qt::white);
    painter.setPen(QPen(Qt::darkGray, 0));
    painter.drawRect(pageRect());
    const int perSheet = sheet_.labelsPerSheet();
    // The 0-based index just past the last filled label: first label 5 with 3 addresses gives 7,
    // so indices 4 to 6 are filled.
    const auto filledUpTo = static_cast<long long>(first_ - 1) + static_cast<long long>(labels_);
    for (int index = 0; index < perSheet; ++index) {
        QColor fill = Qt::white;
        if (index < first_ - 1)
            fill = QColor(0xC8, 0xC8, 0xC8); // used already
        else if (index < filledUpTo)
            fill = QColor(0xB4, 0xCD, 0xF0); // an address goes here
        painter.fillRect(labelRect(index), fill);
        painter.drawRect(labelRect(index));
    }
}

void LabelSheetPicture::mousePressEvent(QMouseEvent* event) {
    if (const int label = labelAt(event->position()); label > 0 && event->button() == Qt::LeftButton)
        emit labelClicked(label);
}

} // namespace orvita
