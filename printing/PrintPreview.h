#pragma once

// The print preview ("DRUCKVORSCHAU"): before a printout goes to the
// program's printer, its pages are drawn on that printer's paper and shown
// with their count. "&Drucken" prints the same printout on the printer,
// "&Abbrechen" prints nothing. A job other than the program's printer (the
// windowless PDF job of orvita-cli and of the printouts' tests) prints at
// once.

#include "printing/PrintJob.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace Ui {
class DRUCKVORSCHAU;
}

namespace orvita {

// Draws a whole printout on the job given: one or more documents.
using Printout = std::function<void(PrintJob&)>;

class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // The pages are drawn at once, on paper of `page` (or the paper a
    // document names) at `resolution` dots per inch, positions counting
    // from the paper's corner. The preview holds every page it shows, so it
    // shows at most pageLimit pages of a long printout (and says so);
    // "&Drucken" prints them all.
    static constexpr int PreviewPageLimit = 50;
    PrintPreviewDialog(const QPageLayout& page, int resolution, Printout printout, QWidget* parent,
                       int pageLimit = PreviewPageLimit);
    ~PrintPreviewDialog() override;

    int pageCount() const;
    // 1-based.
    int currentPage() const;
    // The paper the pages were drawn on, in points.
    QSizeF paperPoints() const;
    QPrintPreviewWidget* previewWidget() const { return preview_; }

private:
    void paintPages(QPrinter* printer);
    void showPosition();

    std::unique_ptr<Ui::DRUCKVORSCHAU> ui_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    Printout printout_;
    int pageLimit_;
};

// Shows the preview on the program's printer, then prints on "&Drucken";
// prints at once on any other job. True when the printout went to the job.
bool PrintWithPreview(QWidget* owner, PrintJob& job, const Printout& printout);

} // namespace orvita
