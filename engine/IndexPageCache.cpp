/*
 * Finds a page's slot by remainder and trusts the slot only if its tag carries that page number.
 * An empty tag vector means that no memory is reserved: until Reset has run, lookups miss and
 * stores do nothing. Tags and bytes share the slot index; Drop clears just the tag, which is
 * enough to hide the bytes.
 */
#include "engine/IndexPageCache.h"

#include "engine/LittleEndian.h"
#include "engine/NdxFormat.h"

#include <cstring>

namespace orvita {

using namespace ndx;
namespace le = little_endian;

namespace {
constexpr std::size_t Bytes = IndexPageCache::Slots * static_cast<std::size_t>(PageSize);

bool holdsInteriorPage(const unsigned char* page) { return le::ReadU32(page + PageEntries + EntryChild) != 0; }
} // namespace

void IndexPageCache::Reset() {
    tags_.assign(Slots, Tag{});
    bytes_ = ZeroedPages(Bytes);
}

void IndexPageCache::Release() {
    tags_.clear();
    tags_.shrink_to_fit();
    bytes_.Release();
}

unsigned char* IndexPageCache::slotBytes(std::size_t slot) const {
    return bytes_.Bytes() + slot * static_cast<std::size_t>(PageSize);
}

// The result points into the slot itself, so a later Store to the same slot can change the bytes
// behind it.
const unsigned char* IndexPageCache::Find(std::uint32_t page) const {
    if (tags_.empty() || page == 0)
        return nullptr;
    const std::size_t slot = page % Slots;
    return tags_[slot].page == page ? slotBytes(slot) : nullptr;
}

void IndexPageCache::Store(std::uint32_t page, const unsigned char* bytes) {
    if (tags_.empty() || page == 0)
        return;
    const std::size_t slot = page % Slots;
    Tag& tag = tags_[slot];
    if (tag.page != page) {
        // Pages 5 and 32773 share slot 5: while 5 is cached as an interior page, leaf 32773 stays
        // uncached, but an interior 32773 would replace it.
        if (tag.page != 0 && holdsInteriorPage(slotBytes(slot)) && !holdsInteriorPage(bytes))
            return;
        // A new page starts without a parent; refreshing the same page keeps the one noted.
        tag = Tag{page, 0};
    }
    std::memcpy(slotBytes(slot), bytes, PageSize);
}

void IndexPageCache::Drop(std::uint32_t page) {
    if (tags_.empty())
        return;
    Tag& tag = tags_[page % Slots];
    if (tag.page == page)
        tag = Tag{};
}

void IndexPageCache::NoteParent(std::uint32_t page, std::uint32_t parent) {
    if (tags_.empty() || page == 0)
        return;
    Tag& tag = tags_[page % Slots];
    if (tag.page == page && tag.parent != parent)
        tag.parent = parent;
}

std::uint32_t IndexPageCache::ParentOf(std::uint32_t page) const {
    if (tags_.empty() || page == 0)
        return 0;
    const Tag& tag = tags_[page % Slots];
    return tag.page == page ? tag.parent : 0;
}

} // namespace orvita
