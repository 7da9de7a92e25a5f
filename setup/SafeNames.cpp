/*
 * Tests names byte by byte, letting UTF-8 letters through because control bytes are compared as
 * unsigned, and turns paths into message text, falling back to the original bytes.
 */
#include "setup/SafeNames.h"

#include "platform/Charset.h"

namespace orvita::setup {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string DisplayPath(std::string_view path) {
    std::string text;
    if (Utf8ToWin1252(path, text))
        return text;
    return std::string(path);
}

} // namespace orvita::setup
