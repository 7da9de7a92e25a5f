// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/DeletedAddressesDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "widgets/UiText.h"
#include "widgets/WaitCursor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvita {

// Row i of the list shows deleted_[i]: the loop appends rows in vector order and sorting is not
// turned on, and chosen() relies on that match. Sorting the list or skipping an entry here would
// make chosen() return the wrong addresses.
DeletedAddressesDialog::DeletedAddressesDialog(std::vector<DeletedAddress> deleted, QWidget* parent)
    : QDialog(parent), deleted_(std::move(deleted)) {
    setObjectName(QStringLiteral("DeletedAddressesDialog"));
    setWindowTitle(uiText("Gel\xF6schte Adressen"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    layout->addWidget(label);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("DeletedList"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels(
        {QStringLiteral("Nummer"), QStringLiteral("Name 1"), QStringLiteral("Name 2"), QStringLiteral("Ort")});
    list_->setAccessibleName(uiText("Gel\xF6schte Adressen"));
    for (const DeletedAddress& address : deleted_) {
        auto* row = new QTreeWidgetItem(list_, {QString::number(address.nummer), uiText(address.name1),
                                                uiText(address.name2), uiText(address.ort)});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->setColumnWidth(1, 170);
    list_->setColumnWidth(2, 130);
    // The label is placed above the list but gets its text here, since the wording depends on
    // whether there is anything to restore. The literal breaks off after \xFC because a hex escape
    // takes every hex digit that follows, and the c of "ckholen" is one.
    label->setText(uiText(deleted_.empty()
                              ? "Seit dem letzten Komprimieren der Tabellen wurde keine Adresse gel\xF6scht."
                              : "Gel\xF6scht seit dem letzten Komprimieren der Tabellen; bis dahin lassen sie "
                                "sich zur\xFC"
                                "ckholen:"));
    label->setBuddy(list_);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(uiText("&Zur\xFC"
                                         "ckholen"),
                                  QDialogButtonBox::AcceptRole);
    restore_->setObjectName(QStringLiteral("RestoreButton"));
    restore_->setDefault(true);
    // Starts disabled because nothing is selected yet; the itemSelectionChanged handler below
    // switches it with the selection.
    restore_->setEnabled(false);
    QPushButton* close = buttons->addButton(uiText("&Schlie\xDF"
                                                   "en"),
                                            QDialogButtonBox::RejectRole);
    // Without auto-default, focusing this button does not take the default role away from the
    // restore button.
    close->setAutoDefault(false);
    QPushButton* help = buttons->addButton(uiText("&Hilfe"), QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { showHelpTopic(this, "DeletedAddressesDialog"); });
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { restore_->setEnabled(!list_->selectedItems().isEmpty()); });
    // Accepts without going through the restore button; what gets restored is still the whole
    // selection, not just the row clicked.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // NoUpdate makes the first row current for the keyboard without selecting it, so opening the
    // dialog and pressing Enter cannot restore an address nobody picked.
    if (!deleted_.empty())
        list_->setCurrentItem(list_->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    resize(560, 360);
}

// Walks the rows by index instead of using selectedItems(), whose order is not guaranteed to be
// that of the list. The index leads straight back into deleted_.
std::vector<DeletedAddress> DeletedAddressesDialog::chosen() const {
    std::vector<DeletedAddress> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            rows.push_back(deleted_[static_cast<std::size_t>(i)]);
    return rows;
}

// Lists, asks, then restores one address at a time. A failure does not stop the loop, so the
// result can hold fewer numbers than were chosen.
std::vector<std::int32_t> DeletedAddressesDialog::run(DbfTable& table, QWidget* parent) {
    std::vector<DeletedAddress> deleted;
    {
        // The block ends the wait cursor before the dialog appears.
        WaitCursor wait;
        deleted = ListDeletedAddresses(table);
    }
    DeletedAddressesDialog dialog(std::move(deleted), parent);
    std::vector<std::int32_t> restored;
    if (RunDialog(dialog) != QDialog::Accepted)
        return restored;
    std::string failures;
    {
        WaitCursor wait;
        for (const DeletedAddress& address : dialog.chosen()) {
            // The record number finds the row in the table, while the caller gets back the address
            // number.
            const RestoreResult result = RestoreAddress(table, address.recordNo);
            if (result == RestoreResult::Restored)
                restored.push_back(address.nummer);
            else
                failures += (failures.empty() ? "" : "\r\n\r\n") + RestoreMessage(result, address);
        }
    }
    // Reported once, after the loop and outside the wait cursor's block; two failures appear as
    // two paragraphs with an empty line between them.
    if (!failures.empty())
        warn(parent, failures);
    return restored;
}

} // namespace orvita
