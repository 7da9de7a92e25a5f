/*
 * Edits the numbered salutations, leaving the reading, checking and writing of the keys to
 * NumberedKeysDialog.
 */
#include "addresses/SalutationDialog.h"

#include "addresses/AddressWindowRules.h"
#include "ui_ANREDENDLG.h"

namespace orvita {

SalutationDialog::SalutationDialog(QWidget* parent)
    : NumberedKeysDialog({"ADRESSVERWALTUNG", "ANREDE", SalutationCount, DefaultSalutation, 40}, parent),
      ui_(std::make_unique<Ui::ANREDENDLG>()) {
    // Has to come before showKeys(), which looks up the controls created here.
    ui_->setupUi(this);
    showKeys(ui_->okButton, ui_->cancelButton, ui_->helpButton);
}

SalutationDialog::~SalutationDialog() = default;

bool SalutationDialog::run(QWidget* owner) { return RunAndStore<SalutationDialog>(owner); }

} // namespace orvita
