#pragma once

// The installer's file steps, done so that nothing at the destination can
// redirect a write: a destination directory is opened without following a
// symbolic link in its last component and every file is written relative to
// that open directory. A file is written under a temporary name and renamed
// into place, so a destination that is a symbolic link is replaced by a
// regular file (never written through), and a failed copy leaves what was
// there before.

#include <cstdint>
#include <functional>
#include <string>

namespace orvita::setup {

// An open destination directory.
class DestinationDirectory {
public:
    // Creates the directory when it is missing (with its parents when asked),
    // then opens it. A symbolic link or anything else that is not a directory
    // leaves it unopened.
    enum class Parents { Create, MustExist };
    DestinationDirectory(const std::string& path, Parents parents, unsigned mode = 0777);
    // The subdirectory name of an open directory, made and opened the same way.
    DestinationDirectory(const DestinationDirectory& parent, const std::string& name);
    ~DestinationDirectory();
    DestinationDirectory(const DestinationDirectory&) = delete;
    DestinationDirectory& operator=(const DestinationDirectory&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // With a closing '/'.
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    // Whether anything (a dangling link too) stands under the name.
    bool holds(const std::string& name) const;

private:
    std::string path_;
    int fd_ = -1;
};

enum class CopyResult { Copied, SourceMissing, WriteFailed };

// The size of a regular file that can be read, or -1.
std::int64_t SourceSize(const std::string& sourcePath);

// Copies sourcePath to name in the directory in pieces of 10000 bytes; before
// each piece and at the end, progress gets the bytes of this file copied so
// far. The copy keeps the source's permission bits (so programs stay
// executable) but not its times.
CopyResult CopyInto(const std::string& sourcePath, const DestinationDirectory& directory, const std::string& name,
                    const std::function<void(std::int64_t)>& progress);

} // namespace orvita::setup
