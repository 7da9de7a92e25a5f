/*
 * Saves bytes under a temporary name and renames that file over the target once it is complete.
 * Writing, syncing and renaming each run only if the step before succeeded, but closing happens in
 * any case. The first errno is kept in failure and handed out by the failed lambda.
 */
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so one is supplied for the caller to report.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int* error) {
    int failure = 0;
    const auto failed = [&] {
        if (error)
            *error = failure != 0 ? failure : EIO;
        return false;
    };
    if (path.empty()) {
        failure = ENOENT;
        return failed();
    }
    const std::string temporary = TemporaryNameFor(path);

    // lstat looks at the name itself: for a symbolic link haveOld is false, and the rename
    // replaces the link, not its target.
    struct stat old {};
    const bool haveOld = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = errno;
        return failed();
    }
    if (haveOld)
        ::fchmod(fd, old.st_mode & 07777);

    // Synced before the rename; otherwise a power loss could leave the final name with incomplete
    // content.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok)
        failure = errno;
    // close stands first so that it runs even after a failed write; its errno counts only if none
    // was kept before.
    ok = ::close(fd) == 0 && ok;
    if (!ok && failure == 0)
        failure = errno;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok && failure == 0)
        failure = errno;
    if (!ok) {
        ::unlink(temporary.c_str());
        return failed();
    }
    SyncDirectoryOf(path); // makes the rename durable; a failure does not undo the save
    return true;
}

} // namespace orvita
