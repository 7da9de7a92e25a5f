/*
 * Shows a reminder for a one-off or periodic appointment, returns the user's answer and hooks the
 * reminder check to the frame's clock. Both constructors load their own form and pass plain texts
 * to setUp, which can serve both because the forms use the same control numbers. On a tick,
 * CheckReminders calls the presenter, which runs a dialog and reads answer from its controls
 * before it is destroyed. Storing the answer is left to that check.
 */
#include "appointments/ReminderDialog.h"

#include "appointments/AppointmentFields.h"
#include "database/TableSet.h"
#include "frame/DesktopNotifier.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "ui_PERTERWARNDLG.h"
#include "ui_TERMINWARNDLG.h"
#include "util/DateTimeKey.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvita {
namespace {

// CustomizeWindowHint drops the default title bar buttons, and only the title itself is asked for
// again.
constexpr Qt::WindowFlags NoSystemMenu = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Stored notes break lines with CR LF; the text field and the notification get a plain LF.
QString notesText(const std::string& win1252) {
    QString text = uiText(win1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

ReminderDialog::ReminderDialog(const AppointmentRecord& record, QWidget* parent) : QDialog(parent, NoSystemMenu) {
    // The Ui object may be temporary, since the widgets it creates belong to the dialog. They are
    // looked up by number afterwards.
    Ui::TERMINWARNDLG().setupUi(this);
    setWindowFlags(NoSystemMenu);
    setUp(record.Text, record.Info, FormatDate(ParseKeyDate(record.Termin)),
          FormatTimeField(ParseKeyTime(record.Termin)));
}

ReminderDialog::ReminderDialog(const PeriodicAppointment& record, DayNumber today, QWidget* parent)
    : QDialog(parent, NoSystemMenu) {
    Ui::PERTERWARNDLG().setupUi(this);
    setWindowFlags(NoSystemMenu);
    setUp(record.Title.Text(), record.Notes.Text(), FormatDate(today), FormatTimeField(record.Time));
}

void ReminderDialog::setUp(const std::string& text, const std::string& notes, const std::string& date,
                           const std::string& time) {
    findControl<QLineEdit>(*this, 101)->setText(uiText(text));
    // Puts the cursor at the start, so that a long text shows its beginning and not its end.
    findControl<QLineEdit>(*this, 101)->setCursorPosition(0);
    findControl<QPlainTextEdit>(*this, 102)->setPlainText(notesText(notes));
    findControl<QLineEdit>(*this, 103)->setText(uiText(date));
    findControl<QLineEdit>(*this, 104)->setText(uiText(time));
    // The minutes are checked only if putting off is chosen; when checkMinutes returns false the
    // dialog stays open.
    connect(findControl<QPushButton>(*this, 1), &QPushButton::clicked, this, [this] {
        if (!findControl<QRadioButton>(*this, 105)->isChecked() || findControl<LeadField>(*this, 106)->checkMinutes())
            accept();
    });
    // Typing minutes means putting off.
    connect(findControl<LeadField>(*this, 106)->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            [this] { findControl<QRadioButton>(*this, 105)->setChecked(true); });
    findControl<QPushButton>(*this, 1)->setFocus();
    // With empty notes the text would end in a line break, which trimmed removes.
    NotifyWhenInBackground(uiText(text),
                           (uiText(date + " " + time) + QStringLiteral("\n") + notesText(notes)).trimmed());
}

ReminderAnswer ReminderDialog::answer() const {
    ReminderAnswer answer;
    answer.putOff = findControl<QRadioButton>(*this, 105)->isChecked();
    const QString minutes = findControl<LeadField>(*this, 106)->cleanText();
    answer.minutes = minutes.isEmpty() ? 0 : minutes.toInt();
    return answer;
}

// result() turns Accepted through the button handler in setUp, so a close request from the window
// system before that is ignored.
void ReminderDialog::closeEvent(QCloseEvent* event) {
    // Only "Schließen" ends the dialog.
    if (result() != QDialog::Accepted)
        event->ignore();
}

namespace {

// A reminder can come up while another modal dialog is open, even an earlier reminder; it then
// becomes that dialog's child.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return MainFrame::instance();
}

ReminderAnswer runReminder(ReminderDialog& dialog) {
    RunDialog(dialog);
    return dialog.answer();
}

} // namespace

ReminderAnswer DialogReminderPresenter::remindOneOff(const AppointmentRecord& record) {
    ReminderDialog dialog(record, dialogParent());
    return runReminder(dialog);
}

ReminderAnswer DialogReminderPresenter::remindPeriodic(const PeriodicAppointment& record, DayNumber today) {
    ReminderDialog dialog(record, today, dialogParent());
    return runReminder(dialog);
}

void RegisterReminders(MainFrame& frame) {
    MainFrame* host = &frame;
    // The handler keeps a pointer to the frame, which must outlive it. The collection and table
    // are fetched anew on each tick, so the handler holds on to neither.
    frame.setClockTickHandler([host] {
        DialogReminderPresenter presenter;
        if (CheckReminders(periodicAppointments(), appointmentTable(), presenter) == 0)
            return;
        // Reached only if a reminder was given; without an open appointment window there is
        // nothing to refresh.
        if (MdiChild* window = host->childWindow(ChildKind::Appointment))
            window->clockTick();
    });
}

} // namespace orvita
