/*
 * Turns parsed group commands into files of the user's XDG menu. Connect prepares the three target
 * directories and has to succeed before Execute does anything. Execute first reads the whole text
 * into groups and then has each one written: the desktop entries, then the .directory and .menu
 * files that tie them together. Paths written and the first failure stay in the object for the
 * caller to ask about.
 */
#include "setup/XdgMenuShell.h"

#include "platform/AtomicFile.h"
#include "platform/Charset.h"
#include "platform/Paths.h"
#include "setup/GroupCommands.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita::setup {
namespace {

constexpr const char* filePrefix = "orvita-";
constexpr const char* entryPrefix = "de.orvita.";

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

std::string xdgBase(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return WithClosingSlash(value);
    return WithClosingSlash(homeDirectory()) + fallbackUnderHome;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one. A
        // Windows-1252 "ä" (E4) before an ASCII letter looks like a three-byte start and fails,
        // while the UTF-8 pair C3 A4 passes.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // C0 and C1 could only begin an overlong form of an ASCII character. The last test keeps
        // the loop below inside the text.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A string value of a desktop entry: one line, backslash escaped.
std::string entryValue(std::string_view text) {
    // Control characters other than the three escaped ones are dropped. The unsigned comparison
    // lets bytes from 0x80 up pass, and with them UTF-8 text; a signed char would be negative
    // there and vanish.
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else if (static_cast<unsigned char>(c) >= 0x20)
            value += c;
    }
    return value;
}

std::string xmlText(std::string_view text) {
    // Meant for text between tags: quotes stay as they are, so the result does not fit an
    // attribute value.
    std::string value;
    for (const char c : text) {
        if (c == '&')
            value += "&amp;";
        else if (c == '<')
            value += "&lt;";
        else if (c == '>')
            value += "&gt;";
        else if (static_cast<unsigned char>(c) >= 0x20)
            value += c;
    }
    return value;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // Directories usually carry the execute bit too, hence the test for a regular file. stat
    // follows symbolic links, so a link to a program counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string baseNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // Cuts at the last dot: "a.tar.gz" becomes "a.tar". A leading dot belongs to the name, so
    // ".profile" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<std::string> iconBeside(const std::string& path) {
    // Keeps the path up to and including the last '/'. For /opt/x/orvita.sh the candidates are
    // /opt/x/orvita.png, then /opt/x/orvita.svg; the first regular file wins.
    const std::string stem = path.substr(0, path.rfind('/') + 1) + withoutExtension(baseNameOf(path));
    for (const char* extension : {".png", ".svg"}) {
        struct stat st {};
        if (::stat((stem + extension).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return stem + extension;
    }
    return std::nullopt;
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

MenuLocations UserMenuLocations() {
    const std::string data = xdgBase("XDG_DATA_HOME", ".local/share/");
    const std::string config = xdgBase("XDG_CONFIG_HOME", ".config/");
    return {data + "applications/", data + "desktop-directories/", config + "menus/applications-merged/"};
}

std::string MenuFileName(std::string_view name) {
    // "Möbel & Co." becomes "m-bel-co": a '-' is added only after a letter or digit, so runs
    // collapse and none leads, and a trailing one is removed below. The result holds nothing but
    // a-z, 0-9 and '-', which is why writeGroup can put it into paths and XML unescaped.
    std::string result;
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            result += c;
        else if (c >= 'A' && c <= 'Z')
            result += static_cast<char>(c - 'A' + 'a');
        else if (!result.empty() && result.back() != '-')
            result += '-';
    }
    while (!result.empty() && result.back() == '-')
        result.pop_back();
    return result.empty() ? "gruppe" : result;
}

std::string DesktopExecValue(std::string_view path) {
    // /opt/50%/run becomes env "/opt/50%%/run".
    return (path.find('%') == std::string_view::npos ? "" : "env ") + DesktopExecArgument(path);
}

std::string DesktopExecArgument(std::string_view path) {
    bool plain = true;
    for (const char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("/._-+").find(c) != std::string_view::npos))
            plain = false;
    std::string argument;
    if (plain) {
        argument = path;
    } else {
        // Inside quotes ", `, $ and \ take a backslash.
        argument = "\"";
        for (const char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                argument += '\\';
            argument += c;
        }
        argument += '"';
    }
    // A literal % is doubled (field codes); then the general string escape.
    std::string value;
    // Runs over the quoted text, so a backslash added above is doubled as well: /opt/a$b is first
    // "/opt/a\$b" and ends as "/opt/a\\$b". The two passes cannot change places.
    for (const char c : argument) {
        if (c == '%')
            value += "%%";
        else if (c == '\\')
            value += "\\\\";
        else
            value += c;
    }
    return value;
}

bool XdgMenuShell::usable(const std::string& directory) {
    std::error_code error;
    // Each later check runs only while no error is set, so the first cause is the one reported. A
    // directory that already exists is no error here.
    std::filesystem::create_directories(directory, error);
    if (!error && !std::filesystem::is_directory(directory, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && ::access(directory.c_str(), W_OK | X_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error)
        return true;
    failedPath_ = directory;
    error_ = error.value();
    return false;
}

bool XdgMenuShell::Connect() {
    // Stops at the first location that fails, so failedPath_ names that one and the later
    // directories are not created.
    connected_ = usable(locations_.applications) && usable(locations_.directories) && usable(locations_.mergedMenus);
    return connected_;
}

std::string XdgMenuShell::EntryPath(const std::string& itemPath) const {
    // Has to build the name as writeGroup does for the first item with that base name:
    // /opt/x/Orvita.sh gives de.orvita.orvita.desktop.
    return locations_.applications + entryPrefix + MenuFileName(withoutExtension(baseNameOf(itemPath))) + ".desktop";
}

std::string EntryDirectory(const std::string& entryPath) {
    std::ifstream in(entryPath);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("Path="))
            return WithClosingSlash(line.substr(5));
    return {};
}

bool XdgMenuShell::Execute(std::string_view commandText) {
    if (!connected_)
        return false;
    const auto commands = ParseGroupCommandText(commandText);
    if (!commands)
        return false;
    // All groups are collected before the first file is written, so a text refused below leaves
    // nothing behind.
    std::vector<Group> groups;
    for (const GroupCommand& c : *commands) {
        if (c.name == "CreateGroup" && !c.arguments.empty()) {
            groups.push_back({c.arguments[0], {}});
        } else if (c.name == "AddItem" && !c.arguments.empty() && !groups.empty()) {
            groups.back().items.push_back(c.arguments[0]);
        } else {
            // Unknown commands, commands without arguments and an AddItem before the first
            // CreateGroup end here.
            return false;
        }
    }
    // In the loop writeGroup stands before ok, so the remaining groups are still written after one
    // has failed.
    bool ok = true;
    for (const Group& group : groups)
        ok = writeGroup(group) && ok;
    return ok;
}

bool XdgMenuShell::write(const std::string& path, const std::string& content) {
    int error = 0;
    const bool ok =
        WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, &error);
    if (ok) {
        written_.push_back(path);
    } else if (failedPath_.empty()) {
        failedPath_ = path;
        error_ = error;
    }
    return ok;
}

bool XdgMenuShell::writeGroup(const Group& group) {
    // Group names are Windows-1252 like every text of the program; desktop
    // files are UTF-8.
    const std::string title = Win1252ToUtf8(group.name);
    const std::string stem = filePrefix + MenuFileName(group.name);
    std::optional<std::string> groupIcon;

    bool ok = true;
    std::vector<std::string> entryIds;
    std::set<std::string> taken;
    for (const std::string& item : group.items) {
        // An entry needs an absolute path in UTF-8. A bad item is skipped and makes the result
        // false, but the rest of the group is still written.
        if (item.empty() || item.front() != '/' || !isValidUtf8(item)) {
            ok = false;
            continue;
        }
        const std::string base = withoutExtension(baseNameOf(item));
        std::string id = entryPrefix + MenuFileName(base);
        // Two items can share a base name: /a/run.sh and /b/run.py become de.orvita.run and
        // de.orvita.run-2. The set holds the ids without ".desktop".
        for (int n = 2; taken.count(id); ++n)
            id = entryPrefix + MenuFileName(base) + "-" + std::to_string(n);
        taken.insert(id);
        id += ".desktop";

        const std::optional<std::string> icon = iconBeside(item);
        if (icon && !groupIcon)
            groupIcon = icon;
        const bool executable = isExecutableFile(item);
        std::string entry = "[Desktop Entry]\nType=Application\n";
        entry += "Name=" + entryValue(sameLetters(base, group.name) ? title : base) + "\n";
        // With xdg-open the path is an ordinary argument and not the program, so a '%' needs no
        // env here.
        entry += "Exec=" + (executable ? DesktopExecValue(item) : "xdg-open " + DesktopExecArgument(item)) + "\n";
        entry += "Path=" + entryValue(item.substr(0, item.rfind('/') + 1)) + "\n";
        if (icon)
            entry += "Icon=" + entryValue(*icon) + "\n";
        entry += "Terminal=false\n";
        if (executable)
            entry += "StartupWMClass=" + entryValue(baseNameOf(item)) + "\n";
        if (write(locations_.applications + id, entry))
            entryIds.push_back(id);
        else
            ok = false;
    }

    std::string directory = "[Desktop Entry]\nType=Directory\nName=" + entryValue(title) + "\n";
    if (groupIcon)
        directory += "Icon=" + entryValue(*groupIcon) + "\n";
    ok = write(locations_.directories + stem + ".directory", directory) && ok;

    // The outer menu bears the name of the applications menu, so merging places the inner one, the
    // group, inside it. Only entries that were really written are listed.
    std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n";
    menu += "    <Name>" + xmlText(title) + "</Name>\n";
    menu += "    <Directory>" + stem + ".directory</Directory>\n    <Include>\n";
    for (const std::string& id : entryIds)
        menu += "      <Filename>" + id + "</Filename>\n";
    menu += "    </Include>\n  </Menu>\n</Menu>\n";
    ok = write(locations_.mergedMenus + stem + ".menu", menu) && ok;
    return ok;
}

} // namespace orvita::setup
