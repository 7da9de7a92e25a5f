/*
 * Lets the user pick the address fields for the duplicate check and switch the check on or off.
 * The constructor loads both from the settings into the generated form, with a TwoListPicker
 * moving names between the two lists. run() calls store() only after OK, so cancelling leaves the
 * settings and the running program as they were.
 */
#include "addresses/DuplicateFieldsDialog.h"

#include "database/AddressSaving.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_DOUBLEDLG.h"
#include "util/SettingsFile.h"
#include "widgets/TwoListPicker.h"

namespace orvita {

DuplicateFieldsDialog::DuplicateFieldsDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DOUBLEDLG>()) {
    ui_->setupUi(this);
    picker_ = new TwoListPicker(*ui_->offeredList, *ui_->chosenList, *ui_->addButton, *ui_->removeButton, this);
    picker_->fill(offeredNames(), ReadFieldList(DuplicateCheckSection));
    // Only the value 1 ticks the box; a missing key reads as 0 and leaves it off.
    ui_->useCheck->setChecked(SettingsFile::ReadInt(DuplicateCheckSection, "KONTROLLE", 0) == 1);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "DOUBLEDLG"); });
}

// Defined here because unique_ptr needs the complete Ui::DOUBLEDLG to delete it, and the header
// only declares that type.
DuplicateFieldsDialog::~DuplicateFieldsDialog() = default;

std::vector<std::string> DuplicateFieldsDialog::chosenNames() const { return picker_->chosenNames(); }

bool DuplicateFieldsDialog::checkOn() const { return ui_->useCheck->isChecked(); }

void DuplicateFieldsDialog::store() const {
    WriteFieldList(DuplicateCheckSection, chosenNames());
    SettingsFile::WriteInt(DuplicateCheckSection, "KONTROLLE", checkOn() ? 1 : 0);
    SetDuplicateCheckOn(checkOn());
}

// Numbers 1 to 24 without 3 and 18, so 22 fields are offered.
std::vector<std::string> DuplicateFieldsDialog::offeredNames() {
    std::vector<int> numbers;
    for (int n = 1; n <= 24; ++n)
        if (n != 3 && n != 18)
            numbers.push_back(n);
    return AddressFieldNamesOf(numbers);
}

bool DuplicateFieldsDialog::run(QWidget* owner) {
    DuplicateFieldsDialog dialog(owner);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.store();
    return true;
}

} // namespace orvita
