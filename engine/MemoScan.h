#pragma once

// Walking one memo of a ".DBT" file (layout in DbfFormat.h): from its first
// block up to its first 0x1A, the end of the file or MemoReadLimit, whichever
// comes first. Shared by the table's memo reader and the structural check.

#include <cstdint>
#include <string>

#include "engine/BufferedFile.h"

namespace orvita {

struct MemoScan {
    std::int64_t length = 0;    // bytes up to and including the first 0x1A, or all bytes scanned
    bool terminated = false;    // a 0x1A was found
    bool secondEndMark = false; // the byte after it is 0x1A too (the dBASE III ending)
    bool limitReached = false;  // stopped at MemoReadLimit without a 0x1A
};

// file is open with record size 512; bytesInFile is its length in bytes.
// text, when given, receives the bytes before the first 0x1A.
MemoScan ScanMemo(BufferedFile& file, std::int64_t block, std::int64_t bytesInFile, std::string* text);

// The length of a file in bytes, 0 when it cannot be read.
std::int64_t FileBytes(const std::string& name);

} // namespace orvita
