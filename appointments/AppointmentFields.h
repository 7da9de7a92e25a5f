#pragma once

// Controls of the appointment dialogs, made so the .ui files can name them:
// the lead field (digits only, 0..500 minutes; also the put-off minutes of
// the reminder dialogs) and the notes fields (249 characters as stored for
// one-off appointments, 80 for periodic ones).
//
// The lead field takes up to four typed digits, so nothing typed vanishes
// under the caret; the dialog refuses a value past 500 with a message when
// it is read (checkMinutes).

#include "widgets/TextInput.h"

#include <QSpinBox>

namespace orvita {

class LeadField : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int MaxTyped = 9999;
    static constexpr int MaxMinutes = 500;

    explicit LeadField(QWidget* parent = nullptr);
    void stepBy(int steps) override;
    // True within 0..500; otherwise the user is told, the field gets the
    // focus with its text selected, and false.
    bool checkMinutes();

protected:
    StepEnabled stepEnabled() const override;
};

class NotesEdit : public LimitedTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 249;
    explicit NotesEdit(QWidget* parent = nullptr) : LimitedTextEdit(MaxLength, parent) {}
};

class PeriodicNotesEdit : public LimitedTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 80;
    explicit PeriodicNotesEdit(QWidget* parent = nullptr) : LimitedTextEdit(MaxLength, parent) {}
};

} // namespace orvita
