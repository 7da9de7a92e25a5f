/*
 * Keeps memo texts in a separate file of fixed-size blocks, while the record holds only the number
 * of a memo's first block, as text. Reading and measuring scan from that block with ScanMemo.
 * Block 0 is the file's header and declares the next free block, which WriteMemo reads and renews.
 * WriteMemo does not touch the record: its caller has to store the returned block number, for
 * which SetFieldMemo is the setter here.
 */
#include "engine/DbfTable.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "engine/LittleEndian.h"
#include "engine/MemoScan.h"

namespace orvita {

namespace le = little_endian;

namespace {
constexpr std::int64_t BlockSize = static_cast<std::int64_t>(dbf::MemoBlockSize);
} // namespace

// Rounds up, so a partly filled last block counts: one byte past three blocks gives 4.
std::int64_t DbfTable::MemoFileBlocks() {
    if (!memoFileOpen_)
        return 0;
    return (FileBytes(memoFileName_) + BlockSize - 1) / BlockSize;
}

std::int32_t DbfTable::FieldMemoBlock(int n) const {
    const std::int32_t block = FieldLong(n);
    return block > 0 ? block : 0;
}

// No memo is stored as blanks rather than as a zero.
void DbfTable::SetFieldMemo(int n, std::int32_t block) {
    if (block <= 0)
        SetFieldString(n, "");
    else
        SetFieldNumber(n, block);
}

std::int32_t DbfTable::MemoLength(std::int32_t block) {
    if (block <= 0 || !memoFileOpen_)
        return 0;
    const std::int64_t bytes = FileBytes(memoFileName_);
    if (block * BlockSize >= bytes)
        return 0;
    return static_cast<std::int32_t>(ScanMemo(memoFile_, block, bytes, nullptr).length);
}

std::int64_t DbfTable::MemoBlocksUsed(std::int32_t block) {
    if (block <= 0 || !memoFileOpen_)
        return 0;
    const std::int64_t bytes = FileBytes(memoFileName_);
    if (block * BlockSize >= bytes)
        return 0;
    const MemoScan scan = ScanMemo(memoFile_, block, bytes, nullptr);
    // The second end mark takes a byte of its own and can reach into another block: a scanned
    // length of exactly one block then counts as two.
    const std::int64_t used = scan.length + (scan.secondEndMark ? 1 : 0);
    return (used + BlockSize - 1) / BlockSize;
}

std::string DbfTable::ReadMemo(std::int32_t block) {
    std::string text;
    if (block <= 0 || !memoFileOpen_)
        return text;
    const std::int64_t bytes = FileBytes(memoFileName_);
    if (block * BlockSize >= bytes)
        return text;
    const MemoScan scan = ScanMemo(memoFile_, block, bytes, &text);
    if (scan.terminated && !text.empty() && text.back() == static_cast<char>(dbf::MemoOldEndPrefix))
        text.pop_back();
    // The text has always been used as a zero-terminated text.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

std::int32_t DbfTable::WriteMemo(std::int32_t block, const std::string& text) {
    if (!memoFileOpen_) {
        lastWriteStatus_ = EBADF;
        return block;
    }
    // Has to come before the first write, so that the copies show the files as they were. On
    // failure it has already set lastWriteStatus_.
    if (!KeepDamagedFiles())
        return block;
    // The end mark counts too, so a text of exactly one block needs two.
    const std::int64_t need =
        (static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(dbf::MemoEndMarkSize) + BlockSize - 1) /
        BlockSize;
    const std::int64_t old = MemoBlocksUsed(block);
    const std::int64_t bytesBefore = FileBytes(memoFileName_);
    const std::int64_t wholeBlocks = bytesBefore / BlockSize;
    const std::int64_t allBlocks = (bytesBefore + BlockSize - 1) / BlockSize;

    unsigned char header[dbf::MemoBlockSize] = {};
    memoFile_.ReadAt(0, header, 1);
    const std::int64_t declaredNext = le::ReadU32(header + dbf::MemoNextFreeOffset);

    std::int64_t target = block;
    // Rewritten in place only if the new text fits the blocks the memo uses now: with 3 in use, 2
    // stay in place, while 4 move the memo and leave its former blocks as they are.
    if (block <= 0 || need > old) {
        // The next free block as declared, unless the declaration points into
        // the blocks present before it or past the file; a new memo must never
        // land on blocks another memo may use.
        target = declaredNext >= wholeBlocks && declaredNext <= allBlocks ? declaredNext : allBlocks;
        // Block 0 is the header, so the first memo in an empty file goes to block 1.
        target = std::max<std::int64_t>(target, 1);
        memoNextBlock_ = static_cast<std::int32_t>(std::min<std::int64_t>(target, INT32_MAX));
    }
    if (target + need > std::numeric_limits<std::int32_t>::max()) {
        lastWriteStatus_ = EFBIG;
        return block;
    }

    // All blocks of the memo in one write: text, end mark, zero padding.
    std::vector<unsigned char> blocks(static_cast<std::size_t>(need * BlockSize), 0);
    std::copy(text.begin(), text.end(), blocks.begin());
    blocks[text.size()] = dbf::MemoEnd;
    blocks[text.size() + 1] = dbf::MemoEnd;
    // The memo is written before the header, so a failure here leaves block 0 declaring the same
    // next free block as before.
    BufferedFile::Transfer t = memoFile_.WriteAt(target, blocks.data(), need);
    if (t.status != 0) {
        lastWriteStatus_ = t.status;
        return block;
    }

    const std::int64_t bytesAfter = std::max(bytesBefore, (target + need) * BlockSize);
    std::int64_t next = std::max(bytesAfter / BlockSize, target + need);
    // Keeps a declaration that points just past a partial last block: when a rewrite in place
    // leaves the file at 10.5 blocks, next is 10, and a declared 11 is kept.
    if (declaredNext > next && declaredNext <= (bytesAfter + BlockSize - 1) / BlockSize)
        next = declaredNext;
    std::fill(header, header + BlockSize, 0);
    le::WriteU32(header + dbf::MemoNextFreeOffset, static_cast<std::uint32_t>(next));
    t = memoFile_.WriteAt(0, header, 1);
    if (t.status != 0) {
        lastWriteStatus_ = t.status;
        // Rewritten in place the memo is already new at the same block; a
        // moved one is not declared in block 0, so the record keeps its old memo.
        return block;
    }
    lastWriteStatus_ = 0;
    return static_cast<std::int32_t>(target);
}

} // namespace orvita
