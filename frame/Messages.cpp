/*
 * Reduces the program's message boxes to one request handed to the current user interaction, so
 * replacing that object redirects them all, and forwards help calls to the help window.
 */
#include "frame/Messages.h"

#include "engine/EngineErrors.h"
#include "frame/HelpWindow.h"
#include "platform/SystemError.h"
#include "widgets/UiText.h"

namespace orvita {

MessageAnswer messageBox(QWidget* owner, const std::string& text, const std::string& caption, MessageIcon icon,
                         MessageButtons buttons) {
    return CurrentUserInteraction().ShowMessage(MessageRequest{text, caption, icon, buttons, owner});
}

MessageAnswer askYesNoCancel(QWidget* owner, const std::string& text) {
    return messageBox(owner, text, ProgramCaption, MessageIcon::Question, MessageButtons::YesNoCancel);
}

bool askYesNo(QWidget* owner, const std::string& text) {
    // Any answer but Yes counts as no.
    return messageBox(owner, text, ProgramCaption, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void warn(QWidget* owner, const std::string& text) {
    messageBox(owner, text, WarningCaption, MessageIcon::Stop, MessageButtons::Ok);
}

// The error number is passed in rather than read from errno here, since calls made before the box
// could overwrite errno. With 0 the text goes out unchanged.
void warnFailedSave(QWidget* owner, const std::string& text, int error) {
    warn(owner, error == 0 ? text : text + "\r\nGrund: " + SystemErrorText(error) + ".");
}

void showHelpIndex(QWidget* owner) { HelpWindow::showIndex(owner); }

void showHelpTopic(QWidget* owner, const std::string& topic) {
    HelpWindow::showTopic(owner, QString::fromStdString(topic));
}

} // namespace orvita
