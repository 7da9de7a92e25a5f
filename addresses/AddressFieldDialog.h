#pragma once

// "ADRESSFIELDDLG" (Command::FieldLabels): the labels of the entry form's name,
// phone and free fields, "FELD"1..17 of "ADRESSVERWALTUNG" in fields
// 101..117 (at most 14 characters each). OK writes every key, an empty field
// as an empty value, so the form then shows an empty label (its built-in
// labels stand only for missing keys).

#include <QDialog>

#include <memory>

namespace Ui {
class ADRESSFIELDDLG;
}

namespace orvita {

class AddressFieldDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LabelCount = 17;

    // Filled from the settings (a missing key shows empty).
    explicit AddressFieldDialog(QWidget* parent);
    ~AddressFieldDialog() override;

    // Writes the seventeen keys.
    void store() const;
    // Runs the dialog; on OK stores. True on OK (the frame then has the
    // entry window relabel itself).
    static bool run(QWidget* owner);

    // OK refuses, with a message, texts the settings file cannot hold.
    void accept() override;

private:
    std::unique_ptr<Ui::ADRESSFIELDDLG> ui_;
};

} // namespace orvita
