/*
 * Joins the generated form to the shared NumberedKeysDialog, which learns its keys through the
 * base constructor and gets its buttons from showKeys once setupUi has made them.
 */
#include "addresses/AddressFieldDialog.h"

#include "database/FieldLabels.h"
#include "ui_ADRESSFIELDDLG.h"

namespace orvita {

AddressFieldDialog::AddressFieldDialog(QWidget* parent)
    : NumberedKeysDialog({FieldLabelSection, FieldLabelPrefix, LabelCount, DefaultFieldLabel, FieldLabelBuffer},
                         parent),
      ui_(std::make_unique<Ui::ADRESSFIELDDLG>()) {
    ui_->setupUi(this);
    showKeys(ui_->okButton, ui_->cancelButton, ui_->helpButton);
}

AddressFieldDialog::~AddressFieldDialog() = default;

bool AddressFieldDialog::run(QWidget* owner) { return RunAndStore<AddressFieldDialog>(owner); }

} // namespace orvita
