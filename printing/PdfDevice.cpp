/*
 * Paints through a QPdfWriter into a QBuffer over bytes_ and passes the finished bytes to
 * WriteOutputFile. The order is begin, newPage between pages, then finish or abandon. Writer,
 * buffer and bytes each refer to the next, so painting has to end before any of them is closed or
 * released.
 */
#include "printing/PdfDevice.h"

#include "platform/OutputFile.h"
#include "platform/SystemError.h"
#include "printing/PrintJob.h"
#include "widgets/UiText.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QString>

#include <cerrno>
#include <span>

namespace orvita {

QPageLayout DefaultPdfPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QPageLayout PaperPageLayout(const PaperSize& paper) {
    // QPageSize takes the upright size and the orientation turns it: paper of 297 x 210 is passed
    // as 210 x 297 with Landscape, which gives a page 297 wide again.
    const bool landscape = paper.widthMm > paper.heightMm;
    const QSizeF portrait = landscape ? QSizeF(paper.heightMm, paper.widthMm) : QSizeF(paper.widthMm, paper.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

PdfDevice::PdfDevice(std::string path, QPageLayout layout) : path_(std::move(path)), layout_(std::move(layout)) {}

PdfDevice::~PdfDevice() {
    // painter_ belongs to the base class and outlives writer_ and buffer_, so it must let go of
    // them here.
    if (painter_.isActive())
        painter_.end();
}

bool PdfDevice::begin(const std::string& title) {
    bytes_.clear();
    buffer_.setBuffer(&bytes_);
    if (!buffer_.open(QIODevice::WriteOnly))
        return false;
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(Resolution);
    writer_->setPageLayout(layout_);
    writer_->setTitle(uiText(title));
    writer_->setCreator(QStringLiteral("ORVITA V2.0"));
    return painter_.begin(writer_.get());
}

bool PdfDevice::newPage() { return writer_ && writer_->newPage(); }

std::int16_t PdfDevice::finish() {
    // Ending the painter makes the writer complete the PDF in the buffer; bytes_ is not a whole
    // document before that.
    if (!painter_.end())
        return SpoolStatus::GeneralError;
    buffer_.close();
    writer_.reset();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.constData());
    const int error =
        WriteOutputFile(path_, std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes_.size())));
    if (error == 0)
        return 0;
    // An exceeded quota counts as a full disk. failure_ is not set here, as the status has its own
    // message.
    if (error == ENOSPC || error == EDQUOT)
        return SpoolStatus::OutOfDisk;
    failure_ = "Die PDF-Datei " + ShownPath(path_) + " l\xE4sst sich nicht schreiben: " + SystemErrorText(error);
    return SpoolStatus::GeneralError;
}

void PdfDevice::abandon() {
    if (painter_.isActive())
        painter_.end();
    buffer_.close();
    writer_.reset();
    bytes_.clear();
}

} // namespace orvita
