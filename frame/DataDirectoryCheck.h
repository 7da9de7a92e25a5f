#pragma once

// Whether the program can work in a data directory before it opens the
// tables there: a directory that does not exist is named to the user
// instead of leaving an empty frame, and one it cannot write is not opened
// at all, so nothing seems saved that is not and no file is half written.
// No Qt here.

#include <string>

namespace orvita {

enum class DataDirectoryState {
    Usable,
    Missing,  // not there, or not a directory
    ReadOnly, // the directory or a table file in it cannot be written
};

DataDirectoryState CheckDataDirectory(const std::string& directory);

// How a path's write permission is tested: access(W_OK) unless replaced.
// Root passes every permission, so tests running as root replace it to see
// the refusal. nullptr puts the real test back.
using WriteAccessTest = bool (*)(const std::string& path);
void SetWriteAccessTest(WriteAccessTest test);

} // namespace orvita
