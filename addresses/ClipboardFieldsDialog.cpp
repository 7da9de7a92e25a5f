/*
 * Lets the user choose which address fields the clipboard copy contains, and in what order. A
 * TwoListPicker moves names between the offered and the chosen list, starting from the stored
 * selection. run() writes the chosen names back to the settings, but only on OK.
 */
#include "addresses/ClipboardFieldsDialog.h"

#include "database/AddressSaving.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_CLIPBOARDDLG.h"
#include "widgets/TwoListPicker.h"

namespace orvita {

ClipboardFieldsDialog::ClipboardFieldsDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CLIPBOARDDLG>()) {
    ui_->setupUi(this);
    picker_ = new TwoListPicker(*ui_->offeredList, *ui_->chosenList, *ui_->addButton, *ui_->removeButton, this);
    picker_->fill(offeredNames(), ReadFieldList(ClipboardSection));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "CLIPBOARDDLG"); });
}

ClipboardFieldsDialog::~ClipboardFieldsDialog() = default;

std::vector<std::string> ClipboardFieldsDialog::chosenNames() const { return picker_->chosenNames(); }

void ClipboardFieldsDialog::store() const { WriteFieldList(ClipboardSection, chosenNames()); }

// Field 3 is left out on purpose of the numbering: 1, 2 and 4 to 24 make 23 names.
std::vector<std::string> ClipboardFieldsDialog::offeredNames() {
    std::vector<int> numbers{1, 2};
    for (int n = 4; n <= 24; ++n)
        numbers.push_back(n);
    return AddressFieldNamesOf(numbers);
}

bool ClipboardFieldsDialog::run(QWidget* owner) {
    ClipboardFieldsDialog dialog(owner);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The dialog has closed but still exists, so the picker's lists can be read.
    dialog.store();
    return true;
}

} // namespace orvita
