#pragma once

// The installer's real user-interaction seam: the program's message boxes
// (widgets/MessageBoxes.h) and its own "DIRDLG". The installer opens no
// files, fonts or documents, so those choosers choose nothing.

#include "platform/UserInteraction.h"

namespace orvita::setup {

class SetupUserInteraction : public UserInteraction {
public:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::string chooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) override;
    std::string chooseOpenFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    std::string chooseSaveFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    bool chooseFont(FontChoice&, void*) override { return false; }
    bool openDocument(const std::string&) override { return false; }
    bool openUrl(const std::string&) override { return false; }
    void beep() override;
};

} // namespace orvita::setup
