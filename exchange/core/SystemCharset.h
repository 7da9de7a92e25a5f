// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text in a character set the system's converter (iconv) knows, as UTF-8,
// for the files other programs write in code pages of their own. No Qt.

#include <string>
#include <string_view>

namespace orvita {

// False when the converter knows no character set of that name. A sequence
// it cannot convert becomes U+FFFD and sets `broken`.
bool SystemCharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out, bool& broken);

} // namespace orvita
