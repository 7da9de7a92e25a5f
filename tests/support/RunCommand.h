#pragma once

// A shell command run to its end, with what it printed: the peer readers,
// python3, orvita-cli. Header only, for test programs without a common library.

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace orvita::testing {

struct CommandResult {
    int status = -1;    // the exit status; -1 when it did not run or did not exit
    std::string output; // standard output (the command may join standard error in)
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

} // namespace orvita::testing
