/*
 * Sends each document either to a QPrinter of the printing system or to a PDF file, and ties the
 * cancel window to the running job. systemPrinter_ decides the way: it is null while the PDF
 * printer is current, and the page, resolution, set-up and device methods branch on it.
 * makeCurrent sets it, from the constructor and from selectPrinter. During a document the cancel
 * window sets abortFlag_, which pollAbort hands on after letting events run.
 */
#include "printing/Printer.h"

#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "frame/Resources.h"
#include "printing/PdfDevice.h"
#include "ui_PIABORT.h"
#include "ui_PISELECT.h"
#include "util/SettingsFile.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include <cups/cups.h>

namespace orvita {
namespace {

Printer* thePrinter = nullptr;

// Icon 10 of the printer's dialogs: the program icon, whole at its size
// (the program's picture with its lettering would be cut to the square).
QPixmap dialogIcon() { return ProgramIcon().pixmap(QSize(32, 32)); }

// A document on a printer of the printing system.
class SystemPrinterDevice : public PageDevice {
public:
    // The printer's own page comes back when the document is done.
    SystemPrinterDevice(QPrinter& printer, const std::optional<PaperSize>& paper)
        : printer_(printer), printerLayout_(printer.pageLayout()) {
        // printerLayout_ already holds the former layout here, so the destructor can put it back.
        if (paper)
            printer_.setPageLayout(PaperPageLayout(*paper));
    }
    ~SystemPrinterDevice() override {
        // Painting ends before the layout is restored, so the restore cannot touch a document
        // still being drawn.
        if (painter_.isActive())
            painter_.end();
        printer_.setPageLayout(printerLayout_);
    }

    bool begin(const std::string& title) override {
        printer_.setDocName(uiText(title));
        return painter_.begin(&printer_);
    }
    bool newPage() override { return printer_.newPage(); }
    std::int16_t finish() override {
        if (!painter_.end())
            return SpoolStatus::GeneralError;
        // The state is asked only after the painter's end, since that is when the job is handed
        // over.
        switch (printer_.printerState()) {
        case QPrinter::Error: return SpoolStatus::GeneralError;
        case QPrinter::Aborted: return SpoolStatus::UserAbort;
        default: break;
        }
        // Qt hands the job to the printing system at the painter's end
        // without looking at the answer; a refused job must not pass for
        // printed. The answer is the last one of this thread's requests.
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            std::string name, reason;
            fromUiText(printer_.printerName(), name);
            // CUPS gives UTF-8, while failure() promises Windows-1252, so the text goes through
            // QString.
            fromUiText(QString::fromUtf8(cupsLastErrorString()), reason);
            failure_ = "Der Drucker " + name + " hat den Druckauftrag nicht angenommen" +
                       (reason.empty() ? std::string(".") : ": " + reason);
            return SpoolStatus::GeneralError;
        }
        return 0;
    }
    std::string failure() const override { return failure_; }
    void abandon() override {
        // The abort has to come before the painter's end, which would otherwise hand the document
        // to the printing system.
        printer_.abort();
        if (painter_.isActive())
            painter_.end();
    }

private:
    // Borrowed from Printer::systemPrinter_; makeCurrent destroys that object, so it must not run
    // while this device exists.
    QPrinter& printer_;
    QPageLayout printerLayout_;
    std::string failure_;
};

// Button, Escape and closing the window all end in reject(), so the rejected signal alone covers
// every way to cancel.
class CancelWindow : public QDialog {
public:
    explicit CancelWindow(QWidget* parent) : QDialog(parent) {
        ui_.setupUi(this);
        ui_.icon->setPixmap(dialogIcon());
        connect(ui_.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    Ui::PIABORT ui_;
};

std::string fileNameOfTitle(const std::string& title) {
    std::string name = title;
    // A slash would be read as a directory: "Liste 1/2" is offered as "Liste 1-2.pdf".
    std::replace(name.begin(), name.end(), '/', '-');
    // The title is text; the file chooser takes a file name.
    return pathBytes(uiText(name + ".pdf"));
}

} // namespace

Printer::Printer(QWidget* mainWindow)
    : QObject(mainWindow), mainWindow_(mainWindow), pdfLayout_(DefaultPdfPageLayout()) {
    thePrinter = this;
    setObjectName(QStringLiteral("Printer"));
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        std::string bytes;
        // A system printer named like the built-in one is left out, because makeCurrent tells them
        // apart by name alone.
        if (fromUiText(name, bytes) && bytes != PdfPrinterName)
            systemPrinters_.push_back(bytes);
    }
    const auto offered = [this](const std::string& name) {
        return name == PdfPrinterName ||
               std::find(systemPrinters_.begin(), systemPrinters_.end(), name) != systemPrinters_.end();
    };
    // The order is the stored name, the system's default, the first system printer, and the PDF
    // printer only when the list is empty. An empty or vanished name fails offered() and moves on.
    // The fallback is not written to the settings.
    std::string name = SettingsFile::ReadString(ChoiceSection, ChoiceKey, "", 256);
    if (!offered(name) &&
        (!fromUiText(QPrinterInfo::defaultPrinterName(), name) || name == PdfPrinterName || !offered(name)))
        name = systemPrinters_.empty() ? PdfPrinterName : systemPrinters_.front();
    makeCurrent(name);
}

Printer::~Printer() {
    // The window deletes itself when closed; the QPointer is null by then, so it is not deleted
    // twice.
    if (cancelWindow_)
        delete cancelWindow_.data();
    if (thePrinter == this)
        thePrinter = nullptr;
}

Printer* Printer::instance() { return thePrinter; }

std::vector<std::string> Printer::printerNames() const {
    std::vector<std::string> names = systemPrinters_;
    names.push_back(PdfPrinterName);
    // Compared as QString, so that ignoring case also works for umlauts, which are single bytes
    // above 127 in these names.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return uiText(a).compare(uiText(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

void Printer::makeCurrent(const std::string& name) {
    current_ = name;
    // The old QPrinter goes even when the same name is chosen again, and with it the page set-up
    // made for it. pdfLayout_ stays.
    systemPrinter_.reset();
    if (name == PdfPrinterName)
        return;
    systemPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    systemPrinter_->setPrinterName(uiText(name));
    // Positions count from the paper's corner, as the printouts place them.
    systemPrinter_->setFullPage(true);
}

void Printer::selectPrinter() {
    QDialog dialog(mainWindow_);
    Ui::PISELECT ui;
    ui.setupUi(&dialog);
    ui.icon->setPixmap(dialogIcon());
    for (const std::string& name : printerNames())
        ui.printerList->addItem(uiText(name));
    ui.printerList->setCurrentIndex(ui.printerList->findText(uiText(current_)));
    QObject::connect(ui.okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(ui.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    std::string chosen;
    // An index of -1 means nothing is selected; the current printer and the stored choice then
    // stay.
    if (ui.printerList->currentIndex() < 0 || !fromUiText(ui.printerList->currentText(), chosen))
        return;
    makeCurrent(chosen);
    SettingsFile::WriteString(ChoiceSection, ChoiceKey, chosen);
}

QPageLayout Printer::pageLayout() const { return systemPrinter_ ? systemPrinter_->pageLayout() : pdfLayout_; }

int Printer::resolution() const { return systemPrinter_ ? systemPrinter_->resolution() : PdfDevice::Resolution; }

// The full paper width without regard to margins, cut to whole millimetres: 215.9 gives 215.
int Printer::pageWidthMm() const { return static_cast<int>(pageLayout().fullRect(QPageLayout::Millimeter).width()); }

void Printer::setupPrinter() {
    if (systemPrinter_) {
        QPageSetupDialog dialog(systemPrinter_.get(), mainWindow_);
        // The result is not needed, as the dialog writes accepted settings into the printer
        // itself.
        RunDialog(dialog);
        return;
    }
    // The page set-up dialog needs a QPrinter, so a temporary one carries pdfLayout_ in and the
    // chosen size and orientation out.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(pdfLayout_);
    QPageSetupDialog dialog(&pdf, mainWindow_);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The PDF's page is the paper itself: no margins, whatever the dialog
    // offered, so the printouts' positions count from its corner.
    pdfLayout_ = QPageLayout(pdf.pageLayout().pageSize(), pdf.pageLayout().orientation(), QMarginsF(0, 0, 0, 0));
}

QDialog* Printer::cancelWindow() const { return cancelWindow_.data(); }

std::string Printer::pdfFileFor(const std::string& title) {
    std::string file = pdfFile_;
    if (file.empty())
        file = CurrentUserInteraction().ChooseSaveFile("PDF-Datei speichern", fileNameOfTitle(title),
                                                       "PDF-Dateien (*.pdf)", mainWindow_);
    if (file.empty()) {
        messageBox(mainWindow_, "Keine PDF-Datei gew\xE4hlt: Es wird nichts gedruckt.", ProgramCaption,
                   MessageIcon::Information, MessageButtons::Ok);
        // Stops a printout of several documents from going on to ask for the next file.
        abortFlag_ = true;
    }
    return file;
}

std::unique_ptr<PageDevice> Printer::makeDevice(const std::string& title) {
    if (systemPrinter_)
        return std::make_unique<SystemPrinterDevice>(*systemPrinter_, documentPaper());
    const std::string file = pdfFileFor(title);
    if (file.empty())
        return nullptr;
    // A document's own paper applies to that document only; pdfLayout_ is left alone.
    return std::make_unique<PdfDevice>(file, documentPaper() ? PaperPageLayout(*documentPaper()) : pdfLayout_);
}

void Printer::report(std::int16_t status) {
    const SpoolMessage message = messageOf(status);
    messageBox(mainWindow_, message.text, message.caption, MessageIcon::Stop, MessageButtons::Ok);
}

bool Printer::pollAbort() {
    // The abort procedure: the cancel window (and the other windows) react
    // while the page goes out.
    QCoreApplication::processEvents();
    // Read after the events have run, so a click handled just now already counts.
    return abortFlag_;
}

void Printer::documentStarted() {
    // Without a painter there is nothing to cancel. Leaving here also keeps an abortFlag_ set by
    // pdfFileFor, which the code below would clear.
    if (!painter())
        return;
    auto* window = new CancelWindow(mainWindow_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::rejected, this, [this] { abortFlag_ = true; });
    cancelWindow_ = window;
    // Clears a stop left over from an earlier document.
    abortFlag_ = false;
    window->show();
    window->activateWindow();
    window->setFocus();
}

void Printer::documentEnded() {
    if (cancelWindow_) {
        // Closing a visible dialog calls reject(), so without this disconnect a normal end would
        // set abortFlag_.
        cancelWindow_->disconnect(this);
        cancelWindow_->close();
    }
    // Deletion on close may come only with a later event; clearing makes cancelWindow() return
    // nullptr at once.
    cancelWindow_.clear();
}

} // namespace orvita
