// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The label sheet as "ETIKETTENDLG" shows it: the A4 page scaled into the
// widget, every label outlined; the labels before the first free one grey
// (already used), those the addresses fill on the first sheet filled. A
// click on a label makes it the first free one (labelClicked).

#include "printing/LabelSheet.h"

#include <QWidget>

#include <cstddef>

namespace orvita {

class LabelSheetPicture : public QWidget {
    Q_OBJECT
public:
    explicit LabelSheetPicture(QWidget* parent = nullptr);

    void showSheet(const LabelSheet& sheet, int firstLabel, std::size_t labels);
    // The label (1-based) under a point of the widget; 0 for none.
    int labelAt(QPointF point) const;
    // Where label `index` (0-based) is drawn.
    QRectF labelRect(int index) const;

    QSize sizeHint() const override { return {150, 212}; }

signals:
    void labelClicked(int label);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF pageRect() const;

    LabelSheet sheet_;
    int first_ = 1;
    std::size_t labels_ = 0;
};

} // namespace orvita
