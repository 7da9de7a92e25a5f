#pragma once

// All data, memo and index files go through this layer. A file carries a read
// buffer of a fixed capacity; reads are served from it when the whole range
// lies inside, writes go to the file at once (and refresh the buffered copy),
// so the buffer only ever saves reads and never serves bytes that differ from
// the file.
//
// Positions and counts are in units of the record size given to Reset or
// Rewrite; position -1 means "where the last transfer ended".
//
// Every write passes through WriteFaults first, so tests can make the n-th
// write fail, or fail after only part of it reached the file, and then check
// what a failed operation leaves on disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

enum class FileAccess : std::uint8_t { ReadWrite, ReadOnly };

class BufferedFile {
public:
    BufferedFile() = default;
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // Names the file and sets the read-buffer capacity; closes an open file first.
    void Assign(const std::string& name, std::uint16_t capacity);

    // Opens the existing file for reading and writing, or for reading only
    // (a file that is only read works on read-only media and others' shares;
    // writes to it then fail with EBADF). Returns 0 or an errno value;
    // NotARegularFile (platform/FileSystem.h) for a FIFO, a device or a
    // directory, which are refused at once instead of waited on.
    int Reset(std::uint32_t recordSize, FileAccess access = FileAccess::ReadWrite);
    // Creates the file fresh, for a file that is written and then renamed
    // into place (RenameOver): whatever had the name before (a stale scratch
    // file, a symbolic link) is removed, never written through, and the file
    // is created with O_EXCL|O_NOFOLLOW, readable and writable by the user
    // only. Returns 0 or an errno value.
    int Rewrite(std::uint32_t recordSize);
    // Gives the open file the permission bits of path when path is a regular
    // file (a link is not followed): a rebuilt file keeps the mode the user
    // gave the old one. Failures are ignored: the mode is a courtesy.
    void KeepModeOf(const std::string& path);
    // Renames the open file's entry over finalName (atomically replacing
    // what was there, a link included) and goes on under that name. Returns
    // 0 or an errno value; the file then keeps its old name.
    int RenameOver(const std::string& finalName);

    struct Transfer {
        int status = 0;           // 0 or an errno value
        std::int64_t records = 0; // whole records transferred
    };
    Transfer ReadAt(std::int64_t recordPosition, void* destination, std::int64_t count);
    Transfer WriteAt(std::int64_t recordPosition, const void* source, std::int64_t count);
    // Reads straight from the file, past the read buffer, which it neither
    // uses nor replaces: for reads that are served one at a time (table
    // records, index pages held in a cache of their own).
    Transfer ReadDirect(std::int64_t recordPosition, void* destination, std::int64_t count);

    // The file's size in whole records; -1 when it cannot be read.
    std::int64_t Size() const;
    // The file's size in bytes; -1 when it cannot be read.
    std::int64_t ByteSize() const;
    // Hands the written data to the disk (used before a rename makes a file current).
    int Sync();

    void Close();
    static bool Exists(const std::string& name);

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Name() const { return name_; }

private:
    void dropBuffer();
    // The byte range of a transfer; 0, EBADF (not open) or EINVAL.
    int byteRange(std::int64_t recordPosition, std::int64_t count, std::int64_t& first, std::int64_t& bytes) const;

    std::string name_;
    int fd_ = -1;
    std::uint32_t recordSize_ = 1;
    std::uint16_t capacity_ = 0;
    std::uint16_t valid_ = 0;
    std::int64_t start_ = 0;
    std::int64_t position_ = 0;
    std::vector<unsigned char> buffer_;
};

// Scripted write failures for tests. Writes are counted from Arm(); the
// failAt-th write (1 = the next one) fails with ENOSPC. With partialBytes > 0
// that write first puts its first partialBytes bytes into the file, as a full
// disk may do. After the failure every further write fails too until Disarm(),
// like a disk that stays full.
class WriteFaults {
public:
    static void Arm(std::int64_t failAt, std::size_t partialBytes = 0);
    static void Disarm();
    // Whether the armed failure has happened.
    static bool Triggered();

    // Called by BufferedFile before each write: returns how many bytes of
    // `size` may be written, and whether the write must report failure.
    struct Verdict {
        std::size_t allowedBytes;
        bool fail;
    };
    static Verdict Check(std::size_t size);
};

// The names of the files synced since Start(), in order, for tests that check
// what reached the disk before what.
class SyncLog {
public:
    static void Start();
    static void Stop();
    static std::vector<std::string> Names();
};

} // namespace orvita
