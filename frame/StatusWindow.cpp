/*
 * Keeps one hint and one idle text and paints whichever applies. Hints come in through setHint or
 * through QStatusBar's messageChanged signal, and both ways meet in takeMessage, which cuts,
 * stores and repaints. Painting and the accessible description both use shownText(), so they
 * agree.
 */
#include "frame/StatusWindow.h"

#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orvita {

StatusWindow::StatusWindow(const std::string& footerText, QWidget* parent)
    : QStatusBar(parent), idleText_(uiText(footerText).left(MaxText)) {
    setObjectName(QStringLiteral("StatusWindow"));
    setSizeGripEnabled(false);
    // The bold copy serves both sizeHint and paintEvent, so the height is measured with the font
    // that is drawn.
    font_ = font();
    font_.setBold(true);
    setAccessibleName(uiText("Statuszeile"));
    setAccessibleDescription(shownText());
    connect(this, &QStatusBar::messageChanged, this, &StatusWindow::takeMessage);
}

void StatusWindow::setHint(const std::string& hint) { takeMessage(uiText(hint)); }

void StatusWindow::takeMessage(const QString& message) {
    const QString cut = message.left(MaxText);
    // Compared after the cut: texts that differ only past character 80 cause no repaint.
    if (cut == hint_)
        return;
    hint_ = cut;
    setAccessibleDescription(shownText());
    update();
}

QSize StatusWindow::sizeHint() const {
    // A font 15 pixels high gives 23; below 12 the minimum of 20 applies.
    const int height = QFontMetrics(font_).height() + 8;
    return {std::max(20, QStatusBar::sizeHint().width()), std::max(20, height)};
}

QSize StatusWindow::minimumSizeHint() const { return {20, sizeHint().height()}; }

void StatusWindow::paintEvent(QPaintEvent*) {
    // QStatusBar's own painting is not called; it would draw its message as well.
    QPainter painter(this);
    drawRaisedFrame(painter, rect(), true, 1);
    painter.setFont(font_);
    painter.setPen(blackPen());
    const QRect textArea = rect().adjusted(8, 3, -2, 0);
    painter.setClipRect(rect().adjusted(0, 0, -2, 0));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownText());
}

} // namespace orvita
