/*
 * Makes a PdfDevice for each document and records its title and file as it starts.
 */
#include "printing/PdfFileJob.h"

#include "printing/PdfDevice.h"

namespace orvita {

PdfFileJob::PdfFileJob(std::string path, Reporter reporter)
    : PdfFileJob(std::move(path), std::move(reporter), DefaultPdfPageLayout()) {}

PdfFileJob::PdfFileJob(std::string path, Reporter reporter, QPageLayout layout)
    : path_(std::move(path)), reporter_(std::move(reporter)), layout_(std::move(layout)) {}

std::unique_ptr<PageDevice> PdfFileJob::makeDevice(const std::string& title) {
    titles_.push_back(title);
    // Each document of the job gets the same path, so a later one replaces an earlier one in a
    // regular file.
    files_.push_back(path_);
    return std::make_unique<PdfDevice>(files_.back(), documentPaper() ? PaperPageLayout(*documentPaper()) : layout_);
}

void PdfFileJob::report(std::int16_t status) {
    if (reporter_)
        reporter_(messageOf(status));
}

} // namespace orvita
