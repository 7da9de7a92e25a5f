#pragma once

// "BANKDLG": the bank details of the shown address. "Name:" (101) shows
// NAME1 read-only; "Bank:" (102, 79 characters), "BLZ:" (103, 39) and
// "Konto:" (104, 39) edit BANK, BLZ and KTO.

#include "database/AddressRecord.h"

#include <QDialog>

#include <memory>

namespace Ui {
class BANKDLG;
}

namespace orvita {

class BankDialog : public QDialog {
    Q_OBJECT
public:
    BankDialog(const AddressRecord& address, QWidget* parent);
    ~BankDialog() override;

    // Copies the three edited fields into address.
    void copyInto(AddressRecord& address) const;

    // Runs the dialog; on OK the fields go into address and true is returned.
    static bool edit(AddressRecord& address, QWidget* parent);

private:
    std::unique_ptr<Ui::BANKDLG> ui_;
};

} // namespace orvita
