#pragma once

// "UMSCHLAGOPTIONDLG": the envelope format, the two fonts and the two block
// positions, which are remembered per format. The dialog works on copies of
// what the envelope dialog holds; "S&peichern" writes the fonts, the
// positions (for the format chosen and as the format's own) and the format,
// "&Abbrechen" drops them. Choosing a format shows the positions remembered
// for it, else the format's defaults (DefaultBlockPositions);
// "Benutzerdefiniert" asks for its size in "UMFORMATDLG" first. On opening,
// the format's own positions stay shown when none are remembered for its
// number, so that saving only a new font does not move the blocks.
// "S&peichern" refuses a block starting outside the envelope, says why and
// puts the cursor into its edit. "&Felder" runs "UMFIELDDLG", which stores
// its choice by itself.

#include "printing/EnvelopeLayout.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class UMSCHLAGOPTIONDLG;
}

namespace orvita {

class EnvelopeOptionsDialog : public QDialog {
    Q_OBJECT
public:
    EnvelopeOptionsDialog(const EnvelopeFormat& format, const LOGFONT& recipientFont, const LOGFONT& senderFont,
                          QWidget* parent);
    ~EnvelopeOptionsDialog() override;

    const EnvelopeFormat& format() const { return format_; }
    const LOGFONT& recipientFont() const { return recipientFont_; }
    const LOGFONT& senderFont() const { return senderFont_; }

private:
    void chooseFormat(int number);
    void showPositions(const BlockPositions& positions);
    void save();

    std::unique_ptr<Ui::UMSCHLAGOPTIONDLG> ui_;
    EnvelopeFormat format_;
    LOGFONT recipientFont_;
    LOGFONT senderFont_;
};

// Position and size edits: digits only, at most 5.
void AcceptDigitsOnly(QLineEdit& edit);
// What such an edit holds in mm: empty or not a number 0, beyond 32767 32767.
std::int16_t MillimetresIn(const QLineEdit& edit);

} // namespace orvita
