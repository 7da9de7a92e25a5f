// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Gel\xF6schte Adressen": the deleted addresses a restore can bring back
// (ListDeletedAddresses, DeletedAddresses.h), one row each with number,
// names and town, several choosable at once; "Zur\xFC" "ckholen" restores the
// chosen ones and closes, "Schlie\xDF" "en" closes. A restore that fails is told
// by name with its reason; the others are restored all the same.

#include "database/DeletedAddresses.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace orvita {

class DbfTable;

class DeletedAddressesDialog : public QDialog {
    Q_OBJECT
public:
    DeletedAddressesDialog(std::vector<DeletedAddress> deleted, QWidget* parent);

    QTreeWidget& list() const { return *list_; }
    QPushButton& restoreButton() const { return *restore_; }
    // The chosen rows' addresses, in list order.
    std::vector<DeletedAddress> chosen() const;

    // Shows the dialog over the table and restores what is chosen; the
    // numbers of the restored addresses (empty when none).
    static std::vector<std::int32_t> run(DbfTable& table, QWidget* parent);

private:
    std::vector<DeletedAddress> deleted_;
    QTreeWidget* list_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace orvita
