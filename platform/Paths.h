#pragma once

// Where the program finds its files. Directories are returned with a closing
// '/', so a file name can be appended directly.
//
// - ConfigDirectory: the settings live in $XDG_CONFIG_HOME/orvita/ (default
//   ~/.config/orvita/), per user; it is created when the settings file is
//   first written.
// - ProgramDirectory: the directory of the running executable.
// - DefaultDataDirectory: $XDG_DATA_HOME/orvita/ (default ~/.local/share/orvita/),
//   because an installed program's own directory is not writable.
//
// An XDG variable that is unset, empty or not an absolute path is ignored, as
// the XDG rules ask. Without $HOME the home directory comes from the user
// database.
//
// Tests redirect the config directory with ScopedConfigDirectory, so they
// never read or write the real settings of the user running them.

#include <string>
#include <string_view>

namespace orvita {

std::string ConfigDirectory();
std::string ProgramDirectory();
std::string DefaultDataDirectory();
// $HOME, else the user database's home directory; with a closing '/'.
std::string UserHomeDirectory();
// The user's documents directory as the desktop names it: XDG_DOCUMENTS_DIR
// in $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/), "$HOME" in it
// standing for the home directory; the home directory itself when that file
// names none or no absolute path. With a closing '/'.
std::string DocumentsDirectory();

// The text with a '/' at its end (an empty text stays empty).
std::string WithClosingSlash(std::string_view directory);

// Makes ConfigDirectory() return the given directory (a closing '/' is added);
// an empty text goes back to the normal place.
void SetConfigDirectoryOverride(std::string_view directory);

// Redirects the config directory for the guard's lifetime, then restores the
// previous setting.
class ScopedConfigDirectory {
public:
    explicit ScopedConfigDirectory(std::string_view directory);
    ~ScopedConfigDirectory();
    ScopedConfigDirectory(const ScopedConfigDirectory&) = delete;
    ScopedConfigDirectory& operator=(const ScopedConfigDirectory&) = delete;

private:
    std::string previous_;
};

} // namespace orvita
