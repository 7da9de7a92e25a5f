/*
 * Lets the user pick an envelope size, two fonts and the places of the recipient's and sender's
 * blocks, and stores them together. Choosing a format changes the working copy format_, then
 * refills the four position edits and the preview from it. Typed positions stay in the edits until
 * save reads them back, checks them against the envelope and copies them into format_. After
 * accept the caller can take the result from the getters.
 */
#include "printing/EnvelopeOptionsDialog.h"

#include "frame/Messages.h"
#include "printing/EnvelopeFieldsDialog.h"
#include "printing/EnvelopeFormatDialog.h"
#include "printing/FontMapping.h"
#include "ui_UMSCHLAGOPTIONDLG.h"
#include "widgets/UiText.h"

#include <QRegularExpressionValidator>

#include <algorithm>

namespace orvita {

void AcceptDigitsOnly(QLineEdit& edit) {
    edit.setMaxLength(5);
    // The edit is the validator's parent and deletes it along with itself. Five digits reach
    // 99999, more than 16 bits hold, so MillimetresIn still has to limit the number.
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), &edit));
}

std::int16_t MillimetresIn(const QLineEdit& edit) {
    bool ok = false;
    const long long typed = edit.text().toLongLong(&ok);
    // Limited while still 64 bits wide: 40000 becomes 32767, where a bare cast to 16 bits would
    // make it negative.
    return ok ? static_cast<std::int16_t>(std::clamp<long long>(typed, 0, 32767)) : 0;
}

EnvelopeOptionsDialog::EnvelopeOptionsDialog(const EnvelopeFormat& format, const LOGFONT& recipientFont,
                                             const LOGFONT& senderFont, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::UMSCHLAGOPTIONDLG>()), format_(format), recipientFont_(recipientFont),
      senderFont_(senderFont) {
    ui_->setupUi(this);
    for (QLineEdit* edit : {ui_->recipientXEdit, ui_->recipientYEdit, ui_->senderXEdit, ui_->senderYEdit})
        AcceptDigitsOnly(*edit);
    // Row numbers serve as format ids: the sizes in the order of EnvelopeSizes(), then the
    // user-defined one. chooseFormat indexes the same table by row, so the two orders must stay
    // alike.
    for (const EnvelopeSize& size : EnvelopeSizes())
        ui_->formatList->addItem(uiText(size.text));
    ui_->formatList->addItem(uiText(UserDefinedFormatText));
    // A number typed into the file by hand is held to the list.
    format_.id = std::clamp<std::int16_t>(format_.id, 0, UserDefinedFormat);
    ui_->formatList->setCurrentIndex(format_.id);
    showPositions(
        ReadRememberedPositions(format_.id)
            .value_or(BlockPositions{format_.recipientX, format_.recipientY, format_.senderX, format_.senderY}));
    ui_->previewFrame->showEnvelope(format_.width, format_.height);

    // activated reports the user's choice, not the setCurrentIndex above. It also fires when the
    // current row is picked again, which lets a user-defined size be edited once more.
    connect(ui_->formatList, &QComboBox::activated, this, &EnvelopeOptionsDialog::chooseFormat);
    connect(ui_->recipientFontButton, &QPushButton::clicked, this, [this] { chooseFont(this, recipientFont_); });
    connect(ui_->senderFontButton, &QPushButton::clicked, this, [this] { chooseFont(this, senderFont_); });
    connect(ui_->fieldsButton, &QPushButton::clicked, this, [this] { EnvelopeFieldsDialog::run(this); });
    connect(ui_->saveButton, &QPushButton::clicked, this, &EnvelopeOptionsDialog::save);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "UMSCHLAGOPTIONDLG"); });
}

EnvelopeOptionsDialog::~EnvelopeOptionsDialog() = default;

void EnvelopeOptionsDialog::chooseFormat(int number) {
    if (number < 0 || number > UserDefinedFormat)
        return;
    if (number == UserDefinedFormat) {
        // Cancelled, the size stays what it was.
        EnvelopeFormatDialog::run(this, format_.width, format_.height);
    } else {
        const EnvelopeSize& size = EnvelopeSizes()[static_cast<std::size_t>(number)];
        format_.height = size.height;
        format_.width = size.width;
    }
    format_.id = static_cast<std::int16_t>(number);
    // The new size must be in format_ by now, as the default positions are worked out from it.
    // Positions typed for the format before are overwritten.
    showPositions(ReadRememberedPositions(number).value_or(DefaultBlockPositions(format_.width, format_.height)));
    ui_->previewFrame->showEnvelope(format_.width, format_.height);
}

void EnvelopeOptionsDialog::showPositions(const BlockPositions& p) {
    ui_->recipientXEdit->setText(QString::number(p.recipientX));
    ui_->recipientYEdit->setText(QString::number(p.recipientY));
    ui_->senderXEdit->setText(QString::number(p.senderX));
    ui_->senderYEdit->setText(QString::number(p.senderY));
}

void EnvelopeOptionsDialog::save() {
    const BlockPositions p{MillimetresIn(*ui_->recipientXEdit), MillimetresIn(*ui_->recipientYEdit),
                           MillimetresIn(*ui_->senderXEdit), MillimetresIn(*ui_->senderYEdit)};
    // The sender's place counts even while it is left out: it is kept for
    // when it is printed.
    if (const std::string problem = EnvelopePositionProblem(format_, p, true); !problem.empty()) {
        messageBox(this, problem, ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        // The first value that reaches the envelope's size gets the cursor, with the sender's y as
        // the remaining case. On a width of 220 mm, 219 counts as inside and 220 as outside.
        QLineEdit* edit = ui_->senderYEdit;
        if (p.recipientX >= format_.width)
            edit = ui_->recipientXEdit;
        else if (p.recipientY >= format_.height)
            edit = ui_->recipientYEdit;
        else if (p.senderX >= format_.width)
            edit = ui_->senderXEdit;
        edit->setFocus();
        edit->selectAll();
        return;
    }
    SettingsFile::WriteFont(RecipientFontSection, recipientFont_);
    SettingsFile::WriteFont(SenderFontSection, senderFont_);
    WriteRememberedPositions(format_.id, p);
    // Copied before the format is written, so that the file and the caller's format() both get the
    // new positions.
    format_.senderX = p.senderX;
    format_.senderY = p.senderY;
    format_.recipientX = p.recipientX;
    format_.recipientY = p.recipientY;
    WriteEnvelopeFormat(format_);
    accept();
}

} // namespace orvita
