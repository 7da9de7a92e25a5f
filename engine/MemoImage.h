#pragma once

// The blocks one memo occupies in a ".DBT" file as this engine writes it:
// the text, the end mark 0x1A 0x1A, zero bytes up to the block boundary
// (layout in DbfFormat.h). A text of L bytes takes ceil((L + 2) / 512)
// blocks, so 510/511/512 bytes take 1/2/2.

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

std::int64_t MemoBlockCount(std::size_t textLength);

std::vector<unsigned char> MemoImage(const std::string& text);

} // namespace orvita
