#pragma once

// The modeless progress window "PERCENTDLG" of the long passes over the
// address table (marking, mail merge, import, text search): a message line
// and a ProgressBar.
//
// Usage: construct it (it shows itself), SetTotal, SetDone after each record,
// destroy it. The pass runs to its end without returning to the event loop,
// so no command and no user input runs in the middle of it; the window only
// repaints. With ProgressCancel::Offered the window has an "&Abbrechen"
// button: it is then application-modal, SetDone lets it take clicks (and
// Escape) every CancelPollMs, and the pass asks WasCancelled. To be seen at all it waits, once when it opens and before
// the pass begins, until the window system has mapped it (at most 300 ms); user input is held back meanwhile, other
// pending events are handled.

#include <QDialog>
#include <QElapsedTimer>

#include <memory>
#include <string>

class QPushButton;

namespace Ui {
class PERCENTDLG;
}

namespace orvita {

class ProgressBar;

enum class ProgressCancel { NotOffered, Offered };

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int CancelPollMs = 50;

    // message: Windows-1252, at most 40 characters are shown.
    explicit ProgressDialog(const std::string& message, QWidget* parent = nullptr,
                            ProgressCancel cancel = ProgressCancel::NotOffered);
    ~ProgressDialog() override;

    void SetTotal(double value);
    void SetDone(double value);
    bool WasCancelled() const { return cancelled_; }
    // The cancel button, nullptr when none is offered.
    QPushButton* cancelButton() const { return cancelButton_; }

    void reject() override;

    ProgressBar& bar() const { return *bar_; }
    QString message() const;

private:
    std::unique_ptr<Ui::PERCENTDLG> ui_;
    ProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QElapsedTimer sincePoll_;
    bool cancelled_ = false;
};

} // namespace orvita
