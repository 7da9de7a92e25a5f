// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "ETIKETTENDLG" (Command::PrintLabels): the sheet "&Bogen:" (control 101)
// with its figures (102 columns, 103 rows, 104/105 a label's width and
// height, 106/107 the left and top margins, 108/109 the pitch across and
// down; mm, a decimal comma or point), "&Erstes freies Etikett:" (110, 1 up
// to the labels on a sheet, with its row and column beside it), a line
// saying how many addresses take how many sheets (111), "Schri&ft…" (112),
// "&Vorgaben" (113: the sheet's figures as shipped) and the sheet's picture
// (114, LabelSheetPicture: the figures as typed; a click on a label makes
// it the first free one). Choosing another
// sheet keeps what was typed for the one before. "&Drucken" refuses a
// figure that is no number or a sheet whose labels do not fit A4 (saying
// why and putting the cursor there); otherwise it stores every sheet's
// figures, the sheet chosen and the font, and accepts. "&Abbrechen" stores
// nothing.

#include "printing/LabelSheet.h"

#include <QDialog>

#include <cstddef>
#include <memory>
#include <vector>

class QLineEdit;

namespace Ui {
class ETIKETTENDLG;
}

namespace orvita {

class LabelDialog : public QDialog {
    Q_OBJECT
public:
    // addresses: how many labels will be printed.
    LabelDialog(std::size_t addresses, QWidget* parent);
    ~LabelDialog() override;

    const LabelSheet& sheet() const { return sheets_[static_cast<std::size_t>(current_)]; }
    int firstLabel() const;
    const LOGFONT& font() const { return font_; }

private:
    std::vector<QLineEdit*> edits() const;
    void showSheet(int index);
    // The edits into the current sheet; false (said why, cursor there) when
    // one is not a number.
    bool takeFigures();
    void chooseSheet(int index);
    void showSummary();
    // The sheet as the edits describe it, the current one while they do not.
    LabelSheet typedSheet() const;
    void print();

    std::unique_ptr<Ui::ETIKETTENDLG> ui_;
    std::size_t addresses_;
    std::vector<LabelSheet> sheets_;
    int current_ = 0;
    LOGFONT font_;
};

} // namespace orvita
