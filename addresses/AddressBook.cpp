/*
 * Connects the address book to the main frame: RegisterAddressBook registers three windows and
 * installs the handlers for the settings dialogs, the search field, undo and restore. The handlers
 * for field labels and salutations pass their command on to an open entry window after OK. Undo
 * and restore both end in showChanged, which brings the open windows in line with the table. The
 * envelope opener is one shared function object, filled by SetEnvelopeOpener and called by
 * OpenEnvelope.
 */
#include "addresses/AddressBook.h"

#include "addresses/AddressFieldDialog.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "addresses/ClipboardFieldsDialog.h"
#include "addresses/DeletedAddressesDialog.h"
#include "addresses/DuplicateFieldsDialog.h"
#include "addresses/NotesWindow.h"
#include "addresses/SalutationDialog.h"
#include "database/DeletedAddresses.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "widgets/WaitCursor.h"

namespace orvita {
namespace {

// The local static is built on first use, so setter and caller share one object whatever order the
// program's statics start in.
EnvelopeOpener& envelopeOpener() {
    static EnvelopeOpener opener;
    return opener;
}

// On OK the entry window relabels or reloads its salutations when it gets
// the same command.
void tellEntryWindow(MainFrame& frame, int command) {
    if (MdiChild* entry = frame.childWindow(ChildKind::Address))
        entry->handleCommand(command);
}

// After a restore or an undo: the list re-reads and shows the address
// highlighted where its filters accept it, and an entry window that
// shows the address shows it as it is now (asking about its own changes).
void showChanged(MainFrame& frame, std::int32_t number) {
    // Re-read before showAddress, so that the list looks for the address with fresh search hits
    // and not with those from before the change.
    frame.sendCommand(Command::RereadRecords);
    if (auto* list = dynamic_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList)))
        list->showAddress(number);
    if (auto* entry = dynamic_cast<AddressWindow*>(frame.childWindow(ChildKind::Address)))
        if (entry->shownNumber() == number)
            entry->requestAddress(number);
}

void undoLastStep(MainFrame& frame) {
    if (!frame.requireOpenDatabase())
        return;
    std::int32_t number = 0;
    AddressUndo::Result result;
    {
        WaitCursor wait;
        // Undo hands back the address concerned through number, which is used only when the result
        // is Done. The inner braces end the wait cursor before a message box can open.
        result = LastAddressStep().Undo(*addressTable(), number);
    }
    if (result != AddressUndo::Result::Done) {
        messageBox(&frame, UndoMessage(result), NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    showChanged(frame, number);
}

void restoreDeleted(MainFrame& frame) {
    if (!frame.requireOpenDatabase())
        return;
    for (std::int32_t number : DeletedAddressesDialog::run(*addressTable(), &frame))
        showChanged(frame, number);
}

} // namespace

void SetEnvelopeOpener(EnvelopeOpener opener) { envelopeOpener() = std::move(opener); }

void OpenEnvelope(std::int32_t number) {
    // An unset std::function tests false; calling it anyway would throw.
    if (envelopeOpener())
        envelopeOpener()(number);
}

void RegisterAddressBook(MainFrame& frame) {
    RegisterAddressListWindow(frame);
    RegisterAddressWindow(frame);
    RegisterNotesWindow(frame);

    // The handlers run after this function has returned, so they hold a copy of this pointer and
    // the frame must outlive them.
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::FieldLabels, [host] {
        if (AddressFieldDialog::run(host))
            tellEntryWindow(*host, Command::FieldLabels);
    });
    frame.setCommandHandler(Command::Salutations, [host] {
        if (SalutationDialog::run(host))
            tellEntryWindow(*host, Command::Salutations);
    });
    frame.setCommandHandler(Command::ClipboardFields, [host] {
        if (host->requireOpenDatabase())
            ClipboardFieldsDialog::run(host);
    });
    frame.setCommandHandler(Command::DuplicateCheck, [host] { DuplicateFieldsDialog::run(host); });
    frame.setCommandHandler(Command::Undo, [host] { undoLastStep(*host); });
    frame.setCommandHandler(Command::DeletedAddresses, [host] { restoreDeleted(*host); });
    frame.setCommandHandler(Command::SearchField, [host] {
        // The list has to exist before its field can take the focus; if none came up, the cast
        // gives null and nothing more happens.
        host->sendCommand(Command::OpenAddressList);
        if (auto* list = dynamic_cast<AddressListWindow*>(host->childWindow(ChildKind::AddressList)))
            list->focusSearchField();
    });
}

} // namespace orvita
