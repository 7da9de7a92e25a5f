/*
 * Copies files into directories that are held open by descriptor, so later steps go by the
 * descriptor and not by a path looked up again. A DestinationDirectory creates its directory if
 * needed and opens it; a nested one starts from its parent's descriptor. CopyInto writes to a
 * temporary name in that directory and renames it when all data is on disk, so the final name
 * shows either the old file or the complete new one.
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
    // A lone "/" stays as it is, while "dir//" becomes "dir".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

int openDirectoryAt(int parent, const std::string& path) {
    // O_NOFOLLOW concerns the last part of the path: a link there makes the open fail, links
    // further up are followed.
    return ::openat(parent, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take less than it was given, so the loop goes on with the rest; a signal
        // before the first byte just repeats the call.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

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
    // Gives up ownership, so that the caller can close the descriptor itself and see the result;
    // the destructor then does nothing.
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
    if (parents == Parents::Create) {
        std::error_code ignored;
        // The error can be ignored: if the parent is missing, the mkdir below fails too.
        std::filesystem::create_directories(std::filesystem::path(bare).parent_path(), ignored);
    }
    // An existing entry is accepted here; if it is no directory, the open below fails. The umask
    // still reduces mode.
    if (::mkdir(bare.c_str(), mode) != 0 && errno != EEXIST)
        return;
    fd_ = openDirectoryAt(AT_FDCWD, bare);
}

DestinationDirectory::DestinationDirectory(const DestinationDirectory& parent, const std::string& name)
    : path_(parent.path() + name + "/") {
    if (!parent.isOpen())
        return;
    if (::mkdirat(parent.fd(), name.c_str(), 0777) != 0 && errno != EEXIST)
        return;
    fd_ = openDirectoryAt(parent.fd(), name);
}

DestinationDirectory::~DestinationDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool DestinationDirectory::holds(const std::string& name) const {
    struct stat st {};
    // The link itself is looked at, so a link to nothing counts as held.
    return isOpen() && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::int64_t SourceSize(const std::string& sourcePath) {
    const FileHandle source(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // Directories and devices give -1 as well, while an empty file gives 0.
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

CopyResult CopyInto(const std::string& sourcePath, const DestinationDirectory& directory, const std::string& name,
                    const std::function<void(std::int64_t)>& progress) {
    const FileHandle source(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return CopyResult::SourceMissing;
    if (!directory.isOpen())
        return CopyResult::WriteFailed;

    const std::string temporary = name + std::string(TemporarySuffix);
    // A stale temporary from an interrupted run goes first; unlinking a link
    // removes the link, not what it names.
    ::unlinkat(directory.fd(), temporary.c_str(), 0);
    // O_EXCL makes the open fail if the name is there again after the unlink. The file takes over
    // the source's permission bits, less the umask.
    FileHandle target(::openat(directory.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               st.st_mode & 0777));
    if (target.get() < 0)
        return CopyResult::WriteFailed;

    std::vector<char> piece(pieceSize);
    std::int64_t copied = 0;
    bool ok = true;
    for (;;) {
        // The size serves the progress alone; the copy runs until read finds the end. With full
        // reads, 25000 bytes report 0, 10000 and at the end 25000.
        const std::int64_t remaining = st.st_size - copied;
        if (remaining >= static_cast<std::int64_t>(pieceSize) && progress)
            progress(copied);
        const ssize_t n = ::read(source.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(target.get(), piece.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
        copied += n;
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(target.get()) == 0;
    // close stands on the left so that it runs even after a failure; it can itself report a late
    // write error.
    ok = ::close(target.release()) == 0 && ok;
    ok = ok && ::renameat(directory.fd(), temporary.c_str(), directory.fd(), name.c_str()) == 0;
    // An older file under the final name is still untouched here; the temporary is removed.
    if (!ok) {
        ::unlinkat(directory.fd(), temporary.c_str(), 0);
        return CopyResult::WriteFailed;
    }
    if (progress)
        progress(copied);
    return CopyResult::Copied;
}

} // namespace orvita::setup
