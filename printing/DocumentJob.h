#pragma once

// The print-job cycle over a PageDevice, shared by the program's Printer and
// orvita-cli's PDF job:
//
//   startDocument  status := 0; the device is made and begun (none: the
//                  document produces nothing); the cancel window opens
//   painter()      the device's painter; after endPage the next page is
//                  turned only when something is drawn again, so a document
//                  never ends on an empty page
//   endPage        the abort procedure runs (the cancel window's events);
//                  a stop sets SpoolStatus::AppAbort. A negative status is
//                  reported, again at every further endPage
//   endDocument    a sound document is delivered, a failed one dropped. A
//                  PDF is written only now, so a failure to write it (a full
//                  disk) is reported here rather than lost
//
// A subclass makes the device and reports the messages.

#include "printing/PageDevice.h"
#include "printing/PrintJob.h"

#include <memory>
#include <string>

namespace orvita {

class DocumentJob : public PrintJob {
public:
    void startDocument(const std::string& title, std::optional<PaperSize> paper = std::nullopt) override;
    void endPage() override;
    void endDocument() override;
    QPainter* painter() override;
    bool abortRequested() const override { return abortFlag_; }

    bool documentRunning() const { return running_; }
    // The message of a negative status: the device's own words on a failed
    // delivery (the file and the reason), else the spooler's message.
    SpoolMessage messageOf(std::int16_t status) const;

protected:
    // The device for a new document; nullptr when there is none (the
    // subclass has said why, or sets the status). It prints on
    // documentPaper() when the document names its paper.
    virtual std::unique_ptr<PageDevice> makeDevice(const std::string& title) = 0;
    const std::optional<PaperSize>& documentPaper() const { return paper_; }
    virtual void report(std::int16_t status) = 0;
    // The abort procedure: lets the cancel window react; true to stop.
    virtual bool pollAbort() { return abortFlag_; }
    virtual void documentStarted() {}
    virtual void documentEnded() {}

    bool abortFlag_ = false;

private:
    std::unique_ptr<PageDevice> device_;
    std::optional<PaperSize> paper_;
    bool running_ = false;
    bool pageEnded_ = false;
    std::string failure_;
};

} // namespace orvita
