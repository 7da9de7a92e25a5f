#pragma once

// What `orvita` takes on its command line: nothing, one file to import (a
// vCard or iCalendar file, as the desktop hands it over through the entry's
// %f), --help or --version. Qt's own options (-platform, -style, ...) are
// taken by QApplication before this sees the arguments.

#include <string>
#include <vector>

namespace orvita {

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    std::string file;    // Run: empty, or the file to import
    std::string problem; // Wrong: what was wrong (Windows-1252)
};

// arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text (UTF-8) and the --version line.
std::string CommandLineHelp();
std::string VersionLine();

} // namespace orvita
