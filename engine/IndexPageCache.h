#pragma once

// The page cache in front of one open index file: direct-mapped slots of one
// 512-byte page each, at most kSlots of them (16 MB) whatever the file's size.
// The slot memory is reserved zero-filled and only comes into use slot by
// slot as pages are stored, so a small index costs little and a large one
// never more than the bound. Interior pages lie on every search path: a leaf
// never pushes one out of its slot, so once an index outgrows the cache a
// search still costs about one page read, not one per level.

#include "engine/ZeroedPages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvita {

class IndexPageCache {
public:
    static constexpr std::size_t kSlots = 32768;

    // Reserves the slots (all empty); Release gives the memory back.
    void Reset();
    void Release();

    // The cached bytes of page, or nullptr.
    const unsigned char* Find(std::uint32_t page) const;
    // Takes page's bytes into its slot unless that would push out an
    // interior page for a leaf.
    void Store(std::uint32_t page, const unsigned char* bytes);
    // A written page: refreshes its copy, or stores it as above.
    void Written(std::uint32_t page, const unsigned char* bytes);
    // Forgets page (the file may no longer hold what the slot holds).
    void Drop(std::uint32_t page);

private:
    unsigned char* slotBytes(std::size_t slot) const;

    std::vector<std::uint32_t> pageInSlot_; // 0: empty (page 0 is the header, never cached)
    ZeroedPages bytes_;
};

} // namespace orvita
