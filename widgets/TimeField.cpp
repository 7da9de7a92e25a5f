/*
 * Edits a time of day as text in a spin box. The line edit's text is the only state: time() parses
 * it at each call, setTime() writes it back formatted, and stepBy() goes through both.
 */
#include "widgets/TimeField.h"

#include <QRegularExpression>

namespace orvita {

TimeField::TimeField(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setMaxLength(MaxLength);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
}

void TimeField::setTime(ClockTime time) { lineEdit()->setText(QString::fromLatin1(FormatTimeField(time))); }

ClockTime TimeField::time() const { return ParseTime(lineEdit()->text().toStdString()).time; }

// Checks the form, not the range: "8:" is Intermediate, "123" Invalid, and "99:99" Acceptable.
QValidator::State TimeField::validate(QString& input, int&) const {
    static const QRegularExpression complete(QStringLiteral("^\\d{1,2}:\\d{1,2}$"));
    static const QRegularExpression partial(QStringLiteral("^(\\d{0,2}(:\\d{0,2})?)?$"));
    if (complete.match(input).hasMatch())
        return QValidator::Acceptable;
    return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled TimeField::stepEnabled() const {
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void TimeField::stepBy(int steps) {
    // Read before setTime(), which moves the caret; putting it back lets the next step change the
    // same unit.
    const int caret = lineEdit()->cursorPosition();
    const TimeUnit unit = TimeUnitAtCaret(caret);
    ClockTime t = time();
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        t = StepTime(t, unit, steps < 0 ? StepDirection::Down : StepDirection::Up);
    setTime(t);
    // setText() clears the modified flag, so a step has to set it again.
    lineEdit()->setModified(true);
    lineEdit()->setCursorPosition(caret);
}

} // namespace orvita
