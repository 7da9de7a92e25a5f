#pragma once

// Replaces a file so that it is always either the old or the new content,
// whatever happens during the write (full disk, failed write, crash, power
// loss): the bytes go to "<path>.TMP" in the same directory, are synced to
// the disk, and the temporary file is then renamed over the path. A stale
// temporary file from an earlier crash is replaced. The new file keeps the
// old one's permission bits; a first file is the user's alone (0600), as the
// settings and appointments are personal.
//
// Returns false when any step failed; the old file is then untouched and the
// temporary file removed, and *error (when given) holds the errno of the step
// that failed (ENOSPC for a full disk).

#include <cstdint>
#include <span>
#include <string>

namespace orvita {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int* error = nullptr);

} // namespace orvita
