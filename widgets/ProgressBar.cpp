#include "widgets/ProgressBar.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace orvita {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressBar"));
    // Everything is painted here; no background erase between paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double ProgressBar::percent() const {
    const double unit = total_ / 100.0;
    if (!(unit > 0.0))
        return -1.0;
    return done_ / unit;
}

ProgressBar::Picture ProgressBar::picture() const {
    Picture result;
    const double p = percent();
    if (p < 0.0)
        return result;
    result.barWidth = static_cast<int>(std::trunc(width() / 100.0 * p));
    result.wholePercent = static_cast<int>(std::trunc(p));
    return result;
}

void ProgressBar::SetTotal(double value) {
    total_ = value;
    repaintIfChanged();
}

void ProgressBar::SetDone(double value) {
    done_ = value;
    repaintIfChanged();
}

void ProgressBar::repaintIfChanged() {
    if (picture() == shown_)
        return;
    // repaint(), not update(): the caller is inside a long loop that does not
    // return to the event loop until it is done.
    repaint();
}

void ProgressBar::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    shown_ = picture();
    if (shown_.wholePercent < 0)
        return;
    const int barWidth = std::min(shown_.barWidth, width());
    if (barWidth > 0)
        painter.fillRect(QRect(0, 1, barWidth, height() - 1), colour_);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::number(shown_.wholePercent) + QStringLiteral(" %");
    const int x = width() / 2 - 20;
    const QRect textRect(x, 5, width() - x, height() - 5);
    // Black on the empty part, white where the dark fill has reached the
    // text, so the figure stays readable all the way to 100 %.
    const QRect filled(0, 0, barWidth, height());
    painter.setClipRect(rect().adjusted(barWidth, 0, 0, 0));
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (barWidth > 0) {
        painter.setClipRect(filled);
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

} // namespace orvita
