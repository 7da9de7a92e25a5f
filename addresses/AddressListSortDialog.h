#pragma once

// "ADRESSSORTDLG" (caption "Adress-Sortierkriterien"): the field the
// addresses are ordered by. It offers the field names of the address table
// (AddressListFilter.h: SortDialogFields) with the present order selected;
// OK applies the chosen order and stores it.

#include <QDialog>

#include <memory>

namespace Ui {
class ADRESSSORTDLG;
}

namespace orvita {

class DbfTable;

// Orders the address table by the field, makes it the program's sort order
// and stores it under "KUNDENSORTIERUNG" in "OPTIONEN"; a long build shows
// its progress over parent (SortProgress).
void ApplyAddressSortOrder(DbfTable& table, int field, QWidget* parent = nullptr);

class AddressListSortDialog : public QDialog {
    Q_OBJECT
public:
    AddressListSortDialog(DbfTable& addresses, QWidget* parent);
    ~AddressListSortDialog() override;

    // The field number of the selected name (0 when none is selected).
    int chosenField() const;

    // Runs the dialog through RunDialog; on OK applies the choice. True on OK.
    static bool run(DbfTable& addresses, QWidget* parent);

private:
    DbfTable& addresses_;
    std::unique_ptr<Ui::ADRESSSORTDLG> ui_;
};

} // namespace orvita
