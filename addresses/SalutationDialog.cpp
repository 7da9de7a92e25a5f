#include "addresses/SalutationDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_ANREDENDLG.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QLineEdit>

namespace orvita {
namespace {
constexpr const char* Section = "ADRESSVERWALTUNG";
constexpr int FirstField = 101;
} // namespace

SalutationDialog::SalutationDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ANREDENDLG>()) {
    ui_->setupUi(this);
    for (int n = 1; n <= SalutationCount; ++n)
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n))
            field->setText(uiText(SettingsFile::readIndexedString(Section, "ANREDE", n, DefaultSalutationText, 40)));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpIndex(this); });
}

SalutationDialog::~SalutationDialog() = default;

void SalutationDialog::accept() {
    std::string text;
    for (int n = 1; n <= SalutationCount; ++n)
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n);
            field && !fromUiText(field->text(), text)) {
            warn(this, "Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!");
            field->setFocus();
            return;
        }
    QDialog::accept();
}

void SalutationDialog::store() const {
    for (int n = 1; n <= SalutationCount; ++n) {
        std::string text;
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n))
            fromUiText(field->text(), text);
        SettingsFile::writeIndexedString(Section, "ANREDE", n, text);
    }
}

bool SalutationDialog::run(QWidget* owner) {
    SalutationDialog dialog(owner);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.store();
    return true;
}

} // namespace orvita
