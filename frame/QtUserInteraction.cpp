/*
 * Answers the program's requests for user input with dialogs and hands documents and links to the
 * desktop. Byte strings are converted on the way in and out, paths by a different pair of
 * functions than display texts, so the two must not be mixed. A cancelled directory dialog comes
 * back as an empty string, a cancelled font dialog as false.
 */
#include "frame/QtUserInteraction.h"

#include "frame/DesktopOpener.h"
#include "widgets/DirectoryDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QUrl>

namespace orvita {

MessageAnswer QtUserInteraction::ShowMessage(const MessageRequest& request) { return ShowMessageBox(request); }

std::string QtUserInteraction::ChooseDirectory(const std::string& caption, const std::string& startDirectory,
                                               void* owner) {
    DirectoryDialog dialog(OwnerWindow(owner), pathText(startDirectory));
    // An empty caption keeps the title the dialog already has.
    if (!caption.empty())
        dialog.setWindowTitle(uiText(caption));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return pathBytes(dialog.chosenDirectory());
}

std::string QtUserInteraction::ChooseOpenFile(const std::string& caption, const std::string& startDirectory,
                                              const std::string& filter, void* owner) {
    return pathBytes(
        QFileDialog::getOpenFileName(OwnerWindow(owner), uiText(caption), pathText(startDirectory), uiText(filter)));
}

std::string QtUserInteraction::ChooseSaveFile(const std::string& caption, const std::string& startName,
                                              const std::string& filter, void* owner) {
    return pathBytes(
        QFileDialog::getSaveFileName(OwnerWindow(owner), uiText(caption), pathText(startName), uiText(filter)));
}

bool QtUserInteraction::ChooseFont(FontChoice& font, void* owner) {
    QFont initial(uiText(font.faceName), font.pointSize, font.bold ? QFont::Bold : QFont::Normal, font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, OwnerWindow(owner));
    // Cancel leaves before the first write to font, so the caller's choice stays whole.
    if (!ok)
        return false;
    std::string face;
    // If the new family name cannot be converted, the old face stays while size and style still
    // change.
    if (!fromUiText(chosen.family(), face))
        face = font.faceName;
    font.faceName = face;
    // pointSize() is -1 for a font sized in pixels; the old size is kept then.
    font.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : font.pointSize;
    // DemiBold falls below this and counts as normal, Black counts as bold.
    font.bold = chosen.weight() >= QFont::Bold;
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return true;
}

bool QtUserInteraction::OpenDocument(const std::string& path) {
    // An absolute path: never taken for an option of the opener.
    return OpenWithDesktop(QFileInfo(pathText(path)).absoluteFilePath());
}

bool QtUserInteraction::OpenUrl(const std::string& url) {
    const QUrl checked(QString::fromLatin1(url), QUrl::StrictMode);
    // A URL that strict parsing rejects gives false without reaching the desktop.
    return checked.isValid() && OpenWithDesktop(checked.toString(QUrl::FullyEncoded));
}

void QtUserInteraction::Beep() { QApplication::beep(); }

} // namespace orvita
