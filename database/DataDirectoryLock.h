#pragma once

// One program per data directory. While the program has a data directory's
// tables open it holds an exclusive advisory lock on the lock file in that
// directory; orvita-cli takes the same lock for the commands that write and
// a shared one for those that only read (a reader never creates the lock
// file). The kernel drops the lock when its
// holder ends, however it ends, so nothing is left to clean up after a crash.
//
// The lock file holds nothing. It is created readable for everyone who may
// read the directory, so that a second user of a shared directory can take
// (and be refused) the lock too.

#include "platform/FileLock.h"

#include <string>

namespace orvita {

inline constexpr const char* DataLockFileName = "ORVITA.LCK";

class DataDirectoryLock {
public:
    // directory with or without its closing '/'.
    LockResult Acquire(const std::string& directory, LockKind kind);
    void Release() { lock_.Release(); }
    bool Held() const { return lock_.Held(); }
    // The directory the lock is held on, with its closing '/'; "" when none.
    const std::string& Directory() const { return directory_; }

private:
    FileLock lock_;
    std::string directory_;
};

// The German message for a data directory that another program holds
// (Windows-1252; the directory as the file system's bytes).
std::string DataDirectoryInUseText(const std::string& directory);

} // namespace orvita
