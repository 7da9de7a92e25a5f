#pragma once

// A speed bar: a light-grey band of picture buttons that stand for commands,
// laid out in fixed steps. A horizontal bar puts each button at
// (nextX, 4) and steps nextX by its width + 3; a vertical bar puts it at
// (4, nextY) and steps nextY by its height + 2. addSpace() leaves a gap.
// The top bar also carries the date display (control id 723), shown at
// (width - 175, 10), 145 x 25, while more than 150 pixels remain right of
// the last button, and hidden otherwise.
//
// The bar only reports: clicked(command) when a button is clicked, pressed
// and released around it for the status-line hint. The frame decides where
// a command goes.

#include <QWidget>

#include <vector>

class QLineEdit;

namespace orvita {

class BarButton;

class SpeedBar : public QWidget {
    Q_OBJECT
public:
    SpeedBar(Qt::Orientation orientation, bool withDateDisplay, QWidget* parent = nullptr);

    void addButton(int command);
    void addSpace(int pixels);

    void enableButton(int command);
    void disableButton(int command);
    BarButton* button(int command) const;
    const std::vector<BarButton*>& buttons() const { return buttons_; }

    QLineEdit* dateDisplay() const { return dateDisplay_; }
    void setDateText(const QString& text);

    int nextX() const { return nextX_; }
    int nextY() const { return nextY_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked(int command);
    void pressed(int command);
    void released(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDateDisplay();

    Qt::Orientation orientation_;
    int nextX_ = 2;
    int nextY_ = 0;
    int barWidth_ = 20; // vertical bars: at least the widest button + 6
    int barHeight_ = 0; // horizontal bars: at least the highest button + 6
    std::vector<BarButton*> buttons_;
    QLineEdit* dateDisplay_ = nullptr;
};

} // namespace orvita
