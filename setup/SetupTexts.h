#pragma once

// The installer's own texts (Windows-1252), in one place so the window, the
// installation steps and the tests use the same bytes.

namespace orvita::setup {

inline constexpr const char* WindowCaption = "ORVITA V2.0 SETUP";
inline constexpr const char* DirectoryDialogCaption = "PROGRAMMVERZEICHNIS AUSW\xC4HLEN";

inline constexpr const char* CaptionWarning = "Warnung!";
inline constexpr const char* CaptionMessage = "Nachricht!";
inline constexpr const char* CaptionError = "Fehler!";
inline constexpr const char* CaptionMissingFile = "Fehlende Datei!";

inline constexpr const char* RefusedIntoDistribution = "Programm kann nicht ins Installationsverzeichnis\r\n"
                                                       "installiert werden!";
inline constexpr const char* BadProgramDirectoryName = "Der Name des Programmverzeichnisses darf weder \"/\" "
                                                       "enthalten\r\nnoch \".\" oder \"..\" sein!";
inline constexpr const char* AskCreateGroups = "Men\xFC"
                                               "eintr\xE4"
                                               "ge anlegen?";
// The menu directory or file that could not be written follows, then the reason.
inline constexpr const char* MenuFailed = "Die Men\xFC"
                                          "eintr\xE4"
                                          "ge k\xF6nnen nicht angelegt werden in";
// "Die Menüeinträge der Installation in" + directory + "entfernen und ...".
inline constexpr const char* ReplaceEarlierBefore = "Die Men\xFC"
                                                    "eintr\xE4"
                                                    "ge der Installation in\r\n\r\n";
inline constexpr const char* ReplaceEarlierAfter = "\r\n\r\nentfernen und durch die neuen ersetzen?";
inline constexpr const char* InstallationComplete = "Installation komplett!";
inline constexpr const char* InstallationIncomplete = "Installation nicht komplett abgeschlossen!";

// "Datei" + path + "existiert bereits!" + "Überschreiben?", each part two line breaks apart.
inline constexpr const char* OverwriteBefore = "Datei\r\n\r\n";
inline constexpr const char* OverwriteAfter = "\r\n\r\nexistiert bereits!\r\n\r\n\334berschreiben?";

// Failures of directories and files the user hears of, each followed by two
// line breaks and the reason.
inline constexpr const char* DirectoryFailedBefore = "Das Verzeichnis\r\n\r\n";
inline constexpr const char* DirectoryFailedAfter = "\r\n\r\nkann nicht angelegt werden!";
inline constexpr const char* CopyFailedBefore = "Die Datei\r\n\r\n";
inline constexpr const char* CopyFailedAfter = "\r\n\r\nkann nicht geschrieben werden!";
inline constexpr const char* UnreadableBefore = "Die Datei\r\n\r\n";
inline constexpr const char* UnreadableAfter = "\r\n\r\nist vorhanden, kann aber nicht gelesen werden!";

// Lines the final message adds: what a reinstallation kept, and why the data
// directory was not entered.
inline constexpr const char* KeptFilesHeading = "Vorhandene Dateien wurden behalten:";
inline constexpr const char* DataPathNotWritten = "Der Datenpfad wurde nicht eingetragen, weil die Datendateien "
                                                  "nicht vollst\xE4ndig vorhanden sind in:";
inline constexpr const char* BadSettingsFileName = "Der Name der Einstellungsdatei ist kein einfacher Dateiname:";
inline constexpr const char* SettingsWriteFailed = "Der Datenpfad kann nicht eingetragen werden in";
inline constexpr const char* DataPathTooLong = "Der Datenpfad ist zu lang (h\xF6"
                                               "chstens 139 Zeichen):";

} // namespace orvita::setup
