#pragma once

// Where the open database lives: the directory named by "DATENPFAD" in
// section "OPTIONEN", read afresh at every call.

#include <string>

namespace orvita {

// The data directory with a closing "/". Defaults to the per-user data
// directory. A stored value without the closing "/" gets one, so table names
// never run into the directory's name.
std::string DataDirectory();

// baseName + ".DBF" exists and can be opened for reading, or is there as
// something else than a regular file (which the table then refuses with its
// reason); never waits on a FIFO. The name's letter case on disk does not
// matter.
bool TableExists(const std::string& baseName);

} // namespace orvita
