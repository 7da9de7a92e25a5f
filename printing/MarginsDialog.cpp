/*
 * Fills four edits from the caller's numbers, runs the dialog and writes all four back only once
 * it was accepted, so every other way out leaves the references as they were.
 */
#include "printing/MarginsDialog.h"

#include "frame/DialogRunner.h"
#include "ui_RAHMENDLG.h"

#include <QRegularExpressionValidator>

#include <algorithm>

namespace orvita {
namespace {

std::int16_t valueOf(const QLineEdit& edit) {
    bool ok = false;
    // Nine digits fit a long long, so the clamp sees the number as typed: 40000 becomes 32767
    // instead of wrapping in the cast.
    const long long typed = edit.text().toLongLong(&ok);
    return ok ? static_cast<std::int16_t>(std::clamp<long long>(typed, 0, 32767)) : 0;
}

} // namespace

bool MarginsDialog::run(QWidget* owner, std::int16_t& left, std::int16_t& top, std::int16_t& right,
                        std::int16_t& bottom) {
    QDialog dialog(owner);
    Ui::RAHMENDLG ui;
    ui.setupUi(&dialog);
    const std::pair<QLineEdit*, std::int16_t*> edits[] = {
        {ui.leftMargin, &left}, {ui.topMargin, &top}, {ui.rightMargin, &right}, {ui.bottomMargin, &bottom}};
    for (const auto& [edit, value] : edits) {
        // The validator checks typing, not setText: a negative value passed in is shown as it is
        // and comes back as 0.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), &dialog));
        edit->setText(QString::number(*value));
    }
    QObject::connect(ui.okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(ui.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    for (const auto& [edit, value] : edits)
        *value = valueOf(*edit);
    return true;
}

} // namespace orvita
