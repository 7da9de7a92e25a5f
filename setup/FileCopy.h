#pragma once

// The installer's file steps, done so that nothing at the destination can
// redirect a write: a directory the user named is followed (a link to a
// writable directory is a fine target), a subdirectory the installer makes
// itself is opened without following a link, and every file is written
// relative to its open directory under a temporary name (O_EXCL|O_NOFOLLOW)
// and renamed into place, so a destination that is a symbolic link is
// replaced by a regular file (never written through), and a failed copy
// leaves what was there before.

#include <cstdint>
#include <functional>
#include <string>

namespace orvita::setup {

// An open destination directory.
class DestinationDirectory {
public:
    // Creates the directory when it is missing (with its parents when asked),
    // with mode (less the umask), then opens it, following a symbolic link.
    // Anything that is not a directory leaves it unopened.
    enum class Parents { Create, MustExist };
    DestinationDirectory(const std::string& path, Parents parents, unsigned mode = 0777);
    // The subdirectory name of an open directory, made the same way; a
    // symbolic link there is not followed and leaves it unopened.
    DestinationDirectory(const DestinationDirectory& parent, const std::string& name, unsigned mode = 0777);
    ~DestinationDirectory();
    DestinationDirectory(const DestinationDirectory&) = delete;
    DestinationDirectory& operator=(const DestinationDirectory&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The errno value of the failure that left it unopened.
    int error() const { return error_; }
    // With a closing '/'.
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    // Whether anything (a dangling link too) stands under the name.
    bool holds(const std::string& name) const;
    // Whether a regular file stands under the name, directly or through a link.
    bool holdsFile(const std::string& name) const;

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// What a source file is: its size when it is a regular file that can be
// read; otherwise size -1, exists telling a file that is there but cannot
// be read from one that is missing, and error the errno value why.
struct SourceFile {
    std::int64_t size = -1;
    bool exists = false;
    int error = 0;
};
SourceFile ProbeSource(const std::string& sourcePath);

enum class CopyResult { Copied, SourceUnreadable, WriteFailed };
struct CopyOutcome {
    CopyResult result = CopyResult::Copied;
    int error = 0; // errno value of a failure
};

// Which permission bits a copy gets: the source's (so programs stay
// executable), or read and write for the owner only (data and settings).
enum class CopyMode { AsSource, OwnerOnly };

// Copies sourcePath to name in the directory in pieces of 10000 bytes; before
// each piece and at the end, progress gets the bytes of this file copied so
// far. The copy carries none of the source's times.
CopyOutcome CopyInto(const std::string& sourcePath, const DestinationDirectory& directory, const std::string& name,
                     CopyMode mode, const std::function<void(std::int64_t)>& progress);

} // namespace orvita::setup
