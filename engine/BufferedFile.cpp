/*
 * Moves whole records between memory and one file descriptor with positioned reads and writes, so
 * the kernel's own file offset plays no part. Assign sets name and buffer capacity, Reset or
 * Rewrite then opens the file, and a transfer turns its record position into a byte range through
 * byteRange before it touches the file. ReadAt may refill the read buffer, WriteAt keeps that
 * buffer in step, ReadDirect leaves it alone, and all three move position_. The fault state and
 * the sync log are globals shared by every BufferedFile, with no lock around them.
 */
#include "engine/BufferedFile.h"

#include "engine/FileCommit.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace {
// seen counts from the last Arm or Disarm, since both replace the whole state; Check counts on
// even while nothing is armed.
struct FaultState {
    bool armed = false;
    bool triggered = false;
    std::int64_t failAt = 0;
    std::size_t partialBytes = 0;
    std::int64_t seen = 0;
};
FaultState faults;

// pread/pwrite until done; short transfers happen on signals and at the end of a file.
std::int64_t readFully(int fd, unsigned char* dest, std::size_t size, std::int64_t offset, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, dest + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        // Zero bytes mean the end of the file. That is no error, so the caller learns of it only
        // from a count below size.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

// Returns 0 once all size bytes are written. A size of 0 makes no system call and returns 0, which
// is how a write that WriteFaults denies entirely passes through.
int writeFully(int fd, const unsigned char* src, std::size_t size, std::int64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, src + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}
} // namespace

BufferedFile::~BufferedFile() { Close(); }

// With records of 512 bytes, position 3 and count 2 give first 1536 and bytes 1024. Position -1
// takes position_, which is already in bytes; other negative positions give EINVAL.
int BufferedFile::byteRange(std::int64_t recordPosition, std::int64_t count, std::int64_t& first,
                            std::int64_t& bytes) const {
    if (fd_ < 0)
        return EBADF;
    first = recordPosition == -1 ? position_ : recordPosition * recordSize_;
    bytes = count * recordSize_;
    return first < 0 ? EINVAL : 0;
}

void BufferedFile::Assign(const std::string& name, std::uint16_t capacity) {
    Close();
    name_ = name;
    capacity_ = capacity;
}

int BufferedFile::Reset(std::uint32_t recordSize, FileAccess access) {
    Close();
    int error = 0;
    fd_ = OpenRegularFile(name_, access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR, error);
    if (fd_ < 0)
        return error;
    // A record size of 0 becomes 1, because Size and the transfers divide by it.
    recordSize_ = recordSize == 0 ? 1 : recordSize;
    buffer_.assign(capacity_, 0);
    dropBuffer();
    position_ = 0;
    return 0;
}

int BufferedFile::Rewrite(std::uint32_t recordSize) {
    Close();
    if (const int status = RemoveFile(name_); status != 0)
        return status;
    // Fails with EEXIST if something took the name again after RemoveFile.
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return errno;
    recordSize_ = recordSize == 0 ? 1 : recordSize;
    buffer_.assign(capacity_, 0);
    dropBuffer();
    position_ = 0;
    return 0;
}

void BufferedFile::KeepModeOf(const std::string& path) {
    struct stat st {};
    if (fd_ >= 0 && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
}

int BufferedFile::RenameOver(const std::string& finalName) {
    if (fd_ < 0)
        return EBADF;
    if (const int status = RenameReplacing(name_, finalName); status != 0)
        return status;
    // The descriptor follows the file and not its name, so fd_, the buffer and position_ stay
    // valid across the rename.
    name_ = finalName;
    return 0;
}

void BufferedFile::dropBuffer() {
    valid_ = 0;
    start_ = 0;
}

BufferedFile::Transfer BufferedFile::ReadAt(std::int64_t recordPosition, void* destination, std::int64_t count) {
    Transfer t;
    std::int64_t first = 0, bytes = 0;
    // A count of 0 or less on an open file succeeds with 0 records and leaves position_ alone; on
    // a closed file byteRange still answers EBADF.
    if (fd_ >= 0 && count <= 0)
        return t;
    if ((t.status = byteRange(recordPosition, count, first, bytes)) != 0)
        return t;
    auto* dest = static_cast<unsigned char*>(destination);
    std::int64_t got = 0;
    // With start_ 1000 and valid_ 500, 100 bytes at 1400 come from memory; at 1401 they would end
    // past 1500, so the buffer is refilled from 1401.
    if (first >= start_ && first + bytes <= start_ + valid_) {
        std::memcpy(dest, buffer_.data() + (first - start_), static_cast<std::size_t>(bytes));
        got = bytes;
    } else if (bytes <= capacity_) {
        int error = 0;
        const std::int64_t n = readFully(fd_, buffer_.data(), capacity_, first, error);
        start_ = first;
        // n is at most capacity_, itself 16 bits wide, so the cast loses nothing.
        valid_ = static_cast<std::uint16_t>(n);
        got = std::min(n, bytes);
        std::memcpy(dest, buffer_.data(), static_cast<std::size_t>(got));
        t.status = error;
    } else {
        // Larger than the buffer: straight from the file.
        int error = 0;
        got = readFully(fd_, dest, static_cast<std::size_t>(bytes), first, error);
        t.status = error;
    }
    // Advances by the length asked for, not by got: after a short read, position -1 continues
    // behind the whole requested range.
    position_ = first + bytes;
    t.records = got / recordSize_;
    return t;
}

BufferedFile::Transfer BufferedFile::ReadDirect(std::int64_t recordPosition, void* destination, std::int64_t count) {
    Transfer t;
    std::int64_t first = 0, bytes = 0;
    if (fd_ >= 0 && count <= 0)
        return t;
    if ((t.status = byteRange(recordPosition, count, first, bytes)) != 0)
        return t;
    int error = 0;
    const std::int64_t got =
        readFully(fd_, static_cast<unsigned char*>(destination), static_cast<std::size_t>(bytes), first, error);
    position_ = first + bytes;
    t.status = error;
    t.records = got / recordSize_;
    return t;
}

BufferedFile::Transfer BufferedFile::WriteAt(std::int64_t recordPosition, const void* source, std::int64_t count) {
    Transfer t;
    std::int64_t first = 0, bytes = 0;
    if (fd_ >= 0 && count <= 0)
        return t;
    if ((t.status = byteRange(recordPosition, count, first, bytes)) != 0)
        return t;
    const auto* src = static_cast<const unsigned char*>(source);
    // One call to WriteAt counts as one write here, however many pwrite calls it takes.
    const WriteFaults::Verdict verdict = WriteFaults::Check(static_cast<std::size_t>(bytes));
    const std::size_t allowed = std::min<std::size_t>(verdict.allowedBytes, static_cast<std::size_t>(bytes));
    int status = writeFully(fd_, src, allowed, first);
    if (status == 0 && verdict.fail)
        status = ENOSPC;
    // Keep the buffered copy equal to the file: refresh the overlap when the
    // written range lies inside the buffer, otherwise drop the buffer.
    if (valid_ > 0) {
        const std::int64_t written = static_cast<std::int64_t>(allowed);
        if (first >= start_ && first + written <= start_ + valid_)
            std::memcpy(buffer_.data() + (first - start_), src, allowed);
        else if (first < start_ + valid_ && first + written > start_)
            dropBuffer();
    }
    position_ = first + bytes;
    t.status = status;
    t.records = status == 0 ? count : static_cast<std::int64_t>(allowed) / recordSize_;
    return t;
}

std::int64_t BufferedFile::Size() const {
    const std::int64_t bytes = ByteSize();
    // A partial record at the end is not counted: 1100 bytes in records of 512 give 2.
    return bytes < 0 ? -1 : bytes / recordSize_;
}

std::int64_t BufferedFile::ByteSize() const {
    struct stat st {};
    // An open file is measured through its descriptor, a closed one through its name, so a size
    // can be asked for before Reset.
    if (fd_ >= 0 ? ::fstat(fd_, &st) != 0 : ::stat(name_.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

namespace {
bool syncLogging = false;
std::vector<std::string> syncedNames;
} // namespace

void SyncLog::Start() {
    syncLogging = true;
    syncedNames.clear();
}

void SyncLog::Stop() { syncLogging = false; }

std::vector<std::string> SyncLog::Names() { return syncedNames; }

int BufferedFile::Sync() {
    if (fd_ < 0)
        return EBADF;
    // Logged before fsync runs, so a sync that fails is listed too, under the name the file has at
    // that moment.
    if (syncLogging)
        syncedNames.push_back(name_);
    return ::fsync(fd_) == 0 ? 0 : errno;
}

// May be called repeatedly. name_, capacity_ and recordSize_ survive, so Reset can reopen the same
// file without another Assign.
void BufferedFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    buffer_.shrink_to_fit();
    dropBuffer();
    position_ = 0;
}

bool BufferedFile::Exists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WriteFaults::Arm(std::int64_t failAt, std::size_t partialBytes) {
    faults = FaultState{};
    faults.armed = true;
    faults.failAt = failAt;
    faults.partialBytes = partialBytes;
}

void WriteFaults::Disarm() { faults = FaultState{}; }

bool WriteFaults::Triggered() { return faults.triggered; }

// After Arm(2, 100), writes of 512 bytes get {512, false}, then {100, true}, then {0, true} until
// Disarm.
WriteFaults::Verdict WriteFaults::Check(std::size_t size) {
    ++faults.seen;
    if (!faults.armed)
        return {size, false};
    if (faults.triggered)
        return {0, true};
    if (faults.seen >= faults.failAt) {
        faults.triggered = true;
        return {std::min(size, faults.partialBytes), true};
    }
    return {size, false};
}

} // namespace orvita
