#include "cli/CliOutput.h"
#include "cli/Commands.h"

namespace orvita::cli {

namespace {
const char* const Help = "orvita-cli - Tabellen eines ORVITA-Datenverzeichnisses pr\374fen und bearbeiten\n"
                         "\n"
                         "Aufruf: orvita-cli BEFEHL ARGUMENTE\n"
                         "\n"
                         "  info TABELLE         Kopf, Felder, Zahl der Datens\xE4tze und der gel\xF6schten\n"
                         "  info VERZ            die drei Tabellen des Datenverzeichnisses mit ihren Zahlen\n"
                         "                       und die periodischen Termine mit ihrer Regel\n"
                         "  dump TABELLE         alle nicht gel\xF6schten Datens\xE4tze als CSV (UTF-8) auf die\n"
                         "                       Standardausgabe, erste Zeile die Feldnamen, Memotexte\n"
                         "                       eingeschlossen, Datumsfelder als JJJJMMTT\n"
                         "  check VERZ|TABELLE   pr\374ft Tabelle, Memodatei und die Indexdateien ihrer Felder\n"
                         "                       (bei einem Verzeichnis alle Tabellen darin); Status 0 nur,\n"
                         "                       wenn alles in Ordnung ist, sonst eine Meldung je Fehler\n"
                         "  index TABELLE FELD   legt FELD.NDX neben der Tabelle an (Sortierung nach FELD)\n"
                         "  pack TABELLE         entfernt gel\xF6schte Datens\xE4tze und unbenutzte Memobl\366cke\n"
                         "                       und baut vorhandene Indexdateien der Felder neu auf\n"
                         "  agenda VERZ [DATUM [TAGE]]\n"
                         "                       die Termine von TAGE Tagen (1) ab DATUM (TT.MM.JJJJ,\n"
                         "                       heute), wie die Tagesansicht sie zeigt, mit erledigten\n"
                         "                       und periodischen Terminen\n"
                         "  --help               diese Hilfe\n"
                         "\n"
                         "TABELLE ist der Dateiname mit Verzeichnis, mit oder ohne .DBF, in beliebiger\n"
                         "Gro\xDF-/Kleinschreibung. Ein abgebrochenes Komprimieren wird vor pack zu Ende\n"
                         "gef\xFChrt; check meldet es.\n"
                         "Exit-Status: 0 erfolgreich, 1 Fehler gefunden oder Befehl gescheitert,\n"
                         "2 falscher Aufruf.\n";
} // namespace

int RunCli(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << ForTerminal(Help);
        return args.empty() ? ExitUsage : ExitOk;
    }
    const Arguments rest(args.begin() + 1, args.end());
    const std::string& command = args[0];
    if (command == "info")
        return RunInfo(rest, out, err);
    if (command == "dump")
        return RunDump(rest, out, err);
    if (command == "check")
        return RunCheck(rest, out, err);
    if (command == "index")
        return RunIndex(rest, out, err);
    if (command == "pack")
        return RunPack(rest, out, err);
    if (command == "agenda")
        return RunAgenda(rest, out, err);
    err << ForTerminal("Unbekannter Befehl \"" + command + "\"; orvita-cli --help zeigt die Befehle.\n");
    return ExitUsage;
}

} // namespace orvita::cli
