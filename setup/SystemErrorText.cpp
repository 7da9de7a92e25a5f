#include "setup/SystemErrorText.h"

#include <cerrno>

namespace orvita::setup {

std::string SystemErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR: return "Ist ein Verzeichnis";
    case ELOOP: return "Der Pfad ist eine symbolische Verkn\xFCpfung";
    case EEXIST: return "Es besteht schon etwas anderes unter diesem Namen";
    case EROFS: return "Das Dateisystem ist schreibgesch\xFCtzt";
    case ENOSPC: return "Kein Platz mehr auf dem Datentr\xE4ger";
    case EDQUOT: return "Das Speicherkontingent ist ersch\xF6pft";
    case ENAMETOOLONG: return "Der Name ist zu lang";
    case EIO: return "Ein-/Ausgabefehler";
    default: break;
    }
    return "Systemfehler " + std::to_string(error);
}

} // namespace orvita::setup
