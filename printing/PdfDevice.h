#pragma once

// A document written as a PDF file at 1200 dots per inch, the page's
// top-left corner the device origin. The PDF is made in memory and written
// when the document is delivered, so a full disk is seen and reported
// (SpoolStatus::OutOfDisk) and a half-written file never replaces an older
// one: a regular file is replaced atomically; a device such as /dev/stdout
// is written straight.

#include "printing/PageDevice.h"
#include "printing/PrintJob.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>

#include <memory>
#include <string>

class QPdfWriter;

namespace orvita {

// A4 portrait without margins.
QPageLayout DefaultPdfPageLayout();
// The paper without margins, in landscape when wider than high.
QPageLayout PaperPageLayout(const PaperSize& paper);

class PdfDevice : public PageDevice {
public:
    PdfDevice(std::string path, QPageLayout layout);
    ~PdfDevice() override;

    bool begin(const std::string& title) override;
    bool newPage() override;
    std::int16_t finish() override;
    void abandon() override;
    std::string failure() const override { return failure_; }

    static constexpr int Resolution = 1200;

private:
    std::string path_;
    QPageLayout layout_;
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::string failure_;
};

} // namespace orvita
