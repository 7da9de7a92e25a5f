#pragma once

// "IMPORTDLG" (Command::Import): the source table chosen through the
// open-file dialog, a source field assigned to each address field, and
// "S&tart" running the import (exchange/core/AddressImport.h) with the
// dialog's own progress bar. The dialog owns the open source table.

#include "exchange/core/AddressImport.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class IMPORTDLG;
}

namespace orvita {

class ProgressBar;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(DbfTable& addresses, QWidget* parent);
    ~ImportDialog() override;

    void chooseSource();
    void assign();
    void start();
    const std::vector<ImportMapping>& mappings() const { return mappings_; }
    ProgressBar& bar() const { return *bar_; }

    // Runs the dialog; true when addresses were appended.
    static bool run(QWidget* owner, DbfTable& addresses);

private:
    void lineChosen();

    std::unique_ptr<Ui::IMPORTDLG> ui_;
    DbfTable& addresses_;
    std::unique_ptr<ImportSource> source_;
    std::vector<ImportMapping> mappings_;
    ProgressBar* bar_ = nullptr;
    std::int32_t appended_ = 0;
};

} // namespace orvita
