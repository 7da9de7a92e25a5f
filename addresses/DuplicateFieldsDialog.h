#pragma once

// "DOUBLEDLG" (Command::DuplicateCheck): the fields the duplicate check compares
// (section "DOUBLETTENKONTROLLE") and whether it runs at all ("&Verwenden",
// key "KONTROLLE"). Offered are the fields 1-24 of the address table but
// PRIVAT and INFO.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class DOUBLEDLG;
}

namespace orvita {

class TwoListPicker;

class DuplicateFieldsDialog : public QDialog {
    Q_OBJECT
public:
    // Filled from the settings.
    explicit DuplicateFieldsDialog(QWidget* parent);
    ~DuplicateFieldsDialog() override;

    std::vector<std::string> chosenNames() const;
    bool checkOn() const;
    // Writes "FELDZAHL", "FELD"1..n and "KONTROLLE", and sets
    // DuplicateCheckOn at once.
    void store() const;

    static std::vector<std::string> offeredNames();
    // Runs the dialog; on OK stores. True on OK.
    static bool run(QWidget* owner);

private:
    std::unique_ptr<Ui::DOUBLEDLG> ui_;
    TwoListPicker* picker_ = nullptr;
};

} // namespace orvita
