// Feeds arbitrary bytes to the index reader as an ".NDX" file: open it, walk
// it first to last and last to first, seek and find a few keys, then insert
// and rewrite entries. Whatever the file holds, nothing may crash, read or
// write outside a buffer, or run without end (each walk is cut off well past
// what a sound file of this size could need, and must have ended by then).

#include "engine/DbfIndex.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using orvita::DbfIndex;

namespace {

// One directory for the whole run, gone when the fuzzer exits.
const std::string& workBase() {
    static const orvita::testing::TemporaryDirectory directory;
    static const std::string base = directory.path() + "KEY";
    return base;
}

// A sound file of n bytes has fewer entries than pages * 63 (the most keys a
// page holds); a walk that needs more steps than that has not stopped.
void walk(DbfIndex& index, int first, int step, long limit) {
    long steps = 0;
    for (index.IndexSkip(first); !index.AtEnd(); index.IndexSkip(step))
        if (++steps > limit)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvita::testing::WriteBytes(workBase() + ".NDX", reinterpret_cast<const char*>(data), size);
    DbfIndex index;
    if (!index.Open(workBase()))
        return 0;
    const long limit = static_cast<long>(size / 512 + 1) * 64 + 2;
    walk(index, -3, -1, limit);
    walk(index, -4, -2, limit);
    static const char* const keys[] = {"", "A", "Meier", "zz", "\xC4", "19950305", "-7.5"};
    for (const char* key : keys) {
        index.IndexSeek(key);
        index.IndexSkip(-1);
        index.IndexSkip(-2);
        index.IndexFind(1, key);
    }
    // Changes on a damaged file must stay inside it and inside the buffers.
    index.IndexFind(2);
    index.IndexUpdate("Neu", 2, 2);
    for (int r = 0; r < 12; ++r)
        index.IndexUpdate(keys[r % 7], 1000 + r, 0);
    walk(index, -3, -1, limit + 12L * 28 * 64);
    return 0;
}
