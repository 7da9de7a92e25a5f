#include "addresses/AddressBook.h"

#include "addresses/AddressFieldDialog.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "addresses/ClipboardFieldsDialog.h"
#include "addresses/DuplicateFieldsDialog.h"
#include "addresses/NotesWindow.h"
#include "addresses/SalutationDialog.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"

namespace orvita {
namespace {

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

} // namespace

void SetEnvelopeOpener(EnvelopeOpener opener) { envelopeOpener() = std::move(opener); }

void OpenEnvelope(std::int32_t number) {
    if (envelopeOpener())
        envelopeOpener()(number);
}

void RegisterAddressBook(MainFrame& frame) {
    RegisterAddressListWindow(frame);
    RegisterAddressWindow(frame);
    RegisterNotesWindow(frame);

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
}

} // namespace orvita
