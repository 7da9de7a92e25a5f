/*
 * Puts the installer's questions to the user in modal Qt dialogs, translating between the
 * toolkit-free request types and Qt's own. A dialog call blocks until the user is done:
 * showMessage maps icon and buttons on the way in and the pressed button on the way out, while
 * chooseDirectory converts paths in both directions.
 */
#include "setup/SetupUserInteraction.h"

#include "setup/SetupDirectoryDialog.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QMessageBox>

namespace orvita::setup {
namespace {

// The cast checks nothing, so an owner that is not null must be a widget. Without one the active
// window, which may be null, becomes the parent.
QWidget* ownerWidget(void* owner) { return owner ? static_cast<QWidget*>(owner) : QApplication::activeWindow(); }

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer SetupUserInteraction::showMessage(const MessageRequest& request) {
    // The message texts break lines with \r\n, while Qt needs only \n.
    QMessageBox box(qtIcon(request.icon), uiText(request.caption),
                    uiText(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    qtButtons(request.buttons), ownerWidget(request.owner));
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    // A pressed Cancel button ends up here too and gets Cancel from the choice below, since it
    // occurs only in the two button sets that have it.
    default: break;
    }
    // Escape or the window's close button: the safe answer.
    return request.buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                      : MessageAnswer::Cancel;
}

std::string SetupUserInteraction::chooseDirectory(const std::string& caption, const std::string& startDirectory,
                                                  void* owner) {
    SetupDirectoryDialog dialog(ownerWidget(owner), pathText(startDirectory));
    // The dialog's constructor has already set a title, so this must follow it; an empty caption
    // keeps that title.
    if (!caption.empty())
        dialog.setWindowTitle(uiText(caption));
    // An empty string can stand for a cancelled dialog because a chosen directory has at least its
    // closing '/'.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return pathBytes(dialog.chosenDirectory());
}

void SetupUserInteraction::beep() { QApplication::beep(); }

} // namespace orvita::setup
