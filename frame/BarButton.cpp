/*
 * Shows one of three cached pictures according to the button's state, and fills that cache while
 * painting, when the screen's ratio is known.
 */
#include "frame/BarButton.h"

#include "frame/BarPictures.h"
#include "widgets/ControlId.h"

#include <QPainter>

namespace orvita {

BarButton::BarButton(int command, QWidget* parent) : QAbstractButton(parent), command_(command) {
    setProperty(ControlIdProperty, command);
    setObjectName(QStringLiteral("button%1").arg(command));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(BarPictureSize(command));
}

QSize BarButton::sizeHint() const { return BarPictureSize(command_); }

void BarButton::drawPicturesFor(qreal ratio) {
    ratio_ = ratio;
    up_ = BarPicture(command_, false, ratio);
    down_ = BarPicture(command_, true, ratio);
    disabled_ = DisabledBarPicture(command_, ratio);
}

void BarButton::paintEvent(QPaintEvent*) {
    // ratio_ starts at 0, so the first paint fills the pixmaps; later ones reuse them until the
    // ratio changes.
    if (devicePixelRatioF() != ratio_)
        drawPicturesFor(devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, !isEnabled() ? disabled_ : isDown() ? down_ : up_);
}

} // namespace orvita
