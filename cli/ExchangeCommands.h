#pragma once

// The address exchange from the command line: marking queries, the
// mail-merge control file and the import, on the same functions the
// program's dialogs call (exchange/core). Each works on ADRESSEN of a data
// directory, takes the directory's lock exclusively (it writes the table or
// the order's index beside it), refuses while the program holds it, and
// finishes a pack a crash interrupted before it reads the table.

#include "cli/Commands.h"

namespace orvita::cli {

// mark DIR CRITERION... | mark DIR --clear
int RunMark(const Arguments& args, std::ostream& out, std::ostream& err);
// merge DIR FILE --fields F1,F2,... [--separator komma|tab|semikolon]
//       [--marked] [--ascii] [--safe-csv] [--order FIELD]
int RunMerge(const Arguments& args, std::ostream& out, std::ostream& err);
// import DIR SOURCE --map TARGET=SOURCE,... [--ascii]
int RunImport(const Arguments& args, std::ostream& out, std::ostream& err);

// Their lines for the help (Windows-1252).
extern const char* const ExchangeHelp;

} // namespace orvita::cli
