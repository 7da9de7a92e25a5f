// AddressWindow: its commands, the saving protocol, navigation, deleting and
// the dialogs it opens.

#include "addresses/AddressWindow.h"
#include "widgets/WaitCursor.h"

#include "addresses/AddressBook.h"
#include "addresses/AddressListFilter.h"
#include "addresses/AddressListSearchDialog.h"
#include "addresses/BankDialog.h"
#include "addresses/CategoryDialog.h"
#include "addresses/NotesWindow.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "database/DeletedAddresses.h"
#include "database/TableSet.h"
#include "engine/DbfTable.h"
#include "frame/CommandHints.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "widgets/DateField.h"
#include "widgets/NumberField.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace orvita {
namespace {

// Both ends count: handleCommand reports 729, 730 and 731 as handled without doing anything, so
// they never reach FormWindow::handleCommand.
constexpr int PhonePrefixFirst = 729;
constexpr int PhonePrefixLast = 731;

} // namespace

void copyAddressToClipboard(QWidget*, std::int32_t number) {
    DbfTable* table = addressTable();
    if (!table)
        return;
    WaitCursor wait;
    // Without a text the clipboard keeps what it held.
    const std::optional<std::string> text = ClipboardText(*table, number);
    if (text)
        QGuiApplication::clipboard()->setText(uiText(*text));
}

void AddressWindow::activated(MainFrame& frame) {
    for (int command : {Command::Copy, Command::TextSearch, Command::Query, Command::MailMerge})
        frame.enableButton(command);
    for (int command : {Command::SortByName1, Command::SortByName2, Command::SortByPostcode, Command::SortByTown,
                        Command::SortByPhone})
        frame.disableButton(command);
    frame.setPrintHint(EnvelopeHint);
}

// True means the command was dealt with here, not that it succeeded: a save refused by validate()
// or a new address stopped by canClose() also returns true. What this switch does not know goes on
// to FormWindow.
bool AddressWindow::handleCommand(int command) {
    switch (command) {
    case Command::First:
    case Command::Previous:
    case Command::Next:
    case Command::Last: navigate(command); return true;
    case Command::Delete: deleteShownAddress(); return true;
    case Command::NewWithDefaults:
        if (canClose())
            newAddress(Presets::None);
        return true;
    case Command::Save:
        if (validate())
            save();
        return true;
    case Command::Dial:
        // A new address has no number the dial dialog could find.
        sendToFrame(Command::OpenDialDialog);
        if (!isNew_)
            sendToFrame(Command::HandOverAddress, record_.Nummer);
        return true;
    case Command::NewCategory: EditCategories(this); return true;
    case Command::Show:
        claimKeyboard();
        setFocus();
        return true;
    case Command::Print:
    // -1 stands in for the number while the address is new, as there is no stored record to name
    // yet.
    case Command::Envelope: OpenEnvelope(isNew_ ? -1 : record_.Nummer); return true;
    case Command::BankDetails: editBankDetails(); return true;
    case Command::OpenNotesWindow: openNotes(); return true;
    case Command::Copy: copyAddressToClipboard(this, record_.Nummer); return true;
    case Command::OpenAddressList:
    case Command::Query:
    case Command::MailMerge: postToFrame(command); return true;
    case Command::Help: showHelpIndex(this); return true;
    case Command::TextSearch: textSearch(); return true;
    case Command::RefreshCategories: {
        // The list is read again; what it showed stays shown (the address's
        // own category, or the one chosen and not saved yet).
        CategoryComboBox& combo = categoryCombo();
        // load() empties the list and selects its first entry. Without the blocker those steps
        // would be signalled as changes of the address's category.
        const QSignalBlocker quiet(&combo);
        const QString shown = combo.currentText();
        combo.load();
        if (shown.isEmpty()) {
            // load() has just selected "[ALLE]"; an address that showed no category must go back
            // to showing none.
            combo.setCurrentIndex(-1);
        } else if (combo.findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            // The name may have been removed from the table meanwhile. It is added as an extra
            // last entry, because save() takes the category from the text the combo shows.
            combo.addItem(shown);
        }
        if (!shown.isEmpty())
            combo.setCurrentIndex(combo.findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return true;
    }
    case Command::RereadRecords:
    case Command::FieldLabels: refresh(); return true;
    case Command::Salutations: loadSalutations(); return true;
    default:
        if (command >= PhonePrefixFirst && command <= PhonePrefixLast)
            return true;
        return FormWindow::handleCommand(command);
    }
}

MessageAnswer AddressWindow::askSave() {
    setFocus();
    const MessageAnswer answer =
        askYesNoCancel(this, isNew_ ? "Neuen Datensatz speichern?" : "\xC4nderungen speichern?");
    setFocus();
    return answer;
}

// Tells whether the form may give up its contents. Yes counts only if validate() and then save()
// succeed, No drops the changes, and Cancel keeps the form as it is. Code that replaces the shown
// address asks here first.
bool AddressWindow::canClose() {
    if (!isModified())
        return true;
    switch (askSave()) {
    case MessageAnswer::Yes: return validate() && save();
    case MessageAnswer::No: return true;
    default: return false;
    }
}

// Returns true only for AddressCheck::Ok. A possible duplicate is reported with its own box and
// the focus goes to NAME1, but it stops the save like the other results.
bool AddressWindow::validate() {
    // An empty date field means today; a text that is no date is shown to
    // the user rather than replaced by today behind their back.
    if (!dateField().fieldText().trimmed().isEmpty() && !dateField().holdsDate()) {
        warn(this, "Ung\xFCltiges Datum!");
        dateField().setFocus();
        claimKeyboard();
        return false;
    }
    // CheckAddress looks at record_, not at the controls, so the fields are copied over first.
    // They stay in record_ even when the check fails.
    readControls();
    const bool probe = DuplicateCheckOn() && isNew_;
    AddressCheck check;
    {
        // The wait cursor appears only for the duplicate search, and the block removes it before a
        // message box can open.
        std::optional<WaitCursor> wait;
        if (probe)
            wait.emplace();
        check = CheckAddress(addresses_, record_, isNew_, probe);
    }
    switch (check) {
    case AddressCheck::Ok: break;
    case AddressCheck::Duplicate:
        messageBox(this, AddressCheckMessage(check), DuplicateCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        textField("NAME1")->setFocus();
        break;
    default: warn(this, AddressCheckMessage(check)); break;
    }
    claimKeyboard();
    return check == AddressCheck::Ok;
}

// Writes the form to the table and brings the window in line with what was stored. Callers run
// validate() first, since nothing is checked here. On failure the form stays modified, so the user
// can try again.
bool AddressWindow::save() {
    bool ok;
    {
        WaitCursor wait;
        readControls();
        const bool wasNew = isNew_;
        // What the save replaces, for the undo command.
        std::optional<AddressRecord> before;
        // FindNummer moves the table to the record that LoadAddress then reads. This has to happen
        // before SaveAddress overwrites it; for a new address, before stays empty.
        if (!wasNew && addresses_.FindNummer(record_.Nummer, false))
            before = LoadAddress(addresses_);
        ok = SaveAddress(addresses_, record_, wasNew, Win1252Text(categoryCombo()), AddressSortOrder());
        // The record is read back from the table, so the undo step holds what was really stored. A
        // null second argument says there was no earlier state.
        if (ok && addresses_.FindNummer(record_.Nummer, false))
            LastAddressStep().NoteSave(LoadAddress(addresses_), before ? &*before : nullptr);
        if (ok) {
            if (wasNew) {
                shownNumber_ = record_.Nummer;
                numberField().setEnabled(false);
            }
            setCaptionText(record_.Name1);
            clearProposals();
            forgetTyping();
            // The date as stored: the full year, a carried day moved on.
            dateField().setDate(record_.ErfDatum);
            // Comes after the date and the text fields have been set again, so that changes
            // signalled by those calls do not leave the form marked as modified.
            markUnmodified();
        } else {
            warnFailedSave(this, "Die Adresse konnte nicht gespeichert werden!", addresses_.LastWriteStatus());
        }
        // Posted after a failed save as well as after a good one.
        postToFrame(Command::RereadRecords);
    }
    if (ok) {
        textButton().setEnabled(true);
        setFocus();
    }
    return ok;
}

void AddressWindow::forgetTyping() {
    // A save ends what the fields' own undo can take back: Ctrl+Z then
    // takes back the save as a whole. setText clears a line edit's history.
    for (QLineEdit* edit : texts_) {
        if (!edit->isUndoAvailable())
            continue;
        // setText puts the cursor at the end, so its place is kept and restored.
        const int cursor = edit->cursorPosition();
        edit->setText(edit->text());
        edit->setCursorPosition(cursor);
    }
}

// Moves the table first and then asks for the number found there. Previous and Next start from the
// shown record, because other code may have moved the table since. With no record in that
// direction, moved stays false and the shown number is requested again.
void AddressWindow::navigate(int command) {
    bool moved = false;
    switch (command) {
    case Command::First: moved = addresses_.First(); break;
    case Command::Previous: moved = addresses_.GoToRecord(record_.RecordNo) && addresses_.Prev(); break;
    case Command::Next: moved = addresses_.GoToRecord(record_.RecordNo) && addresses_.Next(); break;
    case Command::Last: moved = addresses_.Last(); break;
    default: break;
    }
    requestAddress(moved ? addresses_.CurrentNummer() : record_.Nummer);
}

// The queued call runs from the event loop after the present handler has returned, and Qt drops it
// if the window is destroyed before then. 0 means no address and is ignored.
void AddressWindow::requestAddress(std::int32_t number) {
    if (number == 0)
        return;
    QMetaObject::invokeMethod(
        this, [this, number] { showRequested(number); }, Qt::QueuedConnection);
}

void AddressWindow::requestNewAddress(Presets presets) {
    QMetaObject::invokeMethod(
        this,
        [this, presets] {
            // Asked when the queued call runs, so it judges the form as it is then, not as it was
            // at the request.
            if (canClose())
                newAddress(presets);
        },
        Qt::QueuedConnection);
}

void AddressWindow::showRequested(std::int32_t number) {
    // A new address asked for while an untouched one is shown: it stays, so
    // its proposal (or the word that no number is left) comes once.
    if (number < 0 && isNew_ && !isModified())
        return;
    if (number == 0 || !canClose())
        return;
    // When the number cannot be loaded, the form falls back to a new address rather than keeping
    // the old one.
    if (!loadAddress(number))
        newAddress();
}

void AddressWindow::deleteShownAddress() {
    if (isNew_)
        return;
    closeNotes();
    // The question comes first, so a No skips the lookup. FindNummer also places the table on the
    // record that LoadAddress reads next.
    if (!askYesNo(this, DeleteQuestion(record_)) || !addresses_.FindNummer(record_.Nummer, false)) {
        claimKeyboard();
        return;
    }
    // The copy must be taken before the deletion, as the undo step is built from it.
    const AddressRecord deleted = LoadAddress(addresses_);
    if (DeleteAddressNumber(addresses_, record_.Nummer)) {
        LastAddressStep().NoteDelete(deleted);
        // Must come before the move to the next address: canClose() would otherwise offer to save
        // changes to the address just deleted. If no record follows, the deleted number is
        // requested, and showRequested turns to a new address when that cannot be loaded.
        markUnmodified();
        handleCommand(Command::Next);
        sendToFrame(Command::RereadRecords);
    }
    claimKeyboard();
}

void AddressWindow::offerNextFreeNumber() {
    WaitCursor wait;
    // Numbers start at 1 (the counter's default); 0 is no address number.
    const std::int32_t start = std::max(numberField().number(), 1);
    if (const std::optional<std::int32_t> free = FreeAddressNumberFrom(addresses_, start))
        numberField().setValue(*free);
    else
        warn(this, NoFreeAddressNumberMessage);
}

void AddressWindow::editBankDetails() {
    if (isNew_)
        return;
    // OK changes only record_ in memory; the table follows at the next save. OK marks the form as
    // changed even if the texts are the same.
    if (BankDialog::edit(record_, this))
        isDirty_ = true;
    setFocus();
}

void AddressWindow::openNotes() {
    if (isNew_)
        return;
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return;
    NotesWindow* notes = OpenNotesWindow(*frame, record_);
    if (!notes)
        return;
    // The notes window writes the memo; the block it ends up in must follow
    // into this window's record, or the next save here would point back to
    // the old text.
    connect(notes, &NotesWindow::noteStored, this, [this](std::int32_t nummer, std::int32_t block) {
        // The notes window can report after this form has moved to another address, so the number
        // is compared before the block is taken over.
        if (!isNew_ && nummer == record_.Nummer)
            record_.NotizBlock = block;
    });
}

void AddressWindow::closeNotes() {
    if (MainFrame* frame = MainFrame::instance())
        CloseNotesWindow(*frame);
}

void AddressWindow::textSearch() {
    // A false result leaves the lists alone; only a completed search has them read again.
    if (!AddressListSearchDialog::markMatches(this, addresses_))
        return;
    postToFrame(Command::RereadRecords);
}

} // namespace orvita
