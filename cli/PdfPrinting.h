#pragma once

// What the print commands share: Qt's GUI side for the command's length and
// the PDF job they print through.

#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "printing/PdfFileJob.h"

#include <QGuiApplication>

#include <memory>
#include <ostream>
#include <string>

namespace orvita::cli {

// Fonts and PDF pages need Qt's GUI side for the command's length; the
// command shows no window, so it runs on the offscreen platform whatever the
// session has. Made before and gone after everything that paints. Qt's own
// notes (a missing runtime directory under cron, ...) say nothing about the
// printout and would spoil a script's standard error, so they are dropped;
// the printout's failures come as the job's messages.
class GuiSession {
public:
    GuiSession() {
        if (QCoreApplication::instance())
            return;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    ~GuiSession() {
        application_.reset();
        if (previous_)
            qInstallMessageHandler(previous_);
    }
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    QtMessageHandler previous_ = nullptr;
    int argc_ = 1;
    char name_[11] = "orvita-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

// Prints through the PDF job; the files written go to out, the job's
// messages to err.
template <typename Print> int PrintToPdf(const std::string& file, std::ostream& out, std::ostream& err, Print print) {
    bool failed = false;
    PdfFileJob job(file, [&](const SpoolMessage& message) {
        err << Say(message.text) << '\n';
        failed = true;
    });
    print(job);
    if (failed || job.files().empty())
        return ExitFailed;
    for (const std::string& written : job.files())
        out << ForTerminal(written) << '\n';
    return ExitOk;
}

} // namespace orvita::cli
