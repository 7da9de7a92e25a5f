/*
 * Maps a whole file for reading and drops its pages behind the reader. Open closes the descriptor
 * at once, since a mapping outlives it, and the destructor unmaps.
 */
#include "platform/MappedFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

MappedFile::~MappedFile() {
    if (data_)
        ::munmap(data_, size_);
}

int MappedFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : (S_ISREG(info.st_mode) ? 0 : EINVAL);
    if (error != 0) {
        ::close(fd);
        return error;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of 0, so an empty file leaves data_ null.
    if (size_ > 0) {
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            const int failed = errno;
            ::close(fd);
            size_ = 0;
            return failed;
        }
        data_ = data;
        ::madvise(data_, size_, MADV_SEQUENTIAL);
    }
    ::close(fd);
    return 0;
}

void MappedFile::Release(std::size_t upTo) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounded down to keep the page still being read: with 4096-byte pages, an upTo of 10000 gives
    // 8192.
    const std::size_t end = (std::min(upTo, size_) / page) * page;
    if (!data_ || end <= released_)
        return;
    ::madvise(static_cast<char*>(data_) + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

} // namespace orvita
