#pragma once

// Reading and checking the header and field descriptors of a data file. The
// table's constructor and the structural check (TableCheck.h) both go through
// here, so a damaged file has the same outcome in both.
//
// Refused (the table is not usable): a file that cannot be opened or is
// shorter than a header, a version other than 0x03/0x83, a header length
// below 33 or beyond the file, a field of length 0, a record length other
// than 1 + the sum of the field lengths.
// Read as far as valid: a record count larger than the file holds is cut to
// the whole records present (recordCount keeps the header's value).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BufferedFile.h"
#include "engine/DbfField.h"
#include "engine/DbfFormat.h"

namespace orvita {

struct DbfLayout {
    std::array<unsigned char, dbf::HeaderSize> header{};
    bool hasMemo = false;
    std::uint32_t headerRecordCount = 0; // as the header says
    std::int32_t recordCount = 0;        // what the file really holds, at most the header's
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<DbfField> fields;
    std::int64_t fileSize = 0;
};

// Reads through file (already assigned, closed afterwards). Returns "" when
// the layout is usable, otherwise the fault text naming the file.
std::string ReadDbfLayout(BufferedFile& file, const std::string& fileName, DbfLayout& layout);

} // namespace orvita
