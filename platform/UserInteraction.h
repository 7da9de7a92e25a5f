#pragma once

// The user-interaction seam: everything the program asks of the user outside
// its own windows goes through the installed UserInteraction — message boxes
// with their answers, the directory, file and font choosers, opening a
// document with its associated program or a URL with the desktop's handler,
// and the beep. The program's main
// installs the real one (frame/QtUserInteraction.h); tests install a
// ScriptedUserInteraction that records what was asked and gives scripted
// answers, so no test ever waits on a modal dialog.
//
// Texts are Windows-1252 byte strings, like every text of the core; paths are
// the file system's own bytes. The owner is the window that should own a
// dialog (an opaque handle; nullptr for none).

#include <string>

namespace orvita {

enum class MessageIcon { None, Stop, Question, Information, Exclamation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    void* owner = nullptr;
    // When set, shown on the Yes and No buttons in place of "Ja" and "Nein"
    // (a question whose answers are actions, such as "Anlegen").
    std::string yesText = {};
    std::string noText = {};
};

// A font as the font chooser offers and returns it.
struct FontChoice {
    std::string faceName;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;

    // The chosen directory with a closing '/'; empty when cancelled.
    virtual std::string ChooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) = 0;
    // The chosen file; empty when cancelled. filter is a list such as
    // "dBASE-Tabellen (*.dbf)".
    virtual std::string ChooseOpenFile(const std::string& caption, const std::string& startDirectory,
                                       const std::string& filter, void* owner) = 0;
    virtual std::string ChooseSaveFile(const std::string& caption, const std::string& startName,
                                       const std::string& filter, void* owner) = 0;
    // Shows font as the preselection; on true it holds the choice.
    virtual bool ChooseFont(FontChoice& font, void* owner) = 0;

    // Opens the document with the program the desktop associates with it.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Hands a URL (such as "tel:+492211234") to the desktop's handler for its
    // scheme; the caller builds it from checked parts only.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Beep() = 0;
};

// The installed seam; without one, a fallback that writes messages to stderr,
// answers Cancel or No and chooses nothing.
UserInteraction& CurrentUserInteraction();

// Installs a seam (nullptr: back to the fallback). The caller keeps ownership.
void SetUserInteraction(UserInteraction* interaction);

} // namespace orvita
