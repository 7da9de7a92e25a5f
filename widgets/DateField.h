#pragma once

// The entry field of a date: day, month and a four-digit year of any
// century, separated by points ("5.3.2003" or "05.03.2003", at most 11
// characters). A two-digit year goes through the year window (ParseEntryDate),
// and once the field is left it shows what it read as DD.MM.YYYY, so the user
// sees the century that will be stored. Its spin arrows step the day, the
// month or the year, by where the caret stands (places 0-2 day, 3-5 month,
// further the year).

#include "util/Dates.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace orvita {

class DateField : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr int MaxLength = 11;

    explicit DateField(QWidget* parent = nullptr);

    // Shows the date as DD.MM.YYYY and clears the modification flag.
    void setDate(DayNumber day);
    // The date of the text; today when it is empty or not a date.
    DayNumber date() const;
    // Whether the text is a date the field takes.
    bool holdsDate() const;
    QString fieldText() const;
    QLineEdit* editor() const { return lineEdit(); }
    bool isModified() const;
    void setModified(bool modified);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    void showFullYear();
};

} // namespace orvita
