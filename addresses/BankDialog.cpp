/*
 * Lets the user edit the bank details of an address record in a modal dialog. The constructor
 * fills the fields from the record, and the static edit() runs the dialog and copies them back on
 * OK. Nothing is written to the table here; that is left to the caller.
 */
#include "addresses/BankDialog.h"

#include "frame/DialogRunner.h"
#include "ui_BANKDLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

namespace orvita {

BankDialog::BankDialog(const AddressRecord& address, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::BANKDLG>()) {
    ui_->setupUi(this);
    LimitInput(*ui_->bankField, 79);
    LimitInput(*ui_->blzField, 39);
    LimitInput(*ui_->kontoField, 39);
    ui_->nameField->setText(uiText(address.Name1));
    ui_->bankField->setText(uiText(address.Bank.substr(0, 79)));
    ui_->blzField->setText(uiText(address.Blz.substr(0, 39)));
    ui_->kontoField->setText(uiText(address.Kto.substr(0, 39)));
    // Keeps the name out of the tab order, as it is only there to be read.
    ui_->nameField->setFocusPolicy(Qt::NoFocus);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ui_->bankField->setFocus();
}

BankDialog::~BankDialog() = default;

void BankDialog::copyInto(AddressRecord& address) const {
    address.Bank = Win1252Text(*ui_->bankField);
    address.Blz = Win1252Text(*ui_->blzField);
    address.Kto = Win1252Text(*ui_->kontoField);
}

bool BankDialog::edit(AddressRecord& address, QWidget* parent) {
    BankDialog dialog(address, parent);
    // Cancel leaves address untouched, since the dialog works on its own fields.
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.copyInto(address);
    return true;
}

} // namespace orvita
