/*
 * Edits one appointment on a working copy: fill() loads the controls from the record, transfer()
 * checks them and builds a new record, and save() writes that to the table and then replaces the
 * caller's record. The document link lives in withFile_ and file_ rather than in a control, so the
 * buttons change those two and transfer() picks them up. Record and table are held by reference
 * and must outlive the dialog.
 */
#include "appointments/AppointmentDialog.h"

#include "appointments/DocumentLink.h"
#include "database/AppointmentTable.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/UserInteraction.h"
#include "ui_TERMINDLG.h"
#include "util/DateTimeKey.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QFile>

#include <algorithm>

namespace orvita {
namespace {

constexpr std::size_t TextLength = 80;
constexpr std::size_t InfoLength = 256;
// FILE keeps 255 characters; a longer path would be cut and name another file.
constexpr std::size_t FileLength = 255;
// The range spans exactly 100 years, so the two-digit year of a key stands for one year: 60 is
// 1960 and 59 is 2059.
constexpr int FirstKeyYear = 1960;
constexpr int LastKeyYear = 2059;

// The lead of a stored appointment: start less reminder in minutes, the
// reminder's own date counted (a lead past midnight carried it into the
// previous day); 0 when the reminder lies after the start (put off).
int storedLead(const AppointmentRecord& record) {
    // A key shorter than ten characters lacks part of its date or time, so no lead can be worked
    // out.
    if (record.Termin.size() < 10 || record.Mahner.size() < 10)
        return 0;
    const long long days = static_cast<long long>(ParseKeyDate(record.Termin)) - ParseKeyDate(record.Mahner);
    // Start 0:10 and reminder 23:55 the day before: one day gives 1440 minutes, the clock times
    // give 10 - 1435 = -1425, and the lead is 15.
    const long long minutes = days * 24 * 60 + MinutesBetween(ParseKeyTime(record.Termin), ParseKeyTime(record.Mahner));
    // 9999 is the most the lead field holds; a stored lead above 500 is shown but refused by
    // checkMinutes() on saving.
    return static_cast<int>(std::clamp<long long>(minutes, 0, 9999));
}

} // namespace

AppointmentDialog::AppointmentDialog(AppointmentRecord& record, Mode mode, AppointmentTable& table, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TERMINDLG>()), record_(record), mode_(mode), table_(table) {
    ui_->setupUi(this);
    LimitInput(*ui_->descriptionField, 49);
    // Each box clears the other only when it is switched on. The clearing raises toggled(false),
    // which does nothing, so the two handlers do not chase each other and both boxes may be off.
    connect(ui_->remindBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui_->doneBox->setChecked(false);
    });
    connect(ui_->doneBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui_->remindBox->setChecked(false);
    });
    connect(ui_->saveButton, &QPushButton::clicked, this, &AppointmentDialog::save);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "TERMINDLG"); });
    connect(ui_->changeButton, &QPushButton::clicked, this, &AppointmentDialog::chooseDocument);
    connect(ui_->unlinkButton, &QPushButton::clicked, this, &AppointmentDialog::unlinkDocument);
    connect(ui_->editButton, &QPushButton::clicked, this, &AppointmentDialog::openDocument);
    fill();
}

AppointmentDialog::~AppointmentDialog() = default;

void AppointmentDialog::fill() {
    const AppointmentRecord& r = record_;
    ui_->timeField->setTime(ParseKeyTime(r.Termin));
    // The record keeps two times and no lead, so an existing appointment's lead is worked out from
    // its keys; a new one starts at 15 whatever its keys hold.
    ui_->leadField->setValue(mode_ == Mode::New ? 15 : storedLead(r));
    ui_->dateField->setDate(ParseKeyDate(r.Termin));
    ui_->notesField->setStoredText(r.Info.substr(0, NotesEdit::MaxLength));
    ui_->descriptionField->setText(uiText(r.Text.substr(0, 49)));
    ui_->descriptionField->setCursorPosition(0);
    ui_->descriptionField->deselect();
    ui_->remindBox->setChecked(r.Status == StatusReminderArmed);
    ui_->doneBox->setChecked(r.Status == StatusDone);
    withFile_ = r.WithFile;
    file_ = r.File;
    // file_ keeps its path even when the flag is not 1; only the display stays blank.
    ui_->documentField->setText(withFile_ == 1 ? QFile::decodeName(QByteArray::fromStdString(file_)) : QString());
}

bool AppointmentDialog::transfer(AppointmentRecord& into) {
    // Starting from a copy carries over what no control shows, such as RecordNo, which save()
    // needs to find the record.
    AppointmentRecord r = record_;
    const std::string description = Win1252Text(*ui_->descriptionField);
    if (description.empty()) {
        ui_->descriptionField->setFocus();
        return false;
    }
    // Open is the ground state; the reminder box may raise it to armed, and the done box is read
    // last and so has the final word.
    r.Status = StatusOpen;

    DayNumber day = Today();
    const QString dateText = ui_->dateField->fieldText().trimmed();
    if (!dateText.isEmpty()) {
        const ParsedDate parsed = ParseDate(dateText.toStdString());
        // The day is also held against the length of its month, so 31.04. is refused; the date is
        // looked at only once it has parsed.
        if (!parsed.valid || parsed.date.Day > DaysInMonth(parsed.date)) {
            messageBox(this, "Das Datum ist ung\xFCltig!", ProgramCaption, MessageIcon::Exclamation,
                       MessageButtons::Ok);
            ui_->dateField->setFocus();
            return false;
        }
        if (parsed.date.Year < FirstKeyYear || parsed.date.Year > LastKeyYear) {
            messageBox(this, "Termine sind nur von 1960 bis 2059 m\xF6glich!", ProgramCaption, MessageIcon::Exclamation,
                       MessageButtons::Ok);
            ui_->dateField->setFocus();
            return false;
        }
        day = DateToDayNumber(parsed.date);
    }

    const QString timeText = ui_->timeField->editor()->text().trimmed();
    const ParsedTime time = ParseTime(timeText.toStdString());
    if (!timeText.isEmpty() && !time.valid) {
        messageBox(this, "Die Uhrzeit ist ung\xFCltig!", ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        ui_->timeField->setFocus();
        return false;
    }
    if (!ui_->leadField->checkMinutes())
        return false;
    const ClockTime start = timeText.isEmpty() ? 0 : time.time;
    r.Termin = MakeDateTimeKey(day, start);

    bool stays = false;
    if (ui_->remindBox->isChecked()) {
        r.Status = StatusReminderArmed;
        const DayNumber today = Today();
        // The start is tested, not the reminder: at 14:00 an appointment for 14:10 with a lead of
        // 15 minutes is accepted, though its reminder falls at 13:55. A start at the current time
        // still counts as ahead.
        if (day < today || (day == today && start < Now())) {
            messageBox(this,
                       "Zeitpunkt ist schon vor\xFC"
                       "ber!",
                       ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
            ui_->remindBox->setChecked(false);
            // The armed copy is dropped at the end, because stays keeps it from reaching the
            // caller.
            stays = true;
        }
    }
    // Written without a reminder too, so that fill() can show the same lead when the appointment
    // is opened again.
    r.Mahner = ReminderKey(day, start, ui_->leadField->value());
    r.Text = description.substr(0, TextLength);
    r.Info = ui_->notesField->storedText().substr(0, InfoLength);
    if (ui_->doneBox->isChecked())
        r.Status = StatusDone;
    r.WithFile = withFile_;
    r.File = file_;
    if (stays)
        return false;
    into = r;
    return true;
}

void AppointmentDialog::save() {
    AppointmentRecord r;
    if (!transfer(r))
        return;
    // A save that fails is told with its reason and the dialog stays open,
    // so nothing typed is lost.
    const auto failed = [this] {
        warnFailedSave(this, "Der Termin konnte nicht gespeichert werden!", table_.LastWriteStatus());
    };
    if (mode_ == Mode::New) {
        // The buffer is emptied first so that nothing of the record read last slips into the new
        // one.
        table_.ClearBuffer();
        StoreAppointment(r, table_);
        if (!table_.Append())
            return failed();
        r.RecordNo = table_.RecordNo();
    } else {
        // The table must stand on the record before its fields are set, since Update() writes the
        // current one.
        if (!table_.GoToRecord(r.RecordNo))
            return failed();
        StoreAppointment(r, table_);
        if (!table_.Update())
            return failed();
    }
    // The table already holds the new values here, so the caller's record follows even if the
    // Sync() below fails.
    record_ = r;
    // Written but perhaps not on the disk: said, and the dialog closes (a
    // second save would store the appointment twice).
    if (!table_.Sync())
        failed();
    accept();
}

void AppointmentDialog::chooseDocument() {
    const std::string path = CurrentUserInteraction().ChooseOpenFile(
        "Dokument ausw\xE4hlen", DocumentStartDirectory(withFile_ == 1 ? file_ : std::string()), "Dokumente (*.*)",
        this);
    if (path.empty())
        return;
    // The length counts bytes, so an umlaut in a UTF-8 file name takes two of the 255.
    if (path.size() > FileLength) {
        messageBox(this,
                   "Der Pfad des Dokuments ist zu lang (h\xF6"
                   "chstens 255 Zeichen)!",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    file_ = path;
    withFile_ = 1;
    ui_->documentField->setText(QFile::decodeName(QByteArray::fromStdString(file_)));
}

void AppointmentDialog::unlinkDocument() {
    if (withFile_ != 1)
        return;
    if (!askYesNo(this, "Verkn\xFCpfung wirklich l\xF6sen?"))
        return;
    ui_->documentField->clear();
    // file_ is left alone; the flag decides whether a link exists, and transfer() stores both.
    withFile_ = 0;
}

void AppointmentDialog::openDocument() {
    if (withFile_ == 1)
        OpenLinkedDocument(this, file_);
}

bool AppointmentDialog::run(AppointmentRecord& record, Mode mode, AppointmentTable& table, QWidget* parent) {
    AppointmentDialog dialog(record, mode, table, parent);
    return RunDialog(dialog) == QDialog::Accepted;
}

} // namespace orvita
