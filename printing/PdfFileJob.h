#pragma once

// A print job that writes each document to the PDF file given, with no
// windows: the printer of orvita-cli and of the printouts' tests. Messages
// go to the function given.

#include "printing/DocumentJob.h"

#include <QPageLayout>

#include <functional>
#include <string>
#include <vector>

namespace orvita {

class PdfFileJob : public DocumentJob {
public:
    using Reporter = std::function<void(const SpoolMessage&)>;

    PdfFileJob(std::string path, Reporter reporter);
    PdfFileJob(std::string path, Reporter reporter, QPageLayout layout);

    // Every document started, in order, and the file it went to.
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::string>& files() const { return files_; }

    // Stops the job at the next page end, as the cancel window does.
    void requestAbort() { abortFlag_ = true; }

protected:
    std::unique_ptr<PageDevice> makeDevice(const std::string& title) override;
    void report(std::int16_t status) override;

private:
    std::string path_;
    Reporter reporter_;
    QPageLayout layout_;
    std::vector<std::string> titles_;
    std::vector<std::string> files_;
};

} // namespace orvita
