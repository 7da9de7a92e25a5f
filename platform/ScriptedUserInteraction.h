#pragma once

// The user-interaction seam for tests: installs itself for its lifetime,
// records every message box, chooser and document asked for, and answers
// from scripts. A message box with no scripted answer left gets the safe
// answer (Ok for an Ok box, otherwise No for yes/no and Cancel for the rest),
// and a chooser with none left is cancelled, so an unexpected question never
// hangs a test and shows up in Messages().

#include "platform/UserInteraction.h"

#include <deque>
#include <string>
#include <vector>

namespace orvita {

class ScriptedUserInteraction : public UserInteraction {
public:
    ScriptedUserInteraction();
    ~ScriptedUserInteraction() override;
    ScriptedUserInteraction(const ScriptedUserInteraction&) = delete;
    ScriptedUserInteraction& operator=(const ScriptedUserInteraction&) = delete;

    // Answers in the order the boxes come.
    void AnswerNext(MessageAnswer answer) { answers_.push_back(answer); }
    void ChooseNextDirectory(const std::string& directory) { directories_.push_back(directory); }
    void ChooseNextFile(const std::string& path) { files_.push_back(path); }
    // From now on the desktop finds no program for a document (still recorded).
    void RefuseDocuments(bool refuse) { refuseDocuments_ = refuse; }
    // From now on the desktop finds no program for a URL (still recorded).
    void RefuseUrls(bool refuse) { refuseUrls_ = refuse; }

    const std::vector<MessageRequest>& Messages() const { return messages_; }
    const std::vector<std::string>& OpenedDocuments() const { return documents_; }
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    int Beeps() const { return beeps_; }
    int DirectoryRequests() const { return directoryRequests_; }
    // Where the file choosers were asked to start, in order.
    const std::vector<std::string>& FileStartDirectories() const { return fileStarts_; }
    // The names the save choosers proposed, in order.
    const std::vector<std::string>& SaveStartNames() const { return saveStarts_; }
    void Clear();

    MessageAnswer ShowMessage(const MessageRequest& request) override;
    std::string ChooseDirectory(const std::string& caption, const std::string& startDirectory, void* owner) override;
    std::string ChooseOpenFile(const std::string& caption, const std::string& startDirectory, const std::string& filter,
                               void* owner) override;
    std::string ChooseSaveFile(const std::string& caption, const std::string& startName, const std::string& filter,
                               void* owner) override;
    bool ChooseFont(FontChoice& font, void* owner) override;
    bool OpenDocument(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    void Beep() override { ++beeps_; }

private:
    UserInteraction* previous_;
    std::deque<MessageAnswer> answers_;
    std::deque<std::string> directories_;
    std::deque<std::string> files_;
    std::vector<MessageRequest> messages_;
    std::vector<std::string> documents_;
    std::vector<std::string> urls_;
    std::vector<std::string> fileStarts_;
    std::vector<std::string> saveStarts_;
    bool refuseDocuments_ = false;
    bool refuseUrls_ = false;
    int beeps_ = 0;
    int directoryRequests_ = 0;
};

} // namespace orvita
