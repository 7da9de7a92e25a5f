/*
 * Runs the single dial window: it takes a name and number, sends the number to a modem or to the
 * desktop's telephone program, and keeps the speed-dial list in step with the combo box. dial()
 * checks everything first, ends a dial still active, starts the new one and only then remembers
 * the entry. The modem's later answers arrive through a signal and become status text. dialActive_
 * says whether something is left to hang up; dial(), endDial(), the lost-line case and finish()
 * keep it up to date. However the window goes away, finish() does the closing work once.
 */
#include "dialing/DialDialog.h"

#include "database/AddressTable.h"
#include "database/TableSet.h"
#include "dialing/DialString.h"
#include "dialing/ModemSettings.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "ui_DIALDLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"
#include "widgets/WaitCursor.h"

#include <QPointer>

#include <algorithm>

namespace orvita {
namespace {

// Becomes null by itself when the dialog is destroyed. finish() clears it earlier, because a
// closed dialog lives on until its deferred deletion and must not be found or shown again in that
// time.
QPointer<DialDialog> openDialog;

constexpr const char* WarningCaption = "Warnung!";

} // namespace

DialDialog* DialDialog::instance() { return openDialog.data(); }

DialDialog* DialDialog::open(QWidget* owner) {
    if (!openDialog) {
        openDialog = new DialDialog(owner);
        // The dialog deletes itself after closing. The deferred delete lets the code that is still
        // running inside the dialog return first.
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
    LimitInput(*ui_->name1Field, 39);
    LimitInput(*ui_->name2Field, 39);
    LimitInput(*ui_->numberField, 39);
    fillSpeedDialList();
    if (ui_->speedDialList->count() > 0)
        ui_->speedDialList->setCurrentIndex(0);
    // Only a choice of the user's: the dialog's own selection of a new
    // entry must not hang up or refill the fields.
    connect(ui_->speedDialList, &QComboBox::activated, this, &DialDialog::chooseSpeedDial);
    connect(ui_->dialButton, &QPushButton::clicked, this, &DialDialog::dial);
    connect(ui_->hangUpButton, &QPushButton::clicked, this, &DialDialog::hangUp);
    connect(ui_->editButton, &QPushButton::clicked, this, &DialDialog::editSpeedDial);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &DialDialog::deleteSpeedDial);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&line_, &ModemLine::answered, this, &DialDialog::showAnswer);
    ui_->name1Field->setFocus();
}

// The frame going away takes the dialog with it: no window to hand the
// focus to then.
DialDialog::~DialDialog() { finish(false); }

// The lookup has to succeed before the fields are touched, since LoadAddress is given only the
// table and not the number. On a miss the old field contents stay.
void DialDialog::showAddress(std::int32_t number) {
    DbfTable* table = addressTable();
    if (!table || !table->FindNummer(number, false))
        return;
    const AddressRecord address = LoadAddress(*table);
    ui_->name1Field->setText(uiText(address.Name1));
    ui_->name2Field->setText(uiText(address.Name2));
    ui_->numberField->setText(uiText(address.Tel1));
}

// All checks on port and number come before endDial(), so a refused number leaves a dial already
// running untouched. The port and the dial plan are read anew at each press, so changed settings
// count from the next dial on.
void DialDialog::dial() {
    const std::string name = Win1252Text(*ui_->name1Field);
    const std::string number = Win1252Text(*ui_->numberField);
    const int port = ReadModemPort();
    const bool modem = port >= FirstComPort && port <= LastComPort;
    if (!modem && port != PhoneProgramPort) {
        messageBox(this, "Ung\xFCltige Modem-Schnittstelle!", WarningCaption, MessageIcon::Stop, MessageButtons::Ok);
        return;
    }
    DialPlan plan = ReadDialPlan();
    // The telephone program has a line of its own.
    if (!modem)
        plan.outsideLine.clear();
    const DialNumber prepared = PrepareDialNumber(number, plan);
    if (prepared.problem != DialNumber::Problem::None) {
        messageBox(this, DialNumberMessage(prepared), WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // The number has no problem at this point, so an empty URL can only mean that it holds a
    // comma.
    if (!modem && prepared.telUrl.empty()) {
        messageBox(this,
                   "Das Telefonprogramm kann keine W\xE4hlpause (Komma) w\xE4hlen. Bitte geben Sie die Nummer "
                   "ohne Komma ein.",
                   WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // From here on the former dial is over, even if the new one fails: both failure returns below
    // leave dialActive_ false.
    endDial();

    if (modem) {
        ModemResult result;
        {
            // The inner block ends the wait cursor before reportModemResult() can open a message
            // box, which needs the normal cursor.
            WaitCursor wait;
            result =
                line_.dial(port, ReadModemSettings().initString, DialCommand(ReadDialPrefix(), prepared.modemDigits));
        }
        if (result != ModemResult::Done) {
            reportModemResult(result);
            return;
        }
        setStatus("W\xE4hlt " + prepared.modemDigits + " \x85");
    } else {
        if (!CurrentUserInteraction().OpenUrl(prepared.telUrl)) {
            messageBox(
                this,
                "Auf diesem Rechner ist kein Telefonprogramm eingerichtet, das die Nummer w\xE4hlen kann.\r\n\r\n"
                "Richten Sie in den Einstellungen des Desktops ein Programm f\xFCr Telefonnummern (tel:) ein "
                "oder w\xE4hlen Sie unter \"Modem Einstellungen\" ein Modem.",
                WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
        // Cuts off the four characters "tel:", so "tel:+497111234" is shown as "+497111234".
        setStatus("An das Telefonprogramm \xFC"
                  "bergeben: " +
                  prepared.telUrl.substr(4));
    }
    // Reached only after a successful start. The number is stored as typed, not as prepared, so a
    // later change of outside line or country code applies to old entries too.
    rememberDialled(name, number);
    dialActive_ = true;
    showDialButton(true);
}

// remember() hands back the index of the entry it changed, or nothing. Only in the first case is
// the box refilled, which loses the selection, so the entry is selected again afterwards.
void DialDialog::rememberDialled(const std::string& name, const std::string& number) {
    if (const auto changed = speedDial_.remember(name, number)) {
        fillSpeedDialList();
        ui_->speedDialList->setCurrentIndex(static_cast<int>(*changed));
    }
}

void DialDialog::showEntry(const std::string& name1, const std::string& name2, const std::string& number) {
    ui_->name1Field->setText(uiText(name1));
    ui_->name2Field->setText(uiText(name2));
    ui_->numberField->setText(uiText(number));
}

void DialDialog::editSpeedDial() {
    const int index = ui_->speedDialList->currentIndex();
    const std::string name = Win1252Text(*ui_->name1Field);
    const std::string number = Win1252Text(*ui_->numberField);
    if (index < 0 || name.empty()) {
        messageBox(this, "W\xE4hlen Sie einen Schnellwahl-Eintrag und geben Sie Name 1 und die Telefonnummer ein.",
                   WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // The box index can serve as the list index because fillSpeedDialList() adds the entries one
    // for one in list order.
    speedDial_.replace(static_cast<std::size_t>(index), name, number);
    fillSpeedDialList();
    ui_->speedDialList->setCurrentIndex(index);
}

void DialDialog::deleteSpeedDial() {
    const int index = ui_->speedDialList->currentIndex();
    // With nothing chosen the index passed is the number of entries, one past the last, so it
    // names no entry. When remove() returns false the box stays as it is.
    if (!speedDial_.remove(static_cast<std::size_t>(index < 0 ? speedDial_.entries().size() : index)))
        return;
    fillSpeedDialList();
    // Selects the entry that moved up into the gap, or the new last one: removing index 4 of five
    // entries gives min(4, 3) = 3. When the list becomes empty the result is -1, which means no
    // selection.
    ui_->speedDialList->setCurrentIndex(std::min(index, ui_->speedDialList->count() - 1));
}

QString DialDialog::status() const { return ui_->statusLabel->text(); }

void DialDialog::setStatus(const std::string& text) { ui_->statusLabel->setText(uiText(text)); }

// Apart from LineLost, the answers only change the status text. Even after "Besetzt" or "Keine
// Verbindung" dialActive_ stays set, so the line is still hung up by the button, the next dial or
// closing.
void DialDialog::showAnswer(ModemAnswer answer, const QString& text) {
    switch (answer) {
    case ModemAnswer::Ok: setStatus("Gew\xE4hlt \x96 bitte den H\xF6rer abnehmen"); return;
    case ModemAnswer::Connect: setStatus("Verbunden"); return;
    case ModemAnswer::Ring: setStatus("Es klingelt"); return;
    case ModemAnswer::NoCarrier: setStatus("Keine Verbindung"); return;
    case ModemAnswer::Error: setStatus("Das Modem meldet einen Fehler"); return;
    case ModemAnswer::NoDialtone: setStatus("Kein W\xE4hlton"); return;
    case ModemAnswer::Busy: setStatus("Besetzt"); return;
    case ModemAnswer::NoAnswer: setStatus("Keine Antwort des Angerufenen"); return;
    case ModemAnswer::Silent: setStatus("Modem antwortet nicht"); return;
    case ModemAnswer::Unknown: setStatus("Unbekannte Antwort des Modems: " + text.toStdString()); return;
    case ModemAnswer::LineLost:
        // The line is closed already: nothing is left to hang up.
        dialActive_ = false;
        showDialButton(false);
        setStatus("Verbindung zum Modem verloren");
        messageBox(this,
                   "Die Verbindung zum Modem an " + line_.devicePath() +
                       " ist abgerissen (Ger\xE4t entfernt oder ausgeschaltet?). Die Leitung wurde geschlossen.",
                   WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
}

void DialDialog::hangUp() {
    // Must be copied first, because endDial() clears the flag. Without an active dial the status
    // line keeps its text.
    const bool wasActive = dialActive_;
    endDial();
    showDialButton(false);
    if (wasActive)
        setStatus("Aufgelegt");
}

// An index out of range or an entry that cannot be split returns before endDial(), so such a
// choice neither hangs up nor changes the fields. Entries carry one name only, hence the second
// name field is emptied.
void DialDialog::chooseSpeedDial(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= speedDial_.entries().size())
        return;
    const auto entry = SplitSpeedDialEntry(speedDial_.entries()[static_cast<std::size_t>(index)]);
    if (!entry)
        return;
    endDial();
    showDialButton(false);
    ui_->name1Field->setText(uiText(entry->name));
    ui_->name2Field->clear();
    ui_->numberField->setText(uiText(entry->number));
}

// Button, Escape and the close box all end up here through reject(). finish() runs before the base
// class, whose finished signal schedules the deletion.
void DialDialog::done(int result) {
    finish(true);
    QDialog::done(result);
}

// A failed hang-up is reported, but the flag is cleared all the same, so the failure is told once
// and not again at the next dial.
void DialDialog::endDial() {
    if (dialActive_)
        reportModemResult(line_.hangUp());
    dialActive_ = false;
}

void DialDialog::showDialButton(bool redial) {
    ui_->dialButton->setText(uiText(redial ? "&Wahlwiederholung" : "&W\xE4hlen"));
}

void DialDialog::fillSpeedDialList() {
    ui_->speedDialList->clear();
    for (const std::string& entry : speedDial_.entries())
        ui_->speedDialList->addItem(uiText(entry));
}

// Results that set text share the ending below, which adds the hint where the device is set. The
// others show a message of their own and return, and Done says nothing.
void DialDialog::reportModemResult(ModemResult result) {
    const std::string device = ShownPath(line_.devicePath());
    std::string text;
    switch (result) {
    case ModemResult::Done: return;
    case ModemResult::NotFound:
        text = "Das Modem an " + device + " ist nicht vorhanden (" + SystemErrorText(line_.openError()) + ").";
        break;
    case ModemResult::NotSerial: text = device + " ist keine serielle Schnittstelle; dort kann kein Modem sein."; break;
    case ModemResult::InUse: text = "Das Modem an " + device + " wird von einem anderen Programm benutzt."; break;
    case ModemResult::NotOpened:
        text = "Das Modem an " + device + " l\xE4sst sich nicht \xF6" + "ffnen (" + SystemErrorText(line_.openError()) +
               ").";
        break;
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
    setStatus("Nicht gew\xE4hlt");
    messageBox(this,
               text + "\r\n\r\nDas Ger\xE4t stellen Sie unter \"Optionen\" \x96 \"Einstellungen\" \x96 \"Modem\" ein.",
               WarningCaption, MessageIcon::Stop, MessageButtons::Ok);
}

// Called from done() and again from the destructor; finished_ turns the second call into nothing.
// It hangs up directly rather than through endDial(), so that no message box opens for a window
// that is going away.
void DialDialog::finish(bool focusOwner) {
    if (finished_)
        return;
    finished_ = true;
    if (dialActive_)
        line_.hangUp();
    dialActive_ = false;
    // A dialog constructed directly, not through open(), must not clear the pointer to another
    // one.
    if (openDialog == this)
        openDialog = nullptr;
    speedDial_.save();
    if (QWidget* owner = parentWidget(); owner && focusOwner)
        owner->activateWindow();
}

} // namespace orvita
