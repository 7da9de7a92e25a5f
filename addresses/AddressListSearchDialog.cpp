/*
 * Asks for a search text and marks the addresses that hold it. markMatches drives the sequence:
 * ask runs the dialog and returns the text in Windows-1252, then MarkRecordsContaining walks the
 * table while a progress window follows. An empty string stands for a cancel, an empty field and a
 * text that cannot be converted, and in these cases the table is not touched.
 */
#include "addresses/AddressListSearchDialog.h"

#include "addresses/AddressListFilter.h"
#include "engine/DbfTable.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_TEXTSEARCHDLG.h"
#include "widgets/ProgressDialog.h"
#include "widgets/UiText.h"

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
    if (runDialog(dialog) != QDialog::Accepted)
        return {};
    std::string text;
    if (!dialog.text(text)) {
        messageBox(parent, "Der Suchtext enth\xE4lt Zeichen, die in den Adressen nicht vorkommen k\xF6nnen!",
                   "Warnung!", MessageIcon::Exclamation, MessageButtons::Ok);
        return {};
    }
    return text;
}

bool AddressListSearchDialog::markMatches(QWidget* parent, DbfTable& addresses) {
    const std::string text = ask(parent);
    if (text.empty())
        return false;
    ProgressDialog progress("Tabelle wird durchsucht!", parent);
    // The total is set before the walk starts, since the callback reports plain record counts
    // rather than fractions.
    progress.SetTotal(addresses.RecordCount());
    MarkRecordsContaining(addresses, text, [&progress](double done) { progress.SetDone(done); });
    // True means that a search ran, even if no address matched.
    return true;
}

} // namespace orvita
