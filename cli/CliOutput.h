#pragma once

// What the commands print and how engine messages reach the user. Texts in
// the engine are Windows-1252; the terminal gets UTF-8. Engine messages go to
// standard error as "caption text" and are counted, so a command can tell a
// failure the engine reported from success.

#include <ostream>
#include <string>

#include "engine/EngineErrors.h"

namespace orvita::cli {

// Windows-1252 text for the terminal: UTF-8, CR LF turned into a blank.
std::string ForTerminal(const std::string& win1252);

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
