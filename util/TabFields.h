// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines of tab-separated fields, as the files kept beside the tables (the
// record UIDs) and the sync state hold them: a backslash, tab, line feed or
// carriage return inside a field is written as \\, \t, \n or \r. No Qt.

#include <string>
#include <string_view>
#include <vector>

namespace orvita {

std::string EscapeTabField(std::string_view text);
std::string UnescapeTabField(std::string_view text);

// The fields of a line, split at every tab and unescaped; a line without a
// tab is one field.
std::vector<std::string> SplitTabFields(std::string_view line);

} // namespace orvita
