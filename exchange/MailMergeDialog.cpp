/*
 * Asks for the fields, separator, selection and target of a mail merge and writes the control
 * file. The constructor sets the widgets from the stored settings, settings() reads them back, and
 * run() stores the result and writes the file once the dialog is gone. path_ holds the path that
 * is used, while the label only shows a text made from it.
 */
#include "exchange/MailMergeDialog.h"

#include "exchange/ProgressWindow.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "platform/UserInteraction.h"
#include "ui_SERIENBRIEFDLG.h"
#include "widgets/TwoListPicker.h"
#include "widgets/UiText.h"

#include <cstring>

namespace orvita {

MailMergeDialog::MailMergeDialog(DbfTable& addresses, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SERIENBRIEFDLG>()) {
    ui_->setupUi(this);
    const MailMergeSettings stored = ReadMailMergeSettings();
    // Works on widgets that setupUi() has created, so it cannot be made earlier.
    picker_ = new TwoListPicker(*ui_->offeredList, *ui_->chosenList, *ui_->addButton, *ui_->removeButton, this);
    picker_->fill(MailMergeFieldNames(addresses), stored.options.fields);
    path_ = stored.path;
    ui_->fileName->setText(pathText(path_));
    (stored.options.onlyMarked ? ui_->markedButton : ui_->allButton)->setChecked(true);
    if (stored.separatorKnown) {
        // The stored separator's value is the index here, so the buttons must stand in the order
        // of the ControlSeparator values.
        QRadioButton* buttons[] = {ui_->commaButton, ui_->tabButton, ui_->semicolonButton};
        buttons[static_cast<int>(stored.options.separator)]->setChecked(true);
    }
    ui_->asciiBox->setChecked(stored.options.toOem);
    ui_->formulaBox->setChecked(stored.options.defuseFormulas);

    connect(ui_->chooseButton, &QPushButton::clicked, this, &MailMergeDialog::chooseFile);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "SERIENBRIEFDLG"); });
}

// Defined where Ui::SERIENBRIEFDLG is complete, as the unique_ptr needs it.
MailMergeDialog::~MailMergeDialog() = default;

void MailMergeDialog::chooseFile() {
    const std::string chosen =
        CurrentUserInteraction().ChooseSaveFile("Speichern unter", path_, "TEXT-Dateien (ADRESS.TXT)", this);
    // Cancelling keeps the path chosen before.
    if (chosen.empty())
        return;
    path_ = chosen;
    ui_->fileName->setText(pathText(path_));
}

MailMergeSettings MailMergeDialog::settings() const {
    MailMergeSettings settings;
    settings.path = path_;
    settings.options.fields = picker_->chosenNames();
    // No button checked (an unknown stored value) writes with commas.
    settings.options.separator = ui_->tabButton->isChecked()         ? ControlSeparator::Tab
                                 : ui_->semicolonButton->isChecked() ? ControlSeparator::Semicolon
                                                                     : ControlSeparator::Comma;
    // Taken from the "all" button alone: whenever it is not checked, only marked addresses are
    // written.
    settings.options.onlyMarked = !ui_->allButton->isChecked();
    settings.options.toOem = ui_->asciiBox->isChecked();
    settings.options.defuseFormulas = ui_->formulaBox->isChecked();
    return settings;
}

bool MailMergeDialog::run(QWidget* owner, DbfTable& addresses) {
    MailMergeSettings settings;
    {
        // The inner block destroys the dialog before the progress window is made, so the settings
        // are copied out while its widgets still exist.
        MailMergeDialog dialog(addresses, owner);
        if (RunDialog(dialog) != QDialog::Accepted)
            return false;
        settings = dialog.settings();
    }
    // Stored before the file is written, so the choices are kept even if writing fails. A
    // cancelled dialog has returned above and stores nothing.
    WriteMailMergeSettings(settings);
    ProgressWindow progress(owner);
    int error = 0;
    std::int32_t written = 0;
    // Fills written for the success message and error for the warning below.
    if (WriteControlFile(addresses, settings.path, settings.options, &progress, &error, &written)) {
        // The count picks the ending: 1 gives "1 Adresse.", while 0 or 5 take "Adressen."
        messageBox(owner,
                   "Die Steuerdatei " + ShownPath(settings.path) + " ist erstellt: " + std::to_string(written) +
                       (written == 1 ? " Adresse." : " Adressen."),
                   NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
        return true;
    }
    warn(owner, "Die Steuerdatei " + ShownPath(settings.path) + " kann nicht geschrieben werden (" +
                    SystemErrorText(error) + ").");
    return false;
}

} // namespace orvita
