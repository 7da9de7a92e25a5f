#pragma once

// The progress window "PERCENTDLG" for the exchange passes: opened when the
// pass begins, closed when it ends.

#include "exchange/core/PassProgress.h"

#include <memory>

class QWidget;

namespace orvita {

class ProgressDialog;

class ProgressWindow : public PassProgress {
public:
    explicit ProgressWindow(QWidget* parent);
    ~ProgressWindow() override;

    void Begin(const std::string& message, double total) override;
    void Done(double done) override;
    void End() override;

private:
    QWidget* parent_;
    std::unique_ptr<ProgressDialog> dialog_;
};

} // namespace orvita
