/*
 * Edits the footer text, converting from Windows-1252 when the dialog opens and back when the
 * caller asks.
 */
#include "frame/IdleTextDialog.h"

#include "frame/Messages.h"
#include "ui_IDLETEXTDLG.h"
#include "widgets/UiText.h"

namespace orvita {

IdleTextDialog::IdleTextDialog(const std::string& text, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::IDLETEXTDLG>()) {
    ui_->setupUi(this);
    ui_->footerText->setText(uiText(text));
    // OK closes without looking at the text; the caller learns from the result of text() whether
    // it can be converted.
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "IDLETEXTDLG"); });
}

IdleTextDialog::~IdleTextDialog() = default;

bool IdleTextDialog::text(std::string& win1252) const { return fromUiText(ui_->footerText->text(), win1252); }

} // namespace orvita
