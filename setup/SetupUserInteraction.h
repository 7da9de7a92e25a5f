#pragma once

// The installer's real user-interaction seam: the program's message boxes
// (widgets/MessageBoxes.h) and its own "DIRDLG". The installer opens no
// files, fonts or documents, so those choosers choose nothing.

#include "platform/UserInteraction.h"

namespace orvita::setup {

class SetupUserInteraction : public UserInteraction {
public:
    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::string ChooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) override;
    std::string ChooseOpenFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    std::string ChooseSaveFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    bool ChooseFont(FontChoice&, void*) override { return false; }
    bool OpenDocument(const std::string&) override { return false; }
    bool OpenUrl(const std::string&) override { return false; }
    void Beep() override;
};

} // namespace orvita::setup
