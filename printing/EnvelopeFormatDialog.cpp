/*
 * Asks for a width and a height in a modal dialog, using the caller's two variables both as the
 * starting values and as the place for the result.
 */
#include "printing/EnvelopeFormatDialog.h"

#include "frame/DialogRunner.h"
#include "printing/EnvelopeOptionsDialog.h"
#include "ui_UMFORMATDLG.h"

namespace orvita {

bool EnvelopeFormatDialog::run(QWidget* owner, std::int16_t& width, std::int16_t& height) {
    QDialog dialog(owner);
    Ui::UMFORMATDLG ui;
    ui.setupUi(&dialog);
    // Digits only also rules out a minus sign, so no negative size can be typed.
    AcceptDigitsOnly(*ui.widthEdit);
    AcceptDigitsOnly(*ui.heightEdit);
    ui.widthEdit->setText(QString::number(width));
    ui.heightEdit->setText(QString::number(height));
    QObject::connect(ui.okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(ui.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    width = MillimetresIn(*ui.widthEdit);
    height = MillimetresIn(*ui.heightEdit);
    return true;
}

} // namespace orvita
