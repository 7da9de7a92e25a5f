#pragma once

// The mail-merge control file: a header line of the chosen field names, then
// one line per written address with each field's display text (blanks
// trimmed, dates as DD.MM.YYYY), separated by the separator, every line
// ended by CR LF, no end-of-file mark. Addresses are visited in the table's
// current order; deleted ones are never written, and with onlyMarked only the
// marked ones. A name that is no field of the table gives an empty value.
//
// The header line is never converted. A value is, in this order: given a "'"
// in front when defuseFormulas is on and it starts a formula
// (util/SpreadsheetText.h); converted to code page 850 when toOem is on; and
// written in double quotes, inner quotes doubled, when it holds the
// separator, a CR or LF, or begins with a double quote, so that word
// processors and spreadsheets read one column per field (a street with a
// comma would otherwise shift every later column of its letter).
//
// The file is written beside its place under a temporary name and then
// renamed over it: a failed write leaves the old file as it was, and a link
// standing in the path is replaced, never written through. A new file is the
// user's alone (0600); one that existed keeps its mode.
//
// The settings of the dialog live in section "STEUERDATEIEN".

#include "exchange/core/PassProgress.h"

#include <string>
#include <vector>

namespace orvita {

class DbfTable;

enum class ControlSeparator { Comma = 0, Tab = 1, Semicolon = 2 };

char SeparatorChar(ControlSeparator separator);

struct ControlFileOptions {
    std::vector<std::string> fields; // names in output order
    ControlSeparator separator = ControlSeparator::Comma;
    bool onlyMarked = false;
    bool toOem = false;
    bool defuseFormulas = false;
};

// The fields the dialog offers: 1..24 of the address table but INFO (18).
std::vector<std::string> MailMergeFieldNames(const DbfTable& addresses);

// One value as it goes into the file (see above).
std::string ControlFileValue(std::string value, const ControlFileOptions& options);

// Writes the file where the user names it (platform/OutputFile.h). False when
// it could not be written (the old file, if any, then stays as it was);
// *error holds the errno value; on success *written holds the number of
// addresses written.
bool WriteControlFile(DbfTable& addresses, const std::string& path, const ControlFileOptions& options,
                      PassProgress* progress = nullptr, int* error = nullptr, std::int32_t* written = nullptr);

inline constexpr const char* MailMergeSection = "STEUERDATEIEN";

// Where the file goes until the user names another: ADRESS.TXT in the
// user's documents directory (platform/Paths.h).
std::string DefaultControlFilePath();

struct MailMergeSettings {
    std::string path = "ADRESS.TXT";
    ControlFileOptions options;
    bool separatorKnown = true; // "BEGRENZUNG" held 0, 1 or 2
};

// "DATEINAME" (250 characters), "MARKIERTE", "BEGRENZUNG", "ASCII",
// "FORMELN" and the field list "FELDZAHL", "FELD"1..n.
MailMergeSettings ReadMailMergeSettings();
void WriteMailMergeSettings(const MailMergeSettings& settings);

} // namespace orvita
