#pragma once

// "SERIENBRIEFDLG" (Command::MailMerge): file, fields and their order,
// separator, all or only marked addresses, the DOS conversion and the
// defusing of formulas, read from and stored in "STEUERDATEIEN";
// "&Erstellen" stores them and writes the control file
// (exchange/core/ControlFile.h) with the progress window.

#include "exchange/core/ControlFile.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SERIENBRIEFDLG;
}

namespace orvita {

class TwoListPicker;

class MailMergeDialog : public QDialog {
    Q_OBJECT
public:
    MailMergeDialog(DbfTable& addresses, QWidget* parent);
    ~MailMergeDialog() override;

    // What the controls say now.
    MailMergeSettings settings() const;
    void chooseFile();

    // Runs the dialog; on "&Erstellen" stores the settings and writes the
    // file. True when it was written.
    static bool run(QWidget* owner, DbfTable& addresses);

private:
    std::unique_ptr<Ui::SERIENBRIEFDLG> ui_;
    TwoListPicker* picker_ = nullptr;
    std::string path_;
};

} // namespace orvita
