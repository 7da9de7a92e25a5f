/*
 * Asks for a text and marks the addresses that hold it. markMatches runs the steps in a fixed
 * order: ask for the text, search with a progress dialog, ask about old marks, then write. Up to
 * the last question nothing has been written, so cancelling at any of these points leaves the
 * marks as they were.
 */
#include "addresses/AddressListSearchDialog.h"

#include "addresses/AddressListFilter.h"
#include "engine/DbfTable.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_TEXTSEARCHDLG.h"
#include "widgets/ProgressDialog.h"
#include "widgets/UiText.h"

#include <memory>

namespace orvita {

AddressListSearchDialog::AddressListSearchDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TEXTSEARCHDLG>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "TEXTSEARCHDLG"); });
}

AddressListSearchDialog::~AddressListSearchDialog() = default;

bool AddressListSearchDialog::text(std::string& win1252) const { return fromUiText(ui_->searchText->text(), win1252); }

std::string AddressListSearchDialog::ask(QWidget* parent) {
    AddressListSearchDialog dialog(parent);
    // Cancel and a refused text both come back as an empty string, which markMatches takes as the
    // sign to do nothing.
    if (RunDialog(dialog) != QDialog::Accepted)
        return {};
    std::string text;
    if (!dialog.text(text)) {
        messageBox(parent, "Der Suchtext enth\xE4lt Zeichen, die in den Adressen nicht vorkommen k\xF6nnen!",
                   "Warnung!", MessageIcon::Exclamation, MessageButtons::Ok);
        return {};
    }
    return text;
}

namespace {
// From this many marks to write on, the marking shows its own progress.
constexpr std::size_t MarkingShownFrom = 20000;

std::string addressCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " Adresse" : " Adressen"); }
} // namespace

bool AddressListSearchDialog::markMatches(QWidget* parent, DbfTable& addresses) {
    const std::string text = ask(parent);
    if (text.empty())
        return false;
    TextSearchResult found;
    {
        // The braces close the progress dialog before one of the message boxes below can open.
        ProgressDialog progress("Tabelle wird durchsucht!", parent, ProgressCancel::Offered);
        progress.SetTotal(addresses.RecordCount());
        // The search continues while this returns true, so a press on the cancel button takes
        // effect at the next progress call, not at once.
        found = FindRecordsContaining(addresses, text, [&progress](std::int32_t passed) {
            progress.SetDone(passed);
            return !progress.WasCancelled();
        });
    }
    if (!found.complete)
        return false; // stopped: nothing marked
    if (found.hits.empty()) {
        messageBox(parent, "Keine Adresse enth\xE4lt \"" + text + "\".", NoticeCaption, MessageIcon::Information,
                   MessageButtons::Ok);
        return false;
    }
    bool clearOld = false;
    // Without old marks there is nothing to ask, and clearOld stays false. Yes removes the old
    // marks outside the hits, No adds the hits to them, Cancel writes nothing.
    if (!found.marked.empty()) {
        const MessageAnswer answer = askYesNoCancel(
            parent, addressCount(found.hits.size()) + " gefunden.\r\n\r\nSollen die bisherigen Markierungen (" +
                        addressCount(found.marked.size()) + ") vorher entfernt werden?");
        if (answer == MessageAnswer::Cancel)
            return false;
        clearOld = answer == MessageAnswer::Yes;
    }
    {
        // This is an upper bound, since records already marked as wanted are not written again: 3
        // hits and 2 old marks to clear give 5, but with one record in both lists only 3 writes
        // follow.
        const std::size_t writes = found.hits.size() + (clearOld ? found.marked.size() : 0);
        std::unique_ptr<ProgressDialog> progress;
        // Below the limit the pointer stays null and the marking runs without a dialog, hence the
        // test in the callback.
        if (writes >= MarkingShownFrom) {
            progress = std::make_unique<ProgressDialog>("Adressen werden markiert!", parent);
            progress->SetTotal(static_cast<double>(writes));
        }
        ApplyTextSearch(addresses, found, clearOld, [&progress](std::int32_t written) {
            if (progress)
                progress->SetDone(written);
        });
    }
    // When there were old marks, the question above has already told how many addresses were
    // found.
    if (found.marked.empty())
        messageBox(parent, addressCount(found.hits.size()) + " gefunden und markiert.", NoticeCaption,
                   MessageIcon::Information, MessageButtons::Ok);
    return true;
}

} // namespace orvita
