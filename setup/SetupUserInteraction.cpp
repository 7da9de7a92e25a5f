#include "setup/SetupUserInteraction.h"

#include "setup/SetupTexts.h"
#include "widgets/DirectoryDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiText.h"

#include <QApplication>

namespace orvita::setup {

MessageAnswer SetupUserInteraction::ShowMessage(const MessageRequest& request) { return ShowMessageBox(request); }

std::string SetupUserInteraction::ChooseDirectory(const std::string& caption, const std::string& startDirectory,
                                                  void* owner) {
    DirectoryDialog dialog(OwnerWindow(owner), pathText(startDirectory), CaptionMessage);
    if (!caption.empty())
        dialog.setWindowTitle(uiText(caption));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return pathBytes(dialog.chosenDirectory());
}

void SetupUserInteraction::Beep() { QApplication::beep(); }

} // namespace orvita::setup
