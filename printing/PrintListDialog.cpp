/*
 * Runs the dialog and turns its outcome into a ListChoice; closing the window counts as Cancelled,
 * like the button.
 */
#include "printing/PrintListDialog.h"

#include "frame/DialogRunner.h"
#include "ui_PRINTLISTDLG.h"

namespace orvita {

ListChoice AskListChoice(QWidget* owner) {
    QDialog dialog(owner);
    Ui::PRINTLISTDLG ui;
    ui.setupUi(&dialog);
    QObject::connect(ui.printButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(ui.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (RunDialog(dialog) != QDialog::Accepted)
        return ListChoice::Cancelled;
    // The button can still be read here because the dialog lives until the return.
    return ui.markedButton->isChecked() ? ListChoice::Marked : ListChoice::All;
}

} // namespace orvita
