#pragma once

// One button of a speed bar: its command number is its control id and its
// picture comes from BarPicture(command). A disabled button shows its
// picture greyed and does not react. It never takes the keyboard focus.
// The pictures are drawn for the pixel density of the screen the button is
// on, again when it moves to a screen of another density.

#include <QAbstractButton>

namespace orvita {

class BarButton : public QAbstractButton {
    Q_OBJECT
public:
    BarButton(int command, QWidget* parent);
    int command() const { return command_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawPicturesFor(qreal ratio);

    int command_;
    qreal ratio_ = 0;
    QPixmap up_;
    QPixmap down_;
    QPixmap disabled_;
};

} // namespace orvita
