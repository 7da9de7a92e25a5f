/*
 * Turns the program's arguments into one CommandLine value and supplies the texts for --help and
 * --version. Nothing is printed, opened or checked on disk here; the caller acts on the returned
 * action.
 */
#include "frame/CommandLine.h"

#include "platform/Charset.h"

namespace orvita {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // A pass of its own, so that help and version win wherever they stand: "x.vcf --bad --help"
    // gives Help, not Wrong. Of the two, the first one given counts.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
    }
    for (const std::string& argument : arguments) {
        // A lone "-" is one character long and therefore passes as a file name.
        if (argument.size() > 1 && argument[0] == '-') {
            line.action = CommandLine::Action::Wrong;
            line.problem = "unbekannte Option: " + argument;
            return line;
        }
        // A second file is refused rather than replacing the first.
        if (!line.file.empty()) {
            line.action = CommandLine::Action::Wrong;
            line.problem = "nur eine Datei kann \xFC"
                           "bergeben werden";
            return line;
        }
        line.file = argument;
    }
    // With no arguments the action is still Run and file is empty.
    return line;
}

// Written in Windows-1252 like the other texts, but converted, since the terminal gets UTF-8.
std::string CommandLineHelp() {
    return Win1252ToUtf8("Aufruf: orvita [DATEI]\n"
                         "        orvita --help | --version\n"
                         "\n"
                         "ORVITA verwaltet Adressen und Termine. Ohne Argument startet das Programm\n"
                         "mit seinem Fenster; es l\xE4uft je Benutzer nur einmal.\n"
                         "\n"
                         "  DATEI        eine vCard-Datei (.vcf, .vcard) oder eine iCalendar-Datei\n"
                         "               (.ics): ORVITA fragt, ob sie importiert werden soll. L\xE4uft\n"
                         "               ORVITA schon, nimmt das laufende Programm die Datei.\n"
                         "  -h, --help   zeigt diese Hilfe\n"
                         "  --version    zeigt die Version\n"
                         "\n"
                         "Die Einstellungen stehen in ORVITA.INI in $XDG_CONFIG_HOME/orvita/\n"
                         "(sonst ~/.config/orvita/), die Daten in dem Verzeichnis, das DATENPFAD\n"
                         "dort nennt (sonst ~/.local/share/orvita/).\n");
}

std::string VersionLine() { return std::string("orvita ") + ORVITA_VERSION + "\n"; }

} // namespace orvita
