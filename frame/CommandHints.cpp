/*
 * Looks up the status-line text of a command number in one table that is built at the first call
 * and then kept. The numbers come from Commands.h, the texts are Windows-1252 bytes written as
 * escapes, so this source file itself stays plain ASCII. Nothing here converts them: a caller that
 * shows a hint has to decode it from Windows-1252 first. Commands that have no row, such as
 * Command::Print, whose wording depends on the active window, go through the same lookup and come
 * back as an empty text.
 */
#include "frame/CommandHints.h"

#include "frame/Commands.h"

#include <map>

namespace orvita {

// The number is looked up as it is, without a range check, so menu, bar and internal commands can
// all be passed in. For example 561 (Command::New) finds "Erstellt einen neuen Datensatz", while
// 742 (Command::ICalendarExport) has no row and gives "".
std::string CommandHint(int command) {
    // Mind the umlauts when changing a text. A \x escape takes in every hex digit that follows, so
    // an umlaut before a letter from a to f needs another spelling: "\xFCck" would read FCC as one
    // value, too big for a char. Either the literal is split after the escape, as in "zur\xFC"
    // "ck", or the octal form is used, as in "\374ber", which ends after three digits. Before
    // other letters, as in "f\xFCr", the hex form is fine. Each command should have one row: a
    // repeated key compiles without complaint, but the map keeps only one of the texts.
    static const std::map<int, std::string> hints = {
        {Command::New, "Erstellt einen neuen Datensatz"},
        {Command::Show, "Zeigt den hervorgehobenen Datensatz an"},
        {Command::Copy, "Kopiert die aktuelle Adresse in die Zwischenablage"},
        {Command::Save, "Speichert den aktuellen Datensatz"},
        {Command::Delete, "L\xF6scht den aktuellen Datensatz"},
        {Command::SelectPrinter, "Legt den Drucker fest, \374ber den der Ausdruck erfolgen soll"},
        {Command::SetupPrinter, "Legt weitere Druckereinstellungen fest"},
        {Command::First, "Wechselt zum ersten Datensatz in der Liste"},
        {Command::Previous, "Bl\xE4ttert in der Liste r\374ckw\xE4rts"},
        {Command::Next, "Bl\xE4ttert in der Liste vorw\xE4rts"},
        {Command::Last, "Wechselt zum letzten Datensatz in der Liste"},
        {Command::Exit, "Beendet das Programm"},
        {Command::OpenAddressList, "Wechselt zum Adresslistenfenster"},
        {Command::PrintAddressList, "Gibt eine Liste der Adressen auf dem gew\xE4hlten Drucker aus"},
        {Command::Envelope, "Druckt einen Briefumschlag mit der gew\xE4hlten Adresse als Empf\xE4nger"},
        {Command::EnvelopesForMarked,
         "Druckt f\xFCr jede markierte Adresse einen Briefumschlag, alle in einem Druckauftrag"},
        {Command::PrintLabels, "Druckt die markierten Adressen auf einen Bogen Adressetiketten"},
        {Command::SortOrder, "Legt das Kriterium fest, nach dem die Adressen sortiert werden"},
        {Command::Query, "Kennzeichnet Adressen nach verschiedenen Kriterien als markiert "},
        {Command::ClearQuery, "Hebt die Markierung aller Adressen auf - rechte Maustaste f\xFCr einzelne Adresse"},
        {Command::SearchField,
         "Zeigt in der Adressenliste nur die Adressen, deren Name, Ort oder Telefon den getippten Text enth\xE4lt"},
        {Command::TextSearch, "Sucht nach Text in der der Tabelle"},
        {Command::Undo, "Nimmt das letzte L\xF6schen oder Speichern einer Adresse zur\xFC"
                        "ck"},
        {Command::DeletedAddresses, "Zeigt die gel\xF6schten Adressen und holt die gew\xE4hlten zur\xFC"
                                    "ck"},
        {Command::MailMerge, "Erstellt eine Steuerdatei  f\xFCr Serienbriefe"},
        {Command::FieldLabels, "Legt die Bezeichnungen f\xFCr Namens-, Telefon- und frei definierbare Felder fest"},
        {Command::Salutations, "Legt die durch die Auswahlbox verf\xFCgbaren Anreden fest"},
        {Command::ClipboardFields, "Legt fest, welche Felder in die Zwischenablage kopiert werden"},
        {Command::DuplicateCheck, "Legt die Felder fest, die bei der Doublettenkontrolle ber\374cksichtigt werden"},
        {Command::ListSetup, "Legt fest, welche Daten beim Listendruck ausgegeben werden"},
        {Command::NewCategory, "F\xFCgt der Auswahlliste eine neue Adresskategorie hinzu"},
        {Command::Dial, "W\xE4hlt die Telefonnummer der aktuellen Adresse an"},
        {Command::OpenAppointmentWindow, "Wechselt zum Terminlistenfenster"},
        {Command::NewPeriodic, "Erstellt einen neuen periodischen Termin"},
        {Command::EditPeriodic, "Zeigt die Liste der periodischen Termine an"},
        {Command::WarnBeforeDelete, "Warnt, bevor ein Termin gel\xF6scht wird"},
        {Command::PrintAppointments, "Druckt eine Liste der Termine aus"},
        {Command::ScreenOptions, "Legt die Einstellungen f\xFCr Fensterteilung, Seiten- und Kopfleiste fest"},
        {Command::ModemOptions, "Legt die Einstellungen f\xFCr das Modem fest"},
        {Command::FooterText, "Legt den Standardtext f\xFCr die Fusszeile fest"},
        {Command::DataDirectory, "Legt das Verzeichnis fest, in dem sich Ihre Daten befinden"},
        {Command::Import, "Importiert einen bestehenden Adressenbestand in die Datenbank"},
        {Command::VCardExport, "Schreibt alle oder die markierten Adressen als vCard-Datei"},
        {Command::VCardImport, "Liest Adressen aus einer vCard-Datei in die Datenbank ein"},
        {Command::SyncSettings, "Legt den Server f\xFCr den Abgleich mit Telefon und anderen Rechnern fest"},
        {Command::SyncNow, "Gleicht Adressen und Termine mit dem Server ab"},
        {Command::PackTables, "Entfernt gel\xF6schte Eintr\xE4ge physikalisch aus den Tabellen"},
        {Command::Maximize, "Vergr\xF6\337ert das aktive Fenster zum Vollbild"},
        {Command::Tile, "Ordnet alle Fenster nebeneinander an"},
        {Command::Cascade, "Ordnet alle Fenster \374berlappend an"},
        {Command::ArrangeIcons, "Richtet verkleinerte Fenster am unterem Rand aus"},
        {Command::FullScreenMode, "Vergr\xF6\337ert alle Fenster beim \326ffnen zum Vollbild"},
        {Command::Help, "Gibt Hilfestellung zur Programmbedienung"},
        {Command::About, "Informationen \374ber das Programm"},
        {Command::OpenAddressWindow, "Wechselt zum Adresseingabefenster"},
        {Command::GoToCurrent, "Wechselt zum aktuellen Datensatz"},
        {Command::SortByName1, "Sortiert die Adressen nach Namensfeld 1"},
        {Command::SortByName2, "Sortiert die Adressen nach Namensfeld 2"},
        {Command::SortByPostcode, "Sortiert die Adressen nach der Postleitzahl"},
        {Command::SortByTown, "Sortiert die Adressen nach der Ortsbezeichnung"},
        {Command::SortByPhone, "Sortiert die Adressen nach der Telefonnummer"},
        {Command::CloseAll, "Schlie\xDFt alle Fenster"},
    };
    // The map is const, so operator[] is not available; find also leaves the table untouched for
    // an unknown number, where at() would throw.
    const auto it = hints.find(command);
    // The text is returned as a copy, so the caller may change or keep it without touching the
    // shared table. An unknown number is a normal case and not an error.
    return it == hints.end() ? std::string() : it->second;
}

} // namespace orvita
