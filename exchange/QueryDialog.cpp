/*
 * Collects comparison criteria from the user and runs them as a marking query over the address
 * table. A criterion lives twice, as an entry in criteria_ and as a text line in the list widget;
 * insert and remove change both at the same position, so a row number is also the index into the
 * vector. The static run shows the dialog and, after acceptance, runs the query with a progress
 * window and writes the table through with Sync.
 */
#include "exchange/QueryDialog.h"

#include "engine/DbfTable.h"
#include "exchange/ProgressWindow.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/UserInteraction.h"
#include "ui_FILTER2DLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QFontDatabase>

namespace orvita {

QueryDialog::QueryDialog(DbfTable& addresses, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FILTER2DLG>()), addresses_(addresses) {
    ui_->setupUi(this);
    for (const std::string& name : QueryFieldNames(addresses_))
        ui_->fieldList->addItem(uiText(name));
    // The row in this list is cast to QueryOperator on insert and back on selection, so the
    // entries have to stand in the order of the enum's values.
    for (QueryOperator op :
         {QueryOperator::Equal, QueryOperator::NotEqual, QueryOperator::Less, QueryOperator::Greater})
        ui_->operatorList->addItem(uiText(OperatorText(op)));
    ui_->operatorList->setCurrentIndex(0);
    LimitInput(*ui_->valueEdit, static_cast<int>(CriterionValueLimit));
    // The lines line up name, operator and value in columns.
    ui_->criteriaList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    connect(ui_->fieldList, &QListWidget::currentRowChanged, this, &QueryDialog::fieldChosen);
    connect(ui_->criteriaList, &QListWidget::currentRowChanged, this, &QueryDialog::criterionChosen);
    connect(ui_->insertButton, &QPushButton::clicked, this, &QueryDialog::insertCriterion);
    connect(ui_->removeButton, &QPushButton::clicked, this, &QueryDialog::removeCriterion);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "FILTER2DLG"); });
}

QueryDialog::~QueryDialog() = default;

void QueryDialog::fieldChosen() {
    if (QListWidgetItem* item = ui_->fieldList->currentItem())
        ui_->fieldName->setText(item->text());
}

void QueryDialog::criterionChosen() {
    const int row = ui_->criteriaList->currentRow();
    // During a removal criteria_ is already one shorter than the list, so a row reported then can
    // lie past the vector's end.
    if (row < 0 || row >= static_cast<int>(criteria_.size()))
        return;
    const QueryCriterion& criterion = criteria_[static_cast<std::size_t>(row)];
    ui_->fieldName->setText(uiText(criterion.fieldName));
    ui_->operatorList->setCurrentIndex(static_cast<int>(criterion.op));
    ui_->valueEdit->setText(uiText(criterion.value));
}

void QueryDialog::insertCriterion() {
    std::string name;
    fromUiText(ui_->fieldName->text(), name);
    const std::string value = Win1252Text(*ui_->valueEdit);
    if (value.empty()) {
        CurrentUserInteraction().Beep();
        return;
    }
    const int op = std::max(0, ui_->operatorList->currentIndex());
    criteria_.push_back(MakeCriterion(addresses_, name, value, static_cast<QueryOperator>(op)));
    ui_->criteriaList->addItem(uiText(CriterionLine(criteria_.back())));
}

void QueryDialog::removeCriterion() {
    const int row = ui_->criteriaList->currentRow();
    // The row test comes first because currentItem() is null without a current row; a row can also
    // be current without being selected.
    if (row < 0 || row >= static_cast<int>(criteria_.size()) || !ui_->criteriaList->currentItem()->isSelected()) {
        CurrentUserInteraction().Beep();
        return;
    }
    criteria_.erase(criteria_.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ui_->criteriaList->takeItem(row);
}

bool QueryDialog::run(QWidget* owner, DbfTable& addresses) {
    QueryDialog dialog(addresses, owner);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    const std::vector<QueryCriterion> criteria = dialog.criteria();
    ProgressWindow progress(owner);
    // Sync runs after a successful query; a failure of either gives the same warning, and run
    // still returns true.
    if (!RunMarkingQuery(addresses, criteria, &progress) || !addresses.Sync())
        warn(owner, "Die Markierungen konnten nicht alle gespeichert werden (Fehler beim Schreiben der Tabelle).");
    return true;
}

} // namespace orvita
