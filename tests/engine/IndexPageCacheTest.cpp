// The index page cache: what it keeps when two pages share a slot, and that
// it never serves bytes the file may no longer hold.

#include "engine/IndexPageCache.h"
#include "engine/LittleEndian.h"
#include "engine/NdxFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace orvita {
namespace {

using Page = std::array<unsigned char, ndx::PageSize>;

// A page whose first entry points to a child (interior) or not (leaf); the
// fill byte tells the copies apart.
Page makePage(bool interior, unsigned char fill) {
    Page p;
    p.fill(fill);
    // The child field goes in after the fill; the other way round the fill byte would overwrite
    // it, and a leaf would read as having a non-zero child, that is, as an interior page.
    little_endian::WriteU32(p.data() + ndx::PageEntries + ndx::EntryChild, interior ? 7u : 0u);
    return p;
}

constexpr std::uint32_t PageNumber = 5;
// Page numbers exactly Slots apart compete for one slot, so storing this page puts the one under
// PageNumber to the test.
constexpr auto SameSlot = static_cast<std::uint32_t>(PageNumber + IndexPageCache::Slots);

TEST(IndexPageCache, SharedSlotKeepsInteriorPagesAgainstLeaves) {
    struct Case {
        const char* what;
        bool firstInterior;
        bool secondInterior;
        // Only an interior page already in the slot, met by a leaf, makes the second store a
        // no-op; in the other three pairings the newcomer wins.
        bool secondTakesSlot;
    } cases[] = {
        {"leaf gives way to leaf", false, false, true},
        {"leaf gives way to interior", false, true, true},
        {"interior stays against leaf", true, false, false},
        {"interior gives way to interior", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexPageCache cache;
        cache.Reset();
        const Page first = makePage(c.firstInterior, 0x11);
        const Page second = makePage(c.secondInterior, 0x22);
        cache.Store(PageNumber, first.data());
        cache.Store(SameSlot, second.data());
        const unsigned char* kept = cache.Find(c.secondTakesSlot ? SameSlot : PageNumber);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(std::memcmp(kept, c.secondTakesSlot ? second.data() : first.data(), ndx::PageSize), 0);
        // The loser must miss altogether: a hit here would hand out the winner's bytes under the
        // wrong page number.
        EXPECT_EQ(cache.Find(c.secondTakesSlot ? PageNumber : SameSlot), nullptr);
    }
}

// Slots come into use in any order and hand their place on to the next page
// they take: every cached page still reads as its own bytes.
TEST(IndexPageCache, EveryCachedPageKeepsItsOwnBytes) {
    IndexPageCache cache;
    cache.Reset();
    // Gives the listed pages different fills, so a mixed-up slot shows in the comparison: page 900
    // gives 6300 % 251 = 25, page 3 gives 21, page 41 gives 36.
    const auto fillOf = [](std::uint32_t page) { return static_cast<unsigned char>(page * 7 % 251); };
    constexpr auto SlotOf41 = static_cast<std::uint32_t>(41 + IndexPageCache::Slots);
    // These numbers must all fall into different slots. The pages are all leaves, and a leaf gives
    // way to a leaf, so two sharing a slot would push one out and fail the loop below.
    const std::uint32_t pages[] = {900, 3, 41, 2, PageNumber, 77, 1000};
    // Each temporary page is gone once its statement ends, so the later comparisons hold only if
    // Store copies the bytes.
    for (std::uint32_t page : pages)
        cache.Store(page, makePage(false, fillOf(page)).data());
    // Empties a slot in the middle of use, so that the store of SlotOf41 below refills a dropped
    // slot, while SameSlot replaces a page still cached.
    cache.Drop(41);
    cache.Store(SameSlot, makePage(false, fillOf(SameSlot)).data()); // takes the slot of PageNumber
    cache.Store(SlotOf41, makePage(false, fillOf(SlotOf41)).data());
    for (std::uint32_t page : {900u, 3u, 2u, 77u, 1000u, SameSlot, SlotOf41}) {
        SCOPED_TRACE(page);
        const unsigned char* kept = cache.Find(page);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(std::memcmp(kept, makePage(false, fillOf(page)).data(), ndx::PageSize), 0);
    }
    EXPECT_EQ(cache.Find(PageNumber), nullptr);
    EXPECT_EQ(cache.Find(41), nullptr);
}

TEST(IndexPageCache, StoreRefreshesAndDropForgets) {
    IndexPageCache cache;
    EXPECT_EQ(cache.Find(PageNumber), nullptr) << "nothing before Reset";
    cache.Reset();
    const Page old = makePage(false, 0x33);
    const Page rewritten = makePage(false, 0x44);
    cache.Store(PageNumber, old.data());
    // Storing a page number again must replace its bytes, or a reader would see the page as it was
    // before the rewrite.
    cache.Store(PageNumber, rewritten.data());
    ASSERT_NE(cache.Find(PageNumber), nullptr);
    EXPECT_EQ(std::memcmp(cache.Find(PageNumber), rewritten.data(), ndx::PageSize), 0);

    cache.Drop(PageNumber);
    EXPECT_EQ(cache.Find(PageNumber), nullptr);
    cache.Store(0, old.data());
    EXPECT_EQ(cache.Find(0), nullptr) << "page 0 is the header and never cached";

    cache.Release();
    EXPECT_EQ(cache.Find(PageNumber), nullptr);
}

TEST(IndexPageCache, ParentHintLivesAsLongAsThePageStaysCached) {
    IndexPageCache cache;
    cache.Reset();
    const Page leaf = makePage(false, 0x55);
    cache.NoteParent(PageNumber, 9);
    // 0 can stand for "no hint" because page 0 is the header and so never a parent.
    EXPECT_EQ(cache.ParentOf(PageNumber), 0u) << "a page not cached keeps no hint";
    cache.Store(PageNumber, leaf.data());
    cache.NoteParent(PageNumber, 9);
    EXPECT_EQ(cache.ParentOf(PageNumber), 9u);
    cache.Store(PageNumber, leaf.data());
    EXPECT_EQ(cache.ParentOf(PageNumber), 9u) << "rewriting the page keeps it";
    EXPECT_EQ(cache.ParentOf(SameSlot), 0u);
    // Both pages are leaves, so this store evicts PageNumber, and its hint 9 must neither pass to
    // the newcomer nor survive under the old number.
    cache.Store(SameSlot, leaf.data());
    EXPECT_EQ(cache.ParentOf(SameSlot), 0u) << "another page in the slot starts without one";
    EXPECT_EQ(cache.ParentOf(PageNumber), 0u);
    cache.NoteParent(SameSlot, 4);
    cache.Drop(SameSlot);
    EXPECT_EQ(cache.ParentOf(SameSlot), 0u);
}

} // namespace
} // namespace orvita
