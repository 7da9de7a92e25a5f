/*
 * Lets the user pick address fields in a modal dialog built on the stack, starting from the stored
 * choice and writing the new one back only when the dialog is accepted.
 */
#include "printing/EnvelopeFieldsDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "printing/EnvelopeLayout.h"
#include "printing/ListLayout.h"
#include "ui_UMFIELDDLG.h"
#include "widgets/TwoListPicker.h"

namespace orvita {

bool EnvelopeFieldsDialog::run(QWidget* owner) {
    QDialog dialog(owner);
    Ui::UMFIELDDLG ui;
    ui.setupUi(&dialog);
    // Declared after the dialog, so it is destroyed first, while the lists and buttons it was
    // given still exist.
    TwoListPicker picker(*ui.offeredList, *ui.chosenList, *ui.addButton, *ui.removeButton, &dialog);
    picker.fill(AddressFieldNamesOf(ListableFieldNumbers()), ReadRecipientFields());
    QObject::connect(ui.okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(ui.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ui.helpButton, &QPushButton::clicked, &dialog,
                     [&dialog] { showHelpTopic(&dialog, "UMFIELDDLG"); });
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // An emptied list stores a count of 0, which envelopes treat as a choice of no fields, not as
    // a missing one.
    WriteRecipientFields(picker.chosenNames());
    return true;
}

} // namespace orvita
