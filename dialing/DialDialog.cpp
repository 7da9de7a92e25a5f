/*
 * Runs the single, modeless dial dialog, which calls a number through a modem or passes it to the
 * desktop's phone program. The fields are filled by hand, from an address or from the speed dial
 * list, and dial picks the way by the port setting. dialActive_ ties the steps together: a
 * successful start sets it, and redialling, choosing another entry or closing hangs up while it is
 * set. However the dialog ends, finish does the cleaning up.
 */
#include "dialing/DialDialog.h"

#include "database/AddressTable.h"
#include "database/TableSet.h"
#include "dialing/DialString.h"
#include "dialing/ModemSettings.h"
#include "frame/Messages.h"
#include "ui_DIALDLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"
#include "widgets/WaitCursor.h"

#include <QPointer>

namespace orvita {
namespace {

// Turns null by itself when the dialog is deleted, also when its owner deletes it.
QPointer<DialDialog> openDialog;

constexpr const char* WarningCaption = "Warnung!";

} // namespace

DialDialog* DialDialog::instance() { return openDialog.data(); }

DialDialog* DialDialog::open(QWidget* owner) {
    // A dialog already open is reused with its fields as they are; owner then has no effect.
    if (!openDialog) {
        openDialog = new DialDialog(owner);
        // Deletion waits for the event loop. finish has cleared openDialog by then, so a call to
        // open in between makes a new dialog.
        connect(openDialog, &QDialog::finished, openDialog, &QObject::deleteLater);
    }
    openDialog->show();
    openDialog->raise();
    openDialog->activateWindow();
    return openDialog.data();
}

DialDialog::DialDialog(QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::DIALDLG>()), speedDial_(SpeedDialList::load()) {
    ui_->setupUi(this);
    setModal(false);
    limitInput(*ui_->name1Field, 39);
    limitInput(*ui_->name2Field, 39);
    limitInput(*ui_->numberField, 39);
    fillSpeedDialList();
    if (ui_->speedDialList->count() > 0)
        ui_->speedDialList->setCurrentIndex(0);
    // Only a choice of the user's: the dialog's own selection of a new
    // entry must not hang up or refill the fields.
    connect(ui_->speedDialList, &QComboBox::activated, this, &DialDialog::chooseSpeedDial);
    connect(ui_->dialButton, &QPushButton::clicked, this, &DialDialog::dial);
    connect(ui_->hangUpButton, &QPushButton::clicked, this, &DialDialog::hangUp);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    ui_->name1Field->setFocus();
}

// The frame going away takes the dialog with it: no window to hand the
// focus to then.
DialDialog::~DialDialog() { finish(false); }

// Without an open table or a matching number the fields keep their text. LoadAddress gets only the
// table, so it depends on FindNummer having run first.
void DialDialog::showAddress(std::int32_t number) {
    DbfTable* table = addressTable();
    if (!table || !table->FindNummer(number, false))
        return;
    const AddressRecord address = LoadAddress(*table);
    ui_->name1Field->setText(uiText(address.Name1));
    ui_->name2Field->setText(uiText(address.Name2));
    ui_->numberField->setText(uiText(address.Tel1));
}

void DialDialog::dial() {
    const std::string name = win1252Text(*ui_->name1Field);
    const std::string number = win1252Text(*ui_->numberField);
    // Remembered before the port is looked at, so the entry stays even if dialling fails.
    if (const auto added = speedDial_.remember(name, number)) {
        fillSpeedDialList();
        ui_->speedDialList->setCurrentIndex(static_cast<int>(*added));
    }
    const std::string digits = DialDigits(number);
    const std::string prefix = ReadDialPrefix();
    // A redial is a hang-up followed by a new dial, so the previous call has to end here first.
    endDial();

    const int port = ReadModemPort();
    if (port >= FirstComPort && port <= LastComPort) {
        ModemResult result;
        {
            // The inner block ends the wait cursor before a message box can appear.
            WaitCursor wait;
            result = line_.dialNumber(port, prefix, digits);
        }
        reportModemResult(result);
        // A device the user may not open is a setting to mend, not a dial
        // to repeat.
        if (result == ModemResult::NoAccess)
            return;
        // Results other than NoAccess all arrive here, failed ones included, so the user can dial
        // again with the same button.
        dialActive_ = true;
        showDialButton(true);
        return;
    }
    if (port == PhoneProgramPort) {
        // The phone program gets the number as entered, without the dial prefix.
        const std::string url = TelUrl(number);
        if (url.empty()) {
            messageBox(this, "Die Telefonnummer enth\xE4lt keine Ziffern!", WarningCaption, MessageIcon::Exclamation,
                       MessageButtons::Ok);
            return;
        }
        if (!userInteraction().openUrl(url)) {
            messageBox(this, "Das Telefonprogramm des Desktops konnte nicht gestartet werden!", WarningCaption,
                       MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
        dialActive_ = true;
        showDialButton(true);
        return;
    }
    messageBox(this, "Ung\xFCltige Modem-Schnittstelle!", WarningCaption, MessageIcon::Stop, MessageButtons::Ok);
}

void DialDialog::hangUp() {
    endDial();
    showDialButton(false);
}

void DialDialog::chooseSpeedDial(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= speedDial_.entries().size())
        return;
    // An entry that cannot be split returns before endDial, so a running call goes on and the
    // fields stay.
    const auto entry = SplitSpeedDialEntry(speedDial_.entries()[static_cast<std::size_t>(index)]);
    if (!entry)
        return;
    endDial();
    showDialButton(false);
    ui_->name1Field->setText(uiText(entry->name));
    ui_->name2Field->clear();
    ui_->numberField->setText(uiText(entry->number));
}

// Closing by button or Escape ends up here. finish goes first, so openDialog is already cleared
// when QDialog::done emits finished.
void DialDialog::done(int result) {
    finish(true);
    QDialog::done(result);
}

// A failed hang-up is reported, but the flag is cleared all the same, so it is not tried again.
void DialDialog::endDial() {
    if (dialActive_)
        reportModemResult(line_.hangUp());
    dialActive_ = false;
}

void DialDialog::showDialButton(bool redial) {
    ui_->dialButton->setText(uiText(redial ? "&Wahlwiederholung" : "&W\xE4hlen"));
}

// Rows follow the order of entries(), which chooseSpeedDial relies on when it uses the row as an
// index.
void DialDialog::fillSpeedDialList() {
    ui_->speedDialList->clear();
    for (const std::string& entry : speedDial_.entries())
        ui_->speedDialList->addItem(uiText(entry));
}

void DialDialog::reportModemResult(ModemResult result) {
    switch (result) {
    case ModemResult::Done:
    case ModemResult::NotOpened: return;
    case ModemResult::NotWritten:
        messageBox(this, "Fehler beim W\xE4hlen", WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    case ModemResult::NotClosed:
        messageBox(this, "Fehler beim Auflegen", "Warnung", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    case ModemResult::NoAccess:
        messageBox(this, NoAccessMessage(line_.devicePath()), WarningCaption, MessageIcon::Stop, MessageButtons::Ok);
        return;
    }
}

// Runs once: after done, the later call from the destructor returns at the guard. The result of
// hanging up is dropped here, so no message box opens while the dialog goes away.
void DialDialog::finish(bool focusOwner) {
    if (finished_)
        return;
    finished_ = true;
    if (dialActive_)
        line_.hangUp();
    dialActive_ = false;
    if (openDialog == this)
        openDialog = nullptr;
    speedDial_.save();
    if (QWidget* owner = parentWidget(); owner && focusOwner)
        owner->activateWindow();
}

} // namespace orvita
