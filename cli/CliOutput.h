#pragma once

// What the commands print and how engine messages reach the user.
//
// Three kinds of bytes meet here: the program's own texts and the tables'
// contents are Windows-1252 (Utf8 converts them), paths are the file
// system's bytes and are printed as they are, and engine messages mix both
// (MixedTextToUtf8). Whatever the source, nothing printed may drive the
// terminal: ForTerminal shows control characters as visible escapes (\x1B).
// Engine messages go to standard error as "caption text" and are counted, so
// a command can tell a failure the engine reported from success.

#include "platform/Charset.h"

#include <ostream>
#include <string>
#include <string_view>

#include "engine/EngineErrors.h"

namespace orvita::cli {

// Windows-1252 to UTF-8 (every byte has a character).
std::string Utf8(std::string_view win1252);

enum class LineBreaks {
    Join, // CR LF becomes a blank (a message is one line), LF and TAB stay
    Keep, // CR LF and LF and TAB stay (a CSV record or a memo on screen)
};

// UTF-8 for a terminal: every C0 control but LF and TAB (and CR right before
// LF with LineBreaks::Keep), DEL, every C1 control (U+0080..U+009F) and every
// byte that is not part of well-formed UTF-8 is written as \xNN.
std::string ForTerminal(std::string_view utf8, LineBreaks breaks = LineBreaks::Join);

// UTF-8 for a file or pipe: exact, except that a C1 control (U+0080..U+009F,
// the bytes Windows-1252 leaves undefined) is written as \xNN, since a
// terminal the file is later shown on would act on it.
std::string WithoutC1Controls(std::string_view utf8);

// A program text (Windows-1252) for the terminal.
inline std::string Say(std::string_view win1252) { return ForTerminal(Utf8(win1252)); }

// "path: text" for the terminal, the text Windows-1252.
std::string About(const std::string& path, std::string_view win1252);

class EngineMessagePrinter : public EngineErrorSink {
public:
    explicit EngineMessagePrinter(std::ostream& err);
    ~EngineMessagePrinter() override;
    EngineMessagePrinter(const EngineMessagePrinter&) = delete;
    EngineMessagePrinter& operator=(const EngineMessagePrinter&) = delete;

    void ShowEngineMessage(const std::string& text, const std::string& caption) override;
    int Count() const { return count_; }

private:
    std::ostream& err_;
    EngineErrorSink* previous_;
    int count_ = 0;
};

} // namespace orvita::cli
