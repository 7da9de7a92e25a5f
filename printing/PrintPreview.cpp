#include "printing/PrintPreview.h"

#include "frame/DialogRunner.h"
#include "printing/DocumentJob.h"
#include "printing/PdfDevice.h"
#include "printing/Printer.h"
#include "ui_DRUCKVORSCHAU.h"
#include "widgets/UiText.h"

#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace orvita {
namespace {

// A document drawn on the preview's printer, which keeps its pages.
class PreviewDevice : public PageDevice {
public:
    // The document's own paper when it names one, else the printer's.
    PreviewDevice(QPrinter& printer, const std::optional<PaperSize>& paper) : printer_(printer) {
        if (paper)
            printer_.setPageLayout(PaperPageLayout(*paper));
    }
    ~PreviewDevice() override {
        if (painter_.isActive())
            painter_.end();
    }

    bool begin(const std::string& title) override {
        printer_.setDocName(uiText(title));
        return painter_.begin(&printer_);
    }
    bool newPage() override { return printer_.newPage(); }
    std::int16_t finish() override { return painter_.end() ? 0 : SpoolStatus::GeneralError; }
    void abandon() override { finish(); }

private:
    QPrinter& printer_;
};

class PreviewJob : public DocumentJob {
public:
    PreviewJob(QPrinter& printer, int pageLimit) : printer_(printer), pageLimit_(pageLimit) {}

    // Past the limit the printout is stopped at the page's end, as the
    // cancel window stops a print job.
    void endPage() override {
        DocumentJob::endPage();
        if (++pages_ >= pageLimit_)
            abortFlag_ = true;
    }

protected:
    std::unique_ptr<PageDevice> makeDevice(const std::string&) override {
        return std::make_unique<PreviewDevice>(printer_, documentPaper());
    }
    // Nothing goes out of a preview, so there is nothing to report: what
    // could not be drawn is missing from the pages shown.
    void report(std::int16_t) override {}

private:
    QPrinter& printer_;
    int pageLimit_;
    int pages_ = 0;
};

} // namespace

PrintPreviewDialog::PrintPreviewDialog(const QPageLayout& page, int resolution, Printout printout, QWidget* parent,
                                       int pageLimit)
    : QDialog(parent), ui_(std::make_unique<Ui::DRUCKVORSCHAU>()),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), printout_(std::move(printout)),
      pageLimit_(std::max(pageLimit, 1)) {
    ui_->setupUi(this);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(resolution);
    printer_->setFullPage(true);
    printer_->setPageLayout(page);
    preview_ = new QPrintPreviewWidget(printer_.get(), ui_->pageArea);
    preview_->setObjectName(QStringLiteral("pages"));
    ui_->pageArea->layout()->addWidget(preview_);
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::paintPages);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::showPosition);
    // Turning a page by program is not announced as a change of the view.
    connect(ui_->previousButton, &QPushButton::clicked, this, [this] {
        preview_->setCurrentPage(currentPage() - 1);
        showPosition();
    });
    connect(ui_->nextButton, &QPushButton::clicked, this, [this] {
        preview_->setCurrentPage(currentPage() + 1);
        showPosition();
    });
    connect(ui_->zoomInButton, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(ui_->zoomOutButton, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(ui_->wholePageButton, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
    connect(ui_->printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A page as large as the screen allows, readable at once.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        resize(QSize(760, 980).boundedTo(screen->availableSize() * 9 / 10));
    // The pages exist before the dialog shows, so the count is known at once.
    preview_->updatePreview();
    showPosition();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const { return preview_->pageCount(); }

int PrintPreviewDialog::currentPage() const { return preview_->currentPage(); }

QSizeF PrintPreviewDialog::paperPoints() const { return printer_->pageLayout().fullRectPoints().size(); }

void PrintPreviewDialog::paintPages(QPrinter* printer) {
    PreviewJob job(*printer, pageLimit_);
    if (printout_)
        printout_(job);
}

void PrintPreviewDialog::showPosition() {
    const int count = pageCount();
    const int current = count > 0 ? std::clamp(currentPage(), 1, count) : 0;
    QString position = QStringLiteral("Seite %1 von %2").arg(current).arg(count);
    if (count >= pageLimit_)
        position += QStringLiteral(" (die Vorschau zeigt h\u00f6chstens %1 Seiten)").arg(pageLimit_);
    ui_->pageLabel->setText(position);
    ui_->previousButton->setEnabled(current > 1);
    ui_->nextButton->setEnabled(current < count);
    ui_->printButton->setEnabled(count > 0);
}

bool PrintWithPreview(QWidget* owner, PrintJob& job, const Printout& printout) {
    if (auto* printer = dynamic_cast<Printer*>(&job)) {
        PrintPreviewDialog preview(printer->pageLayout(), printer->resolution(), printout, owner);
        if (RunDialog(preview) != QDialog::Accepted)
            return false;
    }
    printout(job);
    return true;
}

} // namespace orvita
