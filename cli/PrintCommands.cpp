/*
 * Prints address lists, envelopes and labels into PDF files. The print functions here share one
 * path: check the arguments, open the address table under a shared lock, start the GUI session,
 * gather what is to be printed, pass it to PrintToPdf, and let an engine message turn a good
 * status into a failure. List, labels and the envelopes for marked addresses take their records
 * from RecordsInFieldOrder, which sorts in memory by placing keys as an index would. PrintCommands
 * offers the commands as a table of the type RunCli searches.
 */
#include "cli/PrintCommands.h"

#include "cli/CliOutput.h"
#include "cli/OpenTable.h"
#include "cli/PdfPrinting.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "engine/NdxKey.h"
#include "platform/Paths.h"
#include "printing/AddressListPrint.h"
#include "printing/EnvelopeLayout.h"
#include "printing/LabelSheet.h"
#include "util/SettingsFile.h"

#include <algorithm>
#include <map>
#include <memory>

namespace orvita::cli {
namespace {

const char* const ListUsage = "print-list VERZ DATEI.pdf [--marked]";
const char* const EnvelopeUsage = "print-envelope VERZ NUMMER DATEI.pdf | print-envelope VERZ DATEI.pdf --marked";
const char* const LabelsUsage = "print-labels VERZ DATEI.pdf [--marked] [--sheet NAME] [--first N]";

// ADRESSEN of the directory, opened for reading under the shared lock.
std::unique_ptr<AddressTable> openAddresses(const std::string& directory, DataDirectoryLock& lock, std::ostream& err) {
    const std::string dir = WithClosingSlash(directory);
    // The result can be ignored: a refusal is meant for writing commands, and reading goes on
    // without the lock.
    LockDataDirectory(dir, Access::Read, lock, err);
    const TableLocation location = LocateTable(dir + AddressTableName);
    if (!location.problem.empty()) {
        err << ForTerminal(location.problem) << '\n';
        return nullptr;
    }
    // Has to come before the opening, since a reading command must not read across a half finished
    // pack. The function has printed its message by then.
    if (ReportUnfinishedPack(location, err))
        return nullptr;
    return OpenLocatedTable<AddressTable>(location, err);
}

// Nine digits at most, so the largest value, 999999999, fits into 32 bits and the std::stol calls
// behind this check cannot throw. Signs, blanks and an empty text are refused; "0" passes, and the
// callers check for it themselves.
bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The addresses in the program's order (the field "KUNDENSORTIERUNG", as
// the program reads it at start): all, or the marked ones.
std::vector<std::int32_t> listedInProgramOrder(DbfTable& table, bool all) {
    // Only the low byte of the setting counts: 263 becomes field 7, and 256 becomes 0, which
    // RecordsInFieldOrder turns into field 1.
    const int field = SettingsFile::ReadInt("OPTIONEN", "KUNDENSORTIERUNG", 1) & 0xFF;
    return RecordsInFieldOrder(table, field, all);
}

// The recipient blocks of those records; says so and gives none when there
// is no record or nothing to address, and names the records left out.
std::vector<std::string> recipientsOf(DbfTable& table, const std::vector<std::int32_t>& records, bool marked,
                                      std::ostream& err) {
    if (records.empty()) {
        err << Say(marked ? std::string(NoAddressMarked) + " Es wird nichts gedruckt."
                          : std::string("Die Adressentabelle ist leer; nichts gedruckt."))
            << '\n';
        return {};
    }
    // Addresses with nothing to print yield no block, so the difference in size is the number left
    // out: 10 records and 8 blocks give a note about 2. An empty note prints nothing.
    std::vector<std::string> blocks = EnvelopeRecipients(table, records);
    if (blocks.empty())
        err << Say(NothingToAddressOnMarked) << '\n';
    else if (const std::string note = SkippedAddressesNote(records.size() - blocks.size()); !note.empty())
        err << Say(note) << '\n';
    return blocks;
}

// One envelope for each marked address that has a recipient block. The content is read once, for
// number 0, and shared by all envelopes; the recipients are passed beside it. An unusable position
// is reported before the records are sorted.
int runEnvelopesForMarked(const Arguments& args, std::ostream& out, std::ostream& err) {
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    const std::unique_ptr<AddressTable> table = openAddresses(args[0], lock, err);
    if (!table)
        return ExitFailed;
    // Made once the table is open, so a failed opening does not start Qt. It outlives the PDF job,
    // which exists only inside PrintToPdf.
    GuiSession gui;
    const EnvelopeContent content = ReadEnvelopeContent(*table, 0);
    if (const std::string problem = EnvelopePositionProblem(content.format); !problem.empty()) {
        err << Say(problem) << '\n';
        return ExitFailed;
    }
    const std::vector<std::string> recipients = recipientsOf(*table, listedInProgramOrder(*table, false), true, err);
    if (recipients.empty())
        return ExitFailed;
    const int status = PrintToPdf(args[1], out, err, [&](PrintJob& job) { PrintEnvelopes(job, content, recipients); });
    return messages.Count() == 0 ? status : ExitFailed;
}

} // namespace

std::vector<std::int32_t> RecordsInFieldOrder(DbfTable& table, int n, bool all) {
    if (n < 1 || n > table.FieldCount())
        n = 1;
    const std::string name = table.FieldName(n);
    const std::string type = table.FieldType(n);
    // Dates are keyed and compared as numbers, like numeric fields; other types are compared as
    // characters over the field's length.
    const bool numeric = type == "N" || type == "D";
    const int length = table.FieldLength(n);
    const auto bytes = [](const std::string& key) { return reinterpret_cast<const unsigned char*>(key.data()); };
    const auto before = [&](const std::string& a, const std::string& b) {
        if (!numeric)
            return ndx::CompareCharacterKeys(bytes(a), bytes(b), length) < 0;
        // Numeric keys are decoded first and compared as numbers, not byte by byte. "x < y" is
        // false both ways when one side is a NaN, which would make it equal to every number and
        // break the ordering the map depends on. So a NaN comes before any number, and two NaNs
        // are equal.
        const double x = ndx::DecodeNumber(bytes(a));
        const double y = ndx::DecodeNumber(bytes(b));
        // A NaN from a damaged file gets a place of its own, first.
        if (x != x || y != y)
            return x != x && y == y;
        return x < y;
    };
    // The flag travels with the entry because records that will not be listed still have to take
    // part in the placing.
    struct Entry {
        std::string key;
        std::int32_t record;
        bool listed;
    };
    // Keys equal for the order form a class. The index takes every record,
    // deleted ones too, in record order, and puts a key at the front of its
    // class, after the keys identical to it there ("Meier" goes before an
    // earlier "meier"); the same rule here gives the same order.
    std::map<std::string, std::vector<Entry>, decltype(before)> classes(before);
    // Suppose records 1 and 3 hold "Meier" and record 2, deleted, "meier". Record 2 goes in front
    // of 1; record 3 finds "meier" at the front and goes before it, so the class reads 3, 2, 1 and
    // the list 3, 1. Leaving record 2 out at this point would give 1, 3 and no longer match the
    // index.
    for (std::int32_t record = 1; record <= table.RecordCount(); ++record) {
        if (!table.GoToRecord(record))
            continue;
        const std::string text = table.KeyValue(name);
        std::string key = numeric ? ndx::NumericKey(text) : ndx::CharacterKey(text, length);
        // Both flags belong to the record the cursor stands on, so they are read before the loop
        // moves on.
        const bool listed = !table.IsDeleted() && (all || table.IsMarked());
        // The lookup must come before key is moved into the entry below. The map keeps the first
        // spelling as the class's key, while each entry keeps its own.
        std::vector<Entry>& members = classes[key];
        auto at = members.begin();
        // Passes over identical keys at the front only; the search stops at the first different
        // spelling, even if the same one follows further back.
        while (at != members.end() && at->key == key)
            ++at;
        members.insert(at, Entry{std::move(key), record, listed});
    }
    std::vector<std::int32_t> records;
    for (const auto& [key, members] : classes)
        for (const Entry& entry : members)
            if (entry.listed)
                records.push_back(entry.record);
    return records;
}

// Takes two arguments, or three with "--marked" last; the flag is refused in any other place.
// Unlike the labels, an empty record list is not stopped here but handed to the printout, and the
// command fails if the job then writes no file.
int RunPrintList(const Arguments& args, std::ostream& out, std::ostream& err) {
    const bool marked = args.size() == 3 && args[2] == "--marked";
    if (args.size() != 2 && !marked) {
        err << Say(std::string("Aufruf: orvita-cli ") + ListUsage) << '\n';
        return ExitUsage;
    }
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    const std::unique_ptr<AddressTable> table = openAddresses(args[0], lock, err);
    if (!table)
        return ExitFailed;
    GuiSession gui;
    const std::vector<std::int32_t> records = listedInProgramOrder(*table, !marked);
    const ListLayout layout = ReadListLayout();
    const int status =
        PrintToPdf(args[1], out, err, [&](PrintJob& job) { printAddressList(job, *table, records, layout); });
    return messages.Count() == 0 ? status : ExitFailed;
}

int RunPrintEnvelope(const Arguments& args, std::ostream& out, std::ostream& err) {
    // Tested first, because both forms have three arguments and differ in the last one.
    if (args.size() == 3 && args[2] == "--marked")
        return runEnvelopesForMarked(args, out, err);
    // isNumber stands before std::stol, which throws on text that is no number.
    if (args.size() != 3 || !isNumber(args[1]) || std::stol(args[1]) <= 0) {
        // The literal is split after \xFC because a hex escape swallows all hex digits that
        // follow, and "b" and "e" are such digits.
        err << Say(std::string("Aufruf: orvita-cli ") + EnvelopeUsage +
                   " (NUMMER eine Zahl \xFC"
                   "ber 0)")
            << '\n';
        return ExitUsage;
    }
    const std::int32_t number = static_cast<std::int32_t>(std::stol(args[1]));
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    const std::unique_ptr<AddressTable> table = openAddresses(args[0], lock, err);
    if (!table)
        return ExitFailed;
    if (!table->FindNummer(number, false)) {
        err << Say("Keine Adresse mit der Nummer " + args[1] + "; nichts gedruckt.") << '\n';
        return ExitFailed;
    }
    GuiSession gui;
    const EnvelopeContent content = ReadEnvelopeContent(*table, number);
    // An envelope with nothing on it is refused before its position is looked at, so of two
    // problems the missing content is the one reported.
    if (!EnvelopeHasContent(content)) {
        err << Say(NothingToPrintOnEnvelope) << '\n';
        return ExitFailed;
    }
    if (const std::string problem = EnvelopePositionProblem(content.format); !problem.empty()) {
        err << Say(problem) << '\n';
        return ExitFailed;
    }
    const int status = PrintToPdf(args[2], out, err, [&](PrintJob& job) { printEnvelope(job, content); });
    return messages.Count() == 0 ? status : ExitFailed;
}

int RunPrintLabels(const Arguments& args, std::ostream& out, std::ostream& err) {
    // The reason is put directly in front of "Aufruf", so each caller ends it with a blank of its
    // own. Returning the status lets callers leave in one statement.
    const auto usage = [&](const std::string& why) {
        err << Say(why + "Aufruf: orvita-cli " + LabelsUsage) << '\n';
        return ExitUsage;
    };
    if (args.size() < 2)
        return usage("");
    bool marked = false;
    // The sheet chosen last is the default; --sheet replaces it.
    std::string sheetName = ReadChosenLabelSheet();
    int first = 1;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--marked") {
            marked = true;
        } else if (args[i] == "--sheet" && i + 1 < args.size()) {
            sheetName = args[++i];
        } else if (args[i] == "--first" && i + 1 < args.size() && isNumber(args[i + 1])) {
            first = static_cast<int>(std::stol(args[++i]));
        } else {
            return usage("Unbekannte Angabe " + ForTerminal(args[i]) + ". ");
        }
    }
    // Must stay alive until printing is over, as sheet may point into this list.
    const std::vector<LabelSheet> sheets = ReadLabelSheets();
    const LabelSheet* sheet = FindLabelSheet(sheets, sheetName);
    if (!sheet) {
        std::string names;
        for (const LabelSheet& each : sheets)
            names += (names.empty() ? "" : ", ") + each.name;
        return usage("Keinen Etikettenbogen " + ForTerminal(sheetName) + " gibt es; es gibt " + names + ". ");
    }
    // Labels are counted from 1: a sheet of 24 accepts 1 to 24 and refuses 25. This and the other
    // sheet checks come before the table is opened and locked.
    if (first < 1 || first > sheet->labelsPerSheet())
        return usage("Das erste freie Etikett muss zwischen 1 und " + std::to_string(sheet->labelsPerSheet()) +
                     " liegen. ");
    if (const std::string problem = LabelSheetProblem(*sheet); !problem.empty()) {
        err << Say("Etikettenbogen " + sheet->name + ": " + problem) << '\n';
        return ExitFailed;
    }
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    const std::unique_ptr<AddressTable> table = openAddresses(args[0], lock, err);
    if (!table)
        return ExitFailed;
    GuiSession gui;
    const std::vector<std::string> blocks = recipientsOf(*table, listedInProgramOrder(*table, !marked), marked, err);
    if (blocks.empty())
        return ExitFailed;
    LOGFONT font;
    SettingsFile::ReadFont(LabelFontSection, font);
    const int status =
        PrintToPdf(args[1], out, err, [&](PrintJob& job) { PrintAddressLabels(job, *sheet, first, blocks, font); });
    return messages.Count() == 0 ? status : ExitFailed;
}

// Built on the first call and kept until the program ends, so the reference stays valid. Each
// entry has the name typed, the help text and the function to run; RunCli prints the help texts in
// the order given here. The texts carry Windows-1252 bytes and set their own line breaks.
const ExtraCommands& PrintCommands() {
    static const ExtraCommands commands = {
        {"print-list",
         "  print-list VERZ DATEI.pdf [--marked]\n"
         "                       die Adressenliste, wie unter Einstellungen entworfen, in\n"
         "                       der Sortierung von ORVITA (alle oder nur die markierten\n"
         "                       Adressen), alle Seiten in DATEI.pdf\n",
         RunPrintList},
        {"print-envelope",
         "  print-envelope VERZ NUMMER DATEI.pdf\n"
         "  print-envelope VERZ DATEI.pdf --marked\n"
         "                       den Briefumschlag f\xFCr die Adresse NUMMER, wie ORVITA ihn\n"
         "                       mit den gespeicherten Einstellungen druckt, oder einen f\xFCr\n"
         "                       jede markierte Adresse, alle in DATEI.pdf\n",
         RunPrintEnvelope},
        {"print-labels",
         "  print-labels VERZ DATEI.pdf [--marked] [--sheet NAME] [--first N]\n"
         "                       Adressetiketten (alle oder nur die markierten Adressen) auf\n"
         "                       dem Bogen NAME (3x8, 2x7, 3x7; sonst dem zuletzt in ORVITA\n"
         "                       gew\xE4hlten) ab dem freien Etikett N, alle B\xF6gen in DATEI.pdf\n",
         RunPrintLabels},
        {"print-day",
         "  print-day VERZ TT.MM.JJJJ DATEI.pdf [--notes]\n"
         "                       die Termine des Tages, wie ORVITA sie druckt, mit\n"
         "                       erledigten und periodischen Terminen (und den Notizen)\n",
         RunPrintDay},
        {"print-overview",
         "  print-overview VERZ DATEI.pdf [TT.MM.JJJJ TT.MM.JJJJ]\n"
         "                       die Termin\xFC"
         "bersicht vom ersten bis zum letzten Tag, ohne\n"
         "                       Daten vom ersten bis zum letzten Termin der Tabelle,\n"
         "                       mit erledigten und periodischen Terminen\n",
         RunPrintOverview},
    };
    return commands;
}

} // namespace orvita::cli
