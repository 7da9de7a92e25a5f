#pragma once

// Texts between a calendar file (UTF-8, LF line breaks, file URLs) and the
// tables (Windows-1252, CR LF, plain paths).

#include <optional>
#include <string>
#include <string_view>

namespace orvita {

// UTF-8 to Windows-1252; LF and CR LF become CR LF. A character Windows-1252
// cannot hold becomes its nearest form (platform/NearestText.h; '?' where it
// has none), a byte that is not part of well-formed UTF-8 is taken as a
// Windows-1252 byte; replaced tells that either happened.
struct StoredText {
    std::string text;
    bool replaced = false;
};
StoredText StoredTextOf(std::string_view utf8);

// The text as well-formed UTF-8: a byte that is not part of well-formed
// UTF-8 is taken as a Windows-1252 byte (mended tells that one was).
std::string WellFormedUtf8(std::string_view bytes, bool& mended);

// A Windows-1252 absolute path as a file URL: file:///home/anna/Brief%20M%C3%A4rz.odt.
std::string FileUrl(std::string_view win1252Path);

// The Windows-1252 path a file URL names: "file:" with no host or
// "localhost", an absolute path, no control characters, every character one
// Windows-1252 holds. nullopt for anything else (an http URL, say).
std::optional<std::string> PathOfFileUrl(std::string_view url);

} // namespace orvita
