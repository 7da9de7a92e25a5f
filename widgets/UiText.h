#pragma once

// The one crossing between the core's Windows-1252 texts and Qt's strings.
// Every text the program shows passes uiText(); every text typed into a
// widget comes back through fromUiText(), which refuses characters that
// Windows-1252 cannot hold instead of storing something else.

#include <QString>

#include <string>
#include <string_view>

namespace orvita {

QString uiText(std::string_view win1252);

// False, leaving win1252 unchanged, when the text holds a character that
// Windows-1252 cannot hold.
bool fromUiText(const QString& text, std::string& win1252);

// File-system paths are bytes of their own, not Windows-1252.
QString pathText(const std::string& path);
std::string pathBytes(const QString& path);

// A path (the file system's bytes) for a message text: Windows-1252 where
// it can be, '?' for a character it cannot hold. For showing only.
std::string ShownPath(const std::string& path);

} // namespace orvita
