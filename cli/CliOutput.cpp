#include "cli/CliOutput.h"

#include "platform/Charset.h"

namespace orvita::cli {

std::string ForTerminal(const std::string& win1252) {
    std::string flat;
    for (std::size_t i = 0; i < win1252.size(); ++i) {
        if (win1252[i] == '\r' && i + 1 < win1252.size() && win1252[i + 1] == '\n') {
            flat += ' ';
            ++i;
        } else {
            flat += win1252[i];
        }
    }
    return Win1252ToUtf8(flat);
}

EngineMessagePrinter::EngineMessagePrinter(std::ostream& err) : err_(err), previous_(currentEngineErrorSink()) {
    setEngineErrorSink(this);
}

EngineMessagePrinter::~EngineMessagePrinter() { setEngineErrorSink(previous_); }

void EngineMessagePrinter::ShowEngineMessage(const std::string& text, const std::string& caption) {
    ++count_;
    err_ << ForTerminal(caption) << ' ' << ForTerminal(text) << '\n';
}

} // namespace orvita::cli
