// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/LabelDialog.h"

#include "frame/Messages.h"
#include "printing/FontMapping.h"
#include "printing/LabelSheetPicture.h"
#include "ui_ETIKETTENDLG.h"
#include "widgets/UiText.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <array>

namespace orvita {
namespace {

// The figures' names as the messages give them, in the order of edits().
constexpr std::array<const char*, 8> FigureNames = {"Spalten",    "Zeilen",    "Etikett-Breite", "Etikett-H\xF6he",
                                                    "Rand links", "Rand oben", "Spaltenabstand", "Zeilenabstand"};

// The two fixed decimals guarantee a point, which stops the loop before it eats zeros of the whole
// number: 70 goes from "70.00" over "70." to "70", and 4.5 becomes "4,5".
QString shown(double mm) {
    QString text = QString::number(mm, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Which edit a sheet's problem lies in, for the cursor.
int editOfProblem(const LabelSheet& s) {
    // The tests run in the order of LabelSheetProblem, so that the cursor lands in the edit its
    // message is about; change both together. The numbers returned are places in edits(). Fewer
    // than one column or row has no case, because takeFigures refuses that beforehand.
    if (s.width <= 0)
        return 2;
    if (s.height <= 0)
        return 3;
    if (s.left < 0)
        return 4;
    if (s.top < 0)
        return 5;
    if (s.columns > 1 && s.pitchX < s.width)
        return 6;
    if (s.rows > 1 && s.pitchY < s.height)
        return 7;
    // Too wide points to the columns, and what is left, too high, to the rows. Four columns of 70
    // mm without a margin end at 280 mm, past the width of A4.
    if (s.left + (s.columns - 1) * s.pitchX + s.width > SheetWidthMm + 0.01)
        return 0;
    return 1;
}

} // namespace

LabelDialog::LabelDialog(std::size_t addresses, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ETIKETTENDLG>()), addresses_(addresses), sheets_(ReadLabelSheets()) {
    ui_->setupUi(this);
    SettingsFile::ReadFont(LabelFontSection, font_);
    // Lets through up to 999,99 without a sign, but also an empty edit or a lone comma, so
    // takeFigures has to check the text again.
    for (QLineEdit* edit : edits())
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?")), edit));
    for (const LabelSheet& sheet : sheets_)
        ui_->sheetList->addItem(uiText(sheet.description));
    const LabelSheet* chosen = FindLabelSheet(sheets_, ReadChosenLabelSheet());
    // FindLabelSheet returns a pointer into sheets_, so the difference to its start is the index.
    // That index is also the row in the list and the place in DefaultLabelSheets(), on which the
    // defaults button relies.
    current_ = chosen ? static_cast<int>(chosen - sheets_.data()) : 0;
    ui_->sheetList->setCurrentIndex(current_);
    showSheet(current_);

    // Since activated ignores changes made by code, chooseSheet can set the list back without
    // calling itself.
    connect(ui_->sheetList, &QComboBox::activated, this, &LabelDialog::chooseSheet);
    connect(ui_->firstSpin, &QSpinBox::valueChanged, this, &LabelDialog::showSummary);
    // The first free label can be any on a sheet of the size typed; the
    // picture follows what is typed.
    for (QLineEdit* edit : edits())
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // Lowering the maximum may pull the first label down with it and so refresh the
            // summary by valueChanged. The explicit call covers the case where that number stays
            // the same but the figures changed.
            const LabelSheet typed = typedSheet();
            ui_->firstSpin->setMaximum(std::max(1, typed.labelsPerSheet()));
            showSummary();
        });
    // setValue goes through the spin box, so a click is held to its range and refreshes the
    // picture by valueChanged.
    connect(ui_->sheetPicture, &LabelSheetPicture::labelClicked, ui_->firstSpin, &QSpinBox::setValue);
    connect(ui_->defaultsButton, &QPushButton::clicked, this, [this] {
        // Replaces the figures in memory; the settings file keeps the old ones until print.
        sheets_[static_cast<std::size_t>(current_)] = DefaultLabelSheets()[static_cast<std::size_t>(current_)];
        showSheet(current_);
    });
    connect(ui_->fontButton, &QPushButton::clicked, this, [this] { chooseFont(this, font_); });
    connect(ui_->printButton, &QPushButton::clicked, this, &LabelDialog::print);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

LabelDialog::~LabelDialog() = default;

// This order is shared by FigureNames, the numbers of editOfProblem and the eight fields
// ParseLabelSheetFigures expects. Moving one edit means changing all of them.
std::vector<QLineEdit*> LabelDialog::edits() const {
    return {ui_->columnsEdit, ui_->rowsEdit, ui_->widthEdit,  ui_->heightEdit,
            ui_->leftEdit,    ui_->topEdit,  ui_->pitchXEdit, ui_->pitchYEdit};
}

int LabelDialog::firstLabel() const { return ui_->firstSpin->value(); }

void LabelDialog::showSheet(int index) {
    const LabelSheet& s = sheets_[static_cast<std::size_t>(index)];
    const std::vector<QLineEdit*> e = edits();
    e[0]->setText(QString::number(s.columns));
    e[1]->setText(QString::number(s.rows));
    const std::array<double, 6> mm = {s.width, s.height, s.left, s.top, s.pitchX, s.pitchY};
    for (std::size_t i = 0; i < mm.size(); ++i)
        e[i + 2]->setText(shown(mm[i]));
    // Set here as well as in the textChanged handler, because the constructor calls this before
    // that handler is connected.
    ui_->firstSpin->setMaximum(std::max(1, s.labelsPerSheet()));
    showSummary();
}

// Checks the edits one by one, then joins them with semicolons into the form the settings file
// uses and lets ParseLabelSheetFigures fill the current sheet. A refused figure leaves the sheet
// as it was. Whether the labels fit on the paper is not tested here but in print.
bool LabelDialog::takeFigures() {
    const std::vector<QLineEdit*> e = edits();
    std::string figures;
    for (std::size_t i = 0; i < e.size(); ++i) {
        const std::string text = e[i]->text().toStdString();
        double value = 0;
        const bool count = i < 2;
        // The same bounds as in ParseLabelSheetFigures; were they wider here, its refusal would
        // come without a message. "2,0" columns pass as 2, while "2,5" and "21" are refused.
        const double limit = i == 0 ? 20 : 40;
        if (!ParseMillimetres(text, value) ||
            (count && (value != static_cast<int>(value) || value < 1 || value > limit))) {
            const std::string expected = count ? "eine ganze Zahl von 1 bis " + std::to_string(static_cast<int>(limit))
                                               : std::string("eine Zahl in Millimetern, etwa 4,5");
            messageBox(this,
                       std::string("\"") + FigureNames[i] + "\" ist keine g\xFCltige Angabe: Erwartet wird " +
                           expected + ".",
                       ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
            e[i]->setFocus();
            e[i]->selectAll();
            return false;
        }
        figures += (i ? ";" : "") + text;
    }
    return ParseLabelSheetFigures(figures, sheets_[static_cast<std::size_t>(current_)]);
}

void LabelDialog::chooseSheet(int index) {
    if (index < 0 || index >= static_cast<int>(sheets_.size()) || index == current_)
        return;
    // The typed figures go into the sheet being left, so this must run while current_ still names
    // it. If they are refused, the list returns to that sheet.
    if (!takeFigures()) {
        ui_->sheetList->setCurrentIndex(current_);
        return;
    }
    // Set before showSheet, whose setText calls run typedSheet on half-filled edits; its fallback
    // is then already the new sheet.
    current_ = index;
    showSheet(current_);
}

LabelSheet LabelDialog::typedSheet() const {
    const std::vector<QLineEdit*> e = edits();
    std::string figures;
    for (std::size_t i = 0; i < e.size(); ++i)
        figures += (i ? ";" : "") + e[i]->text().toStdString();
    // Starts as a copy to keep name and description, which the figures do not contain.
    LabelSheet typed = sheet();
    if (!ParseLabelSheetFigures(figures, typed) || !LabelSheetProblem(typed).empty())
        return sheet();
    return typed;
}

void LabelDialog::showSummary() {
    const LabelSheet s = typedSheet();
    const int first = firstLabel();
    // Labels count row by row from 1: with 3 columns, label 5 gives 4 / 3 + 1 = row 2 and 4 % 3 +
    // 1 = column 2.
    if (s.columns > 0)
        ui_->firstPlace->setText(uiText("(Zeile " + std::to_string((first - 1) / s.columns + 1) + ", Spalte " +
                                        std::to_string((first - 1) % s.columns + 1) + ")"));
    const int sheets = LabelSheetCount(s, first, addresses_);
    ui_->sheetPicture->showSheet(s, first, addresses_);
    ui_->summary->setText(uiText(std::to_string(addresses_) + (addresses_ == 1 ? " Adresse" : " Adressen") + " auf " +
                                 std::to_string(sheets) + (sheets == 1 ? " Bogen" : " B\xF6gen") + "."));
}

void LabelDialog::print() {
    // Must come first, as sheet() holds the typed figures only afterwards. Nothing is sent to the
    // printer here; the caller has sheet(), firstLabel() and font() for that.
    if (!takeFigures())
        return;
    const LabelSheet& s = sheet();
    if (const std::string problem = LabelSheetProblem(s); !problem.empty()) {
        messageBox(this, problem, ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        QLineEdit* edit = edits()[static_cast<std::size_t>(editOfProblem(s))];
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // sheets_ also holds what chooseSheet took over for the other sheets. The first free label is
    // not stored.
    for (const LabelSheet& each : sheets_)
        WriteLabelSheet(each);
    WriteChosenLabelSheet(s.name);
    SettingsFile::WriteFont(LabelFontSection, font_);
    accept();
}

} // namespace orvita
