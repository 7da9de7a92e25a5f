/*
 * Lets the user walk the directory tree and pick a directory. directory_ holds the place shown;
 * entering another one replaces it, and fill rebuilds both lists and the hidden field from it. A
 * single click rewrites only the hidden field, and takeChoice resolves that text against
 * directory_, so with nothing clicked OK gives the directory shown.
 */
#include "setup/SetupDirectoryDialog.h"

#include "setup/SetupTexts.h"
#include "widgets/UiText.h"

#include "ui_DIRDLG.h"

#include <QFileInfo>

namespace orvita::setup {
namespace {

const QString fileSpec = QStringLiteral("*.*");

QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

SetupDirectoryDialog::SetupDirectoryDialog(QWidget* parent, const QString& startDirectory)
    : QDialog(parent), ui_(std::make_unique<Ui::DIRDLG>()) {
    ui_->setupUi(this);
    setWindowTitle(uiText(DirectoryDialogCaption));
    ui_->fileName->hide();
    connect(ui_->directories, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ui_->fileName->setText(item->text() + QLatin1Char('/') + fileSpec); });
    connect(ui_->directories, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { enterDirectory(item->text()); });
    connect(ui_->okButton, &QPushButton::clicked, this, &SetupDirectoryDialog::takeChoice);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // An empty start path, or one that is not a directory, falls back to the home directory.
    const QFileInfo start(startDirectory);
    directory_ = QDir(start.isDir() ? start.absoluteFilePath() : QDir::homePath());
    fill();
}

SetupDirectoryDialog::~SetupDirectoryDialog() = default;

QString SetupDirectoryDialog::currentDirectory() const { return withSlash(directory_.absolutePath()); }

void SetupDirectoryDialog::enterDirectory(const QString& path) {
    // A relative name is joined to the current directory, while an absolute path is taken as it
    // is.
    const QDir next(directory_.absoluteFilePath(path));
    if (!next.exists() || !next.isReadable())
        return;
    // Resolving ".." and links here makes going up from /a/b give /a, not /a/b/.., so the root is
    // recognised when it is reached.
    directory_ = QDir(next.canonicalPath());
    fill();
}

void SetupDirectoryDialog::fill() {
    ui_->currentDirectory->setText(currentDirectory());
    ui_->fileName->setText(fileSpec);
    ui_->directories->clear();
    ui_->files->clear();
    if (!directory_.isRoot())
        ui_->directories->addItem(QStringLiteral(".."));
    ui_->directories->addItems(directory_.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ui_->files->addItems(directory_.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void SetupDirectoryDialog::takeChoice() {
    const QFileInfo full(directory_.absoluteFilePath(ui_->fileName->text()));
    chosen_ = withSlash(QDir::cleanPath(full.absolutePath()));
    accept();
}

} // namespace orvita::setup
