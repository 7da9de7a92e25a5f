/*
 * Writes a new version of a file beside the old one and renames it into place. Begin, the writes
 * to Descriptor() and Commit must come in that order; an errno value from one step ends the chain.
 * Abandon is the common way out, used by Begin, by a failed Commit and by the destructor.
 */
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

int WriteAllTo(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Counted as an error, as no progress would otherwise loop for ever.
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

AtomicReplacement::AtomicReplacement(std::string path) : path_(std::move(path)) {}

AtomicReplacement::~AtomicReplacement() { Abandon(); }

int AtomicReplacement::Begin() {
    Abandon();
    if (path_.empty())
        return ENOENT;
    temporary_ = TemporaryNameFor(path_);
    struct stat old {};
    // lstat looks at the name itself: a link is no regular file, so its mode is not carried over.
    const bool haveOld = ::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    ::unlink(temporary_.c_str()); // a stale one from an earlier crash
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        const int failure = errno;
        temporary_.clear();
        return failure;
    }
    // Set on the descriptor, since the mode given to open is narrowed by the umask.
    if (haveOld)
        ::fchmod(fd_, old.st_mode & 07777);
    return 0;
}

int AtomicReplacement::Commit() {
    if (fd_ < 0)
        return EBADF;
    // Synced before the rename, or a crash could leave the new name on incomplete content.
    int failure = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && failure == 0)
        failure = errno;
    // The descriptor is given up even after a failed close, so Abandon does not close it twice.
    fd_ = -1;
    if (failure == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        Abandon();
        return failure;
    }
    // The temporary name no longer exists; clearing it leaves the destructor nothing to remove.
    temporary_.clear();
    SyncDirectoryOf(path_); // makes the rename durable; a failure does not undo the save
    return 0;
}

void AtomicReplacement::Abandon() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int* error) {
    AtomicReplacement file(path);
    int failure = file.Begin();
    if (failure == 0)
        failure = WriteAllTo(file.Descriptor(), bytes);
    // After a failed write Commit is skipped, and the destructor removes the temporary file.
    if (failure == 0)
        failure = file.Commit();
    if (failure != 0 && error)
        *error = failure;
    return failure == 0;
}

} // namespace orvita
