/*
 * Lays out a row or column of command buttons, with an optional date display at the right end, and
 * reports clicks by command number. Positions come from a running cursor that addButton and
 * addSpace move on, so the order of these calls is the order on screen. The cursor and the largest
 * button also give the size hints. The display is not part of that sum: a resize places it in the
 * room left over or hides it.
 */
#include "frame/SpeedBar.h"

#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace orvita {
namespace {
// Weekday, four-digit year, two blanks and the time: "Di, 12.12.1995  20:22"
// needs 21 characters.
constexpr int DateDisplayLength = 24;
} // namespace

SpeedBar::SpeedBar(Qt::Orientation orientation, bool withDateDisplay, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("SpeedBar.top") : QStringLiteral("SpeedBar.side"));
    setFocusPolicy(Qt::NoFocus);
    // Without this the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, LightGrey);
    setPalette(grey);
    if (orientation_ == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    if (withDateDisplay) {
        dateDisplay_ = new QLineEdit(QStringLiteral("DATUM"), this);
        dateDisplay_->setProperty(ControlIdProperty, Command::DateDisplay);
        dateDisplay_->setReadOnly(true);
        dateDisplay_->setAccessibleName(uiText("Datum und Uhrzeit"));
        dateDisplay_->setMaxLength(DateDisplayLength);
        dateDisplay_->setFocusPolicy(Qt::NoFocus);
        dateDisplay_->setAlignment(Qt::AlignCenter);
        dateDisplay_->resize(145, 25);
    }
}

void SpeedBar::addButton(int command) {
    auto* button = new BarButton(command, this);
    const QSize size = button->size();
    // The cursor of the bar's own direction moves; across it the bar grows to its largest button.
    // In a horizontal bar a button of 30 by 26 at x 40 moves nextX_ to 73 and makes barHeight_ at
    // least 32.
    if (orientation_ == Qt::Horizontal) {
        button->move(nextX_, 4);
        nextX_ += size.width() + 3;
        barHeight_ = std::max(barHeight_, size.height() + 6);
    } else {
        button->move(4, nextY_);
        nextY_ += size.height() + 2;
        barWidth_ = std::max({barWidth_, size.width() + 6, 20});
    }
    connect(button, &QAbstractButton::clicked, this, [this, command] { emit clicked(command); });
    connect(button, &QAbstractButton::pressed, this, [this, command] { emit pressed(command); });
    connect(button, &QAbstractButton::released, this, [this, command] { emit released(command); });
    buttons_.push_back(button);
    updateGeometry();
}

void SpeedBar::addSpace(int pixels) {
    if (orientation_ == Qt::Horizontal)
        nextX_ += pixels;
    else
        nextY_ += pixels;
    updateGeometry();
}

// Finds the first button with this command; on nullptr, enabling or disabling a command this bar
// lacks changes no button.
BarButton* SpeedBar::button(int command) const {
    for (BarButton* b : buttons_)
        if (b->command() == command)
            return b;
    return nullptr;
}

void SpeedBar::enableButton(int command) {
    if (BarButton* b = button(command))
        b->setEnabled(true);
    update();
}

void SpeedBar::disableButton(int command) {
    if (BarButton* b = button(command))
        b->setEnabled(false);
    update();
}

void SpeedBar::setDateText(const QString& text) {
    if (dateDisplay_)
        dateDisplay_->setText(text.left(DateDisplayLength));
}

QSize SpeedBar::sizeHint() const {
    if (orientation_ == Qt::Horizontal)
        return {nextX_, std::max(barHeight_, 20)};
    return {barWidth_, nextY_};
}

QSize SpeedBar::minimumSizeHint() const {
    // No width is demanded, so the buttons do not keep the window from being made narrower.
    if (orientation_ == Qt::Horizontal)
        return {0, std::max(barHeight_, 20)};
    return {barWidth_, 0};
}

void SpeedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawRaisedFrame(painter, rect(), true, 1);
}

void SpeedBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeDateDisplay();
}

void SpeedBar::placeDateDisplay() {
    if (!dateDisplay_)
        return;
    // With 150 pixels or fewer after the last button the display is hidden. At a width of 800 it
    // covers x 625 to 770, ending 30 pixels short of the right edge.
    if (width() - nextX_ <= 150) {
        dateDisplay_->hide();
        return;
    }
    dateDisplay_->setGeometry(width() - 175, 10, 145, 25);
    dateDisplay_->show();
}

} // namespace orvita
