#pragma once

// The page cache in front of one open index file: direct-mapped slots of one
// 512-byte page each, at most Slots of them (16 MB) whatever the file's size.
// The slot memory is reserved zero-filled; a slot's page bytes are placed
// one after another in the order slots first come into use, so the memory
// touched is as dense as the pages stored (eight to a system page) and a
// small index costs little, a large one never more than the bound. Interior pages lie on every search path: a leaf
// never pushes one out of its slot, so once an index outgrows the cache a
// search still costs about one page read, not one per level.

#include "engine/ZeroedPages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvita {

class IndexPageCache {
public:
    static constexpr std::size_t Slots = 32768;

    // Reserves the slots (all empty); Release gives the memory back.
    void Reset();
    void Release();

    // The cached bytes of page, or nullptr.
    const unsigned char* Find(std::uint32_t page) const;
    // Takes page's bytes (read or just written) into its slot: refreshes the
    // copy held there, or takes the slot unless that would push out an
    // interior page for a leaf.
    void Store(std::uint32_t page, const unsigned char* bytes);
    // Forgets page (the file may no longer hold what the slot holds).
    void Drop(std::uint32_t page);

    // A cached page remembers the page a descent last came from to reach it:
    // a hint for finding the way back up, to be checked before it is used.
    // 0 when page is not cached or nothing was noted.
    void NoteParent(std::uint32_t page, std::uint32_t parent);
    std::uint32_t ParentOf(std::uint32_t page) const;

private:
    struct Tag {
        std::uint32_t page = 0; // 0: empty (page 0 is the header, never cached)
        std::uint32_t parent = 0;
        std::uint32_t place = 0; // 1 + where the slot's bytes lie; 0: none yet
    };
    unsigned char* slotBytes(const Tag& tag) const;

    std::vector<Tag> tags_;
    std::uint32_t placesUsed_ = 0;
    ZeroedPages bytes_;
};

} // namespace orvita
