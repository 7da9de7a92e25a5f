/*
 * Keeps index pages in memory, each in the slot given by its number modulo Slots. Before Reset and
 * after Release there are no tags, so lookups find nothing and stores do nothing. A tag names the
 * page its slot holds now, and every answer is checked against it, because pages 5 and 32773 share
 * slot 5.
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
    placesUsed_ = 0;
    bytes_ = ZeroedPages(Bytes);
}

void IndexPageCache::Release() {
    tags_.clear();
    tags_.shrink_to_fit();
    placesUsed_ = 0;
    bytes_.Release();
}

// Needs a tag that already has a place; place 0 would wrap around in the subtraction.
unsigned char* IndexPageCache::slotBytes(const Tag& tag) const {
    return bytes_.Bytes() + (tag.place - 1) * static_cast<std::size_t>(PageSize);
}

const unsigned char* IndexPageCache::Find(std::uint32_t page) const {
    if (tags_.empty() || page == 0)
        return nullptr;
    const Tag& tag = tags_[page % Slots];
    return tag.page == page ? slotBytes(tag) : nullptr;
}

void IndexPageCache::Store(std::uint32_t page, const unsigned char* bytes) {
    if (tags_.empty() || page == 0)
        return;
    Tag& tag = tags_[page % Slots];
    if (tag.page != page) {
        // The slot's bytes are examined only when it holds a page, since an unused slot has no
        // place yet.
        if (tag.page != 0 && holdsInteriorPage(slotBytes(tag)) && !holdsInteriorPage(bytes))
            return;
        tag.page = page;
        // The noted parent belonged to the page that is leaving.
        tag.parent = 0;
        // A slot keeps its place for every page it holds in turn.
        if (tag.place == 0)
            tag.place = ++placesUsed_;
    }
    std::memcpy(slotBytes(tag), bytes, PageSize);
}

void IndexPageCache::Drop(std::uint32_t page) {
    if (tags_.empty())
        return;
    Tag& tag = tags_[page % Slots];
    if (tag.page == page) {
        // The place stays with the slot, so the next page stored there reuses the same memory.
        tag.page = 0;
        tag.parent = 0;
    }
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
