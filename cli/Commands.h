#pragma once

// The commands of orvita-cli. Each takes its arguments (without the command
// word), prints its result to out and problems to err, and returns the exit
// status: 0 success (for check: the files are sound), 1 a failure or a fault
// found, 2 wrong use. What they print goes through CliOutput.h, so that no
// byte from a file can drive the terminal. outputIsTerminal tells dump
// whether its CSV goes to a screen (controls shown as escapes) or to a file
// or pipe (the data exact).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orvita::cli {

using Arguments = std::vector<std::string>;

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

int RunInfo(const Arguments& args, std::ostream& out, std::ostream& err);
int RunDirectoryInfo(const std::string& directory, std::ostream& out, std::ostream& err);
int RunDump(const Arguments& args, std::ostream& out, std::ostream& err, bool outputIsTerminal);
int RunCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int RunIndex(const Arguments& args, std::ostream& out, std::ostream& err);
int RunPack(const Arguments& args, std::ostream& out, std::ostream& err);
int RunAgenda(const Arguments& args, std::ostream& out, std::ostream& err);
int RunICalendar(const Arguments& args, std::ostream& out, std::ostream& err);
int RunImportICalendar(const Arguments& args, std::ostream& out, std::ostream& err);
int RunVCard(const Arguments& args, std::ostream& out, std::ostream& err);
int RunImportVCard(const Arguments& args, std::ostream& out, std::ostream& err);

// Commands a program adds to these (the print commands, over the printing
// code, which this library does not depend on): the command word, its
// lines for the help (Windows-1252), and what runs it.
struct ExtraCommand {
    std::string name;
    std::string help;
    std::function<int(const Arguments& args, std::ostream& out, std::ostream& err)> run;
};
using ExtraCommands = std::vector<ExtraCommand>;

// Dispatches argv[1..] to a command; --help and no arguments print the help.
int RunCli(const Arguments& args, std::ostream& out, std::ostream& err, bool outputIsTerminal = false,
           const ExtraCommands& extra = {});

} // namespace orvita::cli
