/*
 * Holds the menu bar and the keyboard shortcuts as two constant tables and looks up a shortcut by
 * its command. The menu table is a flat list that encodes a tree: a popup row opens a level, the
 * rows after it belong to it, and its end row returns to the level above. The command number joins
 * the two tables, so a menu item finds its shortcut through the lookup, while a shortcut can also
 * stand without a menu item. Both tables are built on first use and stay unchanged until the
 * program ends.
 */
#include "frame/MainMenu.h"

#include "frame/Commands.h"

namespace orvita {

// The vector is a function-local static: the first call builds it and callers get a reference to
// that one object, so they may keep it and its text pointers, which point at string literals. The
// row order is the menu order.
const std::vector<MainMenuItem>& MainMenuItems() {
    using K = MainMenuItem;
    // Each Popup row needs its own EndPopup: "&Drucker" opens inside "&Datensatz", so two end rows
    // lead back to the bar. Counting the top-level popups from 0, "&Fenster" is number 4, which
    // WindowMenuPosition repeats; a new popup before it shifts that number. Keep the letter after
    // & unique within its popup: L belongs to "&L\xF6schen", so "Let&zter" marks its z. A hex
    // escape swallows any hex digits that follow, so "\xFC" before "ckg" ends its literal, and
    // "\344chs" is written in octal, which stops after three digits.
    static const std::vector<MainMenuItem> items = {
        {K::Popup, "&Datensatz", 0},
        {K::Item, "&Neu", Command::New},
        {K::Item, "&Anzeigen", Command::Show},
        {K::Item, "&Kopieren", Command::Copy},
        {K::Item, "&Speichern", Command::Save},
        {K::Item, "&L\xF6schen", Command::Delete},
        {K::Item,
         "&R\xFC"
         "ckg\xE4ngig",
         Command::Undo},
        {K::Item, "&Gel\xF6schte Adressen\x85", Command::DeletedAddresses},
        {K::Separator, nullptr, 0},
        {K::Popup, "&Drucker", 0},
        {K::Item, "&W\xE4hlen", Command::SelectPrinter},
        {K::Item, "&Konfigurieren", Command::SetupPrinter},
        {K::EndPopup, nullptr, 0},
        {K::Separator, nullptr, 0},
        {K::Item, "&Erster", Command::First},
        {K::Item, "&Vorheriger", Command::Previous},
        {K::Item, "N\344chs&ter", Command::Next},
        {K::Item, "Let&zter", Command::Last},
        {K::Separator, nullptr, 0},
        {K::Item, "Programm &beenden", Command::Exit},
        {K::EndPopup, nullptr, 0},

        {K::Popup, "&Adressen", 0},
        {K::Item, "&Liste", Command::OpenAddressList},
        {K::Item, "Liste &drucken", Command::PrintAddressList},
        {K::Item, "Brief&umschlag drucken", Command::Envelope},
        {K::Item, "Umschl\xE4ge f\xFCr &markierte Adressen", Command::EnvelopesForMarked},
        {K::Item, "Adresseti&ketten drucken\x85", Command::PrintLabels},
        {K::Item, "&Sortierkriterien", Command::SortOrder},
        {K::Separator, nullptr, 0},
        {K::Item, "Aus&w\xE4hlen", Command::Query},
        {K::Item, "Auswahl auf&heben", Command::ClearQuery},
        {K::Item, "In der Liste su&chen", Command::SearchField},
        {K::Item, "&Text suchen", Command::TextSearch},
        {K::Item, "Serienbr&iefsteuerdatei erstellen", Command::MailMerge},
        {K::Item, "&vCard-Export\x85", Command::VCardExport},
        {K::Separator, nullptr, 0},
        {K::Popup, "&Einstellungen", 0},
        {K::Item, "&Feldbezeichnungen", Command::FieldLabels},
        {K::Item, "An&reden", Command::Salutations},
        {K::Item, "&Zwischenablage", Command::ClipboardFields},
        {K::Item, "&Doubletten-Kontrolle", Command::DuplicateCheck},
        {K::Item, "&Listendruck", Command::ListSetup},
        {K::EndPopup, nullptr, 0},
        {K::Item, "Neue Kate&gorie", Command::NewCategory},
        {K::Separator, nullptr, 0},
        {K::Item, "Telefonnummer a&nw\xE4hlen", Command::Dial},
        {K::EndPopup, nullptr, 0},

        {K::Popup, "&Termine", 0},
        {K::Item, "&Liste", Command::OpenAppointmentWindow},
        {K::Separator, nullptr, 0},
        {K::Item, "&Neuer periodischer Termin", Command::NewPeriodic},
        {K::Item, "Periodische Termine &bearbeiten", Command::EditPeriodic},
        {K::Separator, nullptr, 0},
        {K::Item, "&Warnung vor L\xF6schen", Command::WarnBeforeDelete, true},
        {K::Separator, nullptr, 0},
        {K::Item, "&Drucken", Command::PrintAppointments},
        {K::Separator, nullptr, 0},
        {K::Item, "iCalendar-E&xport\x85", Command::ICalendarExport},
        {K::Item, "iCalendar-&Import\x85", Command::ICalendarImport},
        {K::EndPopup, nullptr, 0},

        {K::Popup, "&Optionen", 0},
        {K::Popup, "&Einstellungen", 0},
        {K::Item, "&Bildschirmanzeige", Command::ScreenOptions},
        {K::Item, "&Modem", Command::ModemOptions},
        {K::Item, "&Fusszeilentext", Command::FooterText},
        {K::EndPopup, nullptr, 0},
        {K::Item, "&Datenverzeichnis", Command::DataDirectory},
        {K::Separator, nullptr, 0},
        {K::Item, "A&bgleich\x85", Command::SyncSettings},
        {K::Item, "&Jetzt abgleichen", Command::SyncNow},
        {K::Separator, nullptr, 0},
        {K::Item, "Adressen Im&port", Command::Import},
        {K::Item, "&vCard-Import\x85", Command::VCardImport},
        {K::Item, "Tabellen &komprimieren", Command::PackTables},
        {K::EndPopup, nullptr, 0},

        {K::Popup, "&Fenster", 0},
        {K::Item, "&Vollbild", Command::Maximize},
        {K::Item, "&Nebeneinander", Command::Tile},
        {K::Item, "&\334berlappend", Command::Cascade},
        {K::Item, "&Symbole anordnen", Command::ArrangeIcons},
        {K::Separator, nullptr, 0},
        {K::Item, "Vollbild&modus", Command::FullScreenMode, true},
        {K::EndPopup, nullptr, 0},

        {K::Popup, "&Hilfe", 0},
        {K::Item, "&Inhalt", Command::Help},
        {K::Separator, nullptr, 0},
        {K::Item, "&\334ber ORVITA", Command::About},
        {K::EndPopup, nullptr, 0},
    };
    return items;
}

// Print and NewWithDefaults have a key here but no menu row, so taking shortcuts from the menu
// alone would lose them. Delete is the one row with shownOnly set; installing it as a shortcut
// would take Del away from the control that has the focus. Give a command one row, since the
// lookup stops at the first.
const std::vector<CommandKey>& CommandKeys() {
    // Alt with a letter belongs to the mnemonics, so every key here is
    // a Ctrl combination or a function key.
    static const std::vector<CommandKey> keys = {
        {Command::New, "Ctrl+N"},
        {Command::Save, "Ctrl+S"},
        {Command::Print, "Ctrl+P"},
        // Ctrl+F, the key every list uses for its search field, goes to
        // the address list's; the marking search takes it with Shift.
        {Command::SearchField, "Ctrl+F"},
        {Command::TextSearch, "Ctrl+Shift+F"},
        {Command::Help, "F1"},
        // A text field with the focus takes Ctrl+Z for its own typing first.
        {Command::Undo, "Ctrl+Z"},
        {Command::Delete, "Del", true},
        // "Neu" with Shift: a new address without what the last one preset.
        {Command::NewWithDefaults, "Ctrl+Shift+N"},
    };
    return keys;
}

// A linear search over a handful of rows. Undo gives "Ctrl+Z"; Copy has no row and gives nullptr,
// so test the result before making a string of it. Delete gives "Del" although that key is shown
// only, so a result does not mean that the key is to be installed.
const char* CommandKeyOf(int command) {
    for (const CommandKey& key : CommandKeys())
        if (key.command == command)
            return key.key;
    return nullptr;
}

} // namespace orvita
