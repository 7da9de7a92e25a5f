/*
 * Takes the command line apart and passes it to the function of the named command. Help is
 * answered first; otherwise the first argument is the command and the rest goes to its function,
 * whose status is returned unchanged. Commands supplied by the caller are searched before the
 * built-in ones, so this code does not depend on the printing side and shows its help only when it
 * is there. One decision is made for all commands alike: which stream receives their reports when
 * standard output is to carry a file.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/ExchangeCommands.h"
#include "platform/OutputFile.h"

#include <algorithm>

namespace orvita::cli {

namespace {
// Written in Windows-1252 and converted by Say when printed. Umlauts are octal where a hex digit
// follows, as in "pr\374fen": an octal escape ends after three digits, while \xFC would take in
// the "f". Where a hex escape does stand before such a letter, the literal is split instead. Line
// breaks and the column of the descriptions are set by hand, so a new entry has to keep to them.
// RunCli prints the exchange commands' text and that of the added commands after this one.
const char* const Help = "orvita-cli - Tabellen eines ORVITA-Datenverzeichnisses pr\374fen und bearbeiten\n"
                         "\n"
                         "Aufruf: orvita-cli BEFEHL ARGUMENTE\n"
                         "\n"
                         "  info TABELLE         Kopf, Felder, Zahl der Datens\xE4tze und der gel\xF6schten\n"
                         "  info VERZ            die drei Tabellen des Datenverzeichnisses mit ihren Zahlen\n"
                         "                       und die periodischen Termine mit ihrer Regel\n"
                         "  dump [--safe-csv] TABELLE\n"
                         "                       alle nicht gel\xF6schten Datens\xE4tze als CSV (UTF-8) auf die\n"
                         "                       Standardausgabe, erste Zeile die Feldnamen, Memotexte\n"
                         "                       eingeschlossen, Datumsfelder als JJJJMMTT\n"
                         "  check VERZ|TABELLE   pr\374ft Tabelle, Memodatei und die Indexdateien ihrer Felder\n"
                         "                       (bei einem Verzeichnis alle Tabellen darin); Status 0 nur,\n"
                         "                       wenn alles in Ordnung ist, sonst eine Meldung je Fehler.\n"
                         "                       Ein Index, der hinter der Tabelle zur\374ckliegt, ist kein\n"
                         "                       Fehler (HINWEIS): ORVITA baut ihn beim n\344chsten \326ffnen neu auf\n"
                         "  index TABELLE FELD   legt FELD.NDX neben der Tabelle an (Sortierung nach FELD)\n"
                         "  pack TABELLE         entfernt gel\xF6schte Datens\xE4tze und unbenutzte Memobl\366cke\n"
                         "                       und baut vorhandene Indexdateien der Felder neu auf\n"
                         "  agenda VERZ [DATUM [TAGE]]\n"
                         "                       die Termine von TAGE Tagen (1) ab DATUM (TT.MM.JJJJ,\n"
                         "                       heute), wie die Tagesansicht sie zeigt, mit erledigten\n"
                         "                       und periodischen Terminen\n"
                         "  ical VERZ DATEI.ics  alle Termine als iCalendar-Datei (RFC 5545, UTF-8): Zeiten\n"
                         "                       in der Zeitzone des Rechners, periodische Termine mit RRULE\n"
                         "  import-ical VERZ DATEI.ics\n"
                         "                       die Termine der iCalendar-Datei als neue Termine; andere\n"
                         "                       Zeitzonen umgerechnet, eine Serie, die keine periodische\n"
                         "                       Regel genau fasst, als Einzeltermine der n\344chsten 366 Tage\n"
                         "  vcard VERZ DATEI.vcf [--marked] [--version 3]\n"
                         "                       die Adressen (mit --marked nur die markierten) als vCard\n"
                         "                       4.0 (mit --version 3 als vCard 3.0) in UTF-8, Notizen\n"
                         "                       eingeschlossen\n"
                         "  import-vcard VERZ DATEI.vcf [--birthdays]\n"
                         "                       jede lesbare vCard (4.0, 3.0, 2.1) als neue Adresse mit\n"
                         "                       neuer Nummer; was kein Feld fasst, steht vollst\xE4ndig in\n"
                         "                       der Notiz; nicht lesbare Karten werden mit ihrer Stelle\n"
                         "                       gemeldet und \xFC"
                         "bersprungen (dann Status 1); mit --birthdays\n"
                         "                       wird jeder Geburtstag (BDAY) ein j\xE4hrlicher Termin\n"
                         "                       \"Geburtstag <Name>\", beim zweiten Import nicht noch einmal\n"
                         "  --help               diese Hilfe\n"
                         "\n"
                         "TABELLE ist der Dateiname mit Verzeichnis, mit oder ohne .DBF, in beliebiger\n"
                         "Gro\xDF-/Kleinschreibung.\n"
                         "\n"
                         "ORVITA und orvita-cli zugleich: Solange ORVITA ein Datenverzeichnis ge\366ffnet\n"
                         "hat, verweigern index und pack ihre Arbeit (Status 1); info, dump und check\n"
                         "arbeiten und sagen in einer Zeile, dass ORVITA die Daten ge\366ffnet hat.\n"
                         "Ebenso verweigert import-ical seine Arbeit, ical arbeitet wie info.\n"
                         "import-vcard verweigert sich ebenso wie pack, vcard arbeitet wie dump.\n"
                         "\n"
                         "Abgebrochenes Komprimieren: pack f\xFChrt es vor seiner Arbeit zu Ende (ebenso\n"
                         "der n\344chste Start von ORVITA); info, dump und check \344ndern nichts, lesen\n"
                         "eine solche Tabelle nicht, sondern melden es (Status 1).\n"
                         "\n"
                         "Wie dump schreibt: Auf ein Terminal erscheinen Steuerzeichen aus den Daten\n"
                         "(au\337er Zeilenumbruch und Tabulator) sowie DEL und die Bytes 0x81, 0x8D,\n"
                         "0x8F, 0x90, 0x9D, die Windows-1252 nicht belegt, sichtbar als \\xNN (etwa\n"
                         "\\x1B f\xFCr ESC). In eine Datei oder Pipe schreibt dump die Daten genau, nur\n"
                         "jene f\xFCnf Bytes ebenfalls als \\xNN. Ein Memotext wird h\366chstens bis zum\n"
                         "Ende der Memodatei und h\366chstens 16 MB weit gelesen; verweisen mehrere\n"
                         "Datens\xE4tze auf denselben Memotext, steht er bei jedem.\n"
                         "\n"
                         "Tabellenkalkulationen f\xFChren Werte, die mit = + - @ beginnen, als Formel\n"
                         "aus. dump l\xE4sst die Daten unver\xE4ndert; --safe-csv setzt vor solche Werte\n"
                         "(und vor Werte, die mit Tabulator oder Wagenr\374cklauf beginnen) ein ', so\n"
                         "dass sie als Text erscheinen.\n"
                         "\n"
                         "Eine DATEI, in die ein Befehl schreibt, darf \"-\" sein: die Standardausgabe\n"
                         "(orvita-cli vcard VERZ - | gzip); die Meldungen des Befehls gehen dann auf\n"
                         "die Standardfehlerausgabe. Ein Ger\xE4t oder eine Pipe wird beschrieben, nie\n"
                         "ersetzt; eine symbolische Verkn\xFCpfung f\xFChrt zu der Datei, die ersetzt wird.\n"
                         "\n"
                         "Exit-Status: 0 erfolgreich, 1 Fehler gefunden oder Befehl gescheitert,\n"
                         "2 falscher Aufruf.\n";
} // namespace

// args starts with the command, without the program's name. extra may be empty; then neither the
// print heading nor its commands appear. outputIsTerminal is passed to dump alone, because dump
// shows control characters visibly on a terminal but writes them unchanged to a file or pipe.
int RunCli(const Arguments& args, std::ostream& out, std::ostream& err, bool outputIsTerminal,
           const ExtraCommands& extra) {
    // The test for an empty list has to stand first, as the others read args[0]. The help words
    // count only in first place; after a command they are arguments like the rest and go to its
    // function.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << Say(Help);
        out << '\n' << Say("Adressen austauschen:") << '\n' << Say(ExchangeHelp);
        if (!extra.empty()) {
            out << '\n' << Say("Drucken (in eine PDF-Datei, wie ORVITA \374ber den Drucker \"PDF-Datei\"):") << '\n';
            for (const ExtraCommand& command : extra)
                out << Say(command.help);
        }
        // Both cases print the same help, but a call without arguments is a wrong call and gives
        // status 2, while asking for help gives 0.
        return args.empty() ? ExitUsage : ExitOk;
    }
    // The list is not empty here, so begin() + 1 is valid. With "pack KUNDEN.DBF" the rest is the
    // one name, and RunPack finds it as its first argument; a command alone gets an empty list and
    // has to check for that itself.
    const Arguments rest(args.begin() + 1, args.end());
    const std::string& command = args[0];
    // A command that writes its file to standard output says what it did on
    // standard error, so the output stays the file alone.
    const bool toStandardOutput = std::find(rest.begin(), rest.end(), StandardOutputName) != rest.end();
    // The name is looked for in every place after the command and must match a whole argument.
    // "vcard DIR -" therefore sends the report to err, while "vcard DIR a-b.vcf" leaves it on out.
    // The commands get this stream in place of out, so they need not know which case holds.
    std::ostream& reports = toStandardOutput ? err : out;
    // An added command with the name of a built-in one would win, since this search comes first.
    for (const ExtraCommand& added : extra)
        if (command == added.name)
            return added.run(rest, reports, err);
    // From here on names are compared exactly, letter case included: "Info" matches nothing and is
    // reported as unknown. Each branch returns, so one command runs per call. A new built-in
    // command needs a branch here and a help entry; without the branch it ends in the message
    // below.
    if (command == "info")
        return RunInfo(rest, reports, err);
    // The flag describes standard output itself, not the stream chosen above.
    if (command == "dump")
        return RunDump(rest, reports, err, outputIsTerminal);
    if (command == "check")
        return RunCheck(rest, reports, err);
    if (command == "index")
        return RunIndex(rest, reports, err);
    if (command == "pack")
        return RunPack(rest, reports, err);
    if (command == "agenda")
        return RunAgenda(rest, reports, err);
    if (command == "mark")
        return RunMark(rest, reports, err);
    if (command == "merge")
        return RunMerge(rest, reports, err);
    if (command == "import")
        return RunImport(rest, reports, err);
    if (command == "ical")
        return RunICalendar(rest, reports, err);
    if (command == "import-ical")
        return RunImportICalendar(rest, reports, err);
    if (command == "vcard")
        return RunVCard(rest, reports, err);
    if (command == "import-vcard")
        return RunImportVCard(rest, reports, err);
    // The name comes from the command line and may hold any bytes, so it is brought to UTF-8 and
    // passed through ForTerminal before it is shown. The message goes straight to err, and the
    // status is that of a wrong call.
    err << ForTerminal("Unbekannter Befehl \"" + MixedTextToUtf8(command) + "\"; orvita-cli --help zeigt die Befehle.")
        << '\n';
    return ExitUsage;
}

} // namespace orvita::cli
