// The envelope dialogs offscreen: "UMSCHLAGDLG" opened on an address, its
// blocks, fonts and "&Weglassen" kept in the settings across openings;
// "UMSCHLAGOPTIONDLG" with the format list, the positions remembered per
// format and the preview; "UMFORMATDLG" and "UMFIELDDLG". Nested dialogs are
// answered through the dialog script, printing goes to a PDF file.

#include "printing/EnvelopeDialog.h"
#include "frame/DialogRunner.h"
#include "printing/EnvelopeWidgets.h"
#include "printing/PdfFileJob.h"
#include "tests/frame/Mnemonics.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <map>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Answers each dialog by its name; a dialog with no answer is cancelled.
using Answers = std::map<QString, std::function<int(QDialog&)>>;

// The script keeps a reference to the map, not a copy. The map must therefore be a named local
// that outlives the ScopedDialogScript, and a temporary passed in here would dangle. The names go
// into `shown` before the answer runs, so a dialog opened from inside another's answer is listed
// after its parent.
DialogScript byName(const Answers& answers, QStringList* shown = nullptr) {
    return [&answers, shown](QDialog& dialog) {
        if (shown)
            *shown << dialog.objectName();
        // An unexpected dialog is answered as cancelled, so it can't hold up the test; it still
        // turns up in `shown`, where a comparison of the whole list finds it.
        const auto answer = answers.find(dialog.objectName());
        return answer == answers.end() ? int(QDialog::Rejected) : answer->second(dialog);
    };
}

// The result is read after the click, so an answer can hand it straight on as the dialog's own. A
// button that leaves the dialog open leaves the result at QDialog's initial Rejected, which is why
// a refused "1" looks like a cancel here and needs a further check.
int click(QDialog& dialog, int id) {
    findControl<QPushButton>(dialog, id)->click();
    return dialog.result();
}

// Picks a format as a user would. The number is both the row in the list and the id stored for the
// format: 0 is DL, 3 is C4, 9 is the user-defined size.
void chooseFormat(QDialog& options, int number) {
    auto* list = findControl<QComboBox>(options, 110);
    list->setCurrentIndex(number);
    // setCurrentIndex called from code doesn't send activated, which Qt keeps for a user's choice,
    // so the signal is sent by hand. It also goes out when the row is unchanged, and the test that
    // picks format 9 twice needs that.
    emit list->activated(number);
}

// The same number stands for different controls in different dialogs: 101 is a line edit in the
// options and a multi-line edit in the envelope dialog. The line edit is tried first; the id must
// belong to one of the two kinds, as the second lookup isn't checked for null.
QString text(const QWidget& dialog, int id) {
    if (auto* edit = findControl<QLineEdit>(dialog, id))
        return edit->text();
    return findControl<QPlainTextEdit>(dialog, id)->toPlainText();
}

// Order of the four edits: recipient X, recipient Y, sender X, sender Y. Every expected list of
// positions in these tests is written in this order.
QStringList positions(const QDialog& options) {
    return {text(options, 101), text(options, 102), text(options, 103), text(options, 104)};
}

// Entries come in row order, so an index found in the result can be used as a row of the list, as
// long as the list hasn't changed since.
QStringList entries(const QListWidget& list) {
    QStringList all;
    for (int row = 0; row < list.count(); ++row)
        all << list.item(row)->text();
    return all;
}

// The picture's place in its preview frame.
QRect pictureIn(const QWidget& dialog) { return findControl<EnvelopePicture>(dialog, 346)->geometry(); }

// The font chooser answers with the sizes given, one per question, bold.
class FontAnswers : public ScriptedUserInteraction {
public:
    // Sizes are used up from the front. With {24, 8}, the first question gets 24 and the second 8,
    // so the order in which a test clicks the font buttons decides which block gets which size.
    explicit FontAnswers(std::vector<int> sizes) : sizes_(std::move(sizes)) {}
    // Once the sizes have run out, the chooser reports a cancel and leaves the font as it was
    // handed in.
    bool ChooseFont(FontChoice& font, void*) override {
        if (sizes_.empty())
            return false;
        font.faceName = "DejaVu Sans";
        font.pointSize = sizes_.front();
        font.bold = true;
        sizes_.erase(sizes_.begin());
        return true;
    }

private:
    std::vector<int> sizes_;
};

// Member order matters. The job's file lies under env.root, and its callback writes into
// `messages`, so both are declared before it and are destroyed after it. The callback also
// captures `this`, so a Fixture has to stay where it was built; the tests keep it as a local.
struct Fixture {
    TestEnvironment env;
    std::unique_ptr<AddressTable> table;
    std::vector<std::string> messages;
    PdfFileJob job{env.root + "/umschlag.pdf", [this](const SpoolMessage& m) { messages.push_back(m.text); }};
    // Counts how often a dialog calls the setup callback handed to it in open().
    int setups = 0;

    Fixture() {
        // Table texts are given in Latin-1 bytes, while the tests compare the dialogs' texts as
        // Unicode. The expected strings thus check the conversion as well.
        AddressRecord a = ListAddress(4, "Frau Hanna Wei\xDF", "", "80331", "M\xFCnchen");
        // The literal is split because "e" is a hex digit: written in one piece, \xDFe would be
        // read as a single escape.
        a.Strasse = "Lindwurmstra\xDF"
                    "e 12";
        // The table has to be written before it is opened. Address number 4 is the second record,
        // so mixing up an address number with a record position would show.
        WriteAddressTable(env.dataDir, {ListAddress(1, "Erste"), a});
        table = OpenAddressTable(env.dataDir);
    }
    // Each call builds a new dialog over the same table, job and settings, so a second opening
    // shows what the first one left behind. The number is the address's own; -1 stands for a new
    // address that has no record yet.
    std::unique_ptr<EnvelopeDialog> open(std::int32_t number) {
        return std::make_unique<EnvelopeDialog>(
            *table, number, job, [this] { ++setups; }, nullptr);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. Each one starts from its own
// Fixture, so none relies on what an earlier one stored.
class EnvelopeDialogTest : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningLeavesTheSenderOut();
    void anEnvelopeWithNothingOnItIsNotPrinted();
    void aStoredPlaceOffTheEnvelopeIsRefused();
    void threeLineSenderKeptAcrossReopening();
    void recipientBlockFromTheChosenFields();
    void fontsChosenInTheOptions();
    void positionsRememberedPerFormat();
    void userDefinedFormatAndItsPreview();
    void fieldsDialogOffersAndStores();
    void dialogsToLookAt();
};

void EnvelopeDialogTest::firstOpeningLeavesTheSenderOut() {
    Fixture f;
    auto dialog = f.open(4);
    QCOMPARE(dialog->objectName(), QStringLiteral("UMSCHLAGDLG"));
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Briefumschlagdruck"));
    // A checked box 104 means that the sender is left out. With nothing stored yet it starts
    // checked.
    QVERIFY(findControl<QCheckBox>(*dialog, 104)->isChecked());
    // No recipient fields ever chosen: the postal address.
    QCOMPARE(text(*dialog, 101),
             QString::fromUtf8("Frau Hanna Wei\u00DF\nLindwurmstra\u00DFe 12\n80331 M\u00FCnchen\n"));
    QCOMPARE(text(*dialog, 102), QString());
    // Each block in its font (the stored fonts' default: 10 points).
    QCOMPARE(findControl<QWidget>(*dialog, 101)->font().pointSize(), 10);
    // Return presses the default button; that is 2 here, not the printing button 1.
    QVERIFY(findControl<QPushButton>(*dialog, 2)->isDefault());
    findControl<QPushButton>(*dialog, 586)->click();
    QCOMPARE(f.setups, 1);
    // The options show DL and, with nothing remembered for it, the
    // positions the envelope prints at.
    QStringList shown;
    QStringList seen;
    QStringList formats;
    int current = -1;
    // The answer just records what it sees, and the comparisons follow after the click. QCOMPARE
    // and QVERIFY leave the enclosing function with a plain return, which doesn't fit a lambda
    // that has to give an int.
    Answers answers = {{"UMSCHLAGOPTIONDLG", [&](QDialog& options) {
                            auto* list = findControl<QComboBox>(options, 110);
                            for (int i = 0; i < list->count(); ++i)
                                formats << list->itemText(i);
                            current = list->currentIndex();
                            seen = positions(options);
                            return int(QDialog::Rejected);
                        }}};
    // The script has to be in place before button 203 is clicked, since the options dialog is
    // opened and answered within that click.
    ScopedDialogScript script(byName(answers, &shown));
    findControl<QPushButton>(*dialog, 203)->click();
    QCOMPARE(shown, QStringList{"UMSCHLAGOPTIONDLG"});
    QCOMPARE(formats.size(), 10);
    QCOMPARE(current, 0);
    QCOMPARE(formats[0], QStringLiteral("DL              (110 * 220 mm)"));
    QCOMPARE(formats[8], QString::fromUtf8("Größe 10    (4 1/8 * 9½ in)"));
    QCOMPARE(formats[9], QStringLiteral("Benutzerdefiniert"));
    // DL is 110 mm high. Its address window is 45 mm high and ends 15 mm above the bottom edge, so
    // it starts at 110 - 15 - 45 = 50 mm. The recipient stands 5 mm inside it, at 55 down and 20 +
    // 5 = 25 across.
    QCOMPARE(seen, (QStringList{"25", "55", "20", "15"}));
    // Printing with the box set leaves the sender out.
    findControl<QPlainTextEdit>(*dialog, 102)->setPlainText(QStringLiteral("Absender"));
    findControl<QPlainTextEdit>(*dialog, 101)->setPlainText(QStringLiteral("Empf\u00e4nger"));
    findControl<QPushButton>(*dialog, 1)->click();
    QCOMPARE(ReadPdfText(f.job.files().back()).pageText(0), std::string("Empf\u00e4nger"));
    // The key reads the other way round from its name: WITHABS is 1 when the sender is left out
    // and 0 when it is printed.
    QCOMPARE(SettingsFile::ReadInt(EnvelopeSection, "WITHABS", -1), 1);
}

void EnvelopeDialogTest::anEnvelopeWithNothingOnItIsNotPrinted() {
    Fixture f;
    // An empty list is stored as a choice of its own. It gives an empty block, whereas fields that
    // were never chosen give the postal address.
    WriteRecipientFields({});
    auto dialog = f.open(4);
    QVERIFY(findControl<QCheckBox>(*dialog, 104)->isChecked());
    findControl<QPushButton>(*dialog, 1)->click();
    // With the recipient empty and the sender left out, the dialog answers with a message and
    // starts no print. This check belongs to the dialog: printEnvelope itself puts out a blank
    // page for such content.
    QCOMPARE(f.env.messageTexts(), std::vector<std::string>{NothingToPrintOnEnvelope});
    QVERIFY(f.job.files().empty());
}

// A file from before envelopes were their own page may hold the recipient
// below a DL envelope's edge: printing says so instead of losing the block.
void EnvelopeDialogTest::aStoredPlaceOffTheEnvelopeIsRefused() {
    Fixture f;
    SettingsFile::WriteInt(EnvelopeSection, "EMPFX", 45);
    // DL is 110 mm high, so a block starting at 145 lies below its edge, while X 45 is well within
    // the 220 mm of width.
    SettingsFile::WriteInt(EnvelopeSection, "EMPFY", 145);
    auto dialog = f.open(4);
    findControl<QPushButton>(*dialog, 1)->click();
    // The last sentence, which points to the options, belongs to the envelope dialog. The options
    // dialog gives the same message without it.
    QCOMPARE(f.env.messageTexts(),
             std::vector<std::string>{"Die Empf\xE4ngeradresse soll bei X 45 mm, Y 145 mm beginnen, der Umschlag ist "
                                      "aber nur 220 \xD7 110 mm gro\xDF. Bitte eine Stelle auf dem Umschlag angeben. "
                                      "Die Stellen der Bl\xF6"
                                      "cke legen Sie unter \"Optionen\" fest."});
    QVERIFY(f.job.files().empty());
}

void EnvelopeDialogTest::threeLineSenderKeptAcrossReopening() {
    Fixture f;
    {
        // For a new address the recipient stays empty, so the page holds the sender alone. The
        // block's end destroys this dialog before the stored values are read and a second one is
        // opened.
        auto dialog = f.open(-1);
        auto* sender = findControl<QPlainTextEdit>(*dialog, 102);
        sender->setFocus();
        QTest::keyClicks(sender, "Otto Absender");
        // In the multi-line edit, Return has to break the line and not press the dialog's default
        // button.
        QTest::keyClick(sender, Qt::Key_Return);
        QTest::keyClicks(sender, "Am Markt 3");
        QTest::keyClick(sender, Qt::Key_Return);
        QTest::keyClicks(sender, "12345 Musterstadt");
        // Without this the typed sender would be left out of the print, as the box starts checked.
        findControl<QCheckBox>(*dialog, 104)->setChecked(false);
        findControl<QPushButton>(*dialog, 1)->click();
        // Printed, and the dialog is there for the next envelope.
        QCOMPARE(f.job.titles(), std::vector<std::string>{"Umschlagdruck"});
        const PdfText printed = ReadPdfText(f.job.files().back());
        // pageText joins the words with blanks, so line breaks don't show in this comparison.
        QCOMPARE(printed.pageText(0), std::string("Otto Absender Am Markt 3 12345 Musterstadt"));
        const PdfWord* first = printed.find(0, "Otto");
        // 20 mm is the sender's default X. The tolerance of 0.6 mm leaves room for the space
        // between the block's edge and the first letter's box.
        QVERIFY(first && std::abs(ToMm(first->xMin) - 20) < 0.6);
        findControl<QPushButton>(*dialog, 1)->click();
        QCOMPARE(f.job.titles().size(), std::size_t(2));
    }
    // ZEILE without a number holds the count of lines. The lines themselves are numbered from 0,
    // so the third one is ZEILE2.
    QCOMPARE(SettingsFile::ReadInt(SenderSection, "ZEILE", -1), 3);
    QCOMPARE(SettingsFile::ReadString(SenderSection, "ZEILE2", "", 100), std::string("12345 Musterstadt"));
    QCOMPARE(SettingsFile::ReadInt(EnvelopeSection, "WITHABS", -1), 0);
    auto again = f.open(-1);
    QCOMPARE(text(*again, 102), QStringLiteral("Otto Absender\nAm Markt 3\n12345 Musterstadt"));
    QVERIFY(!findControl<QCheckBox>(*again, 104)->isChecked());
    QVERIFY(f.messages.empty());
}

void EnvelopeDialogTest::recipientBlockFromTheChosenFields() {
    Fixture f;
    // Four fields give three lines, because PLZ and ORT share one.
    WriteRecipientFields({"NAME1", "STRASSE", "PLZ", "ORT"});
    auto dialog = f.open(4);
    const QString block = QString::fromUtf8("Frau Hanna Weiß\nLindwurmstraße 12\n80331 München\n");
    QCOMPARE(text(*dialog, 101), block);
    // Typed over, then rebuilt from the address after "S&peichern".
    findControl<QPlainTextEdit>(*dialog, 101)->setPlainText(QStringLiteral("von Hand"));
    // Saving the options unchanged is enough to have the block built again from the stored fields,
    // which replaces the text typed by hand.
    Answers answers = {{"UMSCHLAGOPTIONDLG", [](QDialog& options) { return click(options, 1); }}};
    ScopedDialogScript script(byName(answers));
    findControl<QPushButton>(*dialog, 203)->click();
    QCOMPARE(text(*dialog, 101), block);
    // A new address keeps what was typed.
    auto fresh = f.open(-1);
    findControl<QPlainTextEdit>(*fresh, 101)->setPlainText(QStringLiteral("von Hand"));
    findControl<QPushButton>(*fresh, 203)->click();
    QCOMPARE(text(*fresh, 101), QStringLiteral("von Hand"));
}

void EnvelopeDialogTest::fontsChosenInTheOptions() {
    Fixture f;
    WriteRecipientFields({"NAME1"});
    WriteSenderLines({"Otto Absender"});
    auto dialog = f.open(4);
    findControl<QCheckBox>(*dialog, 104)->setChecked(false);
    // Captured by reference, this flag lets one answer serve both openings: false cancels the
    // options, true saves them. Both fonts are chosen in either case, so the cancelled round has
    // changes to throw away.
    bool save = false;
    QStringList clashes;
    QChar saveLetter;
    Answers answers = {{"UMSCHLAGOPTIONDLG", [&](QDialog& options) {
                            // Alt+S saves; no letter is taken twice.
                            clashes = MnemonicClashes(WidgetMnemonics(options));
                            saveLetter = MnemonicLetter(findControl<QPushButton>(options, 1)->text());
                            // Button 714 asks for the recipient's font and 715 for the sender's.
                            // In this order the recipient gets 24 points and the sender 8.
                            click(options, 714);
                            click(options, 715);
                            return click(options, save ? 1 : 2);
                        }}};
    ScopedDialogScript script(byName(answers));
    {
        // Cancelled: the fonts stay as they were, in the dialog and the file.
        FontAnswers fonts({24, 8});
        findControl<QPushButton>(*dialog, 203)->click();
    }
    QCOMPARE(clashes, QStringList());
    QCOMPARE(saveLetter, QLatin1Char('s'));
    QCOMPARE(findControl<QWidget>(*dialog, 101)->font().pointSize(), 10);
    // The stored lfHeight is a positive size in points, 10 when nothing has been saved, and not a
    // negative pixel height as often found in a LOGFONT.
    LOGFONT stored;
    SettingsFile::ReadFont(RecipientFontSection, stored);
    QCOMPARE(stored.lfHeight, std::int16_t(10));
    save = true;
    // A new set of answers is needed, as the cancelled round used up both sizes of the first one.
    FontAnswers fonts({24, 8});
    findControl<QPushButton>(*dialog, 203)->click();
    SettingsFile::ReadFont(RecipientFontSection, stored);
    QCOMPARE(stored.lfHeight, std::int16_t(24));
    // 700 is the LOGFONT weight for bold, set here because the scripted chooser answers with a
    // bold font.
    QCOMPARE(stored.lfWeight, std::int16_t(700));
    QCOMPARE(stored.lfFaceName, std::string("DejaVu Sans"));
    SettingsFile::ReadFont(SenderFontSection, stored);
    QCOMPARE(stored.lfHeight, std::int16_t(8));
    QCOMPARE(findControl<QWidget>(*dialog, 101)->font().pointSize(), 24);
    QVERIFY(findControl<QWidget>(*dialog, 101)->font().bold());
    QCOMPARE(findControl<QWidget>(*dialog, 102)->font().pointSize(), 8);
    // Printed in them: 24 points are 8 mm, 8 points 2 mm.
    findControl<QPushButton>(*dialog, 1)->click();
    const PdfText printed = ReadPdfText(f.job.files().back());
    const PdfWord* recipient = printed.find(0, "Frau");
    const PdfWord* sender = printed.find(0, "Otto");
    QVERIFY(recipient && sender);
    // The points alone would give 24 / 8 = 3. In millimetres they are 8.47 and 2.82, cut to the
    // whole numbers 8 and 2, which gives 4; the limits of 3.5 and 4.5 tell the two apart. Dividing
    // the box heights cancels what the typeface itself adds to a line.
    const double ratio = (recipient->yMax - recipient->yMin) / (sender->yMax - sender->yMin);
    QVERIFY2(ratio > 3.5 && ratio < 4.5, qPrintable(QString::number(ratio)));
}

void EnvelopeDialogTest::positionsRememberedPerFormat() {
    Fixture f;
    WriteRecipientFields({"NAME1"});
    auto dialog = f.open(4);
    QStringList firstC4;
    bool refusedOutside = false;
    Answers answers = {{"UMSCHLAGOPTIONDLG", [&](QDialog& options) {
                            // Shown explicitly, because the check for a refusal below asks whether
                            // the dialog is still visible.
                            options.show();
                            chooseFormat(options, 3);
                            // C4 is 229 mm high. Above 125 mm the window is measured from the top
                            // edge, 45 mm down, so the recipient starts at 45 + 5 = 50 where DL
                            // has 55.
                            firstC4 = positions(options);
                            // A recipient below the envelope's edge is refused,
                            // the cursor put into its edit.
                            QStringList typed = {"120", "240", "20", "25"};
                            for (int i = 0; i < 4; ++i)
                                findControl<QLineEdit>(options, 101 + i)->setText(typed[i]);
                            click(options, 1);
                            // Rejected is also the result of a dialog that nobody has answered
                            // yet, so it proves nothing alone. Being still visible, with the
                            // cursor in the recipient's Y edit, shows that the click was refused.
                            refusedOutside = options.result() == QDialog::Rejected && options.isVisible() &&
                                             options.focusWidget() == findControl<QLineEdit>(options, 102);
                            // Y 240 lies beyond the height of 229; 110 fits, and the same dialog
                            // can then be saved.
                            typed[1] = "110";
                            for (int i = 0; i < 4; ++i)
                                findControl<QLineEdit>(options, 101 + i)->setText(typed[i]);
                            return click(options, 1);
                        }}};
    {
        // The inner block ends this script before `answers` is refilled and a second script is set
        // up.
        ScopedDialogScript script(byName(answers));
        findControl<QPushButton>(*dialog, 203)->click();
    }
    // C4 chosen for the first time: where its windows are.
    QCOMPARE(firstC4, (QStringList{"25", "50", "20", "15"}));
    QVERIFY(refusedOutside);
    QCOMPARE(f.env.messageTexts(),
             std::vector<std::string>{"Die Empf\xE4ngeradresse soll bei X 120 mm, Y 240 mm beginnen, der Umschlag "
                                      "ist aber nur 324 \xD7 229 mm gro\xDF. Bitte eine Stelle auf dem Umschlag "
                                      "angeben."});
    const EnvelopeFormat saved = ReadEnvelopeFormat();
    QCOMPARE(saved.id, std::int16_t(3));
    QCOMPARE(saved.width, std::int16_t(324));
    QCOMPARE(saved.height, std::int16_t(229));
    QCOMPARE(saved.recipientX, std::int16_t(120));
    QCOMPARE(saved.senderY, std::int16_t(25));
    // The two keys are crossed: ABSKOORDS keeps the recipient's place and EMPFKOORDS the sender's,
    // each as "X,Y," with a closing comma. Sorting them by name would exchange the blocks of every
    // position already stored.
    QCOMPARE(SettingsFile::ReadIndexedString(EnvelopeSection, "ABSKOORDS", 3, "", 16), std::string("120,110,"));
    QCOMPARE(SettingsFile::ReadIndexedString(EnvelopeSection, "EMPFKOORDS", 3, "", 16), std::string("20,25,"));
    // The envelope prints at the new place.
    findControl<QPushButton>(*dialog, 1)->click();
    const PdfText printed = ReadPdfText(f.job.files().back());
    const PdfWord* name = printed.find(0, "Frau");
    // The aim is 110.5 and not 110, because the box around a word starts a little below the top of
    // its line.
    QVERIFY(name && std::abs(ToMm(name->xMin) - 120) < 0.6 && std::abs(ToMm(name->yMin) - 110.5) < 1.0);

    // Reopened: C4 with its positions; DL has none remembered; cancelling
    // keeps everything.
    QStringList reopened, dl;
    int shownFormat = -1;
    answers = {{"UMSCHLAGOPTIONDLG", [&](QDialog& options) {
                    shownFormat = findControl<QComboBox>(options, 110)->currentIndex();
                    reopened = positions(options);
                    chooseFormat(options, 0);
                    dl = positions(options);
                    return click(options, 2);
                }}};
    ScopedDialogScript script(byName(answers));
    // The dialog is a temporary that lives to the end of the statement, and the options are
    // answered within the click, so it is still there while they need it.
    findControl<QPushButton>(*f.open(4), 203)->click();
    QCOMPARE(shownFormat, 3);
    QCOMPARE(reopened, (QStringList{"120", "110", "20", "25"}));
    // DL gets its own defaults, and C4's 120/110 doesn't carry over.
    QCOMPARE(dl, (QStringList{"25", "55", "20", "15"}));
    QCOMPARE(ReadEnvelopeFormat().id, std::int16_t(3));
}

void EnvelopeDialogTest::userDefinedFormatAndItsPreview() {
    Fixture f;
    auto dialog = f.open(4);
    // The preview is laid out by the frame's real size, so the window must be on screen before the
    // pictures are measured.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The main dialog's preview shows DL in its frame.
    auto* mainFrame = findControl<EnvelopePreviewFrame>(*dialog, 345);
    QCOMPARE(pictureIn(*dialog), layoutEnvelopePreview(220, 110, mainFrame->size()));
    // DL is twice as wide as high; the 2 pixels allow for rounding to whole numbers.
    QVERIFY(pictureIn(*dialog).width() > 2 * pictureIn(*dialog).height() - 2);

    QStringList shown;
    QStringList asked;
    QRect picture, afterCancel;
    // Decides how the size dialog is answered. The first choice of format 9 enters 160 x 80, the
    // second one cancels.
    bool cancel = false;
    Answers answers = {{"UMFORMATDLG",
                        [&](QDialog& size) {
                            // Records the size the dialog opens with, before anything is typed
                            // into it.
                            asked << text(size, 101) + "x" + text(size, 102);
                            if (cancel)
                                return click(size, 2);
                            findControl<QLineEdit>(size, 101)->setText("160");
                            findControl<QLineEdit>(size, 102)->setText("80");
                            return click(size, 1);
                        }},
                       {"UMSCHLAGOPTIONDLG", [&](QDialog& options) {
                            options.show();
                            // A fixed frame makes the expected picture a matter of plain numbers.
                            // With 10 pixels of margin on each side, 100 x 60 leaves 80 x 40,
                            // which 160 x 80 fills exactly at half scale. The events are processed
                            // so that the new size takes effect before the picture is read.
                            findControl<QWidget>(options, 345)->setFixedSize(100, 60);
                            QApplication::processEvents();
                            chooseFormat(options, 9);
                            picture = pictureIn(options);
                            cancel = true;
                            // Choosing the row that is already current has to ask for the size
                            // again, as there is no other way here to change it. The cancel must
                            // keep 160 x 80.
                            chooseFormat(options, 9);
                            afterCancel = pictureIn(options);
                            return click(options, 1);
                        }}};
    ScopedDialogScript script(byName(answers, &shown));
    findControl<QPushButton>(*dialog, 203)->click();
    QCOMPARE(shown, (QStringList{"UMSCHLAGOPTIONDLG", "UMFORMATDLG", "UMFORMATDLG"}));
    // Asked first with DL's size, then with the user's.
    QCOMPARE(asked, (QStringList{"220x110", "160x80"}));
    QCOMPARE(picture, QRect(10, 10, 80, 40));
    QCOMPARE(afterCancel, picture);
    const EnvelopeFormat saved = ReadEnvelopeFormat();
    QCOMPARE(saved.id, std::int16_t(9));
    QCOMPARE(saved.width, std::int16_t(160));
    QCOMPARE(saved.height, std::int16_t(80));
    // Back in the envelope dialog, its preview follows.
    QApplication::processEvents();
    // The main dialog's picture is compared with the layout function for its own frame, whose size
    // the test doesn't fix.
    QCOMPARE(pictureIn(*dialog), layoutEnvelopePreview(160, 80, mainFrame->size()));
}

void EnvelopeDialogTest::fieldsDialogOffersAndStores() {
    Fixture f;
    WriteRecipientFields({"ORT", "NAME1"});
    QStringList offered, chosen, afterMoves;
    Answers answers = {{"UMFIELDDLG",
                        [&](QDialog& fields) {
                            auto* offeredList = findControl<QListWidget>(fields, 106);
                            auto* chosenList = findControl<QListWidget>(fields, 107);
                            // A copy from before the first move. A row looked up in it later holds
                            // just for entries that stand above the ones already taken out of the
                            // list.
                            offered = entries(*offeredList);
                            chosen = entries(*chosenList);
                            // PLZ then STRASSE to the end, ORT back.
                            offeredList->setCurrentRow(offered.indexOf("PLZ"));
                            click(fields, 561);
                            offeredList->setCurrentRow(offered.indexOf("STRASSE"));
                            click(fields, 561);
                            chosenList->setCurrentRow(0);
                            click(fields, 562);
                            // Nothing selected: nothing moves.
                            chosenList->clearSelection();
                            click(fields, 562);
                            afterMoves = entries(*chosenList);
                            return click(fields, 1);
                        }},
                       {"UMSCHLAGOPTIONDLG", [](QDialog& options) {
                            // In the options, 203 opens the fields dialog; in the envelope dialog
                            // the same number opens the options.
                            click(options, 203);
                            return click(options, 2);
                        }}};
    ScopedDialogScript script(byName(answers));
    findControl<QPushButton>(*f.open(4), 203)->click();
    QCOMPARE(chosen, (QStringList{"ORT", "NAME1"}));
    // ORT is missing because it is already chosen; PRIVAT and INFO are not offered at all, though
    // neither is among the chosen fields.
    QVERIFY(!offered.contains("PRIVAT") && !offered.contains("INFO") && !offered.contains("ORT"));
    QCOMPARE(offered.first(), QStringLiteral("NUMMER"));
    QCOMPARE(offered.size(), 20);
    QCOMPARE(afterMoves, (QStringList{"NAME1", "PLZ", "STRASSE"}));
    // Stored at once, even though the options were cancelled.
    QCOMPARE(SettingsFile::ReadInt(RecipientFieldsSection, "FELD", -1), 3);
    QCOMPARE(ReadRecipientFields(), (std::vector<std::string>{"NAME1", "PLZ", "STRASSE"}));
}

void EnvelopeDialogTest::dialogsToLookAt() {
    Fixture f;
    WriteRecipientFields({"NAME1", "STRASSE", "PLZ", "ORT"});
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    auto dialog = f.open(4);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->grab().save(ORVITA_PICTURE_DIR "/UMSCHLAGDLG.png"));
    Answers answers = {{"UMFORMATDLG",
                        [](QDialog& size) {
                            // Shown first, so that the picture is taken of a dialog that has been
                            // laid out.
                            size.show();
                            size.grab().save(ORVITA_PICTURE_DIR "/UMFORMATDLG.png");
                            return click(size, 2);
                        }},
                       {"UMFIELDDLG",
                        [](QDialog& fields) {
                            fields.show();
                            fields.grab().save(ORVITA_PICTURE_DIR "/UMFIELDDLG.png");
                            return click(fields, 2);
                        }},
                       {"UMSCHLAGOPTIONDLG", [](QDialog& options) {
                            options.show();
                            QApplication::processEvents();
                            options.grab().save(ORVITA_PICTURE_DIR "/UMSCHLAGOPTIONDLG.png");
                            // Format 9 brings up the size dialog and 203 the fields dialog, so one
                            // opening of the options passes through all three answers.
                            chooseFormat(options, 9);
                            click(options, 203);
                            return click(options, 2);
                        }}};
    ScopedDialogScript script(byName(answers));
    findControl<QPushButton>(*dialog, 203)->click();
    // The answers can't use QVERIFY themselves, so the nested dialogs' pictures are looked for
    // afterwards.
    for (const char* name : {"UMSCHLAGOPTIONDLG", "UMFORMATDLG", "UMFIELDDLG"})
        QVERIFY(QFile::exists(QStringLiteral(ORVITA_PICTURE_DIR "/") + name + ".png"));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included below, after
// the class is known.
QTEST_MAIN(EnvelopeDialogTest)
#include "EnvelopeDialogTest.moc"
