/*
 * Takes and drops an flock on a file, and checks or creates directories closed to other users.
 * Acquire opens the file, insists on a regular one, replaces another user's file when asked, and
 * tries the lock without waiting. The open descriptor carries the lock: it is stored only on
 * success and closed on failure.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace {

// O_NONBLOCK: a FIFO planted under the lock's name must not hang the open.
int openLockFile(const std::string& path, unsigned createMode) {
    // Read access is enough for flock. O_NOFOLLOW makes the open fail on a symbolic link.
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = createMode == 0 ? ::open(path.c_str(), flags)
                             : ::open(path.c_str(), flags | O_CREAT, static_cast<mode_t>(createMode));
    // A directory that cannot be written may still hold the file.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), flags);
    return fd;
}

} // namespace

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor drops the flock
    fd_ = -1;
    path_.clear();
}

LockResult FileLock::Acquire(const std::string& path, LockKind kind, unsigned createMode, bool ownFilesOnly) {
    // An earlier lock is given up first, so it is gone even if the new attempt fails.
    Release();
    int fd = openLockFile(path, createMode);
    if (fd < 0)
        return LockResult::Unavailable;
    struct stat st {};
    // Asked of the descriptor, not the path, so the answer belongs to the very file that gets
    // locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LockResult::Unavailable;
    }
    if (ownFilesOnly && st.st_uid != ::geteuid()) {
        ::close(fd);
        if (::unlink(path.c_str()) != 0)
            return LockResult::Unavailable;
        // O_EXCL makes this fail if the name was taken again after the unlink.
        fd =
            ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(createMode));
        if (fd < 0)
            return LockResult::Unavailable;
    }
    const int operation = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd, operation) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Unavailable;
    }
    fd_ = fd;
    path_ = path;
    return LockResult::Acquired;
}

bool IsPrivateDirectory(const std::string& directory) {
    struct stat st {};
    // The mode test wants no group or other bits: 0700 passes, 0750 leaves 050 and fails.
    return ::lstat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool MakePrivateDirectory(const std::string& directory) {
    std::string path;
    // Creates each level in turn, for "/a/b" first "/a/" and then "/a/b". Results are ignored
    // because levels may exist already; the final check decides, and it refuses an existing
    // directory with wider rights instead of tightening it.
    for (std::size_t i = 0; i < directory.size(); ++i) {
        path += directory[i];
        if ((directory[i] == '/' || i + 1 == directory.size()) && path.size() > 1)
            ::mkdir(path.c_str(), 0700);
    }
    // With a closing slash lstat would follow a symbolic link; without it the link itself is seen
    // and refused.
    std::string bare = directory;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    return IsPrivateDirectory(bare);
}

} // namespace orvita
