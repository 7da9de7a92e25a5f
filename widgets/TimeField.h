#pragma once

// The entry field of a time of day: one or two digits, ":", one or two
// digits ("8:05", at most 5 characters). Its spin arrows step the hour with
// the caret in the first two places, otherwise the quarter hour, wrapping
// within the day.

#include "util/Times.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace orvita {

class TimeField : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr int MaxLength = 5;

    explicit TimeField(QWidget* parent = nullptr);

    // Shows the time as H:MM.
    void setTime(ClockTime time);
    // The time of the text, read without a validity check (empty: 0:00).
    ClockTime time() const;
    QLineEdit* editor() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace orvita
