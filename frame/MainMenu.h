#pragma once

// The menu "MAINMENU" as a table: popups, items with their mnemonics
// (Windows-1252 texts) and the separators, in order. The frame builds its
// menu bar from it, so the menu is written down in one place.

#include <vector>

namespace orvita {

struct MainMenuItem {
    enum Kind { Popup, Item, Separator, EndPopup };
    Kind kind;
    const char* text; // nullptr for Separator and EndPopup
    int command;      // 0 for all but Item
    bool checkable = false;
};

const std::vector<MainMenuItem>& MainMenuItems();

// Position of the popup "&Fenster", where the window list goes.
inline constexpr int WindowMenuPosition = 4;

} // namespace orvita
