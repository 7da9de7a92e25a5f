// orvita-cli: inspect, check, dump, index and pack the tables of a data
// directory, list its appointments, mark, merge and import addresses,
// export and import vCards and iCalendar files, and print address lists,
// envelopes and appointments to PDF files. The commands live in the cli
// libraries; this only passes argv on.

#include <iostream>

#include <unistd.h>

#include "cli/Commands.h"
#include "cli/PrintCommands.h"
#include "cli/SyncCommands.h"

int main(int argc, char** argv) {
    orvita::cli::ExtraCommands commands = orvita::cli::PrintCommands();
    const orvita::cli::ExtraCommands& sync = orvita::cli::SyncCommands();
    commands.insert(commands.end(), sync.begin(), sync.end());
    return orvita::cli::RunCli(orvita::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr,
                               ::isatty(STDOUT_FILENO) == 1, commands);
}
