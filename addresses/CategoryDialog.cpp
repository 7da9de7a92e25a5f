/*
 * Lets the user maintain the list of category names. The list box is filled from the table,
 * insertName() and removeSelected() change only the list box, and saveNames() hands its whole
 * content to SaveCategories. EditCategories runs the dialog and afterwards has the category combos
 * reload.
 */
#include "addresses/CategoryDialog.h"

#include "database/Categories.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "ui_KATEGORIEDLG.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCollator>

namespace orvita {
namespace {

// Has to match the order used in CategoryComboBox::load(), or the same names would appear in a
// different order in the two lists.
QCollator categoryCollator() {
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Where a name goes in the sorted list: after every entry that does not
// sort behind it, so a name listed twice lands after its twin.
int sortedPosition(const QListWidget& list, const QString& name) {
    const QCollator collator = categoryCollator();
    // Equal names are passed over as well: in a list of Arzt, Bank, Verein the name "BANK" gets
    // row 2, behind "Bank". An empty list gives row 0.
    int row = 0;
    while (row < list.count() && collator.compare(list.item(row)->text(), name) <= 0)
        ++row;
    return row;
}

} // namespace

CategoryDialog::CategoryDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::KATEGORIEDLG>()) {
    ui_->setupUi(this);
    if (DbfTable* table = categoryTable())
        for (const std::string& name : LoadCategoryNames(*table)) {
            const QString text = uiText(name);
            ui_->nameList->insertItem(sortedPosition(*ui_->nameList, text), text);
        }
    connect(ui_->insertButton, &QPushButton::clicked, this, &CategoryDialog::insertName);
    connect(ui_->removeButton, &QPushButton::clicked, this, &CategoryDialog::removeSelected);
    connect(ui_->saveButton, &QPushButton::clicked, this, [this] { saveNames(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "KATEGORIEDLG"); });
}

CategoryDialog::~CategoryDialog() = default;

void CategoryDialog::insertName() {
    // Cut to the 40 characters a category name can have in the table.
    const QString text = ui_->nameField->text().left(40);
    if (text.isEmpty())
        return;
    std::string name;
    // Refused here, because names() would silently leave out an entry that does not convert, and
    // it would be missing after saving.
    if (!fromUiText(text, name)) {
        warn(this, "Der Name enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!");
        return;
    }
    QListWidget& list = *ui_->nameList;
    // The first entry that begins with the text is selected before the text
    // is added.
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            // This only shows the user a similar entry; the new name is added whether or not one
            // is found.
            list.setCurrentRow(row);
            break;
        }
    list.insertItem(sortedPosition(list, text), text);
}

void CategoryDialog::removeSelected() {
    QListWidget& list = *ui_->nameList;
    const QList<QListWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete list.takeItem(list.row(selected.front()));
}

bool CategoryDialog::saveNames() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = SaveCategories(names());
    // Restored before the message box, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        messageBox(this, "Die Kategorien konnten nicht gespeichert werden!", ErrorCaption, MessageIcon::Stop,
                   MessageButtons::Ok);
    return ok;
}

std::vector<std::string> CategoryDialog::names() const {
    std::vector<std::string> result;
    for (int row = 0; row < ui_->nameList->count(); ++row) {
        std::string name;
        // Every entry came from the table or through insertName, so it converts.
        if (fromUiText(ui_->nameList->item(row)->text(), name))
            result.push_back(std::move(name));
    }
    return result;
}

void EditCategories(QWidget* owner) {
    {
        CategoryDialog dialog(owner);
        RunDialog(dialog);
    }
    // Posted however the dialog was closed: saving leaves it open, so its result does not tell
    // whether the table has changed.
    if (MainFrame* frame = MainFrame::instance())
        frame->postCommand(Command::RefreshCategories);
}

} // namespace orvita
