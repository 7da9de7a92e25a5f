/*
 * Keeps record and page pairs in one zeroed mapping that NoteLeaf and LeafOf both reach through
 * slot. Without memory, before Reset or after Release, notes are dropped and lookups give 0.
 */
#include "engine/RecordLeafHints.h"

namespace orvita {

void RecordLeafHints::Reset() { slots_ = ZeroedPages(Slots * 2 * sizeof(std::uint32_t)); }

void RecordLeafHints::Release() { slots_.Release(); }

std::uint32_t* RecordLeafHints::slot(std::int32_t recordNo) const {
    if (!slots_ || recordNo <= 0)
        return nullptr;
    // With 131072 slots, records 1 and 131073 share slot 1.
    return reinterpret_cast<std::uint32_t*>(slots_.Bytes()) + 2 * (static_cast<std::size_t>(recordNo) % Slots);
}

void RecordLeafHints::NoteLeaf(std::int32_t recordNo, std::uint32_t page) {
    if (std::uint32_t* s = slot(recordNo)) {
        s[0] = static_cast<std::uint32_t>(recordNo);
        s[1] = page;
    }
}

std::uint32_t RecordLeafHints::LeafOf(std::int32_t recordNo) const {
    const std::uint32_t* s = slot(recordNo);
    // An unused pair holds record number 0, which slot refuses, so it cannot match.
    return s && s[0] == static_cast<std::uint32_t>(recordNo) ? s[1] : 0;
}

} // namespace orvita
