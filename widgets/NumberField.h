#pragma once

// The entry field of an address number: digits only, at most six, with spin
// arrows stepping by one. A right click asks for a number through
// rightClicked() instead of opening a menu (the address window offers the
// next free number there).

#include <QLineEdit>
#include <QSpinBox>

namespace orvita {

class NumberField : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int Maximum = 999999;

    explicit NumberField(QWidget* parent = nullptr);

    // The number typed, 0 when the field is empty.
    int number();
    QLineEdit* editor() const { return lineEdit(); }

signals:
    void rightClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace orvita
