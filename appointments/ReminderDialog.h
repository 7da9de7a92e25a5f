#pragma once

// The two reminder dialogs, both "Termin - Erinnerung": "TERMINWARNDLG" for
// a one-off appointment, "PERTERWARNDLG" for a periodic one. Description
// (101), notes (102), date (103) and time (104) are shown disabled; the
// user puts the reminder off by the minutes in 106 ("&Wieder erinnern in",
// 105) or ends it ("&Nicht mehr erinnern", 107, checked at opening).
// "&Schließen" (1) is the only way out: no close button, Escape does
// nothing. An empty minutes field counts 0.
//
// What the answer changes is done by the reminder check (Reminders.h);
// RegisterReminders makes the frame's clock run that check with these
// dialogs.

#include "appointments/Reminders.h"

#include <QDialog>

namespace orvita {

class MainFrame;

class ReminderDialog : public QDialog {
    Q_OBJECT
public:
    ReminderDialog(const AppointmentRecord& record, QWidget* parent);
    ReminderDialog(const PeriodicAppointment& record, DayNumber today, QWidget* parent);

    ReminderAnswer answer() const;
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setUp(const std::string& text, const std::string& notes, const std::string& date, const std::string& time);
};

// The dialogs above, each run through RunDialog over the window on top.
class DialogReminderPresenter : public ReminderPresenter {
public:
    ReminderAnswer remindOneOff(const AppointmentRecord& record) override;
    ReminderAnswer remindPeriodic(const PeriodicAppointment& record, DayNumber today) override;
};

// Every tick of the frame's clock checks the reminders of the open
// database; the appointment window then shows what changed.
void RegisterReminders(MainFrame& frame);

} // namespace orvita
