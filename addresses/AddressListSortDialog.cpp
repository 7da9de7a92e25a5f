/*
 * Lets the user pick the field the addresses are ordered by and puts the choice into effect. The
 * dialog only selects; ApplyAddressSortOrder does the work, and the list's sort commands call it
 * directly without the dialog. It sets the program's sort order, stores it in the settings and
 * then reorders the table.
 */
#include "addresses/AddressListSortDialog.h"

#include "addresses/AddressListFilter.h"
#include "database/TableSet.h"
#include "engine/DbfTable.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_ADRESSSORTDLG.h"
#include "util/SettingsFile.h"
#include "widgets/SortProgress.h"
#include "widgets/UiText.h"

#include <QApplication>

namespace orvita {

void ApplyAddressSortOrder(DbfTable& table, int field, QWidget* parent) {
    SetAddressSortOrder(static_cast<std::uint8_t>(field));
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", static_cast<std::int16_t>(field));
    // Declared before SetOrder so that it lives until the build that reports to it has ended.
    SortProgress progress(table, parent);
    table.SetOrder(field, progress.callback());
}

AddressListSortDialog::AddressListSortDialog(DbfTable& addresses, QWidget* parent)
    : QDialog(parent), addresses_(addresses), ui_(std::make_unique<Ui::ADRESSSORTDLG>()) {
    ui_->setupUi(this);
    for (int field : SortDialogFields())
        ui_->sortField->addItem(uiText(addresses_.FieldName(field).substr(0, 20)), field);
    // If the present order is not among the offered fields, findData gives -1 and nothing is
    // selected; chosenField then returns 0.
    ui_->sortField->setCurrentIndex(ui_->sortField->findData(static_cast<int>(AddressSortOrder())));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "ADRESSSORTDLG"); });
}

AddressListSortDialog::~AddressListSortDialog() = default;

int AddressListSortDialog::chosenField() const {
    std::string name;
    // The number is looked up again from the shown name, so that text must convert to Windows-1252
    // and match a field name of the table.
    if (ui_->sortField->currentIndex() < 0 || !fromUiText(ui_->sortField->currentText(), name))
        return 0;
    return addresses_.FieldNumber(name);
}

bool AddressListSortDialog::run(DbfTable& addresses, QWidget* parent) {
    AddressListSortDialog dialog(addresses, parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    const int field = dialog.chosenField();
    if (field < 1)
        return false;
    // Qt stacks override cursors, so this call needs the matching restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyAddressSortOrder(addresses, field, parent);
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace orvita
