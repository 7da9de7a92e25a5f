// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logical lines of a vCard or iCalendar text (RFC 6350, RFC 5545): each
// line ends with CR LF or LF, and a line that begins with a blank or a tab
// continues the one before it. No Qt.

#include <string>
#include <vector>

namespace orvita {

// The unfolded lines, empty ones left out.
std::vector<std::string> UnfoldContentLines(const std::string& text);

} // namespace orvita
