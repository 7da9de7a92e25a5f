#pragma once

// Helpers for the table tests: a small independent writer of DBF/DBT images
// so that fixtures are built byte by byte, and can be damaged on purpose,
// without the engine; and the Python peer reader. Directories and file bytes
// come from tests/support/TemporaryDirectory.h.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

namespace orvita::tabletest {

using testing::Bytes;
Bytes ToBytes(const std::string& text);

struct FieldSpec {
    std::string name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
};

// A data file image: header, descriptors, 0x0D, records, 0x1A.
struct DbfImage {
    std::vector<FieldSpec> fields;
    std::vector<std::string> records; // each: deletion flag + field bytes, RecordLength long
    bool withMemo = false;

    int RecordLength() const;
    int HeaderLength() const;
    // A record from field values, each padded with blanks (numbers: pass them
    // already aligned); deleted sets '*'.
    std::string Record(const std::vector<std::string>& values, bool deleted = false) const;
    Bytes Build() const;
};

// A memo file image: block 0 with next free block, then the memos, each
// starting on a block boundary and ended as given.
struct DbtImage {
    std::vector<std::string> memos; // raw bytes including their end mark
    // Blocks where memos[i] starts (filled by Build).
    std::vector<std::int32_t> Blocks() const;
    Bytes Build() const;
};

// Runs /usr/bin/python3 with the script text; returns its exit status and
// fills output with what it printed.
int RunPython(const std::string& script, std::string& output);
bool PythonDbfAvailable();

} // namespace orvita::tabletest
