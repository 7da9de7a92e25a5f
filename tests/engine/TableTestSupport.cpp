/*
 * Builds dBASE table and memo files byte by byte in memory and runs Python scripts for comparison
 * with another library. The table image derives its header from the field list, so the lengths it
 * states and the records that follow depend on the same fields. Records must therefore be made
 * after the fields are set. Memo block numbers are computed by the same rounding that lays out the
 * memo file, which keeps references and content in step.
 */
#include "tests/engine/TableTestSupport.h"

#include "tests/support/RunCommand.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace orvita::tabletest {

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

namespace {
// Low byte first, as the file header wants it on any machine. The bytes must already exist, since
// nothing is appended.
void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
} // namespace

// Starts at 1 for the deletion mark in front of the fields.
int DbfImage::RecordLength() const {
    int length = 1;
    for (const FieldSpec& f : fields)
        length += f.length;
    return length;
}

int DbfImage::HeaderLength() const { return 32 + 32 * static_cast<int>(fields.size()) + 1; }

// Missing values become blanks and long ones are cut, so every record has exactly RecordLength
// bytes.
std::string DbfImage::Record(const std::vector<std::string>& values, bool deleted) const {
    std::string record(1, deleted ? '*' : ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string value = i < values.size() ? values[i] : "";
        value.resize(static_cast<std::size_t>(fields[i].length), ' ');
        record += value;
    }
    return record;
}

Bytes DbfImage::Build() const {
    Bytes b(32, 0);
    b[0] = withMemo ? 0x83 : 0x03;
    b[1] = 96;
    b[2] = 3;
    b[3] = 5;
    put32(b, 4, static_cast<std::uint32_t>(records.size()));
    put16(b, 8, static_cast<unsigned>(HeaderLength()));
    put16(b, 10, static_cast<unsigned>(RecordLength()));
    for (const FieldSpec& f : fields) {
        Bytes d(32, 0);
        // At most ten characters are copied, so the eleventh byte stays zero and ends the name.
        for (std::size_t i = 0; i < f.name.size() && i < 10; ++i)
            d[i] = static_cast<unsigned char>(f.name[i]);
        d[11] = static_cast<unsigned char>(f.type);
        d[16] = static_cast<unsigned char>(f.length);
        d[17] = static_cast<unsigned char>(f.decimals);
        b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    for (const std::string& r : records)
        b.insert(b.end(), r.begin(), r.end());
    b.push_back(0x1A);
    return b;
}

// Block 0 is the header, so memos start at 1. Sizes are rounded up: 512 bytes take one block, 513
// take two. An empty memo takes none and shares its number with the next.
std::vector<std::int32_t> DbtImage::Blocks() const {
    std::vector<std::int32_t> blocks;
    std::int32_t next = 1;
    for (const std::string& m : memos) {
        blocks.push_back(next);
        next += static_cast<std::int32_t>((m.size() + 511) / 512);
    }
    return blocks;
}

Bytes DbtImage::Build() const {
    Bytes b(512, 0);
    for (const std::string& m : memos) {
        Bytes block(((m.size() + 511) / 512) * 512, 0);
        std::copy(m.begin(), m.end(), block.begin());
        b.insert(b.end(), block.begin(), block.end());
    }
    // The header names the next free block, known only once all memos are in place.
    put32(b, 0, static_cast<std::uint32_t>(b.size() / 512));
    return b;
}

int RunPython(const std::string& script, std::string& output) {
    testing::TemporaryDirectory dir;
    const std::string file = dir.path() + "script.py";
    testing::WriteBytes(file, script);
    // Error output is merged in, so a failing test can print Python's message. The script's
    // directory lasts until the function returns.
    testing::CommandResult result = testing::RunCommand("/usr/bin/python3 " + file + " 2>&1");
    output = std::move(result.output);
    return result.status;
}

bool PythonDbfAvailable() {
    if (!std::filesystem::exists("/usr/bin/python3"))
        return false;
    return std::system("/usr/bin/python3 -c 'import dbf' >/dev/null 2>&1") == 0;
}

} // namespace orvita::tabletest
