#pragma once

// Replaces a file so that it is always either the old or the new content,
// whatever happens during the write (full disk, failed write, crash, power
// loss): the bytes go to "<path>.TMP" in the same directory, are synced to
// the disk, and the temporary file is then renamed over the path. A stale
// temporary file from an earlier crash is replaced. The new file keeps the
// old one's permission bits; a first file is the user's alone (0600), as the
// settings and appointments are personal. The name itself is replaced: a
// link or special file standing there is not followed (files the user names
// go through OutputFile.h, which follows links and writes into devices).
//
// Returns false when any step failed; the old file is then untouched and the
// temporary file removed, and *error (when given) holds the errno of the step
// that failed (ENOSPC for a full disk).

#include <cstdint>
#include <span>
#include <string>

namespace orvita {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int* error = nullptr);

// The steps of that replacement for a writer that streams: Begin creates the
// temporary file, the caller writes to Descriptor(), Commit syncs, closes and
// renames it into place. Destroyed without a successful Commit, it removes
// the temporary file and the old file stays as it was.
class AtomicReplacement {
public:
    explicit AtomicReplacement(std::string path);
    ~AtomicReplacement();
    AtomicReplacement(const AtomicReplacement&) = delete;
    AtomicReplacement& operator=(const AtomicReplacement&) = delete;

    int Begin(); // 0 or an errno value
    int Descriptor() const { return fd_; }
    int Commit(); // 0 or an errno value
    void Abandon();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

// Writes all of bytes to fd (restarting after signals); 0 or an errno value.
int WriteAllTo(int fd, std::span<const std::uint8_t> bytes);

} // namespace orvita
