#include "setup/SetupUserInteraction.h"

#include "setup/SetupDirectoryDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiText.h"

#include <QApplication>

namespace orvita::setup {

MessageAnswer SetupUserInteraction::showMessage(const MessageRequest& request) { return ShowMessageBox(request); }

std::string SetupUserInteraction::chooseDirectory(const std::string& caption, const std::string& startDirectory,
                                                  void* owner) {
    SetupDirectoryDialog dialog(OwnerWindow(owner), pathText(startDirectory));
    if (!caption.empty())
        dialog.setWindowTitle(uiText(caption));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return pathBytes(dialog.chosenDirectory());
}

void SetupUserInteraction::beep() { QApplication::beep(); }

} // namespace orvita::setup
