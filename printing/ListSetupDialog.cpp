/*
 * Edits a working copy of the list design, moving fields between an offered and a chosen list
 * while a preview follows. Row i of chosenList and layout_.columns[i] stand for the same column,
 * so whatever adds, removes or reorders one must do the same to the other. Handlers that change
 * the design finish with updateState, which copies the check boxes and title into layout_ and
 * refreshes the total width and preview. The preview refers to that same layout_, so it needs only
 * a repaint. The settings file is written in save alone.
 */
#include "printing/ListSetupDialog.h"

#include "database/AddressFields.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "printing/AddressListPrint.h"
#include "printing/FontMapping.h"
#include "printing/MarginsDialog.h"
#include "ui_LISTSETUPDLG.h"
#include "widgets/ControlId.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <cstring>

namespace orvita {
namespace {

// An unknown number gives an empty name, and addColumn and keepTypedColumn refuse to match a
// column by an empty name.
std::string fieldName(int number) {
    const AddressField* field = AddressFieldByNumber(number);
    return field ? field->name : std::string();
}

// Reverse of fieldName, comparing the name bytes exactly; 0 means no such field, as field numbers
// start at 1.
int fieldNumberOf(const std::string& name) {
    for (const AddressField& field : AddressFields())
        if (name == field.name)
            return field.number;
    return 0;
}

int rowOf(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() == text)
            return row;
    return -1;
}

} // namespace

ListPreview::ListPreview(const ListLayout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
    setProperty(ControlIdProperty, 200);
    setMinimumHeight(110);
    scrollBar_->setRange(0, 0);
    // update has several overloads, so qOverload<> picks the one without arguments; the signal's
    // value is dropped and paintEvent asks the bar for it.
    connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

// The bar belongs to no layout and has to be placed by hand at each resize. paintEvent leaves out
// the same strip at the bottom.
void ListPreview::resizeEvent(QResizeEvent*) {
    const int barHeight = scrollBar_->sizeHint().height();
    scrollBar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

void ListPreview::paintEvent(QPaintEvent*) {
    const int area = height() - scrollBar_->height();
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), area), Qt::white);
    // The clip is set before the translation and so stays fixed to the widget; set afterwards it
    // would shift with the drawing.
    painter.setClipRect(QRect(0, 0, width(), area));
    painter.setPen(Qt::black);
    // Scrolling moves the drawing left: bar value 3 shifts it by 60 pixels.
    painter.translate(-scrollBar_->value() * ScrollStep, 0);
    paintListPreview(painter, layout_, area);
}

ListSetupDialog::ListSetupDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LISTSETUPDLG>()), layout_(ReadListLayout(80)) {
    ui_->setupUi(this);
    preview_ = new ListPreview(layout_, ui_->previewPlace);
    ui_->previewLayout->addWidget(preview_);
    LimitInput(*ui_->titleText, 39);
    LimitInput(*ui_->heading, 14);
    ui_->width->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));

    for (int number : ListableFieldNumbers())
        ui_->offeredList->addItem(uiText(fieldName(number)));
    // The widgets are filled before any signal is connected. Otherwise ticking titleCheck would
    // run updateState, which would overwrite layout_.frame and the rest from boxes not yet set.
    ui_->titleCheck->setChecked(layout_.title);
    ui_->titleText->setText(uiText(layout_.titleText));
    ui_->frameCheck->setChecked(layout_.frame);
    ui_->linesCheck->setChecked(layout_.lines);
    ui_->boldCheck->setChecked(layout_.boldHeadings);
    ui_->pageNumbersCheck->setChecked(layout_.pageNumbers);
    // Each column gets a row, even one whose field number is unknown and whose name is empty, so
    // that rows and columns keep the same index. A field already in a column is taken out of the
    // offered list.
    for (const ListColumn& column : layout_.columns) {
        const QString name = uiText(fieldName(column.fieldNumber));
        ui_->chosenList->addItem(name);
        if (const int row = rowOf(*ui_->offeredList, name); row >= 0)
            delete ui_->offeredList->takeItem(row);
    }

    // Both signals are needed: currentRowChanged covers the keyboard, itemClicked a click on the
    // row that is already current, for instance to return to it after using the other list.
    connect(ui_->offeredList, &QListWidget::itemClicked, this, &ListSetupDialog::offeredSelected);
    connect(ui_->offeredList, &QListWidget::currentRowChanged, this, &ListSetupDialog::offeredSelected);
    connect(ui_->chosenList, &QListWidget::itemClicked, this, &ListSetupDialog::chosenSelected);
    connect(ui_->chosenList, &QListWidget::currentRowChanged, this, &ListSetupDialog::chosenSelected);
    connect(ui_->addButton, &QPushButton::clicked, this, &ListSetupDialog::addColumn);
    connect(ui_->width, &QLineEdit::editingFinished, this, &ListSetupDialog::keepTypedColumn);
    connect(ui_->heading, &QLineEdit::editingFinished, this, &ListSetupDialog::keepTypedColumn);
    connect(ui_->removeButton, &QPushButton::clicked, this, &ListSetupDialog::removeColumn);
    connect(ui_->marginsButton, &QPushButton::clicked, this, &ListSetupDialog::editMargins);
    connect(ui_->titleFontButton, &QPushButton::clicked, this, [this] { chooseFontOf(layout_.titleFont); });
    connect(ui_->listFontButton, &QPushButton::clicked, this, [this] { chooseFontOf(layout_.listFont); });
    for (QCheckBox* box : {ui_->titleCheck, ui_->frameCheck, ui_->linesCheck, ui_->boldCheck, ui_->pageNumbersCheck})
        connect(box, &QCheckBox::toggled, this, &ListSetupDialog::updateState);
    connect(ui_->titleText, &QLineEdit::textChanged, this, &ListSetupDialog::updateState);
    connect(ui_->saveButton, &QPushButton::clicked, this, [this] {
        save();
        accept();
    });
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "LISTSETUPDLG"); });
    updateState();
}

ListSetupDialog::~ListSetupDialog() = default;

// Fills the edits for a new column. The heading is left empty, which addColumn replaces by the
// field name, and 50 mm is the suggested width.
void ListSetupDialog::offeredSelected() {
    if (movingEntries_)
        return;
    const QListWidgetItem* item = ui_->offeredList->currentItem();
    if (!item)
        return;
    ui_->fieldName->setText(item->text());
    ui_->heading->clear();
    ui_->width->setText(QStringLiteral("50"));
}

void ListSetupDialog::chosenSelected() {
    if (movingEntries_)
        return;
    // The row is also checked against the columns, as the list can give -1 when it has no current
    // row.
    const int row = ui_->chosenList->currentRow();
    if (row < 0 || row >= static_cast<int>(layout_.columns.size()))
        return;
    const ListColumn& column = layout_.columns[static_cast<std::size_t>(row)];
    ui_->fieldName->setText(ui_->chosenList->item(row)->text());
    ui_->heading->setText(uiText(column.heading));
    ui_->width->setText(QString::number(column.width));
}

// Works from the field name shown, not from a list's selection, so one button both adds an offered
// field and changes a chosen one.
void ListSetupDialog::addColumn() {
    const QString name = ui_->fieldName->text();
    if (ui_->heading->text().isEmpty())
        ui_->heading->setText(name);
    std::string heading;
    fromUiText(ui_->heading->text(), heading); // the edit takes Windows-1252 only
    bool numeric = false;
    const long long typed = ui_->width->text().toLongLong(&numeric);
    // The validator lets nine digits through but a column holds 16 bits, so 99999 becomes 32767
    // instead of wrapping. An empty edit is not numeric and gives 0, which is refused before
    // anything has moved.
    const int width = numeric ? static_cast<int>(std::min<long long>(typed, 32767)) : 0;
    if (width <= 0) {
        ui_->width->setFocus();
        CurrentUserInteraction().Beep();
        return;
    }
    std::string nameBytes;
    fromUiText(name, nameBytes);
    const ListColumn column{heading, static_cast<std::int16_t>(fieldNumberOf(nameBytes)),
                            static_cast<std::int16_t>(width)};
    // Taking an entry out changes the current row, and without this flag the selection handlers
    // would overwrite the edits with the neighbour's values. The rollback restores the flag on
    // leaving the function.
    const QScopedValueRollback moving(movingEntries_, true);
    // An offered field moves to the end of both the chosen list and the columns; one already
    // chosen is replaced in place and keeps its position. A name in neither list changes nothing.
    if (const int offered = rowOf(*ui_->offeredList, name); offered >= 0 && !name.isEmpty()) {
        delete ui_->offeredList->takeItem(offered);
        ui_->chosenList->addItem(name);
        layout_.columns.push_back(column);
    } else if (const int chosen = rowOf(*ui_->chosenList, name); chosen >= 0 && !name.isEmpty()) {
        layout_.columns[static_cast<std::size_t>(chosen)] = column;
    }
    updateState();
}

void ListSetupDialog::keepTypedColumn() {
    // Found by the field name shown, so typing for a field that is only offered changes no column
    // until it is added.
    const int chosen = rowOf(*ui_->chosenList, ui_->fieldName->text());
    if (chosen < 0 || ui_->fieldName->text().isEmpty())
        return;
    ListColumn& column = layout_.columns[static_cast<std::size_t>(chosen)];
    bool numeric = false;
    const long long typed = ui_->width->text().toLongLong(&numeric);
    // Width and heading are kept independently, and an unusable one leaves the column's old value
    // without a beep: an empty width with the heading "Ort" changes the heading only.
    if (numeric && typed > 0)
        column.width = static_cast<std::int16_t>(std::min<long long>(typed, 32767));
    std::string heading;
    if (!ui_->heading->text().isEmpty() && fromUiText(ui_->heading->text(), heading))
        column.heading = heading;
    updateState();
}

void ListSetupDialog::removeColumn() {
    const int row = ui_->chosenList->currentRow();
    // A list can have a current row that is not selected, so the selection is checked as well.
    if (row < 0 || ui_->chosenList->currentItem() == nullptr || !ui_->chosenList->currentItem()->isSelected()) {
        CurrentUserInteraction().Beep();
        return;
    }
    const QScopedValueRollback moving(movingEntries_, true);
    // takeItem hands the item over to the caller, hence the delete below once its text has been
    // used. The field goes to the end of the offered list, not to its former place.
    QListWidgetItem* item = ui_->chosenList->takeItem(row);
    ui_->offeredList->addItem(item->text());
    delete item;
    layout_.columns.erase(layout_.columns.begin() + row);
    if (ui_->chosenList->count() > 0) {
        // The row that moved up becomes current, or the last one if the end was removed: taking
        // row 2 of three leaves two, and min(2, 1) picks row 1. The flag is still set, so the
        // edits keep their contents and the removed field can be added again at once.
        ui_->chosenList->setCurrentRow(std::min(row, ui_->chosenList->count() - 1));
    }
    updateState();
}

void ListSetupDialog::editMargins() {
    MarginsDialog::run(this, layout_.left, layout_.top, layout_.right, layout_.bottom);
    updateState();
}

// Shared by both font buttons; font refers to a member of layout_, not to a copy.
void ListSetupDialog::chooseFontOf(LOGFONT& font) {
    if (chooseFont(this, font))
        updateState();
}

void ListSetupDialog::updateState() {
    layout_.title = ui_->titleCheck->isChecked();
    layout_.frame = ui_->frameCheck->isChecked();
    layout_.lines = ui_->linesCheck->isChecked();
    layout_.boldHeadings = ui_->boldCheck->isChecked();
    layout_.pageNumbers = ui_->pageNumbersCheck->isChecked();
    fromUiText(ui_->titleText->text(), layout_.titleText);
    const int total = layout_.totalWidth();
    ui_->totalWidth->setText(QString::number(total));
    // Integer division: 185 mm gives the range 0 to 12, at most 240 pixels of scrolling. setRange
    // also pulls the value back when the columns become narrower.
    preview_->scrollBar()->setRange(0, total / 15);
    preview_->update();
}

void ListSetupDialog::save() {
    // Picks up the widgets' present state first, so a caller other than the save button stores
    // what the dialog shows.
    updateState();
    WriteListLayout(layout_);
}

// True when the dialog was accepted, which the save button does after writing the design; closing
// it gives false.
bool ListSetupDialog::run(QWidget* owner) {
    ListSetupDialog dialog(owner);
    return RunDialog(dialog) == QDialog::Accepted;
}

} // namespace orvita
