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

// The keys of the commands, in QKeySequence's portable form ("Ctrl+N").
// A key reaches its command from anywhere in the frame, as the menu item
// would; without a menu item, as the bar button would. A shown-only key is
// handled by the control that has the focus (Del in a grid, where a text
// field takes it for itself) and only named beside the menu item.
struct CommandKey {
    int command;
    const char* key;
    bool shownOnly = false;
};
const std::vector<CommandKey>& CommandKeys();
// The key of a command, nullptr for none.
const char* CommandKeyOf(int command);

// Position of the popup "&Fenster", where the window list goes.
inline constexpr int WindowMenuPosition = 4;

} // namespace orvita
