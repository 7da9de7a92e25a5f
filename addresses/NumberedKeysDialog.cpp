/*
 * Edits a numbered series of settings keys, one line edit for each key. A derived dialog builds
 * its controls first and then calls showKeys(), which reads the settings and connects the buttons.
 * OK leads to accept(), which checks the texts, and store() writes them afterwards.
 */
#include "addresses/NumberedKeysDialog.h"

#include "frame/Messages.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QLineEdit>
#include <QPushButton>

namespace orvita {
namespace {
constexpr int FirstField = 101;
} // namespace

NumberedKeysDialog::NumberedKeysDialog(const Keys& keys, QWidget* parent) : QDialog(parent), keys_(keys) {}

// Key n belongs to control 100 + n, so key 1 is control 101. The callers allow for a null result.
QLineEdit* NumberedKeysDialog::field(int n) const { return findControl<QLineEdit>(*this, FirstField - 1 + n); }

void NumberedKeysDialog::showKeys(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
    for (int n = 1; n <= keys_.count; ++n)
        if (QLineEdit* edit = field(n))
            edit->setText(uiText(
                SettingsFile::ReadIndexedString(keys_.section, keys_.key, n, keys_.defaultText(n), keys_.bufferSize)));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { showHelpTopic(this, objectName().toStdString()); });
}

// Stops at the first text that cannot be converted, puts the focus there and leaves the dialog
// open. The converted text is dropped; store() converts again.
void NumberedKeysDialog::accept() {
    std::string text;
    for (int n = 1; n <= keys_.count; ++n)
        if (QLineEdit* edit = field(n); edit && !fromUiText(edit->text(), text)) {
            warn(this, "Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!");
            edit->setFocus();
            return;
        }
    QDialog::accept();
}

void NumberedKeysDialog::store() const {
    for (int n = 1; n <= keys_.count; ++n) {
        // Declared inside the loop, so a key without a control is written as empty instead of
        // repeating the previous key's text.
        std::string text;
        if (QLineEdit* edit = field(n))
            fromUiText(edit->text(), text);
        SettingsFile::WriteIndexedString(keys_.section, keys_.key, n, text);
    }
}

} // namespace orvita
