#pragma once

// The table engine's one error channel. The engine never shows anything
// itself: it hands a text and a caption to the installed sink. The program's
// main installs a sink that shows a message box (OK button only); tests
// install a recording sink. Without a sink, messages go to stderr.
//
// Texts are Windows-1252 byte strings, exactly as the program shows them.

#include <optional>
#include <string>
#include <vector>

namespace orvita {

class EngineErrorSink {
public:
    virtual ~EngineErrorSink() = default;
    virtual void ShowEngineMessage(const std::string& text, const std::string& caption) = 0;
};

// Installs a sink (nullptr: back to stderr). The caller keeps ownership.
void SetEngineErrorSink(EngineErrorSink* sink);
EngineErrorSink* CurrentEngineErrorSink();

// The message table by code; no value for a code without an entry.
// 902 has an entry with an empty text.
std::optional<std::string> EngineErrorText(int code);

// Shows the text of code with caption as the title. A code without an entry
// shows nothing. The engine uses 601 (formula), 603 and 605 (field numbers);
// 903/904/905 are the cursor's status values and are not reported by it.
void ReportEngineError(int code, const std::string& caption);

// Free-text warnings (a file that is no dBase III file, damaged headers,
// existing files); caption "Warnung!" as a rule.
void ReportEngineMessage(const std::string& text, const std::string& caption);

inline constexpr const char* WarningCaption = "Warnung!";

// Keeps every message for inspection and installs itself for its lifetime.
class RecordingEngineErrorSink : public EngineErrorSink {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    RecordingEngineErrorSink();
    ~RecordingEngineErrorSink() override;
    RecordingEngineErrorSink(const RecordingEngineErrorSink&) = delete;
    RecordingEngineErrorSink& operator=(const RecordingEngineErrorSink&) = delete;

    void ShowEngineMessage(const std::string& text, const std::string& caption) override;
    const std::vector<Message>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    EngineErrorSink* previous_;
    std::vector<Message> messages_;
};

} // namespace orvita
