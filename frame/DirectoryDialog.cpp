/*
 * Lets the user walk through directories and pick one. The hidden fileName field carries the
 * choice: clicks write to it, the OK button follows it, and takeChoice derives the directory from
 * it.
 */
#include "frame/DirectoryDialog.h"

#include "ui_DIRDLG.h"

#include <QFileInfo>

namespace orvita {
namespace {
QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

DirectoryDialog::DirectoryDialog(QWidget* parent, const QString& startDirectory)
    : QDialog(parent), ui_(std::make_unique<Ui::DIRDLG>()) {
    ui_->setupUi(this);
    // Hidden but still in use, as it holds the pending choice.
    ui_->fileName->hide();
    connect(ui_->directories, &QListWidget::itemClicked, this, &DirectoryDialog::directoryClicked);
    connect(ui_->directories, &QListWidget::itemActivated, this, &DirectoryDialog::directoryDoubleClicked);
    connect(ui_->files, &QListWidget::itemClicked, this, &DirectoryDialog::fileClicked);
    connect(ui_->fileName, &QLineEdit::textChanged, this, &DirectoryDialog::updateOk);
    connect(ui_->okButton, &QPushButton::clicked, this, &DirectoryDialog::takeChoice);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    const QString start = startDirectory.isEmpty() ? QDir::currentPath() : startDirectory;
    // A start directory that no longer exists falls back to the current one.
    directory_ = QDir(QFileInfo::exists(start) ? start : QDir::currentPath());
    fill();
}

DirectoryDialog::~DirectoryDialog() = default;

QString DirectoryDialog::currentDirectory() const { return withSlash(directory_.absolutePath()); }

void DirectoryDialog::enterDirectory(const QString& path) {
    QDir next(directory_.absoluteFilePath(path));
    // An unreadable target leaves the lists and the choice as they were.
    if (!next.exists() || !next.isReadable())
        return;
    // The canonical path resolves ".." and symbolic links, so the shown path does not grow with
    // each step.
    directory_ = QDir(next.canonicalPath());
    // A name picked in the old directory would otherwise be resolved against the new one.
    ui_->fileName->clear();
    fill();
}

void DirectoryDialog::fill() {
    ui_->currentDirectory->setText(currentDirectory());
    ui_->directories->clear();
    ui_->files->clear();
    if (!directory_.isRoot())
        ui_->directories->addItem(QStringLiteral(".."));
    ui_->directories->addItems(directory_.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ui_->files->addItems(directory_.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // Needed here because clearing an already empty field emits no textChanged.
    updateOk();
}

void DirectoryDialog::directoryClicked(QListWidgetItem* item) {
    // The "*.*" stands in for a file name, which takeChoice cuts off again.
    ui_->fileName->setText(item->text() + QStringLiteral("/*.*"));
}

void DirectoryDialog::directoryDoubleClicked(QListWidgetItem* item) { enterDirectory(item->text()); }

void DirectoryDialog::fileClicked(QListWidgetItem* item) { ui_->fileName->setText(item->text()); }

void DirectoryDialog::updateOk() { ui_->okButton->setEnabled(!ui_->fileName->text().isEmpty()); }

void DirectoryDialog::takeChoice() {
    if (ui_->fileName->text().isEmpty())
        return;
    const QFileInfo full(directory_.absoluteFilePath(ui_->fileName->text()));
    chosen_ = withSlash(QDir::cleanPath(full.absolutePath()));
    accept();
}

} // namespace orvita
