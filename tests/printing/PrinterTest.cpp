// The printer object and its print jobs on the built-in PDF printer: what
// comes out, where it lies on the page, the cancel window, the spooler's
// messages, and the measuring and font helpers.

#include "printing/Printer.h"
#include "frame/DialogRunner.h"
#include "frame/Resources.h"
#include "printing/FontMapping.h"
#include "printing/PrintMetrics.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Draws one line of text with its top-left corner at (x mm, y mm) in a
// 10-point font.
void drawAt(PrintJob& job, int xMm, int yMm, const QString& text) {
    QPainter* painter = job.painter();
    // A failed QVERIFY leaves only this helper, not the calling test, which then goes on with a
    // page that lacks the text. painter() is null when the job got no file.
    QVERIFY(painter);
    LOGFONT font;
    SettingsFile::ReadFont("KEINESCHRIFT", font);
    // The height is in points until fontToDevice rewrites it in place for this device. That has to
    // happen before DeviceFont, which takes lfHeight as a number of pixels.
    fontToDevice(*painter->device(), font);
    painter->setFont(DeviceFont(font));
    const int x = mmToDeviceX(*painter->device(), xMm);
    const int y = mmToDeviceY(*painter->device(), yMm);
    // The rectangle is far larger than a page, so the text is neither wrapped nor cut off and the
    // top-left corner alone decides where it lies.
    painter->drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
}

std::string pathIn(const TestEnvironment& env, const char* name) { return env.root + "/" + name; }

} // namespace

// QTEST_MAIN runs the private slots as test functions in the order they are declared. A slot
// ending in _data is not a test itself: it supplies the rows that the slot of the same name
// without that ending fetches one by one.
class PrinterTest : public QObject {
    Q_OBJECT
private slots:
    void withoutPrintingSystemThePdfPrinterIsCurrent();
    void selectDialogOffersTheSortedListAndKeepsTheChoiceOnCancel();
    void aStoredPrinterNoLongerOfferedGivesTheDefault();
    void textLandsAtItsMillimetres();
    void escapeInTheCancelWindowStopsTheJob();
    void fullDiskIsReported();
    void noFileChosenPrintsNothingAndSaysSo();
    void aDocumentIsOneFileWithAllItsPages();
    void theProposedFileNameIsTheTitle();
    void measuringOnA300DpiPage_data();
    void measuringOnA300DpiPage();
    void storedFontsBecomeQtFonts_data();
    void storedFontsBecomeQtFonts();
};

void PrinterTest::withoutPrintingSystemThePdfPrinterIsCurrent() {
    // With real printers present the default could be any of them, and the exact comparisons below
    // would depend on the machine.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("the printing system lists printers here");
    // Declared before the window and the printer, here as in the other tests, so that it is
    // destroyed after both of them.
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    QCOMPARE(Printer::instance(), &printer);
    QCOMPARE(printer.currentPrinter(), std::string("PDF-Datei"));
    QCOMPARE(printer.printerNames(), std::vector<std::string>{"PDF-Datei"});
}

void PrinterTest::selectDialogOffersTheSortedListAndKeepsTheChoiceOnCancel() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    const std::string before = printer.currentPrinter();
    QStringList offered;
    QString caption;
    QString preselected;
    bool iconShown = false;
    // Cancel comes first, then OK. The script changes nothing in the list, so both ways out must
    // leave the same printer current.
    for (bool accept : {false, true}) {
        // The script runs while selectPrinter shows its dialog. It writes to locals outside the
        // loop, so the checks after the loop see what the second, accepted pass found.
        ScopedDialogScript script([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* list = findControl<QComboBox>(dialog, 101);
            // Without this the second pass would append the names again and the list could no
            // longer be in sorted order.
            offered.clear();
            for (int i = 0; list && i < list->count(); ++i)
                offered << list->itemText(i);
            preselected = list ? list->currentText() : QString();
            // Icon 10 is the program icon, whole, not a square cut from
            // the lettered program picture.
            auto* icon = findControl<QLabel>(dialog, 10);
            // QPixmap has no comparison of its own, so both icons are compared as images of 32 x
            // 32 pixels.
            iconShown = icon && icon->pixmap().toImage() == ProgramIcon().pixmap(QSize(32, 32)).toImage();
            // Control 1 accepts and control 2 cancels. The click sets the dialog's result, which
            // is why it is read only afterwards.
            findControl<QPushButton>(dialog, accept ? 1 : 2)->click();
            return dialog.result();
        });
        printer.selectPrinter();
        QCOMPARE(printer.currentPrinter(), before);
    }
    QCOMPARE(caption, QStringLiteral("Drucker w\u00e4hlen"));
    QVERIFY(offered.contains(QStringLiteral("PDF-Datei")));
    QStringList sorted = offered;
    // The copy is sorted without regard to case; a case-sensitive sort would put lower-case names
    // behind all the upper-case ones.
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(offered, sorted);
    QCOMPARE(preselected, uiText(before));
    QVERIFY(iconShown);
}

// The choice stays stored, so that the printer is current again once the
// printing system offers it again.
void PrinterTest::aStoredPrinterNoLongerOfferedGivesTheDefault() {
    TestEnvironment env;
    QWidget window;
    std::string fresh;
    {
        // The inner block ends this first printer before a choice is stored, so the name it gives
        // is the default and the second printer starts with the stored choice in place.
        Printer printer(&window);
        fresh = printer.currentPrinter();
    }
    SettingsFile::WriteString(Printer::ChoiceSection, Printer::ChoiceKey, "Abgebauter Drucker");
    Printer printer(&window);
    QCOMPARE(printer.currentPrinter(), fresh);
    // Falling back to the default must not overwrite the setting; the empty default would show up
    // here if the entry had been removed.
    QCOMPARE(SettingsFile::ReadString(Printer::ChoiceSection, Printer::ChoiceKey, "", 256),
             std::string("Abgebauter Drucker"));
}

void PrinterTest::textLandsAtItsMillimetres() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    printer.setPdfFile(pathIn(env, "probe.pdf"));
    printer.startDocument("Probedruck f\xFCr M\xFCller");
    // The cancel window exists from startDocument to endDocument; both ends are checked here.
    QVERIFY(printer.cancelWindow());
    QCOMPARE(printer.cancelWindow()->windowTitle(), QStringLiteral("Druckvorgang l\u00e4uft"));
    drawAt(printer, 30, 50, QStringLiteral("M\u00fcller"));
    drawAt(printer, 120, 200, QStringLiteral("Stra\u00dfe"));
    printer.endPage();
    printer.endDocument();
    QVERIFY(!printer.cancelWindow());
    QVERIFY(env.ui.Messages().empty());

    const std::string file = pathIn(env, "probe.pdf");
    QCOMPARE(PdfInfo(file, "Title"), std::string("Probedruck f\u00fcr M\u00fcller"));
    QCOMPARE(PdfInfo(file, "Pages"), std::string("1"));
    // rfind with position 0 tests the beginning of the string, so anything after the size is
    // ignored. A4 is 210 x 297 mm, and 210 / 25.4 * 72 gives 595 points, 297 gives 842.
    QVERIFY(PdfInfo(file, "Page size").rfind("595 x 842 pts", 0) == 0);
    const PdfText text = ReadPdfText(file);
    QVERIFY(text.read);
    for (const auto& [word, x, y] : {std::tuple{"M\u00fcller", 30.0, 50.0}, std::tuple{"Stra\u00dfe", 120.0, 200.0}}) {
        const PdfWord* found = text.find(0, word);
        QVERIFY2(found, word);
        // The glyph's side bearing and the line's leading lie within a mm.
        QVERIFY2(std::abs(ToMm(found->xMin) - x) < 1.0, word);
        // The text may start up to 1 mm below the requested line but not above it, apart from 0.01
        // mm for rounding.
        QVERIFY2(ToMm(found->yMin) >= y - 0.01 && ToMm(found->yMin) < y + 1.0, word);
    }
}

void PrinterTest::escapeInTheCancelWindowStopsTheJob() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    const std::string file = pathIn(env, "stopped.pdf");
    printer.setPdfFile(file);
    printer.startDocument("Angehalten");
    // A QPointer turns null when the dialog is deleted, so the check after the abort holds whether
    // the window was hidden or destroyed.
    QPointer<QDialog> cancel = printer.cancelWindow();
    QVERIFY(cancel);
    drawAt(printer, 20, 20, QStringLiteral("Seite"));
    // The key arrives while the page goes out, as the abort procedure lets
    // the cancel window react.
    QTimer::singleShot(0, cancel, [cancel] { QTest::keyClick(cancel, Qt::Key_Escape); });
    // The timer has only been queued so far. It fires when endPage lets events through, so the
    // abort is already known when the call returns.
    printer.endPage();
    QVERIFY(printer.abortRequested());
    QCOMPARE(printer.status(), SpoolStatus::AppAbort);
    QVERIFY(!cancel || !cancel->isVisible());
    QCOMPARE(env.ui.Messages().size(), std::size_t(1));
    QCOMPARE(env.ui.Messages()[0].text, std::string("Druckvorgang angehalten"));
    QCOMPARE(env.ui.Messages()[0].caption, std::string("ORVITA V2.0"));
    QCOMPARE(env.ui.Messages()[0].icon, MessageIcon::Stop);
    // A job in error says so at every further page end; nothing comes out.
    printer.endPage();
    QCOMPARE(env.ui.Messages().size(), std::size_t(2));
    // Ending a stopped job is still required of the caller, and it must not leave a partly written
    // file behind.
    printer.endDocument();
    QVERIFY(!std::filesystem::exists(file));
}

void PrinterTest::fullDiskIsReported() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    // On Linux every write to /dev/full fails with "no space left on device", which stands for a
    // full disk without filling one.
    printer.setPdfFile("/dev/full");
    printer.startDocument("Voll");
    drawAt(printer, 20, 20, QStringLiteral("Seite"));
    printer.endPage();
    // Ending the page reports nothing yet; the failed write comes to light when endDocument
    // finishes the file.
    QVERIFY(env.ui.Messages().empty());
    printer.endDocument();
    QCOMPARE(printer.status(), SpoolStatus::OutOfDisk);
    QCOMPARE(env.ui.Messages().size(), std::size_t(1));
    QCOMPARE(env.ui.Messages()[0].text, std::string("Nicht gen\xFCgend Festplattenplatz"));
    QCOMPARE(env.ui.Messages()[0].caption, std::string("ORVITA V2.0"));
    QCOMPARE(env.ui.Messages()[0].icon, MessageIcon::Stop);
}

void PrinterTest::noFileChosenPrintsNothingAndSaysSo() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    // Neither setPdfFile nor ChooseNextFile was called, so the job gets no file. The caller may
    // still go through the whole sequence of calls without a painter.
    printer.startDocument("Eins");
    QVERIFY(!printer.painter());
    QVERIFY(!printer.cancelWindow());
    printer.endPage();
    QVERIFY(printer.abortRequested());
    printer.endDocument();
    // One message for the whole job, although endPage and endDocument follow. A job stopped by the
    // user differs: it repeats its message at each further page end.
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Keine PDF-Datei gew\xE4hlt: Es wird nichts gedruckt."});
    QVERIFY(std::filesystem::is_empty(env.dataDir));
}

// A printout of several pages is one file, asked for once; printing a
// shorter one to the same name replaces it and leaves nothing beside it.
void PrinterTest::aDocumentIsOneFileWithAllItsPages() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    const std::string directory = pathIn(env, "pdf");
    std::filesystem::create_directory(directory);
    const std::string file = directory + "/liste.pdf";
    // The longer document has to come first: pages left over from it would show up in the count
    // after the one-page run.
    for (const int pages : {3, 1}) {
        // Each pass queues one answer for the file chooser, since each document asks again.
        env.ui.ChooseNextFile(file);
        printer.startDocument("Dokument");
        for (int page = 1; page <= pages; ++page) {
            drawAt(printer, 20, 20, QStringLiteral("Seite %1").arg(page));
            printer.endPage();
        }
        printer.endDocument();
        // Replacing the existing file in the second pass brings no message from the printer.
        QVERIFY(env.ui.Messages().empty());
        QCOMPARE(PdfInfo(file, "Pages"), std::to_string(pages));
        QCOMPARE(PdfInfo(file, "Title"), std::string("Dokument"));
        const PdfText text = ReadPdfText(file);
        // Pages are numbered from 1 in the printed text but from 0 in pageText, so "Seite 1" is
        // looked up at index 0.
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(text.pageText(static_cast<std::size_t>(page - 1)), "Seite " + std::to_string(page));
        // Counts the directory entries; a temporary file or one file per page would make it more
        // than 1.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
    }
    // Two prompts for two documents with four pages in all, so pages do not ask for a file.
    QCOMPARE(env.ui.SaveStartNames().size(), std::size_t(2));
}

void PrinterTest::theProposedFileNameIsTheTitle() {
    TestEnvironment env;
    QWidget window;
    Printer printer(&window);
    const std::string file = pathIn(env, "\xC3\xBC.pdf");
    env.ui.ChooseNextFile(file);
    // The literal is split after \xFC because the following "be" are hexadecimal digits and would
    // be read as part of the escape. The slashes in the second date must become hyphens in the
    // proposed name.
    printer.startDocument("Termin\xFC"
                          "bersicht - So, 3.1.2027 bis So, 10/1/2027");
    drawAt(printer, 20, 20, QStringLiteral("Seite"));
    printer.endPage();
    printer.endDocument();
    // The chooser takes file-system bytes: the umlaut in UTF-8, no slash.
    QCOMPARE(env.ui.SaveStartNames(), std::vector<std::string>{"Termin\xC3\xBC"
                                                               "bersicht - So, 3.1.2027 bis So, 10-1-2027.pdf"});
    QVERIFY(std::filesystem::exists(file));
}

void PrinterTest::measuringOnA300DpiPage_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("deviceHeight");
    // 2480 x 3508 pixels on 210 x 297 mm: 11.81 pixels per millimetre.
    QTest::newRow("10 points are 3 mm") << 10 << 35;
    // The size is cut to whole millimetres before it becomes pixels: 8 points are about 2.8 mm,
    // cut to 2, and 2 * 11.81 = 23.6 is cut to 23. Converting directly would give about 33.
    QTest::newRow("8 points are 2 mm") << 8 << 23;
    QTest::newRow("40 points are 14 mm") << 40 << 165;
    // Less than one millimetre is cut to nothing, so the height becomes 0.
    QTest::newRow("2 points are 0 mm") << 2 << 0;
}

void PrinterTest::measuringOnA300DpiPage() {
    QFETCH(int, points);
    QFETCH(int, deviceHeight);
    QImage page(2480, 3508, QImage::Format_RGB32);
    // 11811 dots per metre are 300 dpi (300 / 0.0254). Without these calls the image would have
    // Qt's default resolution and a different size in millimetres.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    LOGFONT font;
    font.lfHeight = static_cast<std::int16_t>(points);
    font.lfWidth = static_cast<std::int16_t>(points);
    fontToDevice(page, font);
    QCOMPARE(int(font.lfHeight), deviceHeight);
    // The width follows the same path as the height, through whole millimetres, but with the
    // horizontal resolution.
    QCOMPARE(int(font.lfWidth), mmToDeviceX(page, int(points * MillimetresPerPoint)));
    QCOMPARE(mmToDeviceX(page, 210), 2480);
    QCOMPARE(mmToDeviceX(page, 105), 1240);
    // 11.81 pixels are cut to 11, not rounded to 12.
    QCOMPARE(mmToDeviceY(page, 1), 11);
    QCOMPARE(pageRect(page), QRect(0, 0, 2480, 3508));
}

void PrinterTest::storedFontsBecomeQtFonts_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<int>("strikeOut");
    QTest::addColumn<int>("qtWeight");
    QTest::newRow("weight 0 is normal") << "Times New Roman" << 0 << 0 << 0 << 0 << int(QFont::Normal);
    QTest::newRow("bold, italic, underlined") << "Arial" << 700 << 1 << 1 << 0 << int(QFont::Bold);
    QTest::newRow("struck out, semi-bold") << "Courier New" << 600 << 0 << 0 << 1 << int(QFont::DemiBold);
    // The stored weight is 0, so the bold result can come only from the face name.
    QTest::newRow("a bold face by its name") << "Arial Fett" << 0 << 0 << 0 << 0 << int(QFont::Bold);
    QTest::newRow("a face the system lacks") << "Gibt es nicht" << 400 << 0 << 0 << 0 << int(QFont::Normal);
}

void PrinterTest::storedFontsBecomeQtFonts() {
    QFETCH(QString, face);
    QFETCH(int, weight);
    QFETCH(int, italic);
    QFETCH(int, underline);
    QFETCH(int, strikeOut);
    QFETCH(int, qtWeight);
    LOGFONT stored;
    // Fills all the fields first; the lines below then replace those under test.
    SettingsFile::ReadFont("KEINESCHRIFT", stored);
    fromUiText(face, stored.lfFaceName);
    stored.lfHeight = 12;
    stored.lfWeight = static_cast<std::int16_t>(weight);
    stored.lfItalic = static_cast<std::uint8_t>(italic);
    stored.lfUnderline = static_cast<std::uint8_t>(underline);
    stored.lfStrikeOut = static_cast<std::uint8_t>(strikeOut);
    const QFont screen = ScreenFont(stored);
    // ScreenFont reads lfHeight as points, while DeviceFont further down reads the same field as
    // pixels.
    QCOMPARE(screen.pointSize(), 12);
    QCOMPARE(int(screen.weight()), qtWeight);
    QCOMPARE(screen.italic(), italic != 0);
    QCOMPARE(screen.underline(), underline != 0);
    QCOMPARE(screen.strikeOut(), strikeOut != 0);
    // Whatever the face, the font drawn is one the system has.
    const QString used = QFontInfo(screen).family();
    QVERIFY2(QFontDatabase::families().contains(used), qPrintable(used));
    stored.lfHeight = 141;
    QCOMPARE(DeviceFont(stored).pixelSize(), 141);
    // The chooser's view and back keeps the choice.
    LOGFONT back = stored;
    TakeFontChoice(ToFontChoice(stored), back);
    QCOMPARE(back.lfItalic, stored.lfItalic);
    QCOMPARE(back.lfFaceName, stored.lfFaceName);
    // The copy starts with a height of 141, so the 40 comes from the way through the chooser's
    // view, which does not keep this height.
    QCOMPARE(back.lfHeight, std::int16_t(40));
}

QTEST_MAIN(PrinterTest)
#include "PrinterTest.moc"
