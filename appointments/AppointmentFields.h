#pragma once

// Controls of the appointment dialogs, made so the .ui files can name them:
// the lead field (digits only, at most four, spin arrows within 0..500
// minutes; also the put-off minutes of the reminder dialogs) and the notes
// fields (249 characters as stored for one-off appointments, 80 for
// periodic ones).

#include "widgets/TextInput.h"

#include <QSpinBox>

namespace orvita {

class LeadField : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int MaxTyped = 9999;
    static constexpr int MaxStepped = 500;

    explicit LeadField(QWidget* parent = nullptr);
    void stepBy(int steps) override;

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
