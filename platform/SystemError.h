#pragma once

// The reason behind a failed system call, in German, for the messages the
// user reads (Windows-1252). The C library's own texts are English.

#include <string>

namespace orvita {

// "Datei oder Verzeichnis nicht gefunden" for ENOENT, and so on; an error
// number without a text of its own gives "Systemfehler <n>".
std::string SystemErrorText(int error);

} // namespace orvita
