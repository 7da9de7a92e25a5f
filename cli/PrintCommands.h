#pragma once

// orvita-cli's print commands, on the program's own printouts and its PDF
// job (printing/), for scripts:
//
//   print-list DIR FILE.pdf [--marked]   the address list as designed in the
//                                        settings, all its pages in FILE.pdf
//   print-envelope DIR NUMMER FILE.pdf   the envelope of that address as the
//                                        envelope dialog would print it
//   print-envelope DIR FILE.pdf --marked one envelope per marked address,
//                                        in the list's order, as the menu's
//                                        envelopes for the marked print them
//   print-labels DIR FILE.pdf [--marked] [--sheet NAME] [--first N]
//                                        address labels on the sheet NAME
//                                        (else the one chosen last) from
//                                        free label N on, a page per sheet
//   print-day DIR DATE FILE.pdf [--notes]
//                                        the appointment day printout, done
//                                        and periodic appointments included
//   print-overview DIR FILE.pdf [FIRST LAST]
//                                        the overview printout from FIRST to
//                                        LAST, else over every day from the
//                                        first appointment to the last
//
// Each printout is one PDF file with all its pages. All read the data
// directory only: they take its lock shared, say in one
// line when the program has the data open, and refuse a table waiting for
// the rest of an interrupted pack. The appointments come in the order of
// the TERMIN.NDX the program keeps; one missing or out of step with the
// table is refused rather than printing a day with appointments left out. The list comes in the program's order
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
int RunPrintLabels(const Arguments& args, std::ostream& out, std::ostream& err);
int RunPrintDay(const Arguments& args, std::ostream& out, std::ostream& err);
int RunPrintOverview(const Arguments& args, std::ostream& out, std::ostream& err);

// The live records (all, or the marked ones) in the order a freshly built
// index of field n keeps them. A field outside the table counts as field 1,
// as the program's sort does.
std::vector<std::int32_t> RecordsInFieldOrder(DbfTable& table, int n, bool all);

} // namespace orvita::cli
