#pragma once

// One button of a speed bar: its command number is its control id and its
// picture comes from barPicture(command). A disabled button shows its
// picture greyed and does not react. It never takes the keyboard focus.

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
    int command_;
    QPixmap up_;
    QPixmap down_;
    QPixmap disabled_;
};

} // namespace orvita
