#pragma once

// Putting finished files into place. Table creation and packing write their
// files under temporary names in the target directory, hand them to the disk
// and only then rename them to the names a later open looks for, so that a
// failure half-way never leaves a file that passes for a valid table.
//
// These are operations on directory entries; file contents still go through
// BufferedFile. Temporary names, PathExists and syncing a directory are in
// platform/FileSystem.h.

#include <string>

namespace orvita {

// Renames from to to, but never replaces an existing to: EEXIST then.
// Returns 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to);

// Renames from over to (replacing it atomically). Returns 0 or an errno value.
int RenameReplacing(const std::string& from, const std::string& to);

// Removes a file; a missing file counts as removed. Returns 0 or an errno value.
int RemoveFile(const std::string& path);

// The name a damaged file is kept under: path + ".YYYY-MM-DD.beschaedigt"
// with today's date (the clock seam), and ".2", ".3", ... after it when that
// name is taken already.
std::string DamagedCopyName(const std::string& path);

// Copies from to a new file to (never written through a link, never
// replacing an existing to), synced before it gets its name. Returns 0 or an
// errno value; a failed copy leaves nothing behind.
int CopyToNewFile(const std::string& from, const std::string& to);

} // namespace orvita
