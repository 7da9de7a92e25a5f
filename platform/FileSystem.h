#pragma once

// Small questions and steps on directory entries that the profile files and
// the table engine share.

#include <cerrno>
#include <string>
#include <string_view>

namespace orvita {

// Appended to a file's name for the copy written before it is put into place.
inline constexpr std::string_view TemporarySuffix = ".TMP";

// The name a file is written under before it is put into place:
// finalPath + ".TMP", in the same directory (a rename never crosses devices).
std::string TemporaryNameFor(const std::string& finalPath);

// What OpenRegularFile refuses anything but a regular file with.
inline constexpr int NotARegularFile = ESPIPE;

// Opens an existing file (flags: O_RDONLY or O_RDWR, O_CLOEXEC is added)
// without ever waiting: a FIFO or a device would block a plain open, so the
// open is non-blocking and the flag cleared afterwards, and anything but a
// regular file is closed again and refused with NotARegularFile. Returns the
// descriptor, or -1 with the errno value in error.
int OpenRegularFile(const std::string& path, int flags, int& error);

// Scripted open failures for tests: the next `count` opens of exactly path
// through OpenRegularFile fail with error (EIO, EACCES, EMFILE, ...) as a
// failing disk or an exhausted process would make them fail.
class OpenFaults {
public:
    static void Arm(const std::string& path, int error, int count = 1);
    static void Disarm();
};

// Whether anything (file, directory, even a dangling link) has that name.
bool PathExists(const std::string& path);

// Whether name, a name read from a file, can stand as the last component of
// a path without leaving its directory or bringing control characters into
// it: not empty, no '/', no '\\', no "..", no byte below 0x20 nor 0x7F.
// Lower case and Windows-1252 letters are fine.
bool IsPlainFileName(const std::string& name);

// The directory part of a path with its closing '/', "" for a bare name.
std::string DirectoryOf(const std::string& path);

// Creates directory and the missing directories above it (like mkdir -p),
// each new one readable by the user only (0700): they hold personal data.
// True when directory is a directory afterwards.
bool MakeDirectories(const std::string& directory);

// Whether users other than the owner can read or enter directory: it grants
// group or others read or search, and each directory above it lets that
// same class pass. A directory inside a private one is not reachable.
bool OthersCanReach(const std::string& directory);

// Hands the directory entries of path's directory to the disk, so renames
// done in it survive a power failure. Returns 0 or an errno value.
int SyncDirectoryOf(const std::string& path);

} // namespace orvita
