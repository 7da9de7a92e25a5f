/*
 * Lays out a memo's text in whole zero-filled blocks, sized to leave room for both end marks.
 */
#include "engine/MemoImage.h"

#include "engine/DbfFormat.h"

#include <algorithm>

namespace orvita {

std::int64_t MemoBlockCount(std::size_t textLength) {
    return static_cast<std::int64_t>((textLength + dbf::MemoEndMarkSize + dbf::MemoBlockSize - 1) / dbf::MemoBlockSize);
}

std::vector<unsigned char> MemoImage(const std::string& text) {
    std::vector<unsigned char> blocks(static_cast<std::size_t>(MemoBlockCount(text.size())) * dbf::MemoBlockSize, 0);
    std::copy(text.begin(), text.end(), blocks.begin());
    // With 510 text bytes the marks take indexes 510 and 511, the last of one block.
    blocks[text.size()] = dbf::MemoEnd;
    blocks[text.size() + 1] = dbf::MemoEnd;
    return blocks;
}

} // namespace orvita
