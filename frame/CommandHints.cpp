#include "frame/CommandHints.h"

#include <map>

namespace orvita {

std::string CommandHint(int command) {
    static const std::map<int, std::string> hints = {
        {561, "Erstellt einen neuen Datensatz"},
        {576, "Zeigt den hervorgehobenen Datensatz an"},
        {694, "Kopiert die aktuelle Adresse in die Zwischenablage"},
        {564, "Speichert den aktuellen Datensatz"},
        {562, "L\xF6scht den aktuellen Datensatz"},
        {585, "Legt den Drucker fest, \xFC" "ber den der Ausdruck erfolgen soll"},
        {586, "Legt weitere Druckereinstellungen fest"},
        {557, "Wechselt zum ersten Datensatz in der Liste"},
        {558, "Bl\xE4ttert in der Liste r\xFC" "ckw\xE4rts"},
        {559, "Bl\xE4ttert in der Liste vorw\xE4rts"},
        {560, "Wechselt zum letzten Datensatz in der Liste"},
        {24340, "Beendet das Programm"},
        {403, "Wechselt zum Adresslistenfenster"},
        {720, "Gibt eine Liste der Adressen auf dem gew\xE4hlten Drucker aus"},
        {713, "Druckt einen Briefumschlag mit der gew\xE4hlten Adresse als Empf\xE4nger"},
        {612, "Legt das Kriterium fest, nach dem die Adressen sortiert werden"},
        {684, "Kennzeichnet Adressen nach verschiedenen Kriterien als markiert "},
        {691, "Hebt die Markierung aller Adressen auf - rechte Maustaste f\xFCr einzelne Adresse"},
        {722, "Sucht nach Text in der der Tabelle"},
        {690, "Erstellt eine Steuerdatei  f\xFCr Serienbriefe"},
        {685, "Legt die Bezeichnungen f\xFCr Namens-, Telefon- und frei definierbare Felder fest"},
        {677, "Legt die durch die Auswahlbox verf\xFCgbaren Anreden fest"},
        {693, "Legt fest, welche Felder in die Zwischenablage kopiert werden"},
        {717, "Legt die Felder fest, die bei der Doublettenkontrolle ber\xFC" "cksichtigt werden"},
        {718, "Legt fest, welche Daten beim Listendruck ausgegeben werden"},
        {569, "F\xFCgt der Auswahlliste eine neue Adresskategorie hinzu"},
        {566, "W\xE4hlt die Telefonnummer der aktuellen Adresse an"},
        {591, "Wechselt zum Terminlistenfenster"},
        {724, "Erstellt einen neuen periodischen Termin"},
        {725, "Zeigt die Liste der periodischen Termine an"},
        {726, "Warnt, bevor ein Termin gel\xF6scht wird"},
        {727, "Druckt eine Liste der Termine aus"},
        {203, "Legt die Einstellungen f\xFCr Fensterteilung, Seiten- und Kopfleiste fest"},
        {712, "Legt die Einstellungen f\xFCr das Modem fest"},
        {703, "Legt den Standardtext f\xFCr die Fusszeile fest"},
        {689, "Legt das Verzeichnis fest, in dem sich Ihre Daten befinden"},
        {681, "Importiert einen bestehenden Adressenbestand in die Datenbank"},
        {700, "Entfernt gel\xF6schte Eintr\xE4ge physikalisch aus den Tabellen"},
        {601, "Vergr\xF6\xDF" "ert das aktive Fenster zum Vollbild"},
        {24336, "Ordnet alle Fenster nebeneinander an"},
        {24337, "Ordnet alle Fenster \xFC" "berlappend an"},
        {24335, "Richtet verkleinerte Fenster am unterem Rand aus"},
        {607, "Vergr\xF6\xDF" "ert alle Fenster beim \xD6" "ffnen zum Vollbild"},
        {704, "Gibt Hilfestellung zur Programmbedienung"},
        {301, "Informationen \xFC" "ber das Programm"},
        {402, "Wechselt zum Adresseingabefenster"},
        {597, "Wechselt zum aktuellen Datensatz"},
        {695, "Sortiert die Adressen nach Namensfeld 1"},
        {696, "Sortiert die Adressen nach Namensfeld 2"},
        {697, "Sortiert die Adressen nach der Postleitzahl"},
        {698, "Sortiert die Adressen nach der Ortsbezeichnung"},
        {699, "Sortiert die Adressen nach der Telefonnummer"},
        {24338, "Schlie\xDFt alle Fenster"},
    };
    const auto it = hints.find(command);
    return it == hints.end() ? std::string() : it->second;
}

} // namespace orvita
