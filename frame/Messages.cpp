#include "frame/Messages.h"

#include "engine/EngineErrors.h"
#include "frame/HelpWindow.h"

namespace orvita {

MessageAnswer askYesNoCancel(QWidget* owner, const std::string& text) {
    return ShowMessage(text, ProgramCaption, MessageIcon::Question, MessageButtons::YesNoCancel, owner);
}

bool askYesNo(QWidget* owner, const std::string& text) {
    return ShowMessage(text, ProgramCaption, MessageIcon::Question, MessageButtons::YesNo, owner) ==
           MessageAnswer::Yes;
}

void warn(QWidget* owner, const std::string& text) {
    ShowMessage(text, WarningCaption, MessageIcon::Stop, MessageButtons::Ok, owner);
}

void showHelpIndex(QWidget* owner) { HelpWindow::showIndex(owner); }

} // namespace orvita
