#include "platform/OutputFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace {
constexpr int MaxLinks = 40;
} // namespace

int FollowLinks(const std::string& path, std::string& followed) {
    followed = path;
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat st {};
        if (::lstat(followed.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(followed.c_str(), buffer, sizeof buffer);
        if (n < 0)
            return errno;
        const std::string link(buffer, static_cast<std::size_t>(n));
        followed = link.starts_with('/') ? link : DirectoryOf(followed) + link;
    }
    return ELOOP;
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {}

OutputFile::~OutputFile() {
    if (ownsDescriptor_ && fd_ >= 0)
        ::close(fd_);
}

int OutputFile::Open() {
    if (target_ == StandardOutputName) {
        fd_ = STDOUT_FILENO;
        return 0;
    }
    if (target_.empty())
        return ENOENT;
    // stat and open follow links as the kernel does (magic links such as
    // /dev/stdout included); only a file to be replaced needs its real name.
    std::string path = target_;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists || S_ISREG(st.st_mode)) {
        int status = 0;
        if (exists) {
            char real[PATH_MAX];
            if (::realpath(target_.c_str(), real) != nullptr)
                path = real;
            else
                status = errno;
        } else {
            status = FollowLinks(target_, path);
        }
        if (status != 0)
            return status;
        replacement_ = std::make_unique<AtomicReplacement>(path);
        status = replacement_->Begin();
        if (status != 0)
            replacement_.reset();
        return status;
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // A device or FIFO: opened without waiting for the other end, then
    // written with blocking writes.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    ownsDescriptor_ = true;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
}

int OutputFile::Descriptor() const { return replacement_ ? replacement_->Descriptor() : fd_; }

int OutputFile::Write(std::span<const std::uint8_t> bytes) {
    const int fd = Descriptor();
    return fd < 0 ? EBADF : WriteAllTo(fd, bytes);
}

int OutputFile::Commit() {
    if (replacement_)
        return replacement_->Commit();
    if (fd_ < 0)
        return EBADF;
    // Standard output may be a regular file: sync it then; pipes, terminals
    // and devices cannot be synced and need not be.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd_) != 0 && errno != EINVAL)
        return errno;
    if (ownsDescriptor_) {
        const int status = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        ownsDescriptor_ = false;
        return status;
    }
    return 0;
}

int WriteOutputFile(const std::string& target, std::span<const std::uint8_t> bytes) {
    OutputFile file(target);
    int status = file.Open();
    if (status == 0)
        status = file.Write(bytes);
    if (status == 0)
        status = file.Commit();
    return status;
}

} // namespace orvita
