#pragma once

// The one printer of the program, made when printing registers with the
// frame and gone with it. It holds the printer last chosen in "PISELECT",
// kept in the settings (section "OPTIONEN", key "DRUCKER") for the next
// start. While none was chosen, or the chosen one is no longer offered, the
// printing system's default is current ("PDF-Datei" when the system has
// none); the stored choice stays, so a printer that comes back is current
// again.
//
// Printers are those the printing system (CUPS) lists, plus the built-in
// "PDF-Datei", which writes each document (a printout with all its pages)
// to one PDF file asked for when it starts. Choosing no file prints nothing
// and says so. setPdfFile gives the file instead of asking (tests, scripts).
//
// While a document runs, the cancel window "PIABORT" is open; Escape or its
// button stops the job at the next page end ("Druckvorgang angehalten").
// Errors of the printing system come as the spooler's codes (PrintJob.h) and
// their messages.

#include "printing/DocumentJob.h"

#include <QObject>
#include <QPageLayout>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace orvita {

class Printer : public QObject, public DocumentJob {
    Q_OBJECT
public:
    static constexpr const char* PdfPrinterName = "PDF-Datei";
    static constexpr const char* ChoiceSection = "OPTIONEN";
    static constexpr const char* ChoiceKey = "DRUCKER";

    explicit Printer(QWidget* mainWindow);
    ~Printer() override;

    // The printer while it exists.
    static Printer* instance();

    // "PISELECT": on "&Ok" the chosen printer becomes current.
    virtual void selectPrinter();
    // The page and printer set-up of the current printer; the next document
    // uses what it leaves.
    void setupPrinter();

    // The printers offered, sorted, and the current one (Windows-1252).
    std::vector<std::string> printerNames() const;
    const std::string& currentPrinter() const { return current_; }

    // "" to ask again.
    void setPdfFile(const std::string& path) { pdfFile_ = path; }
    const QPageLayout& pdfPageLayout() const { return pdfLayout_; }
    // The current printer's paper, and its dots per inch.
    QPageLayout pageLayout() const;
    int resolution() const;
    // The width of the current printer's paper in whole millimetres.
    int pageWidthMm() const;

    // The cancel window of the running document, nullptr when none.
    QDialog* cancelWindow() const;

protected:
    std::unique_ptr<PageDevice> makeDevice(const std::string& title) override;
    void report(std::int16_t status) override;
    bool pollAbort() override;
    void documentStarted() override;
    void documentEnded() override;

private:
    void makeCurrent(const std::string& name);
    std::string pdfFileFor(const std::string& title);

    QWidget* mainWindow_;
    std::vector<std::string> systemPrinters_;
    std::string current_;
    std::unique_ptr<QPrinter> systemPrinter_; // the current printer unless it is the PDF printer
    QPageLayout pdfLayout_;
    std::string pdfFile_;
    QPointer<QDialog> cancelWindow_;
};

} // namespace orvita
