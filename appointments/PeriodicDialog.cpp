/*
 * Moves one periodic appointment between the dialog's controls and the copy in work_. The
 * constructor fills the controls from it, and readControls brings dates, time, texts and the
 * reminder tick back before saving or opening the rule dialog. The document link takes another
 * way: its buttons change work_ directly, and the field merely shows the path. index_ says where
 * the copy belongs, -1 meaning a new appointment, and run hands the final place to the caller.
 */
#include "appointments/PeriodicDialog.h"

#include "appointments/DocumentLink.h"
#include "appointments/PeriodicRuleDialog.h"
#include "appointments/ReminderRules.h"
#include "database/PeriodicCollection.h"
#include "database/PeriodicRules.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "ui_PERTERDLG.h"
#include "util/Times.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QFile>

namespace orvita {

PeriodicDialog::PeriodicDialog(PeriodicCollection& collection, int index, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PERTERDLG>()), collection_(collection), index_(index) {
    ui_->setupUi(this);
    // readControls does not look at the result of Title.Set, so it relies on this limit.
    LimitInput(*ui_->descriptionField, static_cast<int>(periodic_format::TitleSize - 1));
    const PeriodicAppointment* target = collection_.At(index_);
    // Where the collection has no such entry the dialog turns to a new appointment, and save
    // inserts it instead of writing back.
    if (!target)
        index_ = -1;
    work_ = target ? *target : NewPeriodicAppointment();
    connect(ui_->saveButton, &QPushButton::clicked, this, &PeriodicDialog::save);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "PERTERDLG"); });
    connect(ui_->ruleButton, &QPushButton::clicked, this, &PeriodicDialog::changeRule);
    connect(ui_->changeButton, &QPushButton::clicked, this, &PeriodicDialog::chooseDocument);
    connect(ui_->unlinkButton, &QPushButton::clicked, this, &PeriodicDialog::unlinkDocument);
    connect(ui_->editButton, &QPushButton::clicked, this, &PeriodicDialog::openDocument);
    fill();
}

PeriodicDialog::~PeriodicDialog() = default;

void PeriodicDialog::fill() {
    ui_->startField->setDate(work_.StartDate);
    ui_->endField->setDate(work_.EndDate);
    ui_->timeField->setTime(work_.Time);
    ui_->descriptionField->setText(uiText(work_.Title.Text()));
    ui_->descriptionField->setCursorPosition(0);
    ui_->notesField->setStoredText(work_.Notes.Text());
    // Never unchecked here: a second fill keeps what the user ticked.
    if (work_.Remind == 1)
        ui_->remindBox->setChecked(true);
    // The path is decoded as a file name and not through uiText like the description, because its
    // bytes follow the file system's encoding.
    ui_->documentField->setText(
        work_.HasDocument == 1 ? QFile::decodeName(QByteArray::fromStdString(work_.DocumentPath.Text())) : QString());
    showRule();
}

void PeriodicDialog::showRule() {
    // When the rule yields no text, the line keeps what it showed before.
    if (const std::optional<std::string> rule = RuleText(work_))
        ui_->ruleText->setText(uiText(*rule));
}

// work_ takes over what was typed even when the result is false; changeRule relies on that. The
// checks run in the order dates, time, description, and a later one is skipped once an earlier one
// has failed, so the user gets one complaint at a time.
bool PeriodicDialog::readControls(Checks checks) {
    work_.StartDate = ui_->startField->date();
    work_.EndDate = ui_->endField->date();
    work_.Remind = ui_->remindBox->isChecked() ? 1 : 0;
    work_.RemindedToday = 0;
    const char* refusal = nullptr;
    if (work_.StartDate == work_.EndDate)
        refusal = "Das Startdatum sollte nicht gleich dem Enddatum sein!";
    else if (work_.EndDate < work_.StartDate)
        refusal = "Das Enddatum sollte nicht vor dem Startdatum liegen!";
    bool ok = refusal == nullptr;
    if (refusal && checks == Checks::Tell) {
        messageBox(this, refusal, ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        ui_->endField->setFocus();
    }
    // A time past 23:59 would never come: its reminder could not be given
    // and the lists could not place it.
    const QString timeText = ui_->timeField->editor()->text().trimmed();
    // An empty field is no reason to refuse. A text such as "25:00" is, and it also leaves work_
    // with the time it had before.
    const ParsedTime time = ParseTime(timeText.toStdString());
    if (ok && !timeText.isEmpty() && !time.valid) {
        ok = false;
        if (checks == Checks::Tell) {
            messageBox(this, "Die Uhrzeit ist ung\xFCltig!", ProgramCaption, MessageIcon::Exclamation,
                       MessageButtons::Ok);
            ui_->timeField->setFocus();
        }
    }
    // What is kept for the rule dialog until then is a time that exists.
    work_.Time = time.valid ? time.time : (timeText.isEmpty() ? ClockTime{0} : work_.Time);
    // The fields hold no more than the record does, so Set cannot refuse.
    work_.Title.Set(Win1252Text(*ui_->descriptionField));
    work_.Notes.Set(ui_->notesField->storedText());
    // Unlinking clears just the flag; the path itself is emptied here, so no stale path is saved.
    if (work_.HasDocument != 1)
        work_.DocumentPath.Set("");
    if (ok && work_.Title.Empty()) {
        if (checks == Checks::Tell)
            ui_->descriptionField->setFocus();
        ok = false;
    }
    return ok;
}

void PeriodicDialog::save() {
    if (!readControls(Checks::Tell))
        return;
    // Must come before the entry is overwritten, since the rules for the reminder state need the
    // appointment as it was stored. For a new one there is none, and At gives null.
    const PeriodicAppointment stored = PeriodicAfterEdit(work_, collection_.At(index_), Today());
    if (PeriodicAppointment* target = collection_.At(index_)) {
        *target = stored;
        // After sorting, another appointment may stand at index_. The search compares whole
        // contents, and among equal entries the last one's index is kept.
        collection_.Resort();
        // Find it again after the resort, for the caller's selection.
        for (int i = 0; i < collection_.Count(); ++i)
            if (*collection_.At(i) == stored)
                index_ = i;
    } else {
        index_ = collection_.Insert(stored);
        // A negative index means the collection took nothing. The dialog stays open with what was
        // typed, and another attempt to save goes down the insert branch again.
        if (index_ < 0) {
            messageBox(this, "Es sind keine weiteren periodischen Termine m\xF6glich!", ProgramCaption,
                       MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
    }
    accept();
}

void PeriodicDialog::changeRule() {
    // The rule dialog works on what was typed; the dates are checked only
    // when saving, so a new appointment (both dates today) gets no complaint.
    readControls(Checks::None);
    // The rule dialog changes the rule alone; the other fields keep what was
    // typed, a time still to be mended included.
    if (PeriodicRuleDialog::run(work_, this))
        showRule();
}

void PeriodicDialog::chooseDocument() {
    const std::string path =
        CurrentUserInteraction().ChooseOpenFile("Dokument ausw\xE4hlen", ProgramDirectory(), "Dokumente (*.*)", this);
    if (path.empty())
        return;
    // The flag and the shown path change only after Set has accepted the path, so a path that is
    // too long is not displayed as linked.
    if (!work_.DocumentPath.Set(path)) {
        messageBox(this,
                   "Der Pfad des Dokuments ist zu lang (h\xF6"
                   "chstens 256 Zeichen)!",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    work_.HasDocument = 1;
    ui_->documentField->setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

void PeriodicDialog::unlinkDocument() {
    if (work_.HasDocument != 1)
        return;
    if (!askYesNo(this, "Verkn\xFCpfung wirklich l\xF6sen?"))
        return;
    ui_->documentField->clear();
    work_.HasDocument = 0;
}

void PeriodicDialog::openDocument() {
    // Uses the path in work_, so a document just chosen can be opened before the appointment is
    // saved.
    if (work_.HasDocument == 1)
        OpenLinkedDocument(this, work_.DocumentPath.Text());
}

bool PeriodicDialog::run(PeriodicCollection& collection, int& index, QWidget* parent) {
    PeriodicDialog dialog(collection, index, parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Written after a successful save alone; cancelling leaves the caller's index as it was.
    index = dialog.index();
    return true;
}

} // namespace orvita
