#pragma once

// The status-line hints of the commands (the program's string table), as
// Windows-1252 texts. A command without a hint gives an empty text.

#include <string>

namespace orvita {

std::string CommandHint(int command);

// The hint for the entries of the window list in the "&Fenster" menu.
inline constexpr const char* WindowListHint = "Wechselt das aktive Fenster!";

// The hint of the print button (Command::Print) while an address window is
// active.
inline constexpr const char* EnvelopeHint = "Druckt einen Briefumschlag mit der hervorgehobenen Adresse";

} // namespace orvita
