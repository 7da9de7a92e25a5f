/*
 * Runs one print job as a chain of calls whose effect depends on status_ and device_. Once the
 * status is negative, no page is turned and nothing is delivered, yet each call stays valid, so a
 * caller may go on to endDocument without testing every step.
 */
#include "printing/DocumentJob.h"

namespace orvita {

void DocumentJob::startDocument(const std::string& title, std::optional<PaperSize> paper) {
    status_ = 0;
    paper_ = paper;
    running_ = true;
    pageEnded_ = false;
    failure_.clear();
    device_ = makeDevice(title);
    if (device_ && !device_->begin(title)) {
        device_.reset();
        status_ = SpoolStatus::GeneralError;
    }
    documentStarted();
}

QPainter* DocumentJob::painter() {
    if (!device_)
        return nullptr;
    // The flag is cleared before the page is turned, so asking for the painter again on the same
    // page does not turn another.
    if (pageEnded_) {
        pageEnded_ = false;
        if (status_ >= 0 && !device_->newPage())
            status_ = SpoolStatus::GeneralError;
    }
    return &device_->painter();
}

void DocumentJob::endPage() {
    if (status_ >= 0 && device_) {
        if (pollAbort())
            status_ = SpoolStatus::AppAbort;
        else
            pageEnded_ = true;
    }
    if (status_ < 0)
        report(status_);
}

void DocumentJob::endDocument() {
    if (device_) {
        if (status_ >= 0) {
            const std::int16_t delivered = device_->finish();
            if (delivered < 0) {
                status_ = delivered;
                // Taken before report, because messageOf prefers this text to the spooler's.
                failure_ = device_->failure();
                report(status_);
            }
        } else {
            device_->abandon();
        }
        device_.reset();
    }
    running_ = false;
    documentEnded();
}

SpoolMessage DocumentJob::messageOf(std::int16_t status) const {
    SpoolMessage message = SpoolMessageOf(status);
    if (!failure_.empty())
        message.text = failure_;
    return message;
}

} // namespace orvita
