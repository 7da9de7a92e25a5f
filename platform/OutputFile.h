#pragma once

// Where a file the user asked for (an export, a control file, a PDF) is
// written, as the user names it:
//  - "-" is standard output, written straight;
//  - a symbolic link is followed to the file it names (as cp does), even a
//    dangling one, whose file is then created;
//  - a regular file, or a name that does not exist yet, is written to a
//    temporary file beside it and renamed into place when complete, so it
//    is always either the old or the new file (see AtomicFile.h);
//  - an existing device, FIFO or socket is written into and never replaced;
//    its open never waits (a FIFO nobody reads is refused with ENXIO);
//  - a directory is refused with EISDIR.
// Open, then write to Descriptor(), then Commit. An OutputFile destroyed
// without a successful Commit leaves the old file as it was.

#include "platform/AtomicFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orvita {

// The target name that stands for standard output.
inline constexpr const char* StandardOutputName = "-";

class OutputFile {
public:
    explicit OutputFile(std::string target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Returns 0 or an errno value.
    int Open();
    int Descriptor() const;
    // Writes all of bytes; 0 or an errno value.
    int Write(std::span<const std::uint8_t> bytes);
    // Hands the data to the disk and, for a replaced file, renames it into
    // place. Returns 0 or an errno value (the old file then stays).
    int Commit();
    // Whether the target is replaced whole (a regular file) rather than
    // written into (standard output, a device, a FIFO).
    bool Replaces() const { return replacement_ != nullptr; }

private:
    std::string target_;
    std::unique_ptr<AtomicReplacement> replacement_; // for a regular file
    int fd_ = -1;                                    // written into straight
    bool ownsDescriptor_ = false;
};

// Open, Write and Commit in one: 0 or an errno value.
int WriteOutputFile(const std::string& target, std::span<const std::uint8_t> bytes);

// The path with symbolic links in its last component followed, the way open
// would (at most 40 links, then ELOOP). The result may not exist.
int FollowLinks(const std::string& path, std::string& followed);

} // namespace orvita
