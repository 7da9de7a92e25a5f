/*
 * Limits a spin box to whole numbers from 0 to Maximum and reads blank text as 0.
 */
#include "widgets/NumberField.h"

#include <QContextMenuEvent>
#include <QLineEdit>

namespace orvita {

NumberField::NumberField(QWidget* parent) : QSpinBox(parent) {
    setRange(0, Maximum);
    setSingleStep(1);
    setGroupSeparatorShown(false);
    setAccelerated(true);
    lineEdit()->setMaxLength(6);
}

int NumberField::number() {
    if (lineEdit()->text().trimmed().isEmpty())
        return 0;
    // Commits text still being typed, so that value() matches it.
    interpretText();
    return value();
}

void NumberField::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit rightClicked();
}

} // namespace orvita
