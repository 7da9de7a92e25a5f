#include "frame/BarButton.h"

#include "frame/BarPictures.h"
#include "widgets/ControlId.h"

#include <QPainter>

namespace orvita {

BarButton::BarButton(int command, QWidget* parent)
    : QAbstractButton(parent), command_(command), up_(barPicture(command, false)), down_(barPicture(command, true)),
      disabled_(disabledBarPicture(command)) {
    setProperty(ControlIdProperty, command);
    setObjectName(QStringLiteral("button%1").arg(command));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(barPictureSize(command));
}

QSize BarButton::sizeHint() const { return barPictureSize(command_); }

void BarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, !isEnabled() ? disabled_ : isDown() ? down_ : up_);
}

} // namespace orvita
