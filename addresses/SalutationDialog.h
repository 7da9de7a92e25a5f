#pragma once

// "ANREDENDLG" (Command::Salutations): the eight salutations the entry form offers,
// "ANREDE"1..8 of "ADRESSVERWALTUNG" (defaults: DefaultSalutation) in fields
// 101..108, at most 39 characters each. OK writes all eight.

#include "addresses/NumberedKeysDialog.h"

#include <memory>

namespace Ui {
class ANREDENDLG;
}

namespace orvita {

class SalutationDialog : public NumberedKeysDialog {
    Q_OBJECT
public:
    static constexpr int SalutationCount = 8;

    explicit SalutationDialog(QWidget* parent);
    ~SalutationDialog() override;

    // Runs the dialog; on OK writes the eight keys. True on OK (the frame then has the entry window reload its
    // salutations).
    static bool run(QWidget* owner);

private:
    std::unique_ptr<Ui::ANREDENDLG> ui_;
};

} // namespace orvita
