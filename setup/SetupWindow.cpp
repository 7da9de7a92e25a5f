#include "setup/SetupWindow.h"

#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "setup/Installation.h"
#include "setup/SetupTexts.h"
#include "widgets/ProgressBar.h"
#include "widgets/UiText.h"

#include "ui_MAINDLG.h"

#include <QDir>
#include <QIcon>

// Q_INIT_RESOURCE must stand outside any namespace; the resources live in a
// static library, whose unreferenced objects the linker would drop.
static void initSetupResources() { Q_INIT_RESOURCE(setup); }

namespace orvita::setup {
namespace {

QString withoutClosingSlash(QString path) {
    // The length test keeps the root "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

SetupWindow::SetupWindow(std::string distributionDirectory, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::MAINDLG>()), distribution_(WithClosingSlash(distributionDirectory)),
      description_(ReadSetupDescription(distribution_ + DescriptionFileName)) {
    static const bool resources = (initSetupResources(), true);
    (void)resources;
    ui_->setupUi(this);
    setWindowTitle(uiText(WindowCaption));
    ui_->chooseButton->setText(uiText("&W\xE4hlen"));
    ui_->picture->setIcon(QIcon(QStringLiteral(":/icons/orvita.png")));

    ui_->windowsDirectory->setText(withoutClosingSlash(pathText(ConfigDirectory())));
    ui_->programDirectory->setText(pathText(description_.targetName));
    showParentDirectory(pathText(WithClosingSlash(pathBytes(QDir::homePath()))));
    ui_->progress->SetTotal(description_.totalBytes);
    ui_->progress->SetDone(0);

    connect(ui_->chooseButton, &QPushButton::clicked, this, &SetupWindow::choose);
    connect(ui_->startButton, &QPushButton::clicked, this, &SetupWindow::start);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

SetupWindow::~SetupWindow() = default;

ProgressBar* SetupWindow::progressBar() const { return ui_->progress; }

// Shown from its beginning, the whole path in the tooltip: a long one is
// cut at the end, where the field can be scrolled, never at its root.
void SetupWindow::showParentDirectory(const QString& path) {
    ui_->parentDirectory->setText(path);
    ui_->parentDirectory->setCursorPosition(0);
    ui_->parentDirectory->setToolTip(path);
}

void SetupWindow::choose() {
    const std::string chosen =
        CurrentUserInteraction().ChooseDirectory(DirectoryDialogCaption, pathBytes(ui_->parentDirectory->text()), this);
    // Kept as chosen: letter case matters in these file names.
    if (!chosen.empty())
        showParentDirectory(pathText(WithClosingSlash(chosen)));
}

void SetupWindow::start() {
    InstallationChoice choice;
    choice.windowsDirectory = pathBytes(ui_->windowsDirectory->text());
    choice.programDirectoryName = pathBytes(ui_->programDirectory->text());
    choice.parentDirectory = pathBytes(ui_->parentDirectory->text());

    // Nothing here may be pressed again while the copy runs.
    ui_->startButton->setEnabled(false);
    ui_->cancelButton->setEnabled(false);
    ui_->chooseButton->setEnabled(false);
    // The description is copied in, so the window keeps its own for another try after a refusal,
    // and each new object starts with no bytes counted and no failure noted.
    Installation installation(
        description_, distribution_, [this](std::int64_t done) { ui_->progress->SetDone(static_cast<double>(done)); },
        this);
    const InstallationResult result = installation.Run(choice);
    ui_->startButton->setEnabled(true);
    ui_->cancelButton->setEnabled(true);
    ui_->chooseButton->setEnabled(true);
    if (result != InstallationResult::Refused)
        accept();
}

} // namespace orvita::setup
