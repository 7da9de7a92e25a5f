/*
 * Edits and prints one envelope. The constructor fills the window from the settings and the
 * address table. From then on the two edits and the omit box hold the working state, while format_
 * and the fonts hold what was read or last came back from the options dialog. content() joins both
 * halves into one value, which print() stores, checks and prints.
 */
#include "printing/EnvelopeDialog.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "printing/EnvelopeOptionsDialog.h"
#include "printing/FontMapping.h"
#include "printing/PrintPreview.h"
#include "ui_UMSCHLAGDLG.h"

namespace orvita {

EnvelopeDialog::EnvelopeDialog(DbfTable& addresses, std::int32_t number, PrintJob& job,
                               std::function<void()> setupPrinter, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::UMSCHLAGDLG>()), addresses_(addresses), number_(number), job_(job),
      setupPrinter_(std::move(setupPrinter)), format_(ReadEnvelopeFormat()) {
    ui_->setupUi(this);
    SettingsFile::ReadFont(RecipientFontSection, recipientFont_);
    SettingsFile::ReadFont(SenderFontSection, senderFont_);
    applyFonts();
    ui_->omitCheck->setChecked(format_.omitSender != 0);
    ui_->previewFrame->showEnvelope(format_.width, format_.height);
    buildRecipientBlock();
    ui_->senderEdit->setStoredText(JoinLines(ReadSenderLines()));

    connect(ui_->printButton, &QPushButton::clicked, this, &EnvelopeDialog::print);
    connect(ui_->printerButton, &QPushButton::clicked, this, [this] {
        if (setupPrinter_)
            setupPrinter_();
    });
    connect(ui_->optionsButton, &QPushButton::clicked, this, &EnvelopeDialog::editOptions);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "UMSCHLAGDLG"); });
}

// Defined here, where ui_UMSCHLAGDLG.h makes the type behind ui_ complete; the unique_ptr could
// not delete it from the header.
EnvelopeDialog::~EnvelopeDialog() = default;

void EnvelopeDialog::applyFonts() {
    ui_->recipientEdit->setFont(ScreenFont(recipientFont_));
    ui_->senderEdit->setFont(ScreenFont(senderFont_));
}

void EnvelopeDialog::buildRecipientBlock() {
    // Without a value (a number not above 0) the edit keeps its text; an empty block, from a
    // number no address has, clears it.
    if (const std::optional<std::string> block = EnvelopeRecipient(addresses_, number_))
        ui_->recipientEdit->setStoredText(*block);
}

EnvelopeContent EnvelopeDialog::content() const {
    EnvelopeContent content;
    content.recipient = ui_->recipientEdit->storedText();
    content.sender = ui_->senderEdit->storedText();
    content.format = format_;
    // The box decides, not format_, whose own flag follows only when print() takes the content
    // over.
    content.format.omitSender = ui_->omitCheck->isChecked() ? 1 : 0;
    content.recipientFont = recipientFont_;
    content.senderFont = senderFont_;
    return content;
}

void EnvelopeDialog::print() {
    // One snapshot serves storing, checking and printing, so all three see the same texts and
    // format.
    const EnvelopeContent now = content();
    WriteSenderLines(SplitLines(now.sender));
    // Stored before the checks below, so the sender lines and the omit choice are kept even when
    // nothing gets printed.
    format_ = now.format;
    WriteEnvelopeFormat(format_);
    if (!EnvelopeHasContent(now)) {
        messageBox(this, NothingToPrintOnEnvelope, ProgramCaption, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (const std::string problem = EnvelopePositionProblem(now.format); !problem.empty()) {
        // The literal is split after \xF6 because the following c is a hex digit and would be read
        // as part of the escape.
        messageBox(this,
                   problem + " Die Stellen der Bl\xF6"
                             "cke legen Sie unter \"Optionen\" fest.",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // The callback refers to the local snapshot, so it must not be called after this method has
    // returned.
    PrintWithPreview(this, job_, [&now](PrintJob& job) { printEnvelope(job, now); });
}

void EnvelopeDialog::editOptions() {
    EnvelopeOptionsDialog options(format_, recipientFont_, senderFont_, this);
    if (RunDialog(options) != QDialog::Accepted)
        return;
    recipientFont_ = options.recipientFont();
    senderFont_ = options.senderFont();
    format_ = options.format();
    applyFonts();
    buildRecipientBlock();
    ui_->previewFrame->showEnvelope(format_.width, format_.height);
}

void EnvelopeDialog::run(QWidget* owner, DbfTable& addresses, std::int32_t number, PrintJob& job,
                         std::function<void()> setupPrinter) {
    EnvelopeDialog dialog(addresses, number, job, std::move(setupPrinter), owner);
    RunDialog(dialog);
}

} // namespace orvita
