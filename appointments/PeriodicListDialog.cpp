/*
 * Shows the periodic appointments as a list and lets the user add, edit and delete them. A row's
 * number doubles as the index into the shared collection, so fillList rebuilds the list from
 * collection_ after a change to keep the two in step. PeriodicDialog works on the collection
 * itself; the index passed to it names the entry to edit, or is -1 for a new one and then comes
 * back as its place. collection_ is a reference, so the caller's collection must outlive the
 * dialog.
 */
#include "appointments/PeriodicListDialog.h"

#include "appointments/PeriodicDialog.h"
#include "database/PeriodicCollection.h"
#include "database/PeriodicFile.h"
#include "database/PeriodicRules.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "ui_PERTERLISTDLG.h"
#include "widgets/UiText.h"

namespace orvita {

PeriodicListDialog::PeriodicListDialog(PeriodicCollection& collection, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PERTERLISTDLG>()), collection_(collection) {
    ui_->setupUi(this);
    connect(ui_->editButton, &QPushButton::clicked, this, &PeriodicListDialog::editSelected);
    connect(ui_->newButton, &QPushButton::clicked, this, &PeriodicListDialog::newAppointment);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &PeriodicListDialog::deleteSelected);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->list, &QListWidget::itemDoubleClicked, this, &PeriodicListDialog::editSelected);
    fillList(-1);
}

// Defined here because the header only forward-declares Ui::PERTERLISTDLG, and unique_ptr needs
// the complete type to delete it.
PeriodicListDialog::~PeriodicListDialog() = default;

void PeriodicListDialog::fillList(int select) {
    ui_->list->clear();
    for (int i = 0; i < collection_.Count(); ++i)
        ui_->list->addItem(uiText(PeriodicListLine(*collection_.At(i))));
    ui_->list->setCurrentRow(select);
}

void PeriodicListDialog::newAppointment() {
    int index = -1;
    if (!PeriodicDialog::run(collection_, index, this))
        return;
    // A failed save is only reported: the new appointment stays in the collection and is listed
    // all the same.
    if (int error = 0; !SavePeriodicAppointments(collection_, &error))
        messageBox(this,
                   "Die periodischen Termine konnten nicht gespeichert werden!\r\nGrund: " + SystemErrorText(error) +
                       ".",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
    // The new line, wherever its time put it.
    fillList(index);
}

void PeriodicListDialog::editSelected() {
    const int row = ui_->list->currentRow();
    // A list can have a current row that is not selected, so both are tested.
    if (row < 0 || !ui_->list->currentItem() || !ui_->list->currentItem()->isSelected())
        return;
    int index = row;
    if (PeriodicDialog::run(collection_, index, this))
        fillList(row);
}

void PeriodicListDialog::deleteSelected() {
    const int row = ui_->list->currentRow();
    if (row < 0 || !ui_->list->currentItem() || !ui_->list->currentItem()->isSelected())
        return;
    if (messageBox(this, "Termin wirklich l\xF6schen?", ProgramCaption, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    collection_.RemoveAt(row);
    // Deleting row 3 selects row 2; deleting row 0 passes -1, which leaves no line current.
    fillList(row - 1);
}

void PeriodicListDialog::run(PeriodicCollection& collection, QWidget* parent) {
    PeriodicListDialog dialog(collection, parent);
    RunDialog(dialog);
}

} // namespace orvita
