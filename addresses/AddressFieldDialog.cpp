#include "addresses/AddressFieldDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_ADRESSFIELDDLG.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QLineEdit>

namespace orvita {
namespace {
constexpr const char* Section = "ADRESSVERWALTUNG";
constexpr int FirstField = 101;
} // namespace

AddressFieldDialog::AddressFieldDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ADRESSFIELDDLG>()) {
    ui_->setupUi(this);
    for (int n = 1; n <= LabelCount; ++n)
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n))
            field->setText(uiText(SettingsFile::readIndexedString(Section, "FELD", n, "", 15)));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpIndex(this); });
}

AddressFieldDialog::~AddressFieldDialog() = default;

void AddressFieldDialog::accept() {
    std::string text;
    for (int n = 1; n <= LabelCount; ++n)
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n);
            field && !fromUiText(field->text(), text)) {
            warn(this, "Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!");
            field->setFocus();
            return;
        }
    QDialog::accept();
}

void AddressFieldDialog::store() const {
    for (int n = 1; n <= LabelCount; ++n) {
        std::string text;
        if (auto* field = findControl<QLineEdit>(*this, FirstField - 1 + n))
            fromUiText(field->text(), text);
        SettingsFile::writeIndexedString(Section, "FELD", n, text);
    }
}

bool AddressFieldDialog::run(QWidget* owner) {
    AddressFieldDialog dialog(owner);
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.store();
    return true;
}

} // namespace orvita
