#pragma once

// The real user-interaction seam: the message boxes of widgets/MessageBoxes.h,
// the "DIRDLG" directory chooser, Qt's file and font dialogs, the desktop's
// opening of documents and URLs and the beep.

#include "platform/UserInteraction.h"

namespace orvita {

class QtUserInteraction : public UserInteraction {
public:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::string chooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) override;
    std::string chooseOpenFile(const std::string& caption, const std::string& startDirectory, const std::string& filter,
                               void* owner) override;
    std::string chooseSaveFile(const std::string& caption, const std::string& startName, const std::string& filter,
                               void* owner) override;
    bool chooseFont(FontChoice& font, void* owner) override;
    bool openDocument(const std::string& path) override;
    bool openUrl(const std::string& url) override;
    void beep() override;
};

} // namespace orvita
