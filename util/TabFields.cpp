// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TabFields.h"

namespace orvita {

std::string EscapeTabField(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // The backslash must be doubled as well: otherwise a field holding a backslash and the
        // letter t would come back as a tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeTabField(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any other character stands for itself, which also covers the doubled backslash.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::vector<std::string> SplitTabFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Splitting comes before unescaping, so an escaped tab never separates fields. A trailing
        // tab adds an empty last field.
        fields.push_back(UnescapeTabField(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start)));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace orvita
