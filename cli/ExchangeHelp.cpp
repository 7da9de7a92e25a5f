/*
 * Holds the help lines for mark, merge and import as a single string.
 */
#include "cli/ExchangeCommands.h"

namespace orvita::cli {

// Adjacent literals join into one string, so each line has to bring its own \n. The bytes are
// Windows-1252 and need converting before they reach a UTF-8 terminal. An umlaut written as \xFC
// takes four characters here but one column on screen, so judge the alignment by the output. In
// the last paragraph \366 is octal because a hex escape would swallow the two f that follow it. A
// const at namespace scope is internal by default; the extern declaration in the included header
// makes this one visible to other files.
const char* const ExchangeHelp =
    "  mark VERZ KRITERIUM...\n"
    "                       markiert die Adressen in VERZ, die alle Kriterien erf\xFCllen\n"
    "                       (wie \"Ausw\xE4hlen\" in ORVITA; Markierungen kommen nur hinzu).\n"
    "                       KRITERIUM: FELD=WERT, FELD<>WERT, FELD<WERT oder FELD>WERT,\n"
    "                       FELD eines der Felder des Abfragedialogs (etwa NAME1, ORT,\n"
    "                       PLZ, NUMMER), Texte ohne Unterschied von a-z und A-Z,\n"
    "                       NUMMER als Zahl verglichen; zeigt die Zahl der markierten\n"
    "  mark VERZ --clear    hebt alle Markierungen auf; zeigt die Zahl der markierten\n"
    "  merge VERZ DATEI --fields FELD,FELD,... [--separator komma|tab|semikolon]\n"
    "        [--marked] [--ascii] [--safe-csv] [--order FELD]\n"
    "                       schreibt die Serienbriefsteuerdatei DATEI wie ORVITA:\n"
    "                       Kopfzeile mit den Feldnamen, eine Zeile je Adresse (mit\n"
    "                       --marked nur die markierten), sortiert nach NAME1 oder\n"
    "                       --order NAME2|PLZ|ORT|TEL1; --ascii: Werte im DOS-\n"
    "                       Zeichensatz (Codepage 850); --safe-csv wie bei dump\n"
    "  import VERZ QUELLTABELLE --map ZIELFELD=QUELLFELD,... [--ascii]\n"
    "                       h\xE4ngt je nicht gel\xF6schten Datensatz der dBASE-Tabelle\n"
    "                       QUELLTABELLE eine Adresse mit neuer Nummer an (wie\n"
    "                       \"Adressen Import\"); ZIELFELD eines von KATEGORIE bis FREI3,\n"
    "                       nicht zugeordnete Felder bleiben leer; --ascii: Texte aus\n"
    "                       dem DOS-Zeichensatz; zeigt die Zahl der angef\xFCgten\n"
    "                       Adressen. Sichern Sie vorher die Daten.\n"
    "\n"
    "mark, merge und import arbeiten auf ADRESSEN in VERZ und verweigern wie index\n"
    "und pack ihre Arbeit (Status 1), solange ORVITA das Verzeichnis ge\366ffnet hat.\n"
    "Werte auf der Befehlszeile sind UTF-8; ein Zeichen, das die Tabellen nicht\n"
    "fassen (Windows-1252), wird abgewiesen.\n";

} // namespace orvita::cli
