// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ContentLines.h"

namespace orvita {

std::vector<std::string> UnfoldContentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A continuation loses just its first character, so "AB" and " C" give "ABC". With no line
        // before it, it is kept whole as a line of its own.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else if (!line.empty())
            lines.push_back(std::move(line));
        // Without a final LF this is size + 1, which ends the loop.
        start = end + 1;
    }
    return lines;
}

} // namespace orvita
