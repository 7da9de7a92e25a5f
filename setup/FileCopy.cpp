/*
 * Copies single files into a directory that is held open as a descriptor. The caller opens a
 * DestinationDirectory, may ask it what stands under a name and may size the source with
 * ProbeSource; CopyInto then writes a temporary file, flushes it and renames it. These steps work
 * relative to the same descriptor, so renaming the directory meanwhile does not send the writes
 * elsewhere. Failed system calls come back as errno values, not as exceptions.
 */
#include "setup/FileCopy.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita::setup {
namespace {

constexpr std::size_t pieceSize = 10000;

// Without the closing '/', which would make open() follow a final link.
std::string withoutClosingSlash(std::string path) {
    // Stops at one character, so "/" stays the root directory, while "/opt/x//" becomes "/opt/x".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// O_DIRECTORY makes the open fail for anything but a directory. O_NOFOLLOW concerns only the last
// part of the path; links before it are still followed.
int openDirectoryAt(int parent, const std::string& path, bool followLink) {
    return ::openat(parent, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped until none
// are left. A call interrupted by a signal is repeated. After false, errno holds the cause.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // nothing written: the disk is full
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Closes the descriptor on every way out of a function. It cannot be copied, because two owners
// would close the same number twice.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    // Gives up ownership so that the caller can close the descriptor and see the result, which the
    // destructor drops.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace

DestinationDirectory::DestinationDirectory(const std::string& path, Parents parents, unsigned mode)
    : path_(WithClosingSlash(path)) {
    const std::string bare = withoutClosingSlash(path);
    if (bare.empty())
        return;
    // A failure to make the parents is not looked at here: mkdir below then fails as well and
    // supplies the errno value.
    if (parents == Parents::Create) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(bare).parent_path(), ignored);
    }
    // EEXIST is no failure, as the directory may already be there; the open below finds out
    // whether it is one. An existing directory keeps its permission bits.
    if (::mkdir(bare.c_str(), mode) != 0 && errno != EEXIST) {
        error_ = errno;
        return;
    }
    fd_ = openDirectoryAt(AT_FDCWD, bare, true);
    if (fd_ < 0)
        error_ = errno;
}

DestinationDirectory::DestinationDirectory(const DestinationDirectory& parent, const std::string& name, unsigned mode)
    : path_(parent.path() + name + "/") {
    // Passes on the parent's error, so a message about the subdirectory can name the first cause.
    if (!parent.isOpen()) {
        error_ = parent.error();
        return;
    }
    if (::mkdirat(parent.fd(), name.c_str(), mode) != 0 && errno != EEXIST) {
        error_ = errno;
        return;
    }
    fd_ = openDirectoryAt(parent.fd(), name, false);
    if (fd_ < 0)
        error_ = errno;
}

DestinationDirectory::~DestinationDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Any failure of fstatat, not only a missing name, counts as not held.
bool DestinationDirectory::holds(const std::string& name) const {
    struct stat st {};
    return isOpen() && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DestinationDirectory::holdsFile(const std::string& name) const {
    struct stat st {};
    return isOpen() && ::fstatat(fd_, name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

SourceFile ProbeSource(const std::string& sourcePath) {
    SourceFile file;
    struct stat st {};
    if (::stat(sourcePath.c_str(), &st) != 0) {
        file.error = errno;
        // Only a missing name or a path through something that is no directory counts as absent.
        // Another failure, such as EACCES, reports the file as there but unreadable.
        file.exists = errno != ENOENT && errno != ENOTDIR;
        return file;
    }
    file.exists = true;
    if (!S_ISREG(st.st_mode)) {
        file.error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return file;
    }
    // Opened, not just looked at: only a read tells whether it can be read.
    const FileHandle source(::open(sourcePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0) {
        file.error = errno;
        return file;
    }
    file.size = st.st_size;
    return file;
}

CopyOutcome CopyInto(const std::string& sourcePath, const DestinationDirectory& directory, const std::string& name,
                     CopyMode mode, const std::function<void(std::int64_t)>& progress) {
    const FileHandle source(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC));
    // Checked again on the open descriptor, since the path may name something else by now than
    // when it was probed.
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
        return {CopyResult::SourceUnreadable, errno};
    if (!S_ISREG(st.st_mode))
        return {CopyResult::SourceUnreadable, S_ISDIR(st.st_mode) ? EISDIR : EACCES};
    if (!directory.isOpen())
        return {CopyResult::WriteFailed, directory.error()};

    // Placed in the destination directory itself, because a rename cannot cross file systems.
    const std::string temporary = name + std::string(TemporarySuffix);
    // A stale temporary from an interrupted run goes first; unlinking a link
    // removes the link, not what it names.
    ::unlinkat(directory.fd(), temporary.c_str(), 0);
    // The mask drops the set-user-ID, set-group-ID and sticky bits: a source with 04755 gives
    // 0755, from which the umask is then taken.
    const mode_t permissions = mode == CopyMode::OwnerOnly ? 0600 : (st.st_mode & 0777);
    FileHandle target(
        ::openat(directory.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions));
    if (target.get() < 0)
        return {CopyResult::WriteFailed, errno};

    std::vector<char> piece(pieceSize);
    std::int64_t copied = 0;
    bool ok = true;
    int error = 0;
    for (;;) {
        const std::int64_t remaining = st.st_size - copied;
        // Called ahead of a read only while a whole piece or more is left. With full reads, a file
        // of 25000 bytes reports 0 and 10000 here, then 25000 after the rename.
        if (remaining >= static_cast<std::int64_t>(pieceSize) && progress)
            progress(copied);
        const ssize_t n = ::read(source.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::unlinkat(directory.fd(), temporary.c_str(), 0);
            return {CopyResult::SourceUnreadable, errno};
        }
        if (n == 0)
            break;
        if (!writeAll(target.get(), piece.data(), static_cast<std::size_t>(n))) {
            ok = false;
            // Saved now, because the close and unlink that follow may change errno.
            error = errno;
            break;
        }
        copied += n;
    }
    // Keeps the first failure: once ok is false, later steps leave error as it is.
    const auto check = [&](bool step) {
        if (ok && !step) {
            ok = false;
            error = errno;
        }
    };
    // Flushed before the rename, so that the final name does not come to stand for contents still
    // only in memory.
    if (ok)
        check(::fsync(target.get()) == 0);
    // Closed in every case, and checked because some file systems report a failed write only here.
    check(::close(target.release()) == 0);
    if (ok)
        check(::renameat(directory.fd(), temporary.c_str(), directory.fd(), name.c_str()) == 0);
    if (!ok) {
        ::unlinkat(directory.fd(), temporary.c_str(), 0);
        return {CopyResult::WriteFailed, error};
    }
    // Reports the bytes really copied, which differ from st_size if the source grew or shrank
    // meanwhile.
    if (progress)
        progress(copied);
    return {CopyResult::Copied, 0};
}

} // namespace orvita::setup
