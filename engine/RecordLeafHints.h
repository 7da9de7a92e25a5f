#pragma once

// Where an index's entries were last seen: the leaf page that held a record's
// entry when that leaf was last read or written. A hint only: whoever uses it
// checks it against the pages first, so a hint that went stale after a split
// or a failed write costs a look and nothing else.
//
// The table is direct-mapped (record number modulo its size) and of fixed
// size whatever the index holds; its memory is taken zero-filled and only
// comes into use as it is written.

#include "engine/ZeroedPages.h"

#include <cstddef>
#include <cstdint>

namespace orvita {

class RecordLeafHints {
public:
    static constexpr std::size_t Slots = std::size_t{1} << 17;

    // Empties the table (taking its memory on first use); Release gives the
    // memory back.
    void Reset();
    void Release();

    void NoteLeaf(std::int32_t recordNo, std::uint32_t page);
    // The leaf page last noted for recordNo, or 0.
    std::uint32_t LeafOf(std::int32_t recordNo) const;

private:
    std::uint32_t* slot(std::int32_t recordNo) const;

    // Pairs of record number and page: a slot that two numbers share answers
    // only for the one noted last.
    ZeroedPages slots_;
};

} // namespace orvita
