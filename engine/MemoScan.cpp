/*
 * Reads a memo block by block, counting bytes and optionally collecting text until an end
 * condition is met, and measures files for the bound that scan needs.
 */
#include "engine/MemoScan.h"

#include <algorithm>
#include <filesystem>

#include "engine/DbfFormat.h"

namespace orvita {

namespace {
constexpr std::int64_t BlockSize = static_cast<std::int64_t>(dbf::MemoBlockSize);
}

MemoScan ScanMemo(BufferedFile& file, std::int64_t block, std::int64_t bytesInFile, std::string* text) {
    MemoScan scan;
    unsigned char buffer[dbf::MemoBlockSize];
    for (std::int64_t b = block; b >= 0 && b * BlockSize < bytesInFile; ++b) {
        // The last block may be partial: in a 700-byte file, block 1 has 188 valid bytes.
        const std::int64_t valid = std::min(BlockSize, bytesInFile - b * BlockSize);
        // Clears the previous block's bytes, so those the read leaves untouched count as zero.
        std::fill(buffer, buffer + BlockSize, 0);
        file.ReadAt(b, buffer, 1);
        for (std::int64_t i = 0; i < valid; ++i) {
            // Checked on the next pass because the second mark may open the following block; if
            // the file ends first, secondEndMark stays false.
            if (scan.terminated) {
                scan.secondEndMark = buffer[i] == dbf::MemoEnd;
                return scan;
            }
            ++scan.length;
            if (buffer[i] == dbf::MemoEnd) {
                scan.terminated = true;
                continue;
            }
            if (text)
                text->push_back(static_cast<char>(buffer[i]));
            if (scan.length >= static_cast<std::int64_t>(dbf::MemoReadLimit)) {
                scan.limitReached = true;
                return scan;
            }
        }
    }
    return scan;
}

std::int64_t FileBytes(const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

} // namespace orvita
