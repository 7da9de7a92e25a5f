#pragma once

// A settings file of the classic profile kind, read and written one key per
// call: sections headed by "[NAME]", then "key=value" lines, read by these
// rules (which files written by other programs of this kind rely on):
//
// - Section and key names compare without regard to ASCII letter case and
//   without the blanks (spaces, tabs) around them. The first matching section
//   and, inside it, the first matching key count.
// - A value runs to the end of its line and is returned without the blanks
//   around it; one pair of matching quotes ('...' or "...") around the whole
//   value is removed (files edited by hand carry them).
// - Lines starting with ';' are comments; lines before the first section and
//   lines without '=' are kept but never match.
// - Lines may end in CR LF or LF. Bytes are taken as they are (the program's
//   texts are Windows-1252); nothing is converted.
//
// Writing rewrites the whole file (it is small) and keeps every other line
// byte for byte, in order; only line ends become CR LF, as Windows programs
// write them. A changed key keeps its line and its spelling in the file; a new
// key goes after the last key line of its section (before the blank lines
// that separate it from the next one); a new section is appended at the end,
// after one blank line.
//
// Values are written so they read back exactly:
// - CR and LF in a value are dropped, so a value never spills onto a second
//   line where it would read as a key of its own.
// - A value with blanks at either end, or one that starts and ends with the
//   same quote character, is written inside double quotes, which the reading
//   rule above removes again.
//
// Each write is on disk when the call returns and is atomic: the new content
// goes to a temporary file in the same directory, is flushed with fsync and
// then renamed over the old file, so a crash leaves either the old or the new
// file, never half of one. The directory is created (mode 0700, like mkdir -p)
// on the first write. A failed write returns false and leaves the old file as
// it was.
//
// Nothing is cached: every call reads the file afresh, because other programs
// (the installer, an editor) may change it between calls. A missing or
// unreadable file reads as an empty one: every key is missing.

#include <optional>
#include <string>
#include <string_view>

namespace orvita {

class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // The value of the key, or nothing when the file, section or key is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;

    // Sets the key (adding section and key when missing). False when the file
    // could not be written, or when a name cannot be written as one: empty,
    // with a line break, a section name with ']', a key with '=' or starting
    // with ';' or '['.
    bool Write(std::string_view section, std::string_view key, std::string_view value) const;

    // Removes the key's lines from the section (all of them, should the key
    // stand there twice). True when the key is gone afterwards, also when it
    // never was there.
    bool Remove(std::string_view section, std::string_view key) const;

private:
    std::string path_;
};

} // namespace orvita
