/*
 * Keeps two tables of number pairs, one from record to leaf page and one from page to parent.
 * Notes and lookups share the slot functions, which return null before Reset, after Release and
 * for numbers that cannot be keys; notes are then dropped and lookups give 0.
 */
#include "engine/IndexPathHints.h"

namespace orvita {

namespace {
constexpr std::size_t kPairBytes = 2 * sizeof(std::uint32_t);
} // namespace

void IndexPathHints::Reset() {
    records_ = ZeroedPages(kRecordSlots * kPairBytes);
    parents_ = ZeroedPages(kPageSlots * kPairBytes);
}

void IndexPathHints::Release() {
    records_.Release();
    parents_.Release();
}

std::uint32_t* IndexPathHints::recordSlot(std::int32_t recordNo) const {
    if (!records_ || recordNo <= 0)
        return nullptr;
    // The factor 2 steps over whole pairs: record 131075 has remainder 3 and uses words 6 and 7.
    return reinterpret_cast<std::uint32_t*>(records_.Bytes()) +
           2 * (static_cast<std::size_t>(recordNo) % kRecordSlots);
}

std::uint32_t* IndexPathHints::pageSlot(std::uint32_t page) const {
    if (!parents_ || page == 0)
        return nullptr;
    return reinterpret_cast<std::uint32_t*>(parents_.Bytes()) + 2 * (page % kPageSlots);
}

void IndexPathHints::NoteLeaf(std::int32_t recordNo, std::uint32_t page) {
    if (std::uint32_t* slot = recordSlot(recordNo)) {
        slot[0] = static_cast<std::uint32_t>(recordNo);
        slot[1] = page;
    }
}

std::uint32_t IndexPathHints::LeafOf(std::int32_t recordNo) const {
    const std::uint32_t* slot = recordSlot(recordNo);
    // A slot never written holds number 0, which matches no record because recordSlot refuses 0.
    return slot && slot[0] == static_cast<std::uint32_t>(recordNo) ? slot[1] : 0;
}

void IndexPathHints::NoteParent(std::uint32_t page, std::uint32_t parent) {
    // Every descent notes each page it passes; most of them are known already,
    // and a slot that is only read stays clean in the processor's caches.
    std::uint32_t* slot = pageSlot(page);
    // Both words are compared, since a slot may hold another page with the same parent.
    if (slot && (slot[0] != page || slot[1] != parent)) {
        slot[0] = page;
        slot[1] = parent;
    }
}

std::uint32_t IndexPathHints::ParentOf(std::uint32_t page) const {
    const std::uint32_t* slot = pageSlot(page);
    return slot && slot[0] == page ? slot[1] : 0;
}

} // namespace orvita
