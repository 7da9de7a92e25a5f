#include "platform/SystemError.h"

#include <cerrno>

namespace orvita {

std::string SystemErrorText(int error) {
    switch (error) {
    case 0: return "kein Fehler gemeldet";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EEXIST: return "die Datei existiert bereits";
    case EISDIR: return "ist ein Verzeichnis";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case ENOSPC: return "kein Platz mehr auf dem Datentr\xE4ger";
    case EDQUOT: return "das Speicherkontingent ist ersch\xF6pft";
    case EROFS: return "der Datentr\xE4ger ist schreibgesch\xFCtzt";
    case EIO: return "Ein-/Ausgabefehler des Datentr\xE4gers";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verkn\xFCpfungen";
    case EBUSY: return "das Ger\xE4t wird von einem anderen Programm benutzt";
    case ENOTTY: return "das ist keine serielle Schnittstelle";
    case ENXIO:
    case ENODEV: return "das Ger\xE4t ist nicht angeschlossen";
    case EFBIG: return "die Datei w\xFCrde zu gro\xDF";
    case ENOMEM: return "nicht genug Speicher";
    case EAGAIN: return "die Ressource ist vor\374bergehend nicht verf\xFCgbar";
    case EINVAL: return "ung\xFCltiges Argument";
    case EXDEV: return "Verschieben zwischen Dateisystemen ist nicht m\xF6glich";
    case ETXTBSY: return "die Datei ist in Benutzung";
    case ENOTEMPTY: return "das Verzeichnis ist nicht leer";
    case ENETUNREACH:
    case EHOSTUNREACH: return "der Rechner ist nicht erreichbar";
    case ECONNREFUSED: return "die Verbindung wurde abgelehnt";
    case EPIPE: return "der Leser hat die Pipe geschlossen";
    case ESPIPE: return "keine gew\xF6hnliche Datei";
    case EBADF: return "die Datei ist nicht zum Schreiben ge\366ffnet";
    case ETIMEDOUT:
        return "Zeit\xFC"
               "berschreitung";
    default: return "Systemfehler " + std::to_string(error);
    }
}

} // namespace orvita
