/*
 * Shows a pass's progress in a dialog that lives from Begin to End; Done outside that span does
 * nothing, and another Begin replaces the dialog.
 */
#include "exchange/ProgressWindow.h"

#include "widgets/ProgressDialog.h"

namespace orvita {

ProgressWindow::ProgressWindow(QWidget* parent) : parent_(parent) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Begin(const std::string& message, double total) {
    dialog_ = std::make_unique<ProgressDialog>(message, parent_);
    dialog_->SetTotal(total);
}

void ProgressWindow::Done(double done) {
    if (dialog_)
        dialog_->SetDone(done);
}

void ProgressWindow::End() { dialog_.reset(); }

} // namespace orvita
