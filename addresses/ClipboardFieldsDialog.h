#pragma once

// "CLIPBOARDDLG" (Command::ClipboardFields): which address fields the clipboard copy
// writes, in order (section "ZWISCHENABLAGE"). Offered are the fields 1-2
// and 4-24 of the address table.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CLIPBOARDDLG;
}

namespace orvita {

class TwoListPicker;

class ClipboardFieldsDialog : public QDialog {
    Q_OBJECT
public:
    // Filled from the settings.
    explicit ClipboardFieldsDialog(QWidget* parent);
    ~ClipboardFieldsDialog() override;

    std::vector<std::string> chosenNames() const;
    // Writes "FELDZAHL" and "FELD"1..n.
    void store() const;

    static std::vector<std::string> offeredNames();
    // Runs the dialog; on OK stores. True on OK.
    static bool run(QWidget* owner);

private:
    std::unique_ptr<Ui::CLIPBOARDDLG> ui_;
    TwoListPicker* picker_ = nullptr;
};

} // namespace orvita
