// Printing to a queue of a real printing system (a private cupsd with a
// cups-pdf queue) from the running program: "Drucker wählen" offers the
// queue beside "PDF-Datei" and keeps the choice, and the address list comes
// out of the queue with the pages the preview showed and the "PDF-Datei"
// printer writes.

#include "app/Features.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "printing/EnvelopeLayout.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/printing/CupsServer.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "widgets/ControlId.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Chooses the printer in "Drucker wählen"; what it preselected.
QString choosePrinter(MainFrame& frame, const QString& name) {
    QString preselected;
    ScopedDialogScript script([&](QDialog& dialog) {
        auto* list = findControl<QComboBox>(dialog, 101);
        preselected = list->currentText();
        list->setCurrentIndex(list->findText(name));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::SelectPrinter)->trigger();
    return preselected;
}

// Prints the whole list through its dialogs; the pages the preview showed.
int printList(MainFrame& frame) {
    int shown = -1;
    ScopedDialogScript script([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<PrintPreviewDialog*>(&dialog))
            shown = preview->pageCount();
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::PrintAddressList)->trigger();
    return shown;
}

} // namespace

class CupsPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { server_.reset(); }
    void cleanup() { CloseDatabase(); }
    void theListComesOutOfTheQueueAsOnThePdfPrinter();
    void theChoiceHoldsForTheNextStart();
    void envelopesComeOutOnTheirPaper();
    // Last: the queue refuses jobs from then on.
    void aQueueRefusingTheJobIsReported();

private:
    // Made before anything asks the printing system, so every query goes
    // to it.
    std::unique_ptr<CupsServer> server_;
};

void CupsPrintingTest::initTestCase() {
    server_ = std::make_unique<CupsServer>();
    if (!server_->Failure().empty())
        QSKIP(server_->Failure().c_str());
}

void CupsPrintingTest::theListComesOutOfTheQueueAsOnThePdfPrinter() {
    TestEnvironment env;
    env.createDatabase();
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::remove(env.dataDir + AddressTableName + extension);
    std::vector<AddressRecord> addresses = NumberedAddresses(90);
    addresses[0] = ListAddress(1, "M\xFCller", "J\xFCrgen", "80331", "M\xFCnchen");
    WriteAddressTable(env.dataDir, addresses);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    Printer* printer = Printer::instance();
    QVERIFY(printer);
    const std::vector<std::string> names = printer->printerNames();
    QVERIFY(std::find(names.begin(), names.end(), CupsServer::QueueName) != names.end());
    QVERIFY(std::find(names.begin(), names.end(), Printer::PdfPrinterName) != names.end());

    const QString queue = QString::fromLatin1(CupsServer::QueueName);
    choosePrinter(frame, queue);
    QCOMPARE(printer->currentPrinter(), std::string(CupsServer::QueueName));
    CupsServer::RemoveOutput("Adressenliste");
    const int shownForQueue = printList(frame);
    const std::string output = server_->WaitForOutput("Adressenliste", std::chrono::seconds(90));
    QVERIFY2(!output.empty(), server_->Log().c_str());
    // Into the test's own directory, out of the one every test shares.
    const std::string fromQueue = env.root + "/queue.pdf";
    std::filesystem::copy_file(output, fromQueue);
    CupsServer::RemoveOutput("Adressenliste");
    QVERIFY(env.ui.Messages().empty());

    // The choice holds: the dialog offers it again.
    QCOMPARE(choosePrinter(frame, QStringLiteral("PDF-Datei")), queue);
    QCOMPARE(printer->currentPrinter(), std::string(Printer::PdfPrinterName));
    const std::string fromFile = env.root + "/adressen.pdf";
    env.ui.ChooseNextFile(fromFile);
    const int shownForFile = printList(frame);

    const PdfText queued = ReadPdfText(fromQueue);
    const PdfText written = ReadPdfText(fromFile);
    QVERIFY(queued.read && written.read);
    QCOMPARE(queued.pages.size(), written.pages.size());
    QCOMPARE(shownForQueue, static_cast<int>(written.pages.size()));
    QCOMPARE(shownForFile, static_cast<int>(written.pages.size()));
    QVERIFY(written.pages.size() >= 2);
    for (std::size_t p = 0; p < written.pages.size(); ++p) {
        QCOMPARE(QString::fromStdString(queued.pageText(p)), QString::fromStdString(written.pageText(p)));
        QVERIFY(std::abs(queued.pages[p].width - written.pages[p].width) < 1.0);
        QVERIFY(std::abs(queued.pages[p].height - written.pages[p].height) < 1.0);
        // The same picture: rendered, the pages differ in no more than
        // the edges of a few glyphs (the queue embeds the fonts anew).
        const std::string mine = env.root + "/mine.png", theirs = env.root + "/theirs.png";
        QVERIFY(RenderPdfPage(fromFile, static_cast<int>(p) + 1, 50, mine));
        QVERIFY(RenderPdfPage(fromQueue, static_cast<int>(p) + 1, 50, theirs));
        const QImage a(QString::fromStdString(mine)), b(QString::fromStdString(theirs));
        QCOMPARE(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96;
        QVERIFY2(differing < a.width() * a.height() / 1000, qPrintable(QString::number(differing)));
    }
    QVERIFY(queued.find(0, "M\u00fcller"));
}

// Each start begins on the printer chosen last, the queue or "PDF-Datei"
// (with the queue the system's only printer, which would be the default).
void CupsPrintingTest::theChoiceHoldsForTheNextStart() {
    TestEnvironment env;
    env.createDatabase();
    const FrameOptions options{.testChildren = false, .registerWindows = RegisterFeatures};
    const QString queue = QString::fromLatin1(CupsServer::QueueName);
    {
        StartedFrame started(env, options);
        QCOMPARE(Printer::instance()->currentPrinter(), std::string(CupsServer::QueueName));
        choosePrinter(started.frame, QStringLiteral("PDF-Datei"));
    }
    {
        StartedFrame started(env, options);
        QCOMPARE(Printer::instance()->currentPrinter(), std::string(Printer::PdfPrinterName));
        choosePrinter(started.frame, queue);
    }
    StartedFrame started(env, options);
    QCOMPARE(Printer::instance()->currentPrinter(), std::string(CupsServer::QueueName));
}

// A queue that takes no jobs: the program says so and does not pretend to
// have printed.
void CupsPrintingTest::aQueueRefusingTheJobIsReported() {
    TestEnvironment env;
    env.createDatabase();
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::remove(env.dataDir + AddressTableName + extension);
    WriteAddressTable(env.dataDir, NumberedAddresses(3));
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    choosePrinter(frame, QString::fromLatin1(CupsServer::QueueName));
    QCOMPARE(Printer::instance()->currentPrinter(), std::string(CupsServer::QueueName));
    QVERIFY(server_->RejectJobs());
    CupsServer::RemoveOutput("Adressenliste");
    printList(frame);
    QCOMPARE(env.ui.Messages().size(), std::size_t(1));
    QCOMPARE(env.ui.Messages()[0].caption, std::string("ORVITA V2.0"));
    QVERIFY2(env.ui.Messages()[0].text.find(CupsServer::QueueName) != std::string::npos,
             env.ui.Messages()[0].text.c_str());
    QVERIFY(server_->WaitForOutput("Adressenliste", std::chrono::seconds(2)).empty());
}

// The envelopes of the marked addresses come out of the queue as the
// "PDF-Datei" printer writes them: one page each, the envelope's size,
// landscape, the recipient inside it.
void CupsPrintingTest::envelopesComeOutOnTheirPaper() {
    TestEnvironment env;
    env.createDatabase();
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::remove(env.dataDir + AddressTableName + extension);
    std::vector<AddressRecord> addresses = {ListAddress(1, "M\xFCller", "", "80331", "M\xFCnchen"),
                                            ListAddress(2, "Schulz", "", "10115", "Berlin")};
    addresses[0].Tag = addresses[1].Tag = 1;
    WriteAddressTable(env.dataDir, addresses);
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    const auto printEnvelopes = [&] {
        ScopedDialogScript script([&](QDialog& dialog) {
            findControl<QPushButton>(dialog, 1)->click();
            return dialog.result();
        });
        frame.commandAction(Command::EnvelopesForMarked)->trigger();
    };
    choosePrinter(frame, QString::fromLatin1(CupsServer::QueueName));
    CupsServer::RemoveOutput(EnvelopeDocumentTitle);
    printEnvelopes();
    const std::string fromQueue = server_->WaitForOutput(EnvelopeDocumentTitle, std::chrono::seconds(90));
    QVERIFY2(!fromQueue.empty(), server_->Log().c_str());
    choosePrinter(frame, QStringLiteral("PDF-Datei"));
    const std::string fromFile = env.root + "/umschlaege.pdf";
    env.ui.ChooseNextFile(fromFile);
    printEnvelopes();
    QVERIFY(env.ui.Messages().empty());

    const PdfText queued = ReadPdfText(fromQueue);
    const PdfText written = ReadPdfText(fromFile);
    const std::string queuedSize = PdfInfo(fromQueue, "Page size") + " " + PdfInfo(fromQueue, "Page rot");
    CupsServer::RemoveOutput(EnvelopeDocumentTitle);
    QCOMPARE(written.pages.size(), std::size_t(2));
    QCOMPARE(queued.pages.size(), written.pages.size());
    // The queue's medium is the envelope; a landscape page may come out
    // turned onto an envelope fed short edge first, as printers take it.
    for (std::size_t p = 0; p < written.pages.size(); ++p) {
        QCOMPARE(QString::fromStdString(queued.pageText(p)), QString::fromStdString(written.pageText(p)));
        const double longer = std::max(queued.pages[p].width, queued.pages[p].height);
        const double shorter = std::min(queued.pages[p].width, queued.pages[p].height);
        QVERIFY2(std::abs(ToMm(longer) - 220) < 1.0 && std::abs(ToMm(shorter) - 110) < 1.0, queuedSize.c_str());
        QVERIFY(std::abs(ToMm(written.pages[p].width) - 220) < 0.5);
        for (const PdfWord& word : queued.pages[p].words)
            QVERIFY2(word.xMin >= 0 && word.yMin >= 0 && word.xMax <= queued.pages[p].width &&
                         word.yMax <= queued.pages[p].height,
                     word.text.c_str());
    }
}

QTEST_MAIN(CupsPrintingTest)
#include "CupsPrintingTest.moc"
