#pragma once

// Small questions and steps on directory entries that the profile files and
// the table engine share.

#include <string>
#include <string_view>

namespace orvita {

// Appended to a file's name for the copy written before it is put into place.
inline constexpr std::string_view TemporarySuffix = ".TMP";

// The name a file is written under before it is put into place:
// finalPath + ".TMP", in the same directory (a rename never crosses devices).
std::string TemporaryNameFor(const std::string& finalPath);

// Whether anything (file, directory, even a dangling link) has that name.
bool PathExists(const std::string& path);

// Whether name, a name read from a file, can stand as the last component of
// a path without leaving its directory or bringing control characters into
// it: not empty, no '/', no '\\', no "..", no byte below 0x20 nor 0x7F.
// Lower case and Windows-1252 letters are fine.
bool IsPlainFileName(const std::string& name);

// The directory part of a path with its closing '/', "" for a bare name.
std::string DirectoryOf(const std::string& path);

// Hands the directory entries of path's directory to the disk, so renames
// done in it survive a power failure. Returns 0 or an errno value.
int SyncDirectoryOf(const std::string& path);

} // namespace orvita
