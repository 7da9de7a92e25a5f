#include "platform/UserInteraction.h"

#include <cstdio>

namespace orvita {
namespace {

// Used before main installs the real seam, e.g. by command-line tools.
class FallbackInteraction : public UserInteraction {
public:
    MessageAnswer ShowMessage(const MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        switch (request.buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
        }
        return MessageAnswer::Cancel;
    }
    std::string ChooseDirectory(const std::string&, const std::string&, void*) override { return {}; }
    std::string ChooseOpenFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    std::string ChooseSaveFile(const std::string&, const std::string&, const std::string&, void*) override {
        return {};
    }
    bool ChooseFont(FontChoice&, void*) override { return false; }
    bool OpenDocument(const std::string&) override { return false; }
    bool OpenUrl(const std::string&) override { return false; }
    void Beep() override {}
};

FallbackInteraction fallback;
UserInteraction* installed = nullptr;

} // namespace

UserInteraction& CurrentUserInteraction() { return installed ? *installed : fallback; }

void SetUserInteraction(UserInteraction* interaction) { installed = interaction; }

} // namespace orvita
