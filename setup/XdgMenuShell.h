#pragma once

// What takes the menu-group command text on this desktop: the user's XDG menu.
// A group becomes
//   $XDG_DATA_HOME/desktop-directories/orvita-<group>.directory   its name,
//   $XDG_CONFIG_HOME/menus/applications-merged/orvita-<group>.menu
//                                           a submenu of the applications menu,
//   $XDG_DATA_HOME/applications/de.orvita.<item>.desktop   one per item,
// where <group> and <item> are the names made safe for a file name, so the
// program's entry has the desktop id the package's has and the running
// program announces (de.orvita.orvita), and a user's own installation stands
// in for the package's. An entry is listed only in its group's submenu (it
// carries no categories, which would list it a second time). An item whose
// base name is the group's name is named as the group is ("ORVITA"), others
// by their base name. An executable item is started directly, with
// StartupWMClass its base name; any other file is opened with xdg-open. An
// item's icon is a .png or .svg file of the same base name beside it, when
// there is one. Path= names the item's directory: it tells which
// installation an entry belongs to.
//
// The XDG variables count only when they hold an absolute path; otherwise
// ~/.local/share and ~/.config serve. Nothing is written anywhere else.

#include <string>
#include <string_view>
#include <vector>

namespace orvita::setup {

struct MenuLocations {
    std::string applications; // each with a closing '/'
    std::string directories;
    std::string mergedMenus;
};

MenuLocations UserMenuLocations();

class XdgMenuShell {
public:
    XdgMenuShell() : locations_(UserMenuLocations()) {}

    // Makes the three locations; false (no partner for the command text) when
    // one cannot be made or written to (failedPath() and error() tell which
    // and why).
    bool Connect();

    // Carries out "[CreateGroup(...)][AddItem(...)]..."; false when the text
    // holds anything else or a file cannot be written (what was written stays).
    bool Execute(std::string_view commandText);

    // The entry file an item of a group gets.
    std::string EntryPath(const std::string& itemPath) const;

    const MenuLocations& locations() const { return locations_; }
    // Every file written so far, full paths.
    const std::vector<std::string>& writtenFiles() const { return written_; }
    // The directory or file that failed, with the errno value; empty/0 when
    // the text itself was refused.
    const std::string& failedPath() const { return failedPath_; }
    int error() const { return error_; }

private:
    struct Group {
        std::string name;
        std::vector<std::string> items;
    };
    bool writeGroup(const Group& group);
    bool write(const std::string& path, const std::string& content);

    bool usable(const std::string& directory);

    MenuLocations locations_;
    bool connected_ = false;
    std::vector<std::string> written_;
    std::string failedPath_;
    int error_ = 0;
};

// The directory an entry file's Path= names (with its closing '/'), empty
// when there is no such file or key.
std::string EntryDirectory(const std::string& entryPath);

// Lower-case ASCII letters and digits, every other run of bytes one '-'.
std::string MenuFileName(std::string_view name);

// The Exec= value that starts the program at path with no arguments, quoted
// and escaped as desktop entries require. A path with '%' is started through
// env: GLib looks for the program under the escaped text ("%%") and would
// refuse the entry.
std::string DesktopExecValue(std::string_view path);
// One argument of an Exec= value, quoted and escaped.
std::string DesktopExecArgument(std::string_view path);

} // namespace orvita::setup
