#include "widgets/DateField.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace orvita {

DateField::DateField(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setMaxLength(MaxLength);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &DateField::showFullYear);
}

void DateField::setDate(DayNumber day) {
    lineEdit()->setText(QString::fromLatin1(FormatDate(day)));
    setModified(false);
}

DayNumber DateField::date() const {
    const ParsedDate parsed = ParseEntryDate(lineEdit()->text().toStdString());
    if (!parsed.valid)
        return Today();
    return DateToDayNumber(parsed.date);
}

bool DateField::holdsDate() const { return ParseEntryDate(lineEdit()->text().toStdString()).valid; }

// Day and month as typed (31.02. stays until it is stored and read back),
// the year in full.
void DateField::showFullYear() {
    const ParsedDate parsed = ParseEntryDate(lineEdit()->text().toStdString());
    if (!parsed.valid)
        return;
    const QString full = QStringLiteral("%1.%2.%3")
                             .arg(parsed.date.Day, 2, 10, QLatin1Char('0'))
                             .arg(parsed.date.Month, 2, 10, QLatin1Char('0'))
                             .arg(parsed.date.Year, 4, 10, QLatin1Char('0'));
    if (full == lineEdit()->text())
        return;
    const bool modified = isModified();
    lineEdit()->setText(full);
    setModified(modified);
}

QString DateField::fieldText() const { return lineEdit()->text(); }

bool DateField::isModified() const { return lineEdit()->isModified(); }

void DateField::setModified(bool modified) { lineEdit()->setModified(modified); }

// The mask: one or two digits, a point, one or two digits, a point, up to
// four digits; anything on the way there may be typed, and a year of two or
// four digits completes it.
QValidator::State DateField::validate(QString& input, int&) const {
    static const QRegularExpression complete(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.(\\d{2}|\\d{4})$"));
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
