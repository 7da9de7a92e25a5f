#include "platform/ScriptedUserInteraction.h"

namespace orvita {
namespace {

MessageAnswer safeAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

std::string takeFront(std::deque<std::string>& queue) {
    // An empty string is what a cancelled chooser returns, so an exhausted script needs no special
    // case.
    if (queue.empty())
        return {};
    std::string front = queue.front();
    queue.pop_front();
    return front;
}

} // namespace

ScriptedUserInteraction::ScriptedUserInteraction() : previous_(&CurrentUserInteraction()) { SetUserInteraction(this); }

ScriptedUserInteraction::~ScriptedUserInteraction() { SetUserInteraction(previous_); }

void ScriptedUserInteraction::Clear() {
    answers_.clear();
    directories_.clear();
    files_.clear();
    messages_.clear();
    documents_.clear();
    urls_.clear();
    fileStarts_.clear();
    saveStarts_.clear();
    beeps_ = 0;
    directoryRequests_ = 0;
}

MessageAnswer ScriptedUserInteraction::ShowMessage(const MessageRequest& request) {
    messages_.push_back(request);
    if (answers_.empty())
        return safeAnswer(request.buttons);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::string ScriptedUserInteraction::ChooseDirectory(const std::string&, const std::string&, void*) {
    ++directoryRequests_;
    return takeFront(directories_);
}

std::string ScriptedUserInteraction::ChooseOpenFile(const std::string&, const std::string& startDirectory,
                                                    const std::string&, void*) {
    fileStarts_.push_back(startDirectory);
    return takeFront(files_);
}

std::string ScriptedUserInteraction::ChooseSaveFile(const std::string&, const std::string& startName,
                                                    const std::string&, void*) {
    saveStarts_.push_back(startName);
    return takeFront(files_);
}

bool ScriptedUserInteraction::ChooseFont(FontChoice&, void*) { return false; }

bool ScriptedUserInteraction::OpenDocument(const std::string& path) {
    documents_.push_back(path);
    return !refuseDocuments_;
}

bool ScriptedUserInteraction::OpenUrl(const std::string& url) {
    urls_.push_back(url);
    return !refuseUrls_;
}

} // namespace orvita
