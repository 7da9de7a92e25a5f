/*
 * Routes the table engine's messages through one process-wide sink pointer, falling back to stderr
 * while that pointer is null. A code is first turned into its text, so coded and free-text
 * messages leave by the same path. The recording sink swaps itself into the pointer and puts the
 * earlier one back when destroyed.
 */
#include "engine/EngineErrors.h"

#include <cstdio>

namespace orvita {

namespace {
// Not owned: a sink has to stay alive until another one, or nullptr, is installed.
EngineErrorSink* installedSink = nullptr;

struct MessageEntry {
    int code;
    const char* text;
};

// The texts as the program has always shown them, typing errors included.
constexpr MessageEntry messageTable[] = {
    {501, "Fehler im DBASE Zahlen oder Datenfeld!"},
    {601, "Fehler in Formel!"},
    {602, "Ung\xFClter Feldname!"},
    {603, "Ung\xFCltige Feldnummer"},
    {604, "Ung\xFClteger Feldname"},
    {605, "Ung\xFClteger Feldname"},
    {710, "Ung\xFClteger EDITORZEIGER"},
    {901, "Ung\xFCltige Indexdatei"},
    {902, ""},
    {903, "Recordnumber out of range!"},
    {904, "Cannot access record<1!"},
    {905, "Operation on empty Table!"},
};
} // namespace

void SetEngineErrorSink(EngineErrorSink* sink) { installedSink = sink; }

EngineErrorSink* CurrentEngineErrorSink() { return installedSink; }

std::optional<std::string> EngineErrorText(int code) {
    for (const MessageEntry& entry : messageTable)
        if (entry.code == code)
            return std::string(entry.text);
    return std::nullopt;
}

void ReportEngineError(int code, const std::string& caption) {
    const std::optional<std::string> text = EngineErrorText(code);
    if (text)
        ReportEngineMessage(*text, caption);
}

void ReportEngineMessage(const std::string& text, const std::string& caption) {
    if (installedSink) {
        installedSink->ShowEngineMessage(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// The initializer reads the current sink before the body replaces it. Nested recorders must be
// destroyed in reverse order, or a destructor would reinstall one that is already gone.
RecordingEngineErrorSink::RecordingEngineErrorSink() : previous_(CurrentEngineErrorSink()) { SetEngineErrorSink(this); }

RecordingEngineErrorSink::~RecordingEngineErrorSink() { SetEngineErrorSink(previous_); }

void RecordingEngineErrorSink::ShowEngineMessage(const std::string& text, const std::string& caption) {
    messages_.push_back({text, caption});
}

} // namespace orvita
