#pragma once

// Values a spreadsheet would run as formulas. A spreadsheet opening a
// delimited text file takes a value beginning with '=', '+', '-' or '@' for
// a formula, and some also after a leading TAB or CR. The data stays exact
// unless the user asks to defuse them: then such a value gets a "'" in
// front, so that it is shown as text. `orvita-cli dump --safe-csv` and the
// mail-merge control file ("Formeln entsch\xE4rfen") share this rule. The
// first byte decides, so the rule holds for Windows-1252 and UTF-8 alike.

#include <string>
#include <string_view>

namespace orvita {

bool StartsAFormula(std::string_view value);

// The value with "'" in front when it starts a formula, else unchanged.
std::string DefusedFormula(std::string value);

} // namespace orvita
