/*
 * Ties the appointment list, the calendar, the notes and the date field together around one
 * selection. Commands, calendar changes and list notices end in handleCommand or listCommand;
 * loadDay puts the list on a day, and selectionChanged then fills the fields from the highlighted
 * row. The sign of selection_ tells the kind of row: positive is a record number of the table,
 * negative a code for a periodic appointment, 0 nothing. Methods share the table's current
 * position, so they call GoToRecord before they touch its fields. commitNotes has to run before
 * current_ is replaced, because current_ names the record the notes belong to.
 */
#include "appointments/AppointmentWindow.h"

#include "database/HolidayCalendar.h"

#include "appointments/AppointmentDialog.h"
#include "appointments/AppointmentListView.h"
#include "appointments/DocumentLink.h"
#include "appointments/MonthCalendar.h"
#include "appointments/PeriodicDialog.h"
#include "database/AppointmentDay.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QResizeEvent>

#include <algorithm>

namespace orvita {
namespace {

constexpr const char* Section = "TERMINE";
constexpr int InfoField = 5;
// Margins of the list inside the window. layoutControls has to fit them: the calendar also starts
// at y 65, and its left edge at w - 190 lies 10 to the right of the list's edge at w - 200.
constexpr int ListTop = 65;
constexpr int ListRight = 200;
constexpr int ListBottom = 30;

} // namespace

void RegisterAppointmentWindow(MainFrame& frame) {
    // Without an open table the factory yields no window. The window keeps references to the table
    // and the collection, so both have to outlive it.
    frame.setChildFactory(ChildKind::Appointment, []() -> MdiChild* {
        if (!appointmentTable())
            return nullptr;
        return new AppointmentWindow(*appointmentTable(), periodicAppointments());
    });
}

// The order of the steps counts: the controls exist before the list becomes the label's buddy, the
// tab chain needs both, and the settings are in the boxes before the first day is loaded.
AppointmentWindow::AppointmentWindow(AppointmentTable& table, PeriodicCollection& periodic, QWidget* parent)
    : TableWindow(ChildKind::Appointment, parent), table_(table), periodic_(periodic) {
    setObjectName(QStringLiteral("AppointmentWindow"));
    setWindowTitle(QStringLiteral("Termine"));
    createControls();
    list_ = new AppointmentListView(this, table_, periodic_);
    listMnemonic_->setBuddy(list_);
    setViewMargins(QMargins(5, ListTop, ListRight, ListBottom));
    setView(list_);
    connect(list_, &AppointmentListView::commandPosted, this, &AppointmentWindow::listCommand);
    setTabOrder();
    resize(760, 480);

    // setChecked does not emit clicked, so restoring the boxes does not run checkBoxesChanged;
    // applyCheckBoxes below passes their state on.
    overviewBox_->setChecked(SettingsFile::ReadInt(Section, "UEBERSICHT", 1) != 0);
    doneBox_->setChecked(SettingsFile::ReadInt(Section, "ERLEDIGTE", 1) != 0);
    periodicBox_->setChecked(SettingsFile::ReadInt(Section, "PERTERMINE", 0) != 0);
    // Here just the value 1 means on, while the boxes above take any value but 0.
    warnBeforeDelete_ = SettingsFile::ReadInt(Section, "WARNUNG", 1) == 1;
    if (MainFrame* frame = MainFrame::instance())
        frame->setWarnBeforeDelete(warnBeforeDelete_);

    list_->setNowKey(FormatKeyDate(Today()) + FormatKeyTime(Now()));
    // Goes before loadDay, which asks the list whether it shows the overview.
    applyCheckBoxes();
    loadDay();
    layoutControls();
}

// Covers a window destroyed without a close event. The child widgets still exist in the
// destructor's body, so the notes and the boxes can be read.
AppointmentWindow::~AppointmentWindow() { saveOnClose(); }

void AppointmentWindow::createControls() {
    datePanel_ = new QFrame(this);
    datePanel_->setFrameShape(QFrame::StyledPanel);
    datePanel_->setFrameShadow(QFrame::Raised);
    dateLabel_ = new QLabel(QStringLiteral("Datum:"), this);
    dateField_ = new QLineEdit(this);
    dateField_->setEnabled(false);
    dateField_->setReadOnly(true);
    dateLabel_->setBuddy(dateField_);

    boxPanel_ = new QFrame(this);
    boxPanel_->setFrameShape(QFrame::StyledPanel);
    boxPanel_->setFrameShadow(QFrame::Raised);
    overviewBox_ = new QCheckBox(uiText("&\334bersicht"), this);
    doneBox_ = new QCheckBox(uiText("&Erledigte Termine"), this);
    periodicBox_ = new QCheckBox(uiText("&Periodische Termine"), this);
    for (QCheckBox* box : {overviewBox_, doneBox_, periodicBox_}) {
        box->setProperty(ControlIdProperty, CheckBoxId);
        // clicked reports the user's action alone, not a change made by the program.
        connect(box, &QCheckBox::clicked, this, &AppointmentWindow::checkBoxesChanged);
    }

    calendar_ = new MonthCalendar(this);
    // A change in the calendar takes the same way as the command, so both end in loadDay.
    connect(calendar_, &MonthCalendar::changed, this, [this] { handleCommand(Command::CalendarChanged); });

    notes_ = new LimitedTextEdit(NotesLength, this);
    notes_->setObjectName(QStringLiteral("Notes"));
    notes_->setAccessibleName(uiText("Notiz"));
    // Stays disabled until selectionChanged finds a record of the table to which the text can be
    // written back.
    notes_->setEnabled(false);

    listMnemonic_ = new QLabel(QStringLiteral("&b"), this);
    listMnemonic_->setGeometry(0, 0, 0, 0);
    // The zero-size label only carries the list's mnemonic; readers hear the
    // list's own name through it.
    listMnemonic_->setAccessibleName(uiText(AppointmentGridName));
}

void AppointmentWindow::setTabOrder() {
    // List, calendar (month, year, days), notes, then the check boxes; Tab in
    // the notes moves on rather than typing a tab.
    notes_->setTabChangesFocus(true);
    const QWidget* chain[] = {list_,
                              &calendar_->monthList(),
                              &calendar_->yearList(),
                              &calendar_->grid(),
                              notes_,
                              overviewBox_,
                              doneBox_,
                              periodicBox_};
    // Each pass links a widget to its successor, so the eight widgets take seven calls.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));
}

void AppointmentWindow::layoutControls() {
    // A resize can arrive while the constructor is still building; list_ is set after the
    // controls, so once it exists they all do.
    if (!list_)
        return;
    const int w = width();
    const int h = height();
    datePanel_->setGeometry(4, 10, 230, 40);
    dateLabel_->setGeometry(20, 20, 55, 20);
    dateField_->setGeometry(80, 17, 140, 25);
    // The panel follows the window but keeps at least 475 for the three boxes: a width of 760
    // gives 505, and below 730 it stays at 475.
    boxPanel_->setGeometry(245, 10, std::max(475, w - 255), 40);
    overviewBox_->setGeometry(260, 17, 90, 25);
    doneBox_->setGeometry(360, 17, 160, 25);
    periodicBox_->setGeometry(520, 17, 160, 25);
    calendar_->setGeometry(w - 190, 65, 180, 170);
    // The notes fill the space down to the list's lower edge: a height of 480 gives 210. In a very
    // low window the height stops at 0 instead of turning negative.
    notes_->setGeometry(w - 190, 240, 180, std::max(0, h - ListBottom - 240));
    // The panels are siblings of the controls drawn on them, not their parents, so they have to
    // lie at the bottom of the stack or they would cover them.
    for (QWidget* control : {static_cast<QWidget*>(datePanel_), static_cast<QWidget*>(boxPanel_)})
        control->lower();
}

void AppointmentWindow::resizeEvent(QResizeEvent* event) {
    TableWindow::resizeEvent(event);
    layoutControls();
}

// The frame's flag counts when there is a frame, since it may have changed after the constructor
// handed over the stored value; the window's own copy serves otherwise.
bool AppointmentWindow::warnBeforeDelete() const {
    const MainFrame* frame = MainFrame::instance();
    return frame ? frame->warnBeforeDelete() : warnBeforeDelete_;
}

// --- commands ------------------------------------------------------------------

bool AppointmentWindow::handleCommand(int command) {
    switch (command) {
    case Command::CalendarChanged: loadDay(); return true;
    case Command::New: newAppointment(); return true;
    case Command::Delete: deleteSelected(); return true;
    case Command::Save: commitNotes(); return true;
    case Command::Show: showSelected(); return true;
    case Command::Dial: sendToFrame(Command::OpenDialDialog); return true;
    case Command::Print:
        commitNotes();
        sendToFrame(Command::PrintAppointments);
        return true;
    case Command::GoToCurrent:
        calendar_->setDate(Today());
        // Queued, so the day is loaded after setDate and the current command have finished. With
        // this as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { handleCommand(Command::CalendarChanged); }, Qt::QueuedConnection);
        return true;
    case Command::Help: showHelpIndex(this); return true;
    default: return TableWindow::handleCommand(command);
    }
}

// A notice either asks for the linked document or, with any other code, reports a new selection.
// Everything else the list posts is an ordinary command.
void AppointmentWindow::listCommand(int command, int code) {
    if (command == Command::ListNotice) {
        if (code == Command::OpenDocumentCode)
            openDocument();
        else
            selectionChanged();
        return;
    }
    handleCommand(command);
}

void AppointmentWindow::highlightChanged() { selectionChanged(); }

void AppointmentWindow::updateBars(MainFrame& frame) {
    for (int command : {Command::Copy, Command::TextSearch, Command::Query, Command::MailMerge, Command::SortByName1,
                        Command::SortByName2, Command::SortByPostcode, Command::SortByTown, Command::SortByPhone})
        frame.disableButton(command);
    frame.setPrintHint("Druckt eine Liste der Termine aus");
}

// --- day and selection ---------------------------------------------------------------

void AppointmentWindow::loadDay() {
    // The edited notes are saved while current_ still names their record; the next line clears it.
    commitNotes();
    current_ = AppointmentRecord();
    selectedDay_ = calendar_->date();
    list_->setDay(selectedDay_);
    list_->setTopRecord(DayStartRecord(table_, list_->topRecord(), selectedDay_));
    list_->setSkipRows(0);
    // The overview with nothing on or after the day shows its last page, so
    // the latest appointments fill it rather than the very last alone.
    if (list_->overview() && !startsOnOrAfter(list_->topRecord(), selectedDay_))
        showLastPage();
    dateField_->clear();
    notes_->setStoredText(std::string());
    notes_->setModified(false);
    list_->invalidateAll();
    list_->repaintRows();
    // What is highlighted now belongs to the new day.
    selectionChanged();
}

void AppointmentWindow::selectionChanged() {
    // Saves the notes of the previous selection first, because both current_ and the text are
    // replaced below.
    commitNotes();
    selection_ = list_->highlightedPosition();
    current_ = AppointmentRecord();
    if (selection_ == 0) {
        notes_->setStoredText(std::string());
        notes_->setEnabled(false);
        showDayWithoutSelection();
    } else if (selection_ < 0) {
        // The record may be missing for this code; the notes are then empty. Notes of periodic
        // appointments are shown here but not edited.
        const PeriodicAppointment* record = periodic_.At(PeriodicIndexOfCode(selection_));
        notes_->setStoredText(record ? record->Notes.Text() : std::string());
        notes_->setEnabled(false);
        dateField_->setText(QStringLiteral("Periodischer Termin"));
        // No record of the table: commitNotes skips every number up to 0.
        current_.RecordNo = -1;
    } else if (table_.GoToRecord(selection_)) {
        current_ = LoadAppointment(table_);
        notes_->setStoredText(current_.Info.substr(0, NotesLength));
        notes_->setEnabled(true);
        const DayNumber day = ParseKeyDate(current_.Termin);
        // A selection in the overview shows its day in the calendar.
        calendar_->setDate(day);
        // The day follows the selection, so a new appointment starts from the day of the selected
        // one.
        selectedDay_ = day;
        list_->setDay(day);
        showDate(day);
    } else {
        // The record could not be reached, so the window behaves as if nothing were selected.
        selection_ = 0;
        notes_->setStoredText(std::string());
        notes_->setEnabled(false);
        showDayWithoutSelection();
    }
    // Filling the field is no edit by the user; without this reset commitNotes could write the
    // text back for nothing.
    notes_->setModified(false);
}

void AppointmentWindow::showLastPage() {
    // Once laid out: the page's length depends on the list's height.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The overview may have been switched off between the queuing of this call and its
            // run.
            if (!list_->overview())
                return;
            list_->moveBy(TableView::Last);
            list_->invalidateAll();
            list_->repaintRows();
        },
        Qt::QueuedConnection);
}

void AppointmentWindow::showDayWithoutSelection() {
    // The day view names the day it lists; the overview has no one day.
    if (list_->overview()) {
        dateField_->clear();
        dateField_->setToolTip(QString());
    } else {
        showDate(selectedDay_);
    }
}

// The date, with the name of a public holiday as its tooltip and for screen
// readers.
void AppointmentWindow::showDate(DayNumber day) {
    dateField_->setText(uiText(FormatDateWithWeekDay(day)));
    const std::optional<std::string> holiday = HolidayOn(day);
    // An ordinary day clears the tooltip and with it the description, so the name of an earlier
    // holiday does not stay.
    dateField_->setToolTip(holiday ? uiText(*holiday) : QString());
    dateField_->setAccessibleDescription(dateField_->toolTip());
}

// False as well when there is no such record. The check moves the table's current position.
bool AppointmentWindow::startsOnOrAfter(std::int32_t record, DayNumber day) {
    if (record < 1 || !table_.GoToRecord(record))
        return false;
    // Compared as the index orders TERMIN: as text.
    return table_.FieldText(1).substr(0, 6) >= FormatKeyDate(day);
}

void AppointmentWindow::commitNotes() {
    // Nothing to do without a selected record of the table (0 or -1) or without an edit, so
    // callers can run this before any step.
    if (current_.RecordNo <= 0 || !notes_->isModified())
        return;
    // Other methods have moved the table since the record was loaded, so it is positioned again
    // before the field is written.
    if (table_.GoToRecord(current_.RecordNo)) {
        current_.Info = notes_->storedText().substr(0, NotesLength);
        table_.SetFieldText(InfoField, current_.Info);
        // Sync runs only after Update has succeeded; a failure of either brings the warning.
        if (!table_.Update() || !table_.Sync())
            warnFailedSave(this, "Die Notiz des Termins konnte nicht gespeichert werden!", table_.LastWriteStatus());
    }
    notes_->setModified(false);
}

// For use after the table or the collection may have changed: the list drops its rows and draws
// them anew, and the fields are then filled from whatever is highlighted.
void AppointmentWindow::redrawFromScratch() {
    list_->invalidateAll();
    list_->repaintRows();
    selectionChanged();
}

void AppointmentWindow::newAppointment() {
    commitNotes();
    // The proposed time builds on the selected appointment, be it a record or a periodic one, and
    // on the present time when nothing is selected.
    ClockTime from = Now();
    if (selection_ > 0 && table_.GoToRecord(selection_))
        from = ParseKeyTime(table_.FieldText(1));
    else if (const PeriodicAppointment* record =
                 selection_ < 0 ? periodic_.At(PeriodicIndexOfCode(selection_)) : nullptr)
        from = record->Time;
    AppointmentRecord record;
    // Fifteen minutes later; past midnight that is the next day.
    record.Termin = ReminderKey(selectedDay_, from, -15);
    // The proposal stays on the selected day: from 14:30 it is 14:45 and is kept, but from 23:50
    // it would be 00:05 of the next day and becomes 23:59 instead.
    if (ParseKeyDate(record.Termin) != selectedDay_)
        record.Termin = MakeDateTimeKey(selectedDay_, 2359);
    if (AppointmentDialog::run(record, AppointmentDialog::Mode::New, table_, this)) {
        // The list moves to the day of the new appointment.
        calendar_->setDate(ParseKeyDate(record.Termin));
        loadDay();
        return;
    }
    redrawFromScratch();
}

void AppointmentWindow::deleteSelected() {
    commitNotes();
    // Periodic appointments have negative codes and are not deleted here.
    if (selection_ <= 0)
        return;
    if (warnBeforeDelete() && messageBox(this, "Termin wirklich l\xF6schen?", ProgramCaption, MessageIcon::Question,
                                         MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The question runs its own event loop, so the table is positioned again just before the
    // deletion.
    if (table_.GoToRecord(selection_))
        table_.Delete();
    // Cleared before the redraw, whose selectionChanged calls commitNotes; that must not find the
    // number of the deleted record.
    current_ = AppointmentRecord();
    redrawFromScratch();
}

void AppointmentWindow::showSelected() {
    commitNotes();
    if (selection_ < 0) {
        int index = PeriodicIndexOfCode(selection_);
        if (periodic_.At(index)) {
            PeriodicDialog::run(periodic_, index, this);
            redrawFromScratch();
        }
        return;
    }
    if (selection_ == 0)
        return;
    if (!table_.GoToRecord(selection_))
        return;
    AppointmentRecord record = LoadAppointment(table_);
    AppointmentDialog::run(record, AppointmentDialog::Mode::Existing, table_, this);
    // Runs however the dialog ended, since its result is not looked at.
    redrawFromScratch();
}

void AppointmentWindow::openDocument() {
    commitNotes();
    if (selection_ > 0) {
        // HasDocument and the path in field 7 belong to the current record, so GoToRecord has to
        // come first in the condition.
        if (table_.GoToRecord(selection_) && table_.HasDocument())
            OpenLinkedDocument(this, table_.FieldText(7));
    } else if (selection_ < 0) {
        const PeriodicAppointment* record = periodic_.At(PeriodicIndexOfCode(selection_));
        if (record && record->HasDocument == 1)
            OpenLinkedDocument(this, record->DocumentPath.Text());
    }
}

void AppointmentWindow::applyCheckBoxes() {
    list_->setOverview(overviewBox_->isChecked());
    list_->setShowDone(doneBox_->isChecked());
    list_->setShowPeriodic(periodicBox_->isChecked());
    // The overview takes no periodic appointments from this box. Disabling it keeps its check
    // mark, which counts again in the day view.
    periodicBox_->setEnabled(!overviewBox_->isChecked());
}

void AppointmentWindow::checkBoxesChanged() {
    // Read before applyCheckBoxes overwrites it, to recognise the change from the overview to the
    // day view.
    const bool wasOverview = list_->overview();
    applyCheckBoxes();
    if (wasOverview && !list_->overview()) {
        // Back in the day view the walk starts again at the day.
        list_->setDay(selectedDay_);
        list_->setTopRecord(DayStartRecord(table_, list_->topRecord(), selectedDay_));
        list_->setSkipRows(0);
    }
    list_->invalidateAll();
    list_->repaintRows();
    // Queued, so the selection is read after the click has been fully handled.
    QMetaObject::invokeMethod(
        this, [this] { selectionChanged(); }, Qt::QueuedConnection);
}

// --- the clock -------------------------------------------------------------------

void AppointmentWindow::Refresh() {
    // The key is the date followed by the time. The day and the top record stay as they are, so
    // repainting is enough and the list is not invalidated.
    list_->setNowKey(FormatKeyDate(Today()) + FormatKeyTime(Now()));
    list_->repaintRows();
}

void AppointmentWindow::ShowDay(DayNumber day) {
    calendar_->setDate(day);
    // Called directly, so the day is loaded whether or not setDate reports a change.
    loadDay();
}

// --- closing ----------------------------------------------------------------------

void AppointmentWindow::closeEvent(QCloseEvent* event) {
    saveOnClose();
    event->accept();
}

void AppointmentWindow::saveOnClose() {
    if (closed_)
        return;
    // Set first, so the destructor does not save a second time after a close event.
    closed_ = true;
    commitNotes();
    SettingsFile::WriteInt(Section, "UEBERSICHT", overviewBox_->isChecked() ? 1 : 0);
    SettingsFile::WriteInt(Section, "ERLEDIGTE", doneBox_->isChecked() ? 1 : 0);
    SettingsFile::WriteInt(Section, "PERTERMINE", periodicBox_->isChecked() ? 1 : 0);
    // Writes the frame's present flag where there is a frame, not the value read at the start.
    SettingsFile::WriteInt(Section, "WARNUNG", warnBeforeDelete() ? 1 : 0);
}

} // namespace orvita
