// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MemoFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "engine/DbfFormat.h"
#include "engine/LittleEndian.h"
#include "engine/MemoScan.h"

namespace orvita {

namespace le = little_endian;

// Block numbers are turned into byte offsets with BlockBytes, while the file is opened with
// MemoBlockSize as its record size; the two must agree.
static_assert(MemoFile::BlockBytes == static_cast<std::int64_t>(dbf::MemoBlockSize));

bool MemoFile::Open(FileAccess access, int* status) {
    file_.Assign(fileName_, ReadCapacity);
    const int result = file_.Reset(dbf::MemoBlockSize, access);
    if (status)
        *status = result;
    open_ = result == 0;
    return open_;
}

void MemoFile::Close() {
    file_.Close();
    open_ = false;
}

// The size of the file that is read, not of whatever the name stands for now.
std::int64_t MemoFile::Bytes() const { return open_ ? std::max<std::int64_t>(file_.ByteSize(), 0) : 0; }

// Rounds up, so a file of 1025 bytes counts as three blocks.
std::int64_t MemoFile::Blocks() const { return (Bytes() + BlockBytes - 1) / BlockBytes; }

std::int32_t MemoFile::Length(std::int32_t block) {
    const std::int64_t bytes = Bytes();
    // BlockBytes is 64 bits wide, so the product cannot overflow. A closed file has 0 bytes and
    // therefore fails this test for every block.
    if (block <= 0 || block * BlockBytes >= bytes)
        return 0;
    return static_cast<std::int32_t>(ScanMemo(file_, block, bytes, nullptr).length);
}

std::int64_t MemoFile::BlocksUsed(std::int32_t block) {
    const std::int64_t bytes = Bytes();
    if (block <= 0 || block * BlockBytes >= bytes)
        return 0;
    const MemoScan scan = ScanMemo(file_, block, bytes, nullptr);
    // A second end mark takes a byte of its own: a length of 512 fills one block, but with a
    // second mark the memo occupies two.
    const std::int64_t used = scan.length + (scan.secondEndMark ? 1 : 0);
    return (used + BlockBytes - 1) / BlockBytes;
}

std::string MemoFile::StoredText(std::int32_t block, std::int64_t bytes) {
    std::string text;
    if (block <= 0 || !open_ || block * BlockBytes >= bytes)
        return text;
    const MemoScan scan = ScanMemo(file_, block, bytes, &text);
    // Only a memo that really reached its end mark loses the trailing byte; in one cut off by the
    // end of the file it stays as text.
    if (scan.terminated && !text.empty() && text.back() == static_cast<char>(dbf::MemoOldEndPrefix))
        text.pop_back();
    return text;
}

std::string MemoFile::Read(std::int32_t block) {
    if (block <= 0)
        return std::string();
    std::string text = StoredText(block, Bytes());
    // The text has always been used as a zero-terminated text.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

MemoFile::Written MemoFile::Write(std::int32_t block, const std::string& text) {
    // Not open while the table is: the memo file is missing.
    if (!open_)
        return {block, ENOENT};
    if (text.size() > dbf::MemoTextLimit)
        return {block, EFBIG};
    // With the two end mark bytes written below, 510 characters need one block and 511 need two.
    const std::int64_t need =
        (static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(dbf::MemoEndMarkSize) + BlockBytes - 1) /
        BlockBytes;
    const std::int64_t old = BlocksUsed(block);
    const std::int64_t bytesBefore = Bytes();
    const std::int64_t wholeBlocks = bytesBefore / BlockBytes;
    const std::int64_t allBlocks = (bytesBefore + BlockBytes - 1) / BlockBytes;

    unsigned char header[dbf::MemoBlockSize] = {};
    file_.ReadAt(0, header, 1);
    const std::int64_t declaredNext = le::ReadU32(header + dbf::MemoNextFreeOffset);

    std::int64_t target = block;
    if (block <= 0 || need > old) {
        // The declared block is taken only at the end of the file. With 2660 bytes there are five
        // whole blocks and six in all, so a declared 5 or 6 is used, while 3 or 9 gives way to 6.
        // The minimum of 1 keeps memos out of block 0.
        target = declaredNext >= wholeBlocks && declaredNext <= allBlocks ? declaredNext : allBlocks;
        target = std::max<std::int64_t>(target, 1);
    }
    // Block numbers are handed back as 32-bit values, so the end of the memo must fit one.
    if (target + need > std::numeric_limits<std::int32_t>::max())
        return {block, EFBIG};

    // All blocks of the memo in one write: text, end mark, zero padding.
    std::vector<unsigned char> blocks(static_cast<std::size_t>(need * BlockBytes), 0);
    std::copy(text.begin(), text.end(), blocks.begin());
    blocks[text.size()] = dbf::MemoEnd;
    blocks[text.size() + 1] = dbf::MemoEnd;
    // The memo goes out before block 0, so if this write fails the declared next free block is
    // still the old one.
    BufferedFile::Transfer t = file_.WriteAt(target, blocks.data(), need);
    if (t.status != 0)
        return {block, t.status};

    const std::int64_t bytesAfter = std::max(bytesBefore, (target + need) * BlockBytes);
    // Rewriting a memo in the middle must not pull the next free block back: in a ten-block file,
    // two blocks rewritten at 3 still give 10. A higher declared number survives only if it lies
    // no further than the end of a partial last block, such as 11 in a file of 5220 bytes.
    std::int64_t next = std::max(bytesAfter / BlockBytes, target + need);
    if (declaredNext > next && declaredNext <= (bytesAfter + BlockBytes - 1) / BlockBytes)
        next = declaredNext;
    std::fill(header, header + BlockBytes, 0);
    le::WriteU32(header + dbf::MemoNextFreeOffset, static_cast<std::uint32_t>(next));
    t = file_.WriteAt(0, header, 1);
    // Rewritten in place the memo is already new at the same block; a moved
    // one is not declared in block 0, so the record keeps its old memo.
    if (t.status != 0)
        return {block, t.status};
    return {static_cast<std::int32_t>(target), 0};
}

} // namespace orvita
