#include "widgets/DateField.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace orvita {

DateField::DateField(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setMaxLength(MaxLength);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
}

void DateField::setDate(DayNumber day) {
    lineEdit()->setText(QString::fromLatin1(FormatDate(day)));
    setModified(false);
}

DayNumber DateField::date() const {
    const ParsedDate parsed = ParseDate(lineEdit()->text().toStdString());
    if (!parsed.valid)
        return Today();
    return DateToDayNumber(parsed.date);
}

QString DateField::fieldText() const { return lineEdit()->text(); }

bool DateField::isModified() const { return lineEdit()->isModified(); }

void DateField::setModified(bool modified) { lineEdit()->setModified(modified); }

// The mask: one or two digits, a point, one or two digits, a point, up to
// four digits; anything on the way there may be typed.
QValidator::State DateField::validate(QString& input, int&) const {
    static const QRegularExpression complete(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$"));
    static const QRegularExpression partial(QStringLiteral("^(\\d{0,2}(\\.(\\d{0,2}(\\.\\d{0,4})?)?)?)?$"));
    if (complete.match(input).hasMatch())
        return QValidator::Acceptable;
    return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const {
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void DateField::stepBy(int steps) {
    const int caret = lineEdit()->cursorPosition();
    const DatePart part = DatePartAtCaret(caret);
    DayNumber day = date();
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        day = StepDate(day, part, steps < 0 ? StepDirection::Down : StepDirection::Up);
    lineEdit()->setText(QString::fromLatin1(FormatDate(day)));
    lineEdit()->setModified(true);
    lineEdit()->setCursorPosition(caret);
}

} // namespace orvita
