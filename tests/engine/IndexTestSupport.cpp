/*
 * Writes small dBASE tables byte by byte and checks finished NDX files without using the engine's
 * own reader, so a mistake in the engine cannot hide itself. The check first tests the header
 * sizes that all later offsets depend on, then descends from the root page, left to right. One
 * reader object carries the state of that descent: the pages seen, the depth of the leaves, the
 * entries collected so far and the first fault. Any fault ends the descent, and the result then
 * holds only the leaf entries read up to that point.
 */
#include "tests/engine/IndexTestSupport.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace orvita::test {

void WriteTable(const std::string& baseName, const std::vector<TestField>& fields,
                const std::vector<std::vector<std::string>>& records) {
    // The fixed part, 32 bytes for each field and one terminator byte: 97 bytes for two fields.
    // The record length starts at 1 for the deletion flag, so fields of 10 and 40 give 51.
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::size_t recordLength = 1;
    for (const TestField& f : fields)
        recordLength += static_cast<std::size_t>(f.length);
    std::vector<unsigned char> b(headerLength, 0);
    b[0] = 0x03;
    // A fixed last-update date keeps the written bytes the same from run to run.
    b[1] = 124;
    b[2] = 6;
    b[3] = 11;
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<unsigned char>(records.size() >> (8 * i));
    b[8] = static_cast<unsigned char>(headerLength);
    b[9] = static_cast<unsigned char>(headerLength >> 8);
    b[10] = static_cast<unsigned char>(recordLength);
    b[11] = static_cast<unsigned char>(recordLength >> 8);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        unsigned char* d = &b[32 + 32 * i];
        // At most 10 bytes are copied into the 11-byte name, so the zero already in the buffer
        // ends it.
        std::memcpy(d, fields[i].name.data(), std::min<std::size_t>(fields[i].name.size(), 10));
        d[11] = static_cast<unsigned char>(fields[i].type);
        d[16] = static_cast<unsigned char>(fields[i].length);
        d[17] = static_cast<unsigned char>(fields[i].decimals);
    }
    b[headerLength - 1] = 0x0D;
    for (const auto& record : records) {
        b.push_back(' ');
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < record.size() ? record[i] : std::string();
            // Pads or cuts on the right only. A number that must stand right-aligned in its field
            // has to be padded by the caller.
            v.resize(static_cast<std::size_t>(fields[i].length), ' ');
            b.insert(b.end(), v.begin(), v.end());
        }
    }
    b.push_back(0x1A);
    testing::WriteBytes(baseName + ".DBF", b);
}

namespace {
// Reads little-endian without a bounds check, so callers must have checked the range. The top byte
// is widened first because shifting it as an int could reach the sign bit.
std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Good for one file only, since `seen`, `leafDepth` and the result carry over from page to page.
// It refers to the bytes without owning them, so they must outlive it.
struct Reader {
    explicit Reader(const std::vector<unsigned char>& b) : bytes(b) {}
    const std::vector<unsigned char>& bytes;
    int keyLength = 0;
    int entrySize = 0;
    int maxKeys = 0;
    bool numeric = false;
    std::set<std::uint32_t> seen;
    NdxCheck result;
    int leafDepth = -1;

    int compare(const std::string& a, const std::string& b) const {
        if (numeric) {
            double x = 0, y = 0;
            std::memcpy(&x, a.data(), 8);
            std::memcpy(&y, b.data(), 8);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Only a-z is folded, so "Meier" equals "MEIER". Other bytes, such as 0xC4, rank by their
        // unsigned value.
        for (std::size_t i = 0; i < a.size(); ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]);
            unsigned char y = static_cast<unsigned char>(b[i]);
            if (x >= 'a' && x <= 'z')
                x = static_cast<unsigned char>(x - 32);
            if (y >= 'a' && y <= 'z')
                y = static_cast<unsigned char>(y - 32);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }

    bool fail(const std::string& why) {
        // Keeps the first fault, which is the one nearest the cause. The constant false lets a
        // check report and return in one statement.
        if (result.fault.empty())
            result.fault = why;
        return false;
    }

    // Returns the largest key of the subtree in `largest`.
    bool page(std::uint32_t number, int depth, std::string& largest) {
        const std::string where = "page " + std::to_string(number);
        if (number == 0 || (number + 1) * 512ULL > bytes.size())
            return fail(where + " outside the file");
        // Also stops a child number that points back up the tree from sending the descent round in
        // a circle.
        if (!seen.insert(number).second)
            return fail(where + " reached twice");
        if (depth > 26)
            return fail("deeper than 26 levels");
        const std::size_t base = number * 512ULL;
        const std::uint32_t keys = u32(bytes, base);
        const bool interior = u32(bytes, base + 4) != 0;
        // An interior page has one more child than keys, and its last entry carries only the
        // child. With room for 10 entries, a leaf may hold 10 keys but an interior page only 9.
        const std::uint32_t usable = interior ? keys + 1 : keys;
        if (usable > static_cast<std::uint32_t>(maxKeys))
            return fail(where + " holds too many entries");
        // The key follows the page's 4-byte count and the entry's child and record numbers. With
        // 48-byte entries, key 2 starts at 4 + 96 + 8 = 108.
        auto keyAt = [&](std::uint32_t i) {
            const std::size_t at = base + 4 + i * entrySize + 8;
            return std::string(reinterpret_cast<const char*>(&bytes[at]), static_cast<std::size_t>(keyLength));
        };
        if (!interior) {
            if (leafDepth < 0)
                leafDepth = depth;
            else if (leafDepth != depth)
                return fail(where + ": leaves at different depths");
            // Only the root may be an empty leaf, which is how an index without entries looks.
            if (keys == 0 && number != u32(bytes, 0))
                return fail(where + ": empty leaf still linked");
            for (std::uint32_t i = 0; i < keys; ++i) {
                const std::size_t at = base + 4 + i * entrySize;
                if (u32(bytes, at) != 0)
                    return fail(where + ": leaf entry with a child");
                NdxEntry e{static_cast<std::int32_t>(u32(bytes, at + 4)), keyAt(i)};
                // Compares with the last entry collected from the whole tree, so the order is
                // checked across page borders too. Equal keys are allowed.
                if (!result.leaves.empty() && compare(result.leaves.back().key, e.key) > 0)
                    return fail(where + ": keys out of order");
                result.leaves.push_back(e);
            }
            largest = keys ? keyAt(keys - 1) : std::string();
            return true;
        }
        for (std::uint32_t i = 0; i <= keys; ++i) {
            const std::size_t at = base + 4 + i * entrySize;
            std::string below;
            if (!page(u32(bytes, at), depth + 1, below))
                return false;
            // Compares bytes and not folded letters: a separator "MEIER" over a largest key
            // "Meier" is a fault. The last child has no separator, and its largest key stands for
            // the whole subtree.
            if (i < keys && below != keyAt(i))
                return fail(where + ": separator " + std::to_string(i + 1) + " is not the largest key below it");
            if (i == keys)
                largest = below;
        }
        return true;
    }
};
} // namespace

NdxCheck CheckNdx(const std::string& file) {
    const std::vector<unsigned char> bytes = testing::ReadBytes<testing::Bytes>(file);
    Reader r(bytes);
    // Two pages are the least, the header and a root. This has to come before the header fields
    // are read.
    if (bytes.size() < 1024 || bytes.size() % 512 != 0) {
        r.fail("file size is not a whole number of pages");
        return r.result;
    }
    r.keyLength = u16(bytes, 12);
    r.maxKeys = u16(bytes, 14);
    r.numeric = u16(bytes, 16) == 1;
    r.entrySize = u16(bytes, 18);
    // The first comparison also guards the division, since an entry size that passes it is at
    // least 8. A 40-byte key gives 48-byte entries and 508 / 48 = 10 of them.
    if (r.entrySize != r.keyLength + 8 || r.maxKeys != 508 / r.entrySize) {
        r.fail("header sizes do not agree");
        return r.result;
    }
    if (u32(bytes, 4) != bytes.size() / 512) {
        r.fail("next free page is not the page after the file's last");
        return r.result;
    }
    std::string largest;
    // The root counts as depth 1, so an index of a single leaf reports 1. `sound` is set only
    // after the complete descent.
    if (r.page(u32(bytes, 0), 1, largest)) {
        r.result.sound = true;
        r.result.depth = r.leafDepth;
    }
    return r.result;
}

std::vector<std::int32_t> Records(const std::vector<NdxEntry>& entries) {
    std::vector<std::int32_t> out;
    for (const NdxEntry& e : entries)
        out.push_back(e.record);
    return out;
}

} // namespace orvita::test
