#pragma once

// The real user-interaction seam: Qt message boxes (German button texts come
// from the translator main loads), the "DIRDLG" directory chooser, Qt's file
// and font dialogs, the desktop's opening of documents and URLs and the beep.

#include "platform/UserInteraction.h"

#include <memory>

class QMessageBox;
class QString;
class QWidget;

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

    // A message text as the box shows it: CR LF, LF CR, CR and LF each one
    // line break.
    static QString shownText(const std::string& text);
    // The box showMessage runs: caption, text (shownText), icon and buttons
    // of the request, owned by owner; at least as wide as its caption.
    static std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request, QWidget* owner);
    // The answer for the button that closed the box (Escape: Cancel where
    // offered, otherwise the safe answer).
    static MessageAnswer answerFor(int button, MessageButtons buttons);
};

} // namespace orvita
