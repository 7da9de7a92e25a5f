// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The memo file (".DBT") of one table: blocks of 512 bytes, block 0 holding
// the number of the next free block, each memo running from its first block
// to its end mark (layout in DbfFormat.h).
//
// Contract in short:
//  - A block outside the file reads as no memo; so does every block while
//    the file is not open (missing or unreadable), and a write then fails.
//  - A memo that grows moves to the declared next free block, unless that
//    declaration points into the blocks present before it or past the file;
//    a new memo never lands on blocks another memo may use. One that still
//    fits is rewritten in place.
//  - Reads go through the file's read buffer, which every write keeps equal
//    to the file.

#include <cstdint>
#include <string>

#include "engine/BufferedFile.h"

namespace orvita {

class MemoFile {
public:
    static constexpr std::uint16_t ReadCapacity = 2048;
    static constexpr std::int64_t BlockBytes = 512;

    explicit MemoFile(std::string fileName) : fileName_(std::move(fileName)) {}
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // Opens the existing file (ReadOnly: every write then fails); false (and
    // every memo reads as none) when it cannot be opened, with the errno
    // value in *status when given. Opening an open file opens it afresh.
    bool Open(FileAccess access = FileAccess::ReadWrite, int* status = nullptr);
    void Close();
    bool IsOpen() const { return open_; }
    // Hands the written memos to the disk; 0 or an errno value.
    int Sync() { return open_ ? file_.Sync() : 0; }

    // The file's length in bytes; 0 when it is not open.
    std::int64_t Bytes() const;
    // The file's size in whole or partial blocks; 0 when it is not open.
    std::int64_t Blocks() const;
    // Bytes from the start of block up to and including its first 0x1A; 0 for
    // block 0 or a block outside the file.
    std::int32_t Length(std::int32_t block);
    // How many blocks the memo at block occupies (end mark included).
    std::int64_t BlocksUsed(std::int32_t block);
    // The memo's bytes before its end mark, a 0x00 in front of the mark
    // dropped; "" for block 0 or a block at or past `bytes` (the file's
    // length as Bytes() gives it, read once for many memos).
    std::string StoredText(std::int32_t block, std::int64_t bytes);
    // StoredText up to its first zero byte, the memo as a text.
    std::string Read(std::int32_t block);

    struct Written {
        std::int32_t block = 0; // where the memo now starts (the old block on failure)
        int status = 0;         // 0 or an errno value
    };
    // Writes text as the memo that was at block (0: none). A text longer than
    // dbf::MemoTextLimit is refused with EFBIG: it would not read back whole.
    Written Write(std::int32_t block, const std::string& text);

private:
    std::string fileName_;
    BufferedFile file_;
    bool open_ = false;
};

} // namespace orvita
