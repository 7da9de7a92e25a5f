/*
 * Imports addresses from a chosen dBASE table into the address table. chooseSource opens the
 * source and lists its fields, assign ties the chosen field to the chosen line, and start runs the
 * import and closes the dialog. Row i of the mapping list shows mappings_[i], so the two must keep
 * the same order. source_ is null until a table has been opened and again once the import has run.
 */
#include "exchange/ImportDialog.h"

#include "engine/DbfTable.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "platform/UserInteraction.h"
#include "ui_IMPORTDLG.h"
#include "util/NumberText.h"
#include "widgets/ProgressBar.h"
#include "widgets/UiText.h"
#include "widgets/WaitCursor.h"

#include <QFontDatabase>

#include <cstring>

namespace orvita {

namespace {

// The dialog's own bar in place of the progress window.
class BarProgress : public PassProgress {
public:
    // Keeps only a reference, so the bar must outlive this object.
    explicit BarProgress(ProgressBar& bar) : bar_(bar) {}
    // The caption is dropped; only the total reaches the bar.
    void Begin(const std::string&, double total) override { bar_.SetTotal(total); }
    void Done(double done) override { bar_.SetDone(done); }
    // Does nothing, so the bar stays at the last value it was given.
    void End() override {}

private:
    ProgressBar& bar_;
};

} // namespace

ImportDialog::ImportDialog(DbfTable& addresses, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::IMPORTDLG>()), addresses_(addresses) {
    ui_->setupUi(this);
    bar_ = new ProgressBar(this);
    bar_->setProperty("controlId", 600);
    bar_->setMinimumSize(ui_->barPlace->minimumSize());
    bar_->setMaximumHeight(ui_->barPlace->maximumHeight());
    // replaceWidget() hands back the layout item of the old widget, which the caller must delete.
    // The widget itself is not deleted with it and goes in the next line, after its sizes were
    // taken over above.
    delete ui_->mainLayout->replaceWidget(ui_->barPlace, bar_);
    delete ui_->barPlace;
    ui_->barPlace = nullptr;
    bar_->SetDone(0);

    // The lines line up target and source in two columns.
    ui_->mappingList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mappings_ = DefaultMappings(addresses_);
    for (const ImportMapping& mapping : mappings_)
        ui_->mappingList->addItem(uiText(MappingLine(mapping)));

    // Connected after the list is filled, so filling it does not call lineChosen.
    connect(ui_->mappingList, &QListWidget::currentRowChanged, this, &ImportDialog::lineChosen);
    connect(ui_->sourceButton, &QPushButton::clicked, this, &ImportDialog::chooseSource);
    connect(ui_->assignButton, &QPushButton::clicked, this, &ImportDialog::assign);
    connect(ui_->startButton, &QPushButton::clicked, this, &ImportDialog::start);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "IMPORTDLG"); });
}

// Defined here because the unique_ptr needs the complete Ui::IMPORTDLG to delete it, and the
// header only declares that type.
ImportDialog::~ImportDialog() = default;

void ImportDialog::chooseSource() {
    const std::string path =
        CurrentUserInteraction().ChooseOpenFile("Quelltabelle", "", "DBASE-TABELLEN (*.DBF *.dbf *.Dbf)", this);
    // Cancelling keeps the present source and its assignments.
    if (path.empty())
        return;
    // From here the old source is gone. If the new one cannot be opened, the field list stays
    // empty and the start button disabled.
    source_.reset();
    ui_->sourceFields->clear();
    ui_->startButton->setEnabled(false);
    // A source given up drops the fields assigned from it.
    for (std::size_t i = 0; i < mappings_.size(); ++i) {
        mappings_[i].sourceName.clear();
        // 0 means no field is assigned; source fields count from 1.
        mappings_[i].sourceField = 0;
        ui_->mappingList->item(static_cast<int>(i))->setText(uiText(MappingLine(mappings_[i])));
    }
    source_ = OpenImportSource(path);
    if (!source_)
        return;
    // The names as the table has them, in any letter case.
    for (int n = 1; n <= source_->FieldCount(); ++n)
        ui_->sourceFields->addItem(uiText(source_->FieldAt(n).name));
    ui_->sourceFields->setCurrentIndex(0);
    ui_->startButton->setEnabled(true);
}

void ImportDialog::lineChosen() {
    const int row = ui_->mappingList->currentRow();
    if (row < 0 || row >= static_cast<int>(mappings_.size()))
        return;
    const ImportMapping& mapping = mappings_[static_cast<std::size_t>(row)];
    ui_->targetField->setText(uiText(mapping.targetName));
    // Field 3 is entry 2 of the list. For a line without a source the list keeps its selection.
    if (mapping.sourceField > 0)
        ui_->sourceFields->setCurrentIndex(mapping.sourceField - 1);
}

void ImportDialog::assign() {
    const int row = ui_->mappingList->currentRow();
    // With nothing selected currentIndex() is -1, which makes field 0 and is turned away below.
    const int field = ui_->sourceFields->currentIndex() + 1;
    if (!source_ || row < 0 || row >= static_cast<int>(mappings_.size()) || field < 1)
        return;
    ImportMapping& mapping = mappings_[static_cast<std::size_t>(row)];
    // Looks the field up in the open source by its 1-based number and passes on its name; the line
    // is then redrawn from the changed mapping.
    AssignSource(mapping, *source_, source_->FieldAt(field).name);
    ui_->mappingList->item(row)->setText(uiText(MappingLine(mapping)));
}

void ImportDialog::start() {
    if (!source_)
        return;
    ImportResult result;
    {
        // The inner block ends the wait cursor before a message box appears.
        WaitCursor wait;
        ui_->startButton->setEnabled(false);
        BarProgress progress(*bar_);
        result = ImportAddresses(addresses_, *source_, mappings_, ui_->asciiBox->isChecked(), &progress);
        // Closes the source table as soon as its records have been read.
        source_.reset();
    }
    // What the report calls added is on the disk.
    if (result.appended > 0 && !addresses_.Sync() && result.complete) {
        // Reached only when the import itself was complete. A run that had already stopped is
        // synced too, but keeps its own error for the message.
        result.complete = false;
        result.error = addresses_.LastWriteStatus();
    }
    // run() reads this after the dialog has closed.
    appended_ += result.appended;
    if (result.refused)
        warn(this, ImportReport(result));
    else if (!result.complete)
        warn(this, "Import abgebrochen: " + NumberText(result.appended) +
                       " Adressen wurden angef\xFCgt, die n\xE4"
                       "chste lie\xDF sich nicht speichern (" +
                       SystemErrorText(result.error) + ").");
    else
        messageBox(this, ImportReport(result), NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
    // Closes the dialog after every outcome, a refused or broken-off import included.
    accept();
}

bool ImportDialog::run(QWidget* owner, DbfTable& addresses) {
    ImportDialog dialog(addresses, owner);
    RunDialog(dialog);
    // Judged by the addresses added, not by how the dialog ended: an import that stopped after 5
    // addresses still gives true, so the windows reread.
    return dialog.appended_ > 0;
}

} // namespace orvita
