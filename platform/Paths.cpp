#include "platform/Paths.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace orvita {
namespace {

// Either empty, meaning no override, or a directory that already ends in '/'.
std::string configOverride;

// $variable when it names an absolute path, else the home directory's fallback.
std::string xdgDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    const std::string base = value && value[0] == '/' ? std::string(value) : UserHomeDirectory() + fallbackUnderHome;
    return WithClosingSlash(base) + "orvita/";
}

} // namespace

std::string UserHomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return WithClosingSlash(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return WithClosingSlash(entry->pw_dir);
    return "./";
}

std::string DocumentsDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome =
        config && config[0] == '/' ? WithClosingSlash(config) : UserHomeDirectory() + ".config/";
    std::ifstream dirs(configHome + "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = UserHomeDirectory() + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        if (!value.empty() && value[0] == '/')
            return WithClosingSlash(value);
    }
    return UserHomeDirectory();
}

std::string WithClosingSlash(std::string_view directory) {
    std::string text(directory);
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

std::string ConfigDirectory() {
    if (!configOverride.empty())
        return configOverride;
    return xdgDirectory("XDG_CONFIG_HOME", ".config");
}

std::string DefaultDataDirectory() { return xdgDirectory("XDG_DATA_HOME", ".local/share"); }

std::string ProgramDirectory() {
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return "./";
    buffer.resize(static_cast<std::size_t>(length));
    return buffer.substr(0, buffer.rfind('/') + 1);
}

void SetConfigDirectoryOverride(std::string_view directory) { configOverride = WithClosingSlash(directory); }

// The old override is copied before the body replaces it. Guards must end in reverse order of
// their creation, as nested scopes do, or an outer value is restored too early.
ScopedConfigDirectory::ScopedConfigDirectory(std::string_view directory) : previous_(configOverride) {
    SetConfigDirectoryOverride(directory);
}

ScopedConfigDirectory::~ScopedConfigDirectory() { configOverride = previous_; }

} // namespace orvita
