/*
 * Appends the addresses of another table to ADRESSEN, as told by a list of field pairs. RunImport
 * reads the options, opens the target under its lock and then the source, and lets assignMappings
 * fill the default mappings from the list. Only when every pair fits does ImportAddresses run.
 * Afterwards the table is brought to disk, the outcome is reported and the field indexes are
 * rebuilt; a failure in one of these late steps changes the exit status but takes no address back.
 */
#include "cli/AddressDirectory.h"
#include "cli/CliOutput.h"
#include "cli/ExchangeCommands.h"
#include "cli/TableIndexFiles.h"

#include "engine/DbfIndex.h"
#include "exchange/core/AddressImport.h"
#include "platform/SystemError.h"
#include "util/Texts.h"

#include <cstring>

namespace orvita::cli {

namespace {

const char* const Usage = "Aufruf: orvita-cli import VERZ QUELLTABELLE --map ZIELFELD=QUELLFELD,... [--ascii]";

int wrongUse(std::ostream& err, const std::string& problem) {
    // An empty problem prints the usage line alone.
    if (!problem.empty())
        err << ForTerminal(MixedTextToUtf8(problem)) << '\n';
    err << Say(Usage) << '\n';
    return ExitUsage;
}

// Applies "TARGET=SOURCE,..." to the mappings; "" or the reason it cannot.
std::string assignMappings(std::vector<ImportMapping>& mappings, const ImportSource& source, const std::string& list) {
    // Pairs before a bad one are already entered in mappings when the reason is returned, so the
    // caller must not import with them then.
    for (const std::string& pair : SplitAtCommas(list)) {
        const std::size_t equals = pair.find('=');
        // Refuses a pair with no equals sign or with an empty side; an empty part, as between two
        // commas, fails here too. The split is at the first sign, so in "A=B=C" the source name is
        // "B=C".
        if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size())
            return "Zuordnung \"" + pair + "\": erwartet ZIELFELD=QUELLFELD";
        // Target names are compared without regard to ASCII case; the source name goes to
        // AssignSource as typed.
        const std::string target = UpperAscii(pair.substr(0, equals));
        const std::string sourceName = pair.substr(equals + 1);
        ImportMapping* mapping = nullptr;
        std::string offered;
        // The loop runs on after a match because it also collects the names of all targets for the
        // message below.
        for (ImportMapping& m : mappings) {
            if (UpperAscii(m.targetName) == target)
                mapping = &m;
            offered += (offered.empty() ? "" : " ") + m.targetName;
        }
        if (mapping == nullptr)
            return "Zuordnung \"" + pair + "\": kein Zielfeld \"" + pair.substr(0, equals) +
                   "\" (m\xF6gliche Zielfelder: " + offered + ")";
        // A value above 0 means the target already has its source, so naming one target twice is
        // refused and the later pair does not silently win.
        if (mapping->sourceField > 0)
            return "Zuordnung \"" + pair + "\": " + mapping->targetName + " ist schon zugeordnet";
        if (!AssignSource(*mapping, source, sourceName))
            return "Zuordnung \"" + pair + "\": die Quelltabelle hat kein Feld \"" + sourceName + "\"";
    }
    return std::string();
}

} // namespace

// import DIR SOURCE --map ...: the import as the dialog runs it
// (ImportAddresses, fresh numbers); afterwards the field indexes beside the
// table are built anew, since they do not know the appended addresses.
int RunImport(const Arguments& args, std::ostream& out, std::ostream& err) {
    // The directory and the source must come first; an option in either place is wrong use.
    if (args.size() < 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0)
        return wrongUse(err, "");
    std::string mapList;
    bool mapGiven = false, toAnsi = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // A --map at the very end has no value and falls through to the unknown options. If it is
        // given twice, the later list replaces the earlier.
        if (args[i] == "--map" && i + 1 < args.size()) {
            mapList = args[++i];
            mapGiven = true;
        } else if (args[i] == "--ascii") {
            toAnsi = true;
        } else {
            return wrongUse(err, "Unbekannte Angabe \"" + args[i] + "\"");
        }
    }
    if (!mapGiven)
        return wrongUse(err, "--map fehlt");

    EngineMessagePrinter messages(err);
    // Must outlive the table, so it is declared first.
    DataDirectoryLock lock;
    auto table = OpenAddressDirectory(args[0], lock, out, err);
    if (!table)
        return ExitFailed;
    // A refused source has said why through the engine's messages.
    auto source = OpenImportSource(args[1]);
    if (!source)
        return ExitFailed;
    std::vector<ImportMapping> mappings = DefaultMappings(*table);
    // The pairs can be checked only now, against the fields of the two open tables, but still
    // before the first address is written.
    const std::string problem = assignMappings(mappings, *source, mapList);
    if (!problem.empty())
        return wrongUse(err, problem);

    ImportResult result = ImportAddresses(*table, *source, mappings, toAnsi);
    if (result.refused) {
        // The report has CR LF line ends; Keep preserves them where the default would join its
        // lines.
        err << ForTerminal(MixedTextToUtf8(ImportReport(result)), LineBreaks::Keep) << '\n';
        return ExitFailed;
    }
    // What is reported added is on the disk first.
    if (result.appended > 0 && !table->Sync() && result.complete) {
        result.complete = false;
        result.error = table->LastWriteStatus();
    }
    (result.complete ? out : err) << Say(std::to_string(result.appended) +
                                         (result.appended == 1 ? " Adresse" : " Adressen") + " angef\xFCgt")
                                  << '\n';
    // The report after its first lines: the code page, values left empty, a source not read whole.
    const std::string report = ImportReport(result);
    // Skips the first paragraph and the line after it: in "A\r\n\r\nB\r\nC" the blank line is
    // found at 1, the search goes on from 5 and stops at 6, and the text from 8, "C", is printed.
    // With no further line end there are no details.
    const std::size_t details = report.find("\r\n", report.find("\r\n\r\n") + 4);
    if (details != std::string::npos)
        out << ForTerminal(MixedTextToUtf8(report.substr(details + 2)), LineBreaks::Keep) << '\n';
    // A source that was not read whole spoils the status even though every address read was
    // stored.
    bool sound = result.complete && result.sourceFault.empty();
    if (!result.complete)
        err << About(table->FileName(), std::string("Import abgebrochen, die n\xE4"
                                                    "chste Adresse lie\xDF sich nicht speichern (") +
                                            SystemErrorText(result.error) + ").")
            << '\n';
    // Runs after a broken-off import as well, since the addresses added before the break are
    // missing from the indexes too.
    for (const FieldIndexFile& index : ExistingFieldIndexes(*table)) {
        const std::string name = table->FieldName(index.field);
        table->BuildIndex(name, name);
        // No controlling index after the build is the sign that it failed. The loop goes on, so
        // one bad index does not keep the others from being rebuilt.
        if (table->ControllingIndex() == nullptr) {
            err << ForTerminal(index.path + Utf8(" konnte nicht neu aufgebaut werden")) << '\n';
            sound = false;
        }
    }
    table->Close();
    return sound && messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
