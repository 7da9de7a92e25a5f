// SPDX-License-Identifier: GPL-3.0-or-later
// Address labels on the windowless PDF job: every block in its own cell of
// the sheet (pdftotext -bbox), sheets following one another, the first free
// label, blocks too big for a label made smaller rather than spilling over;
// the sheets' figures in the settings and their checks; "ETIKETTENDLG".

#include "frame/DialogRunner.h"
#include "printing/EnvelopeLayout.h"
#include "printing/LabelDialog.h"
#include "printing/LabelSheet.h"
#include "printing/LabelSheetPicture.h"
#include "printing/PdfFileJob.h"
#include "tests/frame/Mnemonics.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstdio>

using namespace orvita;
using namespace orvita::testing;

namespace {

// "Kunde 01" in 10001 "Ort 01", and so on.
std::vector<std::string> blocks(int count) {
    // Each block must stay recognisable after printing, so the number goes into the name, the
    // postcode and the town. Block 7 reads "Kunde 07", "10007 Ort 07". Counts up to 99 keep the
    // two digits and the five-digit postcode that inCell looks for.
    std::vector<std::string> all;
    for (int i = 1; i <= count; ++i) {
        char block[128];
        std::snprintf(block, sizeof block, "Kunde %02d\r\nAm Markt\r\n100%02d Ort %02d\r\n", i, i, i);
        all.push_back(block);
    }
    return all;
}

// The name must be one of the shipped sheets: the result of the search is dereferenced unchecked,
// and an unknown name gives a null pointer. Figures changed in the settings play no part here.
const LabelSheet& sheetNamed(const std::string& name) { return *FindLabelSheet(DefaultLabelSheets(), name); }

// Prints the blocks from label "first" (counted from 1) and returns the PDF's path. The path is
// the same for every call in one environment, so a caller has to finish with one PDF before
// printing the next. The job is a local object and is gone before the caller opens the file.
std::string printTo(TestEnvironment& env, const LabelSheet& sheet, int first, const std::vector<std::string>& all,
                    std::vector<std::string>* messages = nullptr) {
    const std::string file = env.root + "/etiketten.pdf";
    PdfFileJob job(file, [&](const SpoolMessage& m) {
        // Callers that pass no list drop whatever the job reports; only eachAddressInItsCell
        // asserts that there was nothing to report.
        if (messages)
            messages->push_back(m.text);
    });
    // The font comes from the settings, so a test changes the size by writing the font there
    // before it calls this function.
    LOGFONT font;
    SettingsFile::ReadFont(LabelFontSection, font);
    PrintAddressLabels(job, sheet, first, all, font);
    return file;
}

// Whether every word of the block numbered n lies inside the label at
// that index of the page.
bool inCell(const PdfText& text, const LabelSheet& sheet, std::size_t page, int index, int n) {
    // Only words carrying the number can be told apart; "Kunde", "Am", "Markt" and "Ort" are the
    // same in every block and are left out. For n = 7 the words looked for are "07", twice, and
    // "10007".
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    // The index counts from 0, and the place is the label's upper left corner in millimetres,
    // hence ToMm for the words' coordinates.
    const LabelPlace place = LabelPosition(sheet, index);
    int found = 0;
    for (const PdfWord& word : text.pages[page].words) {
        if (word.text != name && word.text != "100" + std::string(name))
            continue;
        // Counting matters as much as the position: a block missing from this page puts no word
        // outside the cell, and only the count of 0 gives it away.
        ++found;
        if (ToMm(word.xMin) < place.x || ToMm(word.xMax) > place.x + sheet.width || ToMm(word.yMin) < place.y ||
            ToMm(word.yMax) > place.y + sheet.height)
            return false;
    }
    // "Kunde NN", "100NN" and "Ort NN".
    return found == 3;
}

} // namespace

// The slots that print, open dialogs or touch settings each build their own TestEnvironment, so
// what one stores is not what the next one reads. sheetsThatCannotBePrinted needs none, because
// parsing and checking work on the LabelSheet alone. A slot ending in _data supplies the rows for
// the slot of the same name.
class LabelPrintTest : public QObject {
    Q_OBJECT
private slots:
    void eachAddressInItsCell_data();
    void eachAddressInItsCell();
    void aBlockTooBigIsMadeSmaller();
    void figuresStoredPerSheet();
    void sheetsThatCannotBePrinted_data();
    void sheetsThatCannotBePrinted();
    void dialogStoresTheSheetAndRefusesWhatDoesNotFit();
    void pagesToLookAt();
};

void LabelPrintTest::eachAddressInItsCell_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    // Expected pages are (first - 1 + count) divided by the labels per sheet, rounded up. From the
    // fifth label of 3x8, 20 addresses end at 4 + 20 = 24 and just fill the sheet; 21 need a
    // second one. On 2x7 from label 14, 13 + 3 = 16 goes past 14, so two pages again.
    QTest::addColumn<int>("pages");
    QTest::newRow("25 on 3x8: a second sheet for the last") << "3x8" << 1 << 25 << 2;
    QTest::newRow("3x8 from the fifth label") << "3x8" << 5 << 20 << 1;
    QTest::newRow("3x8 from the fifth label, one more") << "3x8" << 5 << 21 << 2;
    QTest::newRow("2x7 with its margins") << "2x7" << 1 << 14 << 1;
    QTest::newRow("2x7 from the last label") << "2x7" << 14 << 3 << 2;
    QTest::newRow("3x7") << "3x7" << 2 << 21 << 2;
}

void LabelPrintTest::eachAddressInItsCell() {
    QFETCH(QString, sheet);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, pages);
    TestEnvironment env;
    const LabelSheet& s = sheetNamed(sheet.toStdString());
    // The calculated sheet count is checked apart from the printed one below, since the dialog
    // announces a number of sheets before anything is printed.
    QCOMPARE(LabelSheetCount(s, first, static_cast<std::size_t>(count)), pages);
    std::vector<std::string> messages;
    const std::string file = printTo(env, s, first, blocks(count), &messages);
    QVERIFY(messages.empty());
    QCOMPARE(PdfInfo(file, "Title"), std::string("Adressetiketten"));
    QCOMPARE(PdfInfo(file, "Page size"), std::string("595 x 842 pts (A4)"));
    const PdfText text = ReadPdfText(file);
    QCOMPARE(text.pages.size(), std::size_t(pages));
    for (int n = 1; n <= count; ++n) {
        // Both first and n count from 1, the slot from 0, running on across sheets. With first =
        // 14 on 2x7, block 1 gets slot 13, the last label of page 0, and block 2 gets slot 14,
        // which is page 1, label 0.
        const int slot = first - 1 + n - 1;
        const std::size_t page = static_cast<std::size_t>(slot / s.labelsPerSheet());
        QVERIFY2(inCell(text, s, page, slot % s.labelsPerSheet(), n), qPrintable(QString::number(n)));
    }
    // The labels before the first free one stay empty: nothing above or
    // left of the first block on page 1.
    const LabelPlace start = LabelPosition(s, first - 1);
    // The 0.01 mm absorbs rounding in the conversion from points. Only top edges are compared; the
    // sideways position of the numbered words is covered by the cell check above.
    for (const PdfWord& word : text.pages[0].words)
        QVERIFY(ToMm(word.yMin) >= start.y - 0.01);
    QVERIFY(PdfRenderWarnings(file).empty());
}

void LabelPrintTest::aBlockTooBigIsMadeSmaller() {
    TestEnvironment env;
    LOGFONT big;
    SettingsFile::ReadFont(LabelFontSection, big);
    // Six lines of about 10 mm need some 60 mm, but a 3x8 label is only 36 mm high, so the long
    // block cannot fit at this size. The font has to be written back before printTo reads it.
    big.lfHeight = 30;
    SettingsFile::WriteFont(LabelFontSection, big);
    // The text is in the program's 8-bit encoding, where \xFC is "ü". A hex escape swallows every
    // hex digit after it; here the "n" ends it.
    const std::string block = "Sehr geehrte Frau Professorin Dr. Mustermann\r\nZeile zwei\r\nZeile drei\r\nZeile "
                              "vier\r\nZeile f\xFCnf\r\n12345 Musterstadt";
    const LabelSheet& s = sheetNamed("3x8");
    // Starting at label 2 puts the long block at index 1 and "Kurz" at index 2, both on the one
    // page.
    const PdfText text = ReadPdfText(printTo(env, s, 2, {block, "Kurz"}));
    QCOMPARE(text.pages.size(), std::size_t(1));
    // Nothing cut: every word there, all inside the second label.
    QCOMPARE(text.pageText(0).substr(0, 44), std::string("Sehr geehrte Frau Professorin Dr. Mustermann"));
    QVERIFY(text.find(0, "Musterstadt"));
    const LabelPlace place = LabelPosition(s, 1);
    for (const PdfWord& word : text.pages[0].words) {
        // "Kurz" belongs to the next label and would fail the bounds of this one.
        if (word.text == "Kurz")
            continue;
        QVERIFY2(ToMm(word.xMin) >= place.x && ToMm(word.xMax) <= place.x + s.width, word.text.c_str());
        QVERIFY2(ToMm(word.yMin) >= place.y && ToMm(word.yMax) <= place.y + s.height, word.text.c_str());
    }
    // A block that fits keeps the font's size (30 points: 10 mm).
    const PdfWord* shortWord = text.find(0, "Kurz");
    // Shows that the size is reduced per block and not for the whole job: six lines in 36 mm leave
    // about 6 mm each, so a shared reduction would stay below the 8 mm asked for here.
    QVERIFY(shortWord && ToMm(shortWord->yMax - shortWord->yMin) > 8);
}

void LabelPrintTest::figuresStoredPerSheet() {
    TestEnvironment env;
    // With nothing stored yet, reading must give the shipped sheets and the 3x8 choice; the later
    // steps build on that start.
    QCOMPARE(ReadLabelSheets(), DefaultLabelSheets());
    QCOMPARE(ReadChosenLabelSheet(), std::string("3x8"));
    for (const LabelSheet& sheet : DefaultLabelSheets())
        QCOMPARE(LabelSheetProblem(sheet), std::string());
    // The order is columns, rows, label width, label height, left margin, top margin, column
    // spacing, row spacing. Semicolons separate the figures because the comma is the decimal sign.
    // Spacing runs from one label's edge to the same edge of the next, so it includes the gap.
    QCOMPARE(LabelSheetFigures(sheetNamed("2x7")), std::string("2;7;99,1;38,1;4,65;15,15;101,6;38,1"));
    LabelSheet changed = sheetNamed("2x7");
    changed.left = 5.5;
    changed.top = 12;
    WriteLabelSheet(changed);
    WriteChosenLabelSheet("2x7");
    QCOMPARE(SettingsFile::ReadString(LabelSection, "2x7", "", 80), std::string("2;7;99,1;38,1;5,5;12;101,6;38,1"));
    const std::vector<LabelSheet> read = ReadLabelSheets();
    // The sheet is stored under "2x7" and looked up as "2X7": names are matched without regard to
    // case.
    QCOMPARE(*FindLabelSheet(read, "2X7"), changed);
    QCOMPARE(ReadChosenLabelSheet(), std::string("2x7"));
    // A line typed by hand with decimal points reads too; one that is not
    // eight numbers keeps the shipped figures, as does an unknown name.
    SettingsFile::WriteString(LabelSection, "3x8", "3; 8; 70; 37.5; 0; 0; 70; 37.5");
    QCOMPARE(FindLabelSheet(ReadLabelSheets(), "3x8")->height, 37.5);
    // In turn: seven figures, nine figures, a letter, no columns, a fraction of a column, an empty
    // line. Each must bring back the whole shipped sheet, not a mixture of read and shipped
    // figures.
    for (const char* broken : {"3;8;70;36;0;4,5;70", "3;8;70;36;0;4,5;70;36;1", "3;8;70;x;0;4,5;70;36",
                               "0;8;70;36;0;0;70;36", "2.5;8;70;36;0;0;70;36", ""}) {
        SettingsFile::WriteString(LabelSection, "3x8", broken);
        QVERIFY2(*FindLabelSheet(ReadLabelSheets(), "3x8") == sheetNamed("3x8"), broken);
    }
    // The fallback for an unknown name is 3x8, not the 2x7 chosen before.
    WriteChosenLabelSheet("4x12");
    QCOMPARE(ReadChosenLabelSheet(), std::string("3x8"));
    QVERIFY(!FindLabelSheet(read, "4x12"));
}

void LabelPrintTest::sheetsThatCannotBePrinted_data() {
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("problem");
    // The right edge is left margin + (columns - 1) × spacing + width: 20 + 101,6 + 99,1 = 220,7
    // mm.
    QTest::newRow("wider than A4")
        << "2;7;99,1;38,1;20;15,15;101,6;38,1"
        << QString::fromUtf8("Die Etiketten reichen bis 220,7 mm nach rechts, der Bogen ist aber nur 210 mm "
                             "breit.");
    // The same sum downwards: 20 + 7 × 36 + 36 = 308 mm.
    QTest::newRow("longer than A4") << "3;8;70;36;0;20;70;36"
                                    << QString::fromUtf8(
                                           "Die Etiketten reichen bis 308 mm nach unten, der Bogen ist aber nur 297 mm "
                                           "hoch.");
    QTest::newRow("overlapping columns") << "3;8;70;36;0;4,5;60;36"
                                         << QString::fromUtf8(
                                                "Der Abstand der Spalten (60 mm) ist kleiner als ein Etikett breit ist "
                                                "(70 mm): Die Etiketten würden sich überdecken.");
    QTest::newRow("overlapping rows") << "3;8;70;36;0;0;70;30"
                                      << QString::fromUtf8(
                                             "Der Abstand der Zeilen (30 mm) ist kleiner als ein Etikett hoch ist (36 "
                                             "mm): Die Etiketten würden sich überdecken.");
    QTest::newRow("a label of no height")
        << "3;8;70;0;0;0;70;36" << QString::fromUtf8("Breite und Höhe eines Etiketts müssen größer als 0 mm sein.");
    QTest::newRow("a negative margin") << "3;8;70;36;-1;0;70;36"
                                       << QString::fromUtf8("Die Ränder dürfen nicht kleiner als 0 mm sein.");
    // The limits themselves are allowed: 3 × 70 = 210 and 8 × 37,125 = 297. An empty text stands
    // for "no problem".
    QTest::newRow("exactly the sheet") << "3;8;70;37,125;0;0;70;37,125" << QString();
}

void LabelPrintTest::sheetsThatCannotBePrinted() {
    QFETCH(QString, figures);
    QFETCH(QString, problem);
    LabelSheet sheet;
    // Parsing has to succeed for every row, even with a height of 0 or a negative margin; judging
    // the geometry is left to LabelSheetProblem.
    QVERIFY(ParseLabelSheetFigures(figures.toStdString(), sheet));
    std::string expected;
    QVERIFY(fromUiText(problem, expected));
    QCOMPARE(LabelSheetProblem(sheet), expected);
}

void LabelPrintTest::dialogStoresTheSheetAndRefusesWhatDoesNotFit() {
    TestEnvironment env;
    LabelDialog dialog(24, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ETIKETTENDLG"));
    QCOMPARE(MnemonicClashes(WidgetMnemonics(dialog)), QStringList());
    auto* sheets = findControl<QComboBox>(dialog, 101);
    QCOMPARE(sheets->count(), 3);
    QCOMPARE(sheets->currentText(), QString::fromUtf8("3 × 8 Etiketten, 70 × 36 mm"));
    QCOMPARE(findControl<QLineEdit>(dialog, 106)->text(), QStringLiteral("0"));
    QCOMPARE(findControl<QLineEdit>(dialog, 107)->text(), QStringLiteral("4,5"));
    QCOMPARE(findControl<QLabel>(dialog, 111)->text(), QString::fromUtf8("24 Adressen auf 1 Bogen."));
    auto* first = findControl<QSpinBox>(dialog, 110);
    QCOMPARE(first->maximum(), 24);
    // Seven used labels and 24 addresses make 31, more than the 24 of one sheet.
    first->setValue(8);
    QCOMPARE(findControl<QLabel>(dialog, 111)->text(), QString::fromUtf8("24 Adressen auf 2 Bögen."));
    // The picture: a click on a label makes it the first free one; the
    // labels before it are used, the addresses fill the rest of the sheet.
    auto* picture = findControl<LabelSheetPicture>(dialog, 114);
    // The click needs a window on screen and a picture that has its final size, so the test waits
    // for the exposure before asking for label rectangles.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // labelRect counts from 0, while the spin box and labelAt count from 1, with 0 for a point on
    // no label. Rectangle 10 therefore sets the value 11.
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->labelRect(10).center().toPoint());
    QCOMPARE(first->value(), 11);
    QCOMPARE(picture->labelAt(picture->labelRect(23).center()), 24);
    QCOMPARE(picture->labelAt(QPointF(0, 0)), 0);
    // Labels are as the figures say: 3 across, the third ending at the page's
    // right edge.
    QVERIFY(picture->labelRect(1).left() > picture->labelRect(0).right() - 1);
    QCOMPARE(picture->labelRect(3).top(), picture->labelRect(4).top());
    QCOMPARE(findControl<QLabel>(dialog, 111)->text(), QString::fromUtf8("24 Adressen auf 2 Bögen."));
    first->setValue(8);
    // 3x8 with a typed margin, then 2x7: what was typed is kept.
    findControl<QLineEdit>(dialog, 107)->setText("5");
    // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user,
    // so the test sends it by hand once the new index is in place.
    sheets->setCurrentIndex(1);
    emit sheets->activated(1);
    QCOMPARE(first->maximum(), 14);
    QCOMPARE(findControl<QLineEdit>(dialog, 106)->text(), QStringLiteral("4,65"));
    // A figure that is no number: refused, the cursor there, nothing stored.
    findControl<QLineEdit>(dialog, 108)->setText("");
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(env.messageTexts(),
             std::vector<std::string>{"\"Spaltenabstand\" ist keine g\xFCltige Angabe: Erwartet wird eine Zahl in "
                                      "Millimetern, etwa 4,5."});
    // The cursor must land in the faulty field, so that the user can correct it straight away.
    QCOMPARE(dialog.focusWidget(), findControl<QLineEdit>(dialog, 108));
    // Labels beyond the sheet's edge: refused with the reason.
    env.ui.Clear();
    // The spacing is made valid again first, so that the left margin of 20 mm is the only thing
    // left to refuse. Clearing the messages before keeps the first refusal out of the comparison.
    findControl<QLineEdit>(dialog, 108)->setText("101,6");
    findControl<QLineEdit>(dialog, 106)->setText("20");
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(env.messageTexts(),
             std::vector<std::string>{
                 "Die Etiketten reichen bis 220,7 mm nach rechts, der Bogen ist aber nur 210 mm breit."});
    // Rejected is also the result of a dialog that has not been closed yet, so the empty "BOGEN"
    // entry is what shows that nothing was stored.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(SettingsFile::ReadString(LabelSection, "BOGEN", "", 80), std::string());
    // Fitting now: stored, every sheet's figures with it.
    findControl<QLineEdit>(dialog, 106)->setText("5,5");
    first->setValue(3);
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.sheet().name, std::string("2x7"));
    QCOMPARE(dialog.sheet().left, 5.5);
    QCOMPARE(dialog.firstLabel(), 3);
    QCOMPARE(SettingsFile::ReadString(LabelSection, "BOGEN", "", 80), std::string("2x7"));
    QCOMPARE(SettingsFile::ReadString(LabelSection, "2x7", "", 80), std::string("2;7;99,1;38,1;5,5;15,15;101,6;38,1"));
    // The top margin of 5 was typed while 3x8 was chosen, before the switch to 2x7; OK stores it
    // too, although another sheet is selected by then.
    QCOMPARE(SettingsFile::ReadString(LabelSection, "3x8", "", 80), std::string("3;8;70;36;0;5;70;36"));
    // "&Vorgaben" brings the shipped figures back.
    LabelDialog again(1, nullptr);
    // The second dialog reads what the first one stored and so opens on 2x7 with the changed
    // margin; without that, the reset below would prove nothing.
    QCOMPARE(findControl<QLineEdit>(again, 106)->text(), QStringLiteral("5,5"));
    findControl<QPushButton>(again, 113)->click();
    QCOMPARE(findControl<QLineEdit>(again, 106)->text(), QStringLiteral("4,65"));
}

// Writes pictures for a person to look at; it fails only if printing, rendering or saving does,
// not over how the pages look.
void LabelPrintTest::pagesToLookAt() {
    TestEnvironment env;
    const std::string file = printTo(env, sheetNamed("3x8"), 3, blocks(25));
    QVERIFY(RenderPdfPage(file, 1, 50, ORVITA_PICTURE_DIR "/labels-3x8.png"));
    // This print goes to the same path as the one before, whose page has already been rendered.
    // ORVITA_PICTURE_DIR must be a string literal, as it is joined to the file name at compile
    // time.
    QVERIFY(RenderPdfPage(printTo(env, sheetNamed("2x7"), 1, blocks(9)), 1, 50, ORVITA_PICTURE_DIR "/labels-2x7.png"));
    LabelDialog dialog(25, nullptr);
    QVERIFY(dialog.grab().save(ORVITA_PICTURE_DIR "/ETIKETTENDLG.png"));
}

// Supplies main() with the application object that the dialogs need. The .moc include after it is
// required because a Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(LabelPrintTest)
#include "LabelPrintTest.moc"
