#pragma once

// Names that come from the distribution's description file can change where
// the installer writes, so each must be one plain file name: not empty, not
// "." or "..", without '/' or '\' (the old path separator) and without
// control characters. Anything else is treated as a file that is missing.

#include <string>
#include <string_view>

namespace orvita::setup {

bool IsPlainFileName(std::string_view name);

// A file-system path as a Windows-1252 text for a message (the path's bytes
// are UTF-8; a path that is not is shown byte for byte).
std::string DisplayPath(std::string_view path);

} // namespace orvita::setup
