#pragma once

// The real user-interaction seam: the message boxes of widgets/MessageBoxes.h,
// the "DIRDLG" directory chooser, Qt's file and font dialogs, the desktop's
// opening of documents and URLs and the beep.

#include "platform/UserInteraction.h"

namespace orvita {

class QtUserInteraction : public UserInteraction {
public:
    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::string ChooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) override;
    std::string ChooseOpenFile(const std::string& caption, const std::string& startDirectory, const std::string& filter,
                               void* owner) override;
    std::string ChooseSaveFile(const std::string& caption, const std::string& startName, const std::string& filter,
                               void* owner) override;
    bool ChooseFont(FontChoice& font, void* owner) override;
    bool OpenDocument(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    void Beep() override;
};

} // namespace orvita
