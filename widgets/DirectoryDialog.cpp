/*
 * Lets the user pick a directory from two pieces of state: directory_, the one listed, and the
 * text of the path field, which choice() resolves into a full path at each call. Clicks and typing
 * change the field; entering a directory replaces directory_, sets the field to it and lists anew.
 * Each change of the text refreshes the label and the OK button. takeChoice() resolves the field
 * once more, creates the directory if the user agrees, and only then stores the result and closes
 * the dialog.
 */
#include "widgets/DirectoryDialog.h"

#include "platform/FileSystem.h"
#include "platform/UserInteraction.h"
#include "widgets/UiText.h"

#include "ui_DIRDLG.h"

#include <QFileInfo>
#include <QKeyEvent>

namespace orvita {
namespace {

// Paths are compared as strings in eventFilter(), so both sides need the same ending. The root
// stays "/".
QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Whether a component of the absolute path is a hidden directory.
bool insideHidden(const QString& path) {
    // "/home/a/.local/share" counts as hidden through ".local", although "share" itself is not.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") && part != QLatin1String(".."))
            return true;
    return false;
}

// The nearest directory at or above path that exists.
QString existingAbove(QString path) {
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).absolutePath();
        // The root is its own parent, so an unchanged path means the top is reached; without this
        // test the loop would not end there.
        if (up == path)
            return QDir::rootPath();
        path = up;
    }
    return path;
}

} // namespace

DirectoryDialog::DirectoryDialog(QWidget* parent, const QString& startDirectory, const char* messageCaption)
    : QDialog(parent), ui_(std::make_unique<Ui::DIRDLG>()), messageCaption_(messageCaption) {
    ui_->setupUi(this);
    connect(ui_->directories, &QListWidget::itemClicked, this, &DirectoryDialog::directoryClicked);
    connect(ui_->directories, &QListWidget::itemActivated, this, &DirectoryDialog::directoryDoubleClicked);
    connect(ui_->files, &QListWidget::itemClicked, this, &DirectoryDialog::fileClicked);
    // textChanged fires for typed and set texts alike, textEdited only for typing. So the label
    // follows each change, while choiceEdited() runs only for the user's own input.
    connect(ui_->fileName, &QLineEdit::textChanged, this, &DirectoryDialog::updateChoice);
    connect(ui_->fileName, &QLineEdit::textEdited, this, &DirectoryDialog::choiceEdited);
    connect(ui_->okButton, &QPushButton::clicked, this, &DirectoryDialog::takeChoice);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ui_->fileName->installEventFilter(this);
    ui_->directories->installEventFilter(this);
    // A relative start is resolved against the working directory, and an empty one means that
    // directory itself.
    const QString start =
        QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(startDirectory.isEmpty() ? "." : startDirectory));
    directory_ = QDir(existingAbove(start));
    ui_->fileName->setText(withSlash(start));
    fill();
}

// Defined here because the header only declares Ui::DIRDLG, and unique_ptr needs the full type to
// delete it.
DirectoryDialog::~DirectoryDialog() = default;

QString DirectoryDialog::currentDirectory() const { return withSlash(directory_.absolutePath()); }

// With "/data" listed, "x/../y" gives "/data/y/"; an absolute path ignores the listed directory.
// Only "~" alone or before a slash means the home directory: "~x" is a plain name. Blanks around
// the text are dropped, so a field of blanks counts as empty.
QString DirectoryDialog::choice() const {
    QString typed = ui_->fileName->text().trimmed();
    if (typed.isEmpty())
        return {};
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return withSlash(QDir::cleanPath(directory_.absoluteFilePath(typed)));
}

void DirectoryDialog::enterDirectory(const QString& path) {
    QDir next(directory_.absoluteFilePath(path));
    // A directory that is missing or cannot be read leaves the list and the field as they were.
    if (!next.exists() || !next.isReadable())
        return;
    // The canonical path resolves ".." and symbolic links. It is set first because
    // currentDirectory() reads it, and the field comes before fill(), which reads choice().
    directory_ = QDir(next.canonicalPath());
    setChoice(currentDirectory());
    fill();
}

void DirectoryDialog::setChoice(const QString& path) { ui_->fileName->setText(path); }

void DirectoryDialog::fill() {
    hiddenListed_ = insideHidden(directory_.absolutePath()) || insideHidden(choice());
    QDir::Filters directories = QDir::Dirs | QDir::NoDotAndDotDot;
    if (hiddenListed_)
        directories |= QDir::Hidden;
    ui_->directories->clear();
    ui_->files->clear();
    if (!directory_.isRoot())
        ui_->directories->addItem(QStringLiteral(".."));
    ui_->directories->addItems(directory_.entryList(directories, QDir::Name | QDir::IgnoreCase));
    ui_->files->addItems(directory_.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // Setting a text equal to the old one sends no textChanged, so the label and button are
    // refreshed here too.
    updateChoice();
}

// A typed path that leads into a hidden directory lists the hidden ones.
void DirectoryDialog::choiceEdited() {
    // Lists anew only when the answer flips: with "/home/a" listed, typing ".l" shows the hidden
    // directories and deleting it hides them. Inside a hidden directory they are listed whatever
    // is typed.
    if (insideHidden(choice()) != hiddenListed_ && !insideHidden(directory_.absolutePath()))
        fill();
}

void DirectoryDialog::directoryClicked(QListWidgetItem* item) {
    // Changes the field only, the list stays. For ".." in "/home/a" the cleaned path is "/home/".
    setChoice(withSlash(QDir::cleanPath(directory_.absoluteFilePath(item->text()))));
}

// text() returns a copy, which outlives the item when fill() clears the list.
void DirectoryDialog::directoryDoubleClicked(QListWidgetItem* item) { enterDirectory(item->text()); }

void DirectoryDialog::fileClicked(QListWidgetItem*) { setChoice(currentDirectory()); }

void DirectoryDialog::updateChoice() {
    const QString path = choice();
    ui_->currentDirectory->setText(uiText("Gew\xE4hlt: ") + path);
    ui_->okButton->setEnabled(!path.isEmpty());
}

bool DirectoryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->directories && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return enters the directory and goes no further: the dialog's
        // default button would close it at once.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = ui_->directories->currentItem())
                enterDirectory(item->text());
            return true;
        }
    }
    if (watched == ui_->fileName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter goes into a directory typed elsewhere; on the one listed
            // (as the field shows at first) it takes it, as OK does.
            if (QFileInfo(choice()).isDir() && choice() != currentDirectory())
                enterDirectory(choice());
            else
                takeChoice();
            // Consumed even when takeChoice() kept the dialog open; otherwise the key would go on
            // to the default button and cancel.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each early return leaves the dialog open and chosen_ untouched, so the user can correct the
// path.
void DirectoryDialog::takeChoice() {
    const QString path = choice();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        CurrentUserInteraction().ShowMessage({"Unter diesem Namen gibt es eine Datei, kein Verzeichnis!", "Warnung!",
                                              MessageIcon::Stop, MessageButtons::Ok, this});
        return;
    }
    if (!info.exists()) {
        if (CurrentUserInteraction().ShowMessage(
                {"Das Verzeichnis\r\n" + ShownPath(pathBytes(path)) + "\r\nexistiert nicht.\r\nVerzeichnis anlegen?",
                 messageCaption_, MessageIcon::Question, MessageButtons::YesNo, this}) != MessageAnswer::Yes)
            return;
        // The program's own mode for its directories (0700), not the umask's.
        if (!MakeDirectories(pathBytes(path))) {
            CurrentUserInteraction().ShowMessage({"Das Verzeichnis konnte nicht angelegt werden!", "Warnung!",
                                                  MessageIcon::Stop, MessageButtons::Ok, this});
            return;
        }
    }
    // Stored before accept(), so it is in place when the caller learns that the dialog closed.
    chosen_ = path;
    accept();
}

} // namespace orvita
