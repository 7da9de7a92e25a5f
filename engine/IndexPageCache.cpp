#include "engine/IndexPageCache.h"

#include "engine/NdxFormat.h"

#include <cstring>

namespace orvita {

using namespace ndx;

namespace {
constexpr std::size_t kBytes = IndexPageCache::kSlots * static_cast<std::size_t>(kPageSize);

bool holdsInteriorPage(const unsigned char* page) { return ReadU32(page + kPageEntries + kEntryChild) != 0; }
} // namespace

void IndexPageCache::Reset() {
    pageInSlot_.assign(kSlots, 0);
    bytes_ = ZeroedPages(kBytes);
}

void IndexPageCache::Release() {
    pageInSlot_.clear();
    pageInSlot_.shrink_to_fit();
    bytes_.Release();
}

unsigned char* IndexPageCache::slotBytes(std::size_t slot) const {
    return bytes_.Bytes() + slot * static_cast<std::size_t>(kPageSize);
}

const unsigned char* IndexPageCache::Find(std::uint32_t page) const {
    if (pageInSlot_.empty() || page == 0)
        return nullptr;
    const std::size_t slot = page % kSlots;
    return pageInSlot_[slot] == page ? slotBytes(slot) : nullptr;
}

void IndexPageCache::Store(std::uint32_t page, const unsigned char* bytes) {
    if (pageInSlot_.empty() || page == 0)
        return;
    const std::size_t slot = page % kSlots;
    const std::uint32_t held = pageInSlot_[slot];
    if (held != page && held != 0 && holdsInteriorPage(slotBytes(slot)) && !holdsInteriorPage(bytes))
        return;
    pageInSlot_[slot] = page;
    std::memcpy(slotBytes(slot), bytes, kPageSize);
}

void IndexPageCache::Written(std::uint32_t page, const unsigned char* bytes) {
    if (pageInSlot_.empty() || page == 0)
        return;
    const std::size_t slot = page % kSlots;
    if (pageInSlot_[slot] == page)
        std::memcpy(slotBytes(slot), bytes, kPageSize);
    else
        Store(page, bytes);
}

void IndexPageCache::Drop(std::uint32_t page) {
    if (pageInSlot_.empty())
        return;
    const std::size_t slot = page % kSlots;
    if (pageInSlot_[slot] == page)
        pageInSlot_[slot] = 0;
}

} // namespace orvita
