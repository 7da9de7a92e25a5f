#pragma once

// The pattern the field-labels and salutations dialogs share: one line edit
// per numbered key KEY1..KEYn of a settings section, in the controls
// 101..100+n of the dialog's template. The derived dialog sets up its
// template and then calls showKeys(); OK refuses, with a message, a text the
// settings file cannot hold; store() writes every key, an empty field as an
// empty value.

#include <QDialog>

#include <cstddef>
#include <string>

class QLineEdit;
class QPushButton;

namespace orvita {

class NumberedKeysDialog : public QDialog {
    Q_OBJECT
public:
    struct Keys {
        const char* section;
        const char* key;
        int count;
        std::string (*defaultText)(int n); // shown for a missing key n
        std::size_t bufferSize;            // as ReadIndexedString takes it
    };

    void store() const;
    void accept() override;

protected:
    NumberedKeysDialog(const Keys& keys, QWidget* parent);

    // Fills the fields from the settings and connects the three buttons.
    void showKeys(QPushButton* ok, QPushButton* cancel, QPushButton* help);

private:
    QLineEdit* field(int n) const;

    Keys keys_;
};

// Runs a dialog of that kind; on OK stores its keys. True on OK.
template <typename Dialog> bool RunAndStore(QWidget* owner);

} // namespace orvita

#include "frame/DialogRunner.h"

template <typename Dialog> bool orvita::RunAndStore(QWidget* owner) {
    Dialog dialog(owner);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.store();
    return true;
}
