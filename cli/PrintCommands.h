#pragma once

// orvita-cli's print commands, on the program's own printouts and its PDF
// job (printing/), for scripts:
//
//   print-list DIR FILE.pdf [--marked]   the address list as designed in the
//                                        settings; page 1 to FILE.pdf, page n
//                                        to FILE-n.pdf, as the program prints
//   print-envelope DIR NUMMER FILE.pdf   the envelope of that address as the
//                                        envelope dialog would print it
//
// Both read the data directory only: they take its lock shared, say in one
// line when the program has the data open, and refuse a table waiting for
// the rest of an interrupted pack. The list comes in the program's order
// (the field "KUNDENSORTIERUNG"), sorted here in memory as the field's
// index orders it, so no index file is written into the directory.

#include "cli/Commands.h"

#include <cstdint>
#include <vector>

namespace orvita {
class DbfTable;
}

namespace orvita::cli {

const ExtraCommands& PrintCommands();

int RunPrintList(const Arguments& args, std::ostream& out, std::ostream& err);
int RunPrintEnvelope(const Arguments& args, std::ostream& out, std::ostream& err);

// The live records (all, or the marked ones) in the order a freshly built
// index of field n keeps them. A field outside the table counts as field 1,
// as the program's sort does.
std::vector<std::int32_t> RecordsInFieldOrder(DbfTable& table, int n, bool all);

} // namespace orvita::cli
