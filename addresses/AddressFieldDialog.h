#pragma once

// "ADRESSFIELDDLG" (Command::FieldLabels): the labels of the entry form's name,
// phone and free fields, "FELD"1..17 of "ADRESSVERWALTUNG" in fields
// 101..117 (at most 14 characters each; a missing key shows empty). OK writes
// every key, an empty field as an empty value, so the form then shows an
// empty label (its built-in labels stand only for missing keys).

#include "addresses/NumberedKeysDialog.h"
#include "database/FieldLabels.h"

#include <memory>

namespace Ui {
class ADRESSFIELDDLG;
}

namespace orvita {

class AddressFieldDialog : public NumberedKeysDialog {
    Q_OBJECT
public:
    static constexpr int LabelCount = FieldLabelKeyCount;

    explicit AddressFieldDialog(QWidget* parent);
    ~AddressFieldDialog() override;

    // Runs the dialog; on OK writes the seventeen keys. True on OK (the frame then has the entry window relabel
    // itself).
    static bool run(QWidget* owner);

private:
    std::unique_ptr<Ui::ADRESSFIELDDLG> ui_;
};

} // namespace orvita
