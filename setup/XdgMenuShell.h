#pragma once

// What takes the menu-group command text on this desktop: the user's XDG menu.
// A group becomes
//   $XDG_DATA_HOME/desktop-directories/orvita-<group>.directory   its name,
//   $XDG_CONFIG_HOME/menus/applications-merged/orvita-<group>.menu
//                                           a submenu of the applications menu,
//   $XDG_DATA_HOME/applications/orvita-<group>-<item>.desktop   one per item,
// where <group> and <item> are the names made safe for a file name. Each
// item's entry also carries main categories, so desktops that do not merge
// submenus still list it. An executable item is started directly; any other
// file is opened with xdg-open. An item's icon is a .png or .svg file of the
// same base name beside it, when there is one.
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
    // one cannot be made or written to.
    bool Connect();

    // Carries out "[CreateGroup(...)][AddItem(...)]..."; false when the text
    // holds anything else or a file cannot be written (what was written stays).
    bool Execute(std::string_view commandText);

    const MenuLocations& locations() const { return locations_; }
    // Every file written so far, full paths.
    const std::vector<std::string>& writtenFiles() const { return written_; }

private:
    struct Group {
        std::string name;
        std::vector<std::string> items;
    };
    bool writeGroup(const Group& group);
    bool write(const std::string& path, const std::string& content);

    MenuLocations locations_;
    bool connected_ = false;
    std::vector<std::string> written_;
};

// Lower-case ASCII letters and digits, every other run of bytes one '-'.
std::string MenuFileName(std::string_view name);

// The Exec= value that starts the program at path with no arguments, quoted
// and escaped as desktop entries require.
std::string DesktopExecValue(std::string_view path);

} // namespace orvita::setup
