// The printing commands in the running program: the frame's menu reaches the
// printer and the address list printout, which prints the open address
// table in its order through the "PDF-Datei" printer.

#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "app/Features.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/SpeedBar.h"
#include "printing/EnvelopeLayout.h"
#include "printing/LabelSheet.h"
#include "printing/ListLayout.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/printing/PdfPages.h"
#include "tests/printing/PreviewScript.h"
#include "tests/support/AddressTables.h"
#include "widgets/ControlId.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QSpinBox>

#include <cstdio>
#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The three tables, ADRESSEN holding the addresses.
void seed(TestEnvironment& env, const std::vector<AddressRecord>& addresses) {
    env.createDatabase();
    // createDatabase has already made an address table; its files go first, so that the table
    // holds just the addresses given. Because the paths are built by plain joining, dataDir has to
    // end with a separator.
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::remove(env.dataDir + AddressTableName + extension);
    WriteAddressTable(env.dataDir, addresses);
}

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also when a failed check has left it early, so
    // the next test starts with no database open.
    void cleanup() { CloseDatabase(); }
    void theMenuReachesThePrinter();
    void listPrintingFromTheMenu();
    void aDesignWiderThanThePageIsToldFirst();
    void envelopeForTheCurrentAddress();
    void envelopesAndLabelsForTheMarked();
};

void PrintCommandsTest::theMenuReachesThePrinter() {
    // The frame gets no test windows; RegisterFeatures registers the program's own, which the
    // later tests find as AddressListWindow and AddressWindow.
    StartedFrame started({.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    for (int command : {Command::SelectPrinter, Command::SetupPrinter, Command::ListSetup, Command::PrintAddressList})
        QVERIFY2(frame.commandAction(command)->isEnabled(), qPrintable(QString::number(command)));
    QVERIFY(Printer::instance());
    // Being a child of the frame, the printer is destroyed together with it.
    QCOMPARE(Printer::instance()->parent(), &frame);
    QStringList shown;
    // Notes which dialog came up and leaves it through button 2, so neither command goes on to
    // change a setting.
    ScopedDialogScript script([&](QDialog& dialog) {
        shown << dialog.objectName();
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.commandAction(Command::SelectPrinter)->trigger();
    frame.commandAction(Command::ListSetup)->trigger();
    // Both triggers return only after their dialog has been answered, so the names can be compared
    // at once, in order.
    QCOMPARE(shown, (QStringList{"PISELECT", "LISTSETUPDLG"}));
}

void PrintCommandsTest::listPrintingFromTheMenu() {
    TestEnvironment env;
    AddressRecord marked = ListAddress(2, "Zweiter");
    marked.Tag = 1;
    // The records are stored as Cecilie, Zweiter, Anton and numbered 3, 2, 1. Sorted by name they
    // give Anton, Cecilie, Zweiter, which is neither the stored order nor that of the numbers, so
    // only the list's own sorting can produce the expected text.
    seed(env, {ListAddress(3, "Cecilie"), marked, ListAddress(1, "Anton")});
    ListLayout layout = ReadListLayout();
    layout.columns = {{"Name", 6, 60}};
    WriteListLayout(layout);
    // Stored before the frame starts, so that the address list opens with this order.
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    const std::string file = env.root + "/adressen.pdf";
    for (int choice : {101, 102}) {
        // The "PDF-Datei" printer asks for a file name. The answer is queued before the command,
        // since trigger() comes back only when the printing is over, and once per round, as each
        // round prints once.
        env.ui.ChooseNextFile(file);
        ScopedDialogScript script([&](QDialog& dialog) {
            // Two dialogs pass through here: first the choice between all and marked, for which
            // PrintFromPreview returns false, then the preview, which it answers itself.
            if (PrintFromPreview(dialog))
                return dialog.result();
            findControl<QRadioButton>(dialog, choice)->setChecked(true);
            findControl<QPushButton>(dialog, 1)->click();
            return dialog.result();
        });
        frame.commandAction(Command::PrintAddressList)->trigger();
        QCOMPARE(PdfInfo(file, "Title"), std::string("Adressenliste"));
        // In the list's order (by NAME1), all or only the marked.
        QCOMPARE(ReadPdfText(file).pageText(0),
                 std::string(choice == 101 ? "Name Anton Cecilie Zweiter" : "Name Zweiter"));
    }
    // Neither round may have brought up a message; a design of one 60 mm column fits the page.
    QVERIFY(env.ui.Messages().empty());
}

// Five columns of 50 mm and 10 mm margins on A4: asked first; "Nein"
// prints nothing, "Ja" prints as designed.
void PrintCommandsTest::aDesignWiderThanThePageIsToldFirst() {
    TestEnvironment env;
    seed(env, {ListAddress(1, "Anton")});
    ListLayout layout = ReadListLayout();
    // The widths add up to 5 * 50 = 250 mm, while A4 leaves 210 - 10 - 10 = 190 mm between the
    // margins. Both numbers appear in the message below.
    layout.columns = {{"Name", 6, 50}, {"Vorname", 7, 50}, {"Zusatz", 8, 50}, {"PLZ", 11, 50}, {"Ort", 12, 50}};
    layout.left = layout.right = 10;
    WriteListLayout(layout);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    const std::string file = env.root + "/breit.pdf";
    ScopedDialogScript script([&](QDialog& dialog) {
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    // "Nein" has to come first: both rounds use the same file name, and the file written after
    // "Ja" would make the check that nothing was printed fail.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        // Drops the messages of the round before, so the count of 1 below is for this round alone.
        env.ui.Clear();
        env.ui.AnswerNext(answer);
        env.ui.ChooseNextFile(file);
        frame.commandAction(Command::PrintAddressList)->trigger();
        QCOMPARE(env.ui.Messages().size(), std::size_t(1));
        // The message is in a single-byte character set, with \xE4 and \xFC for the umlauts. The
        // literal is split after the last \xFC because "b" and "e" are hex digits and would
        // otherwise be read as part of the escape.
        QCOMPARE(env.ui.Messages()[0].text,
                 std::string("Die Spalten sind zusammen 250 mm breit, zwischen den R\xE4ndern der Seite ist nur "
                             "Platz f\xFCr 190 mm: Was rechts dar\xFC"
                             "ber hinausgeht, wird abgeschnitten.\n\nTrotzdem drucken?"));
        QCOMPARE(env.ui.Messages()[0].buttons, MessageButtons::YesNo);
        QCOMPARE(std::filesystem::exists(file), answer == MessageAnswer::Yes);
    }
}

void PrintCommandsTest::envelopeForTheCurrentAddress() {
    TestEnvironment env;
    seed(env, {ListAddress(1, "Anton", "", "10115", "Berlin"), ListAddress(2, "Berta", "", "50667", "K\xF6ln")});
    // These fields make up the recipient. In the dialog the name gets its own line, and postcode
    // and town share the next, as the expected texts below show.
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    QVERIFY(frame.commandAction(Command::Envelope)->isEnabled());
    QVERIFY(frame.topBar()->button(Command::Print)->isEnabled());
    // Going to the start of the table first makes row 2 a fixed place: it holds address 2, Berta.
    list->listView().moveBy(TableView::First);
    list->listView().highlightRow(2);
    const std::int32_t highlighted = list->listView().highlightedNumber();
    QCOMPARE(highlighted, 2);

    const std::string file = env.root + "/umschlag.pdf";
    QStringList shown;
    QStringList recipients;
    ScopedDialogScript script([&](QDialog& dialog) {
        if (PrintFromPreview(dialog))
            return dialog.result();
        shown << dialog.objectName();
        recipients << findControl<QPlainTextEdit>(dialog, 101)->toPlainText();
        // Only the first envelope is printed, so only one file name is queued. The later dialogs
        // are just noted and rejected. The size is 1 here for the first dialog, because its text
        // was added a line earlier.
        if (recipients.size() == 1) {
            env.ui.ChooseNextFile(file);
            findControl<QPushButton>(dialog, 1)->click();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    // The menu command and the bar's button in the list, then the entry
    // window's button on a new address.
    frame.commandAction(Command::Envelope)->trigger();
    QCOMPARE(PdfInfo(file, "Title"), std::string("Umschlagdruck"));
    // The town was stored with the single byte \xF6; the words read from the PDF are UTF-8, so the
    // umlaut has two bytes here.
    QCOMPARE(ReadPdfText(file).pageText(0), std::string("Berta 50667 K\u00f6ln"));
    QTest::mouseClick(frame.topBar()->button(Command::Print), Qt::LeftButton);
    // The list keeps its place in the table.
    QCOMPARE(list->listView().highlightedNumber(), highlighted);
    // Opens the entry window on the highlighted address. Its record may arrive only through the
    // event loop, hence the waiting comparison on number 2.
    QVERIFY(list->handleCommand(Command::Show));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QTRY_COMPARE(window->record().Nummer, 2);
    // The envelope command works on the active child, so the entry window must be active before
    // the command is triggered again.
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    QCOMPARE(frame.activeChild(), window);
    frame.commandAction(Command::Envelope)->trigger();
    QVERIFY(window->handleCommand(Command::New));
    QTRY_VERIFY(window->isNew());
    QTest::mouseClick(frame.topBar()->button(Command::Print), Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"UMSCHLAGDLG", "UMSCHLAGDLG", "UMSCHLAGDLG", "UMSCHLAGDLG"}));
    const QString berta = QString::fromUtf8("Berta\n50667 Köln\n");
    // The list by menu, the list by the bar's button and the entry window by menu all take Berta;
    // a new address has no recipient yet and gives an empty text.
    QCOMPARE(recipients, (QStringList{berta, berta, berta, QString()}));
    QVERIFY(env.ui.Messages().empty());
}

// 27 addresses, all but numbers 5 and 20 marked: one envelope each, in the
// list's order, and labels on a 3 x 8 sheet from the second label.
void PrintCommandsTest::envelopesAndLabelsForTheMarked() {
    TestEnvironment env;
    std::vector<AddressRecord> addresses;
    // Written from 27 down to 1, so that printing in ascending order proves the sorting. The two
    // digits make the order by name the same as by number: "Kunde 09" comes before "Kunde 10",
    // which "Kunde 9" would not.
    for (int i = 27; i >= 1; --i) {
        char name[16], postcode[8], town[16];
        std::snprintf(name, sizeof name, "Kunde %02d", i);
        std::snprintf(postcode, sizeof postcode, "100%02d", i);
        std::snprintf(town, sizeof town, "Ort %02d", i);
        AddressRecord a = ListAddress(i, name, "", postcode, town);
        a.Tag = i == 5 || i == 20 ? 0 : 1;
        addresses.push_back(a);
    }
    seed(env, addresses);
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    for (int command : {Command::EnvelopesForMarked, Command::PrintLabels})
        QVERIFY(frame.commandAction(command)->isEnabled());
    // Index and address number drift apart at the two gaps: expected[3] is "Kunde 04", expected[4]
    // is already "Kunde 06", and expected[24] is "Kunde 27".
    std::vector<std::string> expected;
    for (int i = 1; i <= 27; ++i) {
        if (i == 5 || i == 20)
            continue;
        char words[32];
        std::snprintf(words, sizeof words, "Kunde %02d 100%02d Ort %02d", i, i, i);
        expected.push_back(words);
    }

    // The preview first: 25 envelopes, each on the envelope's paper.
    const std::string envelopes = env.root + "/umschlaege.pdf";
    env.ui.ChooseNextFile(envelopes);
    int previewPages = 0;
    QStringList shown;
    ScopedDialogScript script([&](QDialog& dialog) {
        shown << dialog.objectName();
        // The same script serves both commands. A preview is counted and printed; any other dialog
        // is taken to be "ETIKETTENDLG", where the first label to use is set to 2.
        if (auto* preview = qobject_cast<PrintPreviewDialog*>(&dialog)) {
            previewPages = preview->pageCount();
            PrintFromPreview(dialog);
            return dialog.result();
        }
        findControl<QSpinBox>(dialog, 110)->setValue(2);
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::EnvelopesForMarked)->trigger();
    // The envelopes for the marked go straight to the preview, without an envelope dialog for each
    // address.
    QCOMPARE(shown, QStringList{"DRUCKVORSCHAU"});
    QCOMPARE(previewPages, 25);
    QVERIFY(env.messageTexts().empty());
    const PdfText printed = ReadPdfText(envelopes);
    QCOMPARE(printed.pages.size(), std::size_t(25));
    for (std::size_t page = 0; page < 25; ++page)
        QCOMPARE(printed.pageText(page), expected[page]);
    // The page must have the envelope's width of 220 mm; half a millimetre is allowed for rounding
    // in points.
    QVERIFY(std::abs(ToMm(printed.pages[0].width) - 220) < 0.5);

    const std::string labels = env.root + "/etiketten.pdf";
    env.ui.ChooseNextFile(labels);
    shown.clear();
    frame.commandAction(Command::PrintLabels)->trigger();
    QCOMPARE(shown, (QStringList{"ETIKETTENDLG", "DRUCKVORSCHAU"}));
    // One place of the first sheet is left out, so 23 of the 25 labels fit there and 2 go to the
    // second sheet.
    QCOMPARE(previewPages, 2);
    QVERIFY(env.messageTexts().empty());
    const PdfText sheets = ReadPdfText(labels);
    QCOMPARE(sheets.pages.size(), std::size_t(2));
    const LabelSheet& sheet = *FindLabelSheet(DefaultLabelSheets(), "3x8");
    for (std::size_t n = 0; n < expected.size(); ++n) {
        // Places count from 0, and the first is skipped. For n = 22 the slot is 23, the last of
        // sheet 0; for n = 23 it is 24, which is place 0 of sheet 1.
        const std::size_t slot = n + 1;
        // The two digits after "Kunde ", such as "06". They stand twice on a label, in the name
        // and in the town. The loop below keeps the last match, which will do, as both have to lie
        // within the same label.
        const std::string name = expected[n].substr(6, 2);
        const PdfWord* word = nullptr;
        for (const PdfWord& w : sheets.pages[slot / 24].words)
            if (w.text == name)
                word = &w;
        QVERIFY2(word, name.c_str());
        const LabelPlace place = LabelPosition(sheet, static_cast<int>(slot % 24));
        // The whole box of the word must lie inside the label. The boxes are in points with y
        // running down from the top of the page, the sheet is in millimetres.
        QVERIFY(ToMm(word->xMin) > place.x && ToMm(word->xMax) < place.x + sheet.width);
        QVERIFY(ToMm(word->yMin) > place.y && ToMm(word->yMax) < place.y + sheet.height);
    }
    QCOMPARE(sheets.pageText(1), std::string("Kunde 26 10026 Ort 26 Kunde 27 10027 Ort 27"));

    // Nothing marked: said so, nothing asked or printed.
    CloseDatabase();
    // The database was closed above because seed replaces the table files. The same addresses are
    // now written without any mark.
    for (AddressRecord& a : addresses)
        a.Tag = 0;
    seed(env, addresses);
    StartedFrame unmarked(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    env.ui.Clear();
    // The script from above is still in force, so a dialog opened by either command would be noted
    // here.
    shown.clear();
    unmarked.frame.commandAction(Command::EnvelopesForMarked)->trigger();
    unmarked.frame.commandAction(Command::PrintLabels)->trigger();
    // Each of the two commands gives the message once.
    QCOMPARE(env.messageTexts(), (std::vector<std::string>{NoAddressMarked, NoAddressMarked}));
    QVERIFY(shown.isEmpty());
}

QTEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
