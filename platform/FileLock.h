#pragma once

// An advisory lock (flock) on a file. The kernel releases it when the holder
// closes the file or dies, so a crash never leaves it held. Locks are per
// open file: a second FileLock on the same file conflicts even within one
// process. The file is opened without following a symbolic link and must be
// a regular file; its descriptor is not inherited by programs started from
// here.
//
// IsPrivateDirectory tells whether a directory is fit for a lock no other
// user may plant or hold: owned by the effective user and mode 0700 (no
// group or other permission at all).

#include <string>

namespace orvita {

enum class LockKind { Exclusive, Shared };

enum class LockResult {
    Acquired,      // held until Release or destruction
    HeldElsewhere, // another open file (another process, as a rule) holds a conflicting lock
    Unavailable,   // the file cannot be opened or created, or is no regular file (a link, a FIFO, ...)
};

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Releases a lock held before, then tries once without waiting. A
    // missing file is created with createMode (less the umask); with
    // createMode 0 it is not created (Unavailable: nobody can hold it). With
    // ownFilesOnly, a file another user owns is not trusted: it is removed
    // and a fresh one created in its place.
    LockResult Acquire(const std::string& path, LockKind kind, unsigned createMode, bool ownFilesOnly = false);
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

bool IsPrivateDirectory(const std::string& directory);

// Creates the directory with mode 0700 when it is missing (its parents as
// needed), then tells whether it is private as above.
bool MakePrivateDirectory(const std::string& directory);

} // namespace orvita
