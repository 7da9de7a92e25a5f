#include "widgets/ProgressDialog.h"

#include "platform/Charset.h"
#include "ui_PERCENTDLG.h"
#include "widgets/ProgressBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>

namespace orvita {
namespace {

constexpr std::size_t MessageLimit = 40;
// How long opening waits for the window system to map the window.
constexpr int ExposeWaitMs = 300;
constexpr int CancelWidth = 100;
constexpr int CancelHeight = 25;

} // namespace

ProgressDialog::ProgressDialog(const std::string& message, QWidget* parent, ProgressCancel cancel)
    : QDialog(parent), ui_(std::make_unique<Ui::PERCENTDLG>()) {
    ui_->setupUi(this);
    setModal(false);
    ui_->message->setText(QString::fromStdString(Win1252ToUtf8(message.substr(0, MessageLimit))));

    // The bar takes the place and number of the template's placeholder.
    bar_ = new ProgressBar(this);
    bar_->setGeometry(ui_->barPlace->geometry());
    bar_->setProperty("controlId", 101);
    delete ui_->barPlace;
    ui_->barPlace = nullptr;
    if (cancel == ProgressCancel::Offered) {
        // Below the frame, centred; the window grows by the button's row.
        cancelButton_ = new QPushButton(QStringLiteral("&Abbrechen"), this);
        cancelButton_->setProperty("controlId", 2);
        cancelButton_->setGeometry((width() - CancelWidth) / 2, height(), CancelWidth, CancelHeight);
        resize(width(), height() + CancelHeight + 10);
        connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::reject);
        setWindowModality(Qt::ApplicationModal);
    }
    setFixedSize(size());

    show();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        raise(); // the offscreen platform has no stacking and says so
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < ExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 20);
    repaint();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetTotal(double value) { bar_->SetTotal(value); }

void ProgressDialog::SetDone(double value) {
    bar_->SetDone(value);
    if (cancelButton_ && (!sincePoll_.isValid() || sincePoll_.elapsed() >= CancelPollMs)) {
        // Only this window takes input meanwhile: it is application-modal.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        sincePoll_.start();
    }
}

void ProgressDialog::reject() {
    // Escape and the window's close button stop the pass only when it can be
    // stopped; the window itself goes when the pass ends.
    if (cancelButton_)
        cancelled_ = true;
}

QString ProgressDialog::message() const { return ui_->message->text(); }

} // namespace orvita
