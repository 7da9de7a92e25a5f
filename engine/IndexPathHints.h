#pragma once

// Where an index's entries and pages were last seen: the leaf page that held
// a record's entry, and the page that pointed to a page. These are hints
// only; whoever uses one checks it against the pages first, so a hint that
// went stale after a split or a failed write costs a look and nothing else.
//
// Both tables are direct-mapped (record number or page number modulo their
// size) and of fixed size whatever the index holds; their memory is taken
// zero-filled and only comes into use as it is written.

#include "engine/ZeroedPages.h"

#include <cstddef>
#include <cstdint>

namespace orvita {

class IndexPathHints {
public:
    static constexpr std::size_t kRecordSlots = std::size_t{1} << 17;
    static constexpr std::size_t kPageSlots = std::size_t{1} << 15;

    // Empties both tables (taking their memory on first use); Release gives
    // the memory back.
    void Reset();
    void Release();

    void NoteLeaf(std::int32_t recordNo, std::uint32_t page);
    // The leaf page last noted for recordNo, or 0.
    std::uint32_t LeafOf(std::int32_t recordNo) const;

    void NoteParent(std::uint32_t page, std::uint32_t parent);
    // The page last noted as pointing to page, or 0.
    std::uint32_t ParentOf(std::uint32_t page) const;

private:
    std::uint32_t* recordSlot(std::int32_t recordNo) const;
    std::uint32_t* pageSlot(std::uint32_t page) const;

    // Each slot keeps the number it answers for beside the page, so a slot
    // that two numbers share answers only for the one noted last.
    ZeroedPages records_; // pairs: record number, page
    ZeroedPages parents_; // pairs: page, parent
};

} // namespace orvita
