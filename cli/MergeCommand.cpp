/*
 * Writes the addresses into a mail merge control file, with fields, separator and order chosen by
 * options. The options are read completely before the table is opened; field and sort names can
 * only be checked afterwards, against the names the table itself has. The sort index must be in
 * place before WriteControlFile runs, since the order of the addresses comes from the table. Each
 * usage error leaves through wrongUse.
 */
#include "cli/AddressDirectory.h"
#include "cli/CliOutput.h"
#include "cli/ExchangeCommands.h"

#include "exchange/core/ControlFile.h"
#include "platform/Charset.h"
#include "platform/SystemError.h"
#include "util/Texts.h"

#include <cstring>

namespace orvita::cli {

namespace {

const char* const Usage = "Aufruf: orvita-cli merge VERZ DATEI --fields FELD,FELD,... [--separator "
                          "komma|tab|semikolon] [--marked] [--ascii] [--safe-csv] [--order FELD]";

// The fields the address list can be sorted by: NAME1, NAME2, PLZ, ORT, TEL1.
constexpr int SortFields[] = {6, 7, 11, 12, 14};

// Returns the usage status so that callers can end with "return wrongUse(...)". An empty problem
// prints the usage line alone.
int wrongUse(std::ostream& err, const std::string& problem) {
    if (!problem.empty())
        err << ForTerminal(MixedTextToUtf8(problem)) << '\n';
    err << Say(Usage) << '\n';
    return ExitUsage;
}

// name among the offered ones in any letter case: the table's spelling, or "".
std::string offeredField(const std::vector<std::string>& offered, const std::string& name) {
    // Both sides are raised to capitals for the comparison only; what is returned is the field's
    // own spelling, which the later lookups by name use.
    for (const std::string& field : offered)
        if (UpperAscii(field) == UpperAscii(name))
            return field;
    return std::string();
}

// One blank between names, none at either end: PLZ and ORT give "PLZ ORT". An empty list gives an
// empty text.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

} // namespace

// merge DIR FILE --fields ...: the control file as the dialog writes it
// (WriteControlFile), the addresses in the order of one of the list's sort
// fields (NAME1 unless --order names another), whose index is built beside
// the table as the program does when it sorts.
int RunMerge(const Arguments& args, std::ostream& out, std::ostream& err) {
    // An option in the first two places means that DIR or FILE was left out. A lone "-" passes as
    // FILE, as it has just one dash.
    if (args.size() < 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0)
        return wrongUse(err, "");
    ControlFileOptions options;
    std::string fieldList, order = "NAME1";
    bool fieldsGiven = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option that needs a value but stands last matches none of the value branches and ends
        // in the else below, reported as unknown.
        const bool hasValue = i + 1 < args.size();
        if (option == "--fields" && hasValue) {
            // Stepping i here keeps the loop from reading the value as an option. A second
            // --fields replaces the first list.
            fieldList = args[++i];
            fieldsGiven = true;
        } else if (option == "--separator" && hasValue) {
            const std::string separator = args[++i];
            if (separator == "komma")
                options.separator = ControlSeparator::Comma;
            else if (separator == "tab")
                options.separator = ControlSeparator::Tab;
            else if (separator == "semikolon")
                options.separator = ControlSeparator::Semicolon;
            else
                return wrongUse(err, "Trennzeichen \"" + separator + "\": komma, tab oder semikolon");
        } else if (option == "--order" && hasValue) {
            order = args[++i];
        } else if (option == "--marked") {
            options.onlyMarked = true;
        } else if (option == "--ascii") {
            options.toOem = true;
        } else if (option == "--safe-csv") {
            options.defuseFormulas = true;
        } else {
            return wrongUse(err, "Unbekannte Angabe \"" + option + "\"");
        }
    }
    // The flag, not the text, is tested: --fields with an empty value counts as given.
    if (!fieldsGiven)
        return wrongUse(err, "--fields fehlt");

    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    auto table = OpenAddressDirectory(args[0], lock, out, err);
    if (!table)
        return ExitFailed;

    const std::vector<std::string> offered = MailMergeFieldNames(*table);
    for (const std::string& name : SplitAtCommas(fieldList)) {
        const std::string field = offeredField(offered, name);
        if (field.empty())
            return wrongUse(err,
                            "Feld \"" + name + "\" steht nicht zur Wahl (m\xF6gliche Felder: " + joined(offered) + ")");
        // Fields go into the options in the order typed, in the table's spelling.
        options.fields.push_back(field);
    }
    std::vector<std::string> sortNames;
    // A table with fewer fields offers fewer sort fields: with 13 fields, number 14 is left out
    // instead of being asked for.
    for (int n : SortFields)
        if (n <= table->FieldCount())
            sortNames.push_back(table->FieldName(n));
    const std::string sortField = offeredField(sortNames, order);
    if (sortField.empty())
        return wrongUse(err, "Sortierung \"" + order + "\": " + joined(sortNames));

    table->SetOrder(table->FieldNumber(sortField));
    // A missing controlling index is the sign that the sort index could not be had; writing on
    // would lose the requested order.
    if (table->ControllingIndex() == nullptr) {
        err << About(table->FileName(), "der Index " + sortField + ".NDX l\xE4sst sich nicht anlegen") << '\n';
        return ExitFailed;
    }
    int error = 0;
    if (!WriteControlFile(*table, args[1], options, nullptr, &error)) {
        err << ForTerminal("Die Steuerdatei " + args[1] +
                           Utf8(" kann nicht geschrieben werden (" + SystemErrorText(error) + ")."))
            << '\n';
        return ExitFailed;
    }
    table->Close();
    out << ForTerminal(args[1] + Utf8(" geschrieben")) << '\n';
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
