// The print preview on the program's printer: for each printout the pages
// shown, and counted, are the pages printed; "Abbrechen" prints nothing; a
// windowless job prints without asking.

#include "printing/PrintPreview.h"
#include "database/TableSet.h"
#include "frame/DialogRunner.h"
#include "printing/AddressListPrint.h"
#include "printing/AppointmentPrint.h"
#include "printing/EnvelopeLayout.h"
#include "printing/PdfDevice.h"
#include "printing/PdfFileJob.h"
#include "printing/Printer.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "util/DateTimeKey.h"
#include "widgets/ControlId.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Chooses the printout in the data rows of thePagesShownAreThePagesPrinted.
enum class Kind { List, Envelope, Day, Overview };

// What the preview showed before "Drucken" was pressed.
struct Shown {
    // Counts each dialog that comes up, not just previews, so an unexpected one shows as a number
    // other than 1.
    int dialogs = 0;
    int pages = 0;
    QString position;
    QSizeF paper; // points
};

// Runs the printout through the preview of a PDF printer writing `file`;
// the script presses the button given.
Shown previewAndPrint(QWidget& window, const std::string& file, const Printout& printout, int button) {
    // The printer lives only for this call, and the window given has to outlive it as its parent.
    // With the file set beforehand, no file name needs to be asked for.
    Printer printer(&window);
    printer.setPdfFile(file);
    Shown shown;
    ScopedDialogScript script([&](QDialog& dialog) {
        ++shown.dialogs;
        // The name is tested before the cast below, which is unchecked. Any other dialog is
        // rejected and leaves pages at 0.
        if (dialog.objectName() != QStringLiteral("DRUCKVORSCHAU"))
            return static_cast<int>(QDialog::Rejected);
        auto& preview = static_cast<PrintPreviewDialog&>(dialog);
        // Everything is read before the click, because the button ends the dialog.
        shown.pages = preview.pageCount();
        shown.position = findControl<QLabel>(dialog, 101)->text();
        shown.paper = preview.paperPoints();
        findControl<QPushButton>(dialog, button)->click();
        return dialog.result();
    });
    PrintWithPreview(&window, printer, printout);
    return shown;
}

// A week of twelve appointments a day from Monday 21 December 2026.
void seedWeek(AppointmentTable& table) {
    // 7 * 12 = 84 appointments. The key is the date followed by the time in four digits: i = 0
    // gives "0800", i = 2 gives "1000" and i = 11 gives "1900". The extra "0" is needed only for
    // the hours 8 and 9.
    const DayNumber monday = DateToDayNumber(21, 12, 2026);
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < 12; ++i)
            AppendAppointment(table, FormatKeyDate(monday + d) + (i < 2 ? "0" : "") + std::to_string(i + 8) + "00",
                              "Termin " + std::to_string(d) + "-" + std::to_string(i));
}

} // namespace

// Lets QVariant hold a Kind, which addColumn and QFETCH need. It stands outside any namespace,
// after the enum and before its first use in a column.
Q_DECLARE_METATYPE(Kind)

class PrintPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseDatabase(); }
    void thePagesShownAreThePagesPrinted_data();
    void thePagesShownAreThePagesPrinted();
    void cancelPrintsNothing();
    void aLongPrintoutIsShownUpToTheLimit();
    void theButtonsTurnThePages();
    void aWindowlessJobPrintsAtOnce();
};

// Qt Test calls this by its name to fill the table for the test without "_data", which then runs
// once for each row.
void PrintPreviewTest::thePagesShownAreThePagesPrinted_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("size"); // addresses in the list, days of the overview
    QTest::newRow("address list on one page") << Kind::List << 3;
    QTest::newRow("address list on three pages") << Kind::List << 150;
    QTest::newRow("envelope") << Kind::Envelope << 1;
    QTest::newRow("day printout") << Kind::Day << 1;
    QTest::newRow("overview of a week") << Kind::Overview << 7;
}

void PrintPreviewTest::thePagesShownAreThePagesPrinted() {
    QFETCH(Kind, kind);
    QFETCH(int, size);
    OpenAppointments data;
    QVERIFY(data.opened);
    TestEnvironment& env = *data.env;
    // The addresses get a folder of their own inside the environment of the opened appointments.
    // The slash at the end belongs to the path, as in env.dataDir.
    const std::string addresses = env.root + "/adressen/";
    std::filesystem::create_directories(addresses);
    // Only the address list needs many records; for the other kinds one is enough.
    WriteAddressTable(addresses, NumberedAddresses(kind == Kind::List ? size : 1));
    auto table = OpenAddressTable(addresses);
    seedWeek(data.table());
    const DayNumber monday = DateToDayNumber(21, 12, 2026);

    Printout printout;
    const std::vector<std::int32_t> records = ListedRecords(*table, true);
    const ListLayout layout = ReadListLayout();
    EnvelopeContent envelope = ReadEnvelopeContent(*table, 1);
    // Replaces the recipient read from the table with fixed lines. The literal is split after \xDF
    // because the "e" that follows is a hex digit and would be taken into the escape.
    envelope.recipient = "Frau M\xFCller\r\nHauptstra\xDF"
                         "e 1\r\n12345 Musterstadt";
    AppointmentPrintChoice choice;
    choice.firstDay = monday;
    // Both ends count: size 7 gives Monday to Sunday, size 1 the Monday alone.
    choice.lastDay = monday + size - 1;
    choice.mode = kind == Kind::Overview ? AppointmentPrintChoice::Overview : AppointmentPrintChoice::Day;
    // The lambdas hold references to the locals above, so they may run only within this function.
    // A printout confirmed in the preview is drawn twice, once for the preview and once for the
    // printer, and must give the same pages both times.
    switch (kind) {
    case Kind::List: printout = [&](PrintJob& job) { printAddressList(job, *table, records, layout); }; break;
    case Kind::Envelope: printout = [&](PrintJob& job) { printEnvelope(job, envelope); }; break;
    case Kind::Day:
    case Kind::Overview:
        printout = [&](PrintJob& job) { printAppointments(job, data.table(), data.periodic(), choice); };
        break;
    }

    QWidget window;
    const std::string file = env.root + "/gedruckt.pdf";
    const Shown shown = previewAndPrint(window, file, printout, 1);
    QCOMPARE(shown.dialogs, 1);
    QVERIFY(env.ui.Messages().empty());
    const int printed = std::stoi(PdfInfo(file, "Pages"));
    QCOMPARE(shown.pages, printed);
    QCOMPARE(shown.position, QStringLiteral("Seite 1 von %1").arg(printed));
    // On the paper printed: A4, or the envelope's own.
    double width = 0, height = 0;
    // pdfinfo writes the size as two numbers with text behind them; sscanf takes the numbers in
    // points and ignores the rest.
    QVERIFY(std::sscanf(PdfInfo(file, "Page size").c_str(), "%lf x %lf", &width, &height) == 2);
    // Less than one point of difference is allowed for rounding.
    QVERIFY2(std::abs(shown.paper.width() - width) < 1 && std::abs(shown.paper.height() - height) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.paper.width()).arg(shown.paper.height())));
    // Guards the test data: the list of 150 and the week must really run over several pages, or
    // equal page counts would prove little. Only the list of 3 may stay on one.
    if (kind == Kind::List || kind == Kind::Overview)
        QVERIFY2(printed > 1 || size == 3, "the case is meant to print several pages");
    // The printout itself, not an empty page, went to the file.
    const PdfText text = ReadPdfText(file);
    QVERIFY(!text.pageText(0).empty());
}

void PrintPreviewTest::cancelPrintsNothing() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    auto table = OpenAddressTable(env.dataDir);
    const std::vector<std::int32_t> records = ListedRecords(*table, true);
    const ListLayout layout = ReadListLayout();
    int printouts = 0;
    QWidget window;
    const std::string file = env.root + "/nicht.pdf";
    // Button 2 is "Abbrechen". The counter shows how often the printout was drawn, which the
    // missing file alone would not tell.
    const Shown shown = previewAndPrint(
        window, file,
        [&](PrintJob& job) {
            ++printouts;
            printAddressList(job, *table, records, layout);
        },
        2);
    QCOMPARE(shown.pages, 1);
    // Drawn once for the preview, never for the printer.
    QCOMPARE(printouts, 1);
    QVERIFY(!std::filesystem::exists(file));
    QVERIFY(env.ui.Messages().empty());
}

// The preview keeps every page it shows: of a long printout it shows the
// first pages and says so, while the printout itself goes on to its end.
void PrintPreviewTest::aLongPrintoutIsShownUpToTheLimit() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(150));
    auto table = OpenAddressTable(env.dataDir);
    const std::vector<std::int32_t> records = ListedRecords(*table, true);
    const ListLayout layout = ReadListLayout();
    const Printout printout = [&](PrintJob& job) { printAddressList(job, *table, records, layout); };
    // The last argument limits the preview to 2 pages, while 150 addresses need 3.
    PrintPreviewDialog preview(DefaultPdfPageLayout(), PdfDevice::Resolution, printout, nullptr, 2);
    QCOMPARE(preview.pageCount(), 2);
    QCOMPARE(findControl<QLabel>(preview, 101)->text(),
             QStringLiteral("Seite 1 von 2 (die Vorschau zeigt h\u00f6chstens 2 Seiten)"));
    const std::string file = env.root + "/lang.pdf";
    // The same printout goes straight to a file, past the preview, to show that the limit does not
    // cut the printout itself. The file is already complete when the call returns, as the job
    // still exists while its pages are counted.
    PdfFileJob job(file, nullptr);
    printout(job);
    QCOMPARE(PdfInfo(file, "Pages"), std::string("3"));
}

void PrintPreviewTest::theButtonsTurnThePages() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(150));
    auto table = OpenAddressTable(env.dataDir);
    const std::vector<std::int32_t> records = ListedRecords(*table, true);
    const ListLayout layout = ReadListLayout();
    // Without a limit given, all 3 pages of the 150 addresses are shown.
    PrintPreviewDialog preview(
        DefaultPdfPageLayout(), PdfDevice::Resolution,
        [&](PrintJob& job) { printAddressList(job, *table, records, layout); }, nullptr);
    preview.show();
    // The pages are turned in a visible window here, and the label may follow only once events
    // have run, hence the waiting comparisons after each click.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* label = findControl<QLabel>(preview, 101);
    auto* previous = findControl<QPushButton>(preview, 103);
    auto* next = findControl<QPushButton>(preview, 104);
    QCOMPARE(label->text(), QStringLiteral("Seite 1 von 3"));
    // At the first page there is no way back, at the last no way on; the middle page is passed
    // without checking the buttons.
    QVERIFY(!previous->isEnabled() && next->isEnabled());
    next->click();
    QTRY_COMPARE(label->text(), QStringLiteral("Seite 2 von 3"));
    next->click();
    QTRY_COMPARE(label->text(), QStringLiteral("Seite 3 von 3"));

    QVERIFY(previous->isEnabled() && !next->isEnabled());
    previous->click();
    // Pages count from 1: one step back from page 3 is page 2.
    QTRY_COMPARE(preview.currentPage(), 2);
}

void PrintPreviewTest::aWindowlessJobPrintsAtOnce() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, NumberedAddresses(2));
    auto table = OpenAddressTable(env.dataDir);
    const std::string file = env.root + "/sofort.pdf";
    PdfFileJob job(file, nullptr);
    int dialogs = 0;
    // Would reject and count a dialog if one came up; the count of 0 below shows that the job
    // without a window was not held up by a preview.
    ScopedDialogScript script([&](QDialog&) {
        ++dialogs;
        return static_cast<int>(QDialog::Rejected);
    });
    // The null window goes together with a job that was also made without one. The result must be
    // true, so the caller learns that it was printed.
    QVERIFY(PrintWithPreview(nullptr, job, [&](PrintJob& j) { printAddressList(j, *table, true); }));
    QCOMPARE(dialogs, 0);
    QCOMPARE(PdfInfo(file, "Pages"), std::string("1"));
}

// Creates the QApplication that the widgets need before the first test runs.
QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
