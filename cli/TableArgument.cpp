/*
 * Strips an optional data file extension from a table argument, looks on disk for the stem plus
 * ".DBF" and splits the name found into the full file name and the extensionless base. A failed
 * search fills only the problem text and leaves both names empty.
 */
#include "cli/TableArgument.h"

#include "engine/FileCommit.h"
#include "platform/FileNames.h"

namespace orvita::cli {

namespace {
bool endsWithIgnoringCase(const std::string& text, const std::string& upperSuffix) {
    if (text.size() < upperSuffix.size())
        return false;
    for (std::size_t i = 0; i < upperSuffix.size(); ++i) {
        // Only text is folded, so upperSuffix must come in upper case.
        char c = text[text.size() - upperSuffix.size() + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upperSuffix[i])
            return false;
    }
    return true;
}
} // namespace

bool HasDataFileExtension(const std::string& name) { return endsWithIgnoringCase(name, ".DBF"); }

TableLocation LocateTable(const std::string& argument) {
    TableLocation location;
    std::string stem = argument;
    // Without this, "adressen.dbf" would be searched for as "adressen.dbf.DBF".
    if (HasDataFileExtension(stem))
        stem.resize(stem.size() - 4);
    const std::string found = FindNameIgnoringCase(stem + ".DBF");
    if (found.empty()) {
        location.problem = "Tabelle " + argument + " nicht gefunden";
        return location;
    }
    location.dataFile = found;
    // The engine finds the data and memo file whatever their letter case.
    location.baseName = found.substr(0, found.size() - 4);
    return location;
}

} // namespace orvita::cli
