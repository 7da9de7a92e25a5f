// SPDX-License-Identifier: GPL-3.0-or-later
// Building an index in one pass: the records' keys are sorted (IndexEntrySort)
// into the order inserting them one by one in record order would give, and
// the pages are written bottom up, each leaf and interior page filled before
// the next is begun.
//
// The insert rule puts a new key after the entries byte-identical to it at
// the front of its equal keys. Within a class of equal keys met in record
// order, each change of spelling therefore starts a run that goes in front
// of the ones before: the entries stand by run, the latest first, and in
// record order within a run. Classes with one spelling (nearly all) are in
// record order; only when some class has more than one are the runs
// numbered and the entries sorted once more by them.

#include "engine/DbfIndex.h"

#include "engine/IndexEntrySort.h"
#include "engine/LittleEndian.h"
#include "engine/NdxKey.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace orvita {

using namespace ndx;
namespace le = little_endian;

namespace {
// Pages that follow each other go to the file together, up to this much.
constexpr std::size_t WriteRunBytes = 256 * 1024;
} // namespace

// Fills pages level by level. Each level holds the page being filled and the
// full page before it: that one is written only once the level's next entry
// arrives, so that at the end the last page can take entries from it rather
// than stand with fewer than a page needs (one key for a leaf, two entries
// for an interior page).
class DbfIndex::PageLoader {
public:
    explicit PageLoader(DbfIndex& index) : index_(index) {}

    void AddLeafEntry(const unsigned char* key, std::int32_t record) { addEntry(0, 0, record, key); }

    // Writes what is still held and the header; false when a write failed.
    bool Finish() {
        std::uint32_t root = 1;
        for (std::size_t l = 0; l < levels_.size(); ++l) {
            rebalance(l);
            if (levels_[l].heldCount > 0) {
                emit(l, true, false);
            }
            const bool isRoot = !levels_[l].emitted;
            const std::uint32_t page = emit(l, false, isRoot);
            if (isRoot) {
                root = page;
                break;
            }
        }
        flush();
        index_.root_ = root;
        index_.nextFree_ = nextPage_;
        index_.filePages_ = std::max(index_.filePages_, nextPage_);
        if (!index_.writeHeader())
            failed_ = true;
        return !failed_;
    }

private:
    struct Level {
        std::vector<unsigned char> current; // entries in page layout
        int count = 0;
        std::vector<unsigned char> held;
        int heldCount = 0;
        bool emitted = false;
    };

    int capacity(std::size_t level) const { return level == 0 ? index_.maxKeys_ : std::max(index_.maxKeys_, 2); }

    void addEntry(std::size_t level, std::uint32_t child, std::int32_t record, const unsigned char* key) {
        if (level == levels_.size())
            levels_.emplace_back();
        if (levels_[level].count == capacity(level)) {
            if (levels_[level].heldCount > 0)
                emit(level, true, false);
            Level& lv = levels_[level];
            std::swap(lv.held, lv.current);
            lv.heldCount = lv.count;
            lv.current.clear();
            lv.count = 0;
        }
        Level& lv = levels_[level];
        const std::size_t at = lv.current.size();
        lv.current.resize(at + static_cast<std::size_t>(index_.entrySize_));
        unsigned char* entry = lv.current.data() + at;
        le::WriteU32(entry + EntryChild, child);
        le::WriteU32(entry + EntryRecord, static_cast<std::uint32_t>(record));
        std::memcpy(entry + EntryKey, key, static_cast<std::size_t>(index_.keyLength_));
        ++lv.count;
    }

    // The level's last page takes entries from the full one before it when
    // it has fewer than a page needs.
    void rebalance(std::size_t level) {
        Level& lv = levels_[level];
        const int needed = level == 0 ? 1 : 2;
        if (lv.heldCount == 0 || lv.count >= needed)
            return;
        const int total = lv.heldCount + lv.count;
        const int keep = total - total / 2;
        const auto es = static_cast<std::size_t>(index_.entrySize_);
        std::vector<unsigned char> moved(lv.held.begin() + static_cast<std::ptrdiff_t>(keep * es), lv.held.end());
        moved.insert(moved.end(), lv.current.begin(), lv.current.end());
        lv.held.resize(static_cast<std::size_t>(keep) * es);
        lv.heldCount = keep;
        lv.current = std::move(moved);
        lv.count = total - keep;
    }

    // Writes the level's held (or current) page and hands its last key up
    // unless it is the root; returns its page number.
    std::uint32_t emit(std::size_t level, bool held, bool isRoot) {
        const auto es = static_cast<std::size_t>(index_.entrySize_);
        const std::uint32_t page = nextPage_++;
        std::vector<unsigned char> entries;
        int count = 0;
        {
            Level& lv = levels_[level];
            entries.swap(held ? lv.held : lv.current);
            count = held ? lv.heldCount : lv.count;
            (held ? lv.heldCount : lv.count) = 0;
            lv.emitted = true;
        }
        const std::size_t at = out_.size();
        out_.resize(at + PageSize, 0);
        unsigned char* bytes = out_.data() + at;
        le::WriteU32(bytes + PageKeyCount, static_cast<std::uint32_t>(level == 0 ? count : count - 1));
        std::memcpy(bytes + PageEntries, entries.data(), static_cast<std::size_t>(count) * es);
        const unsigned char* lastKey = entries.data() + static_cast<std::size_t>(count - 1) * es + EntryKey;
        if (level == 0) {
            index_.noteLeafEntries(page, bytes);
        } else {
            // The rightmost entry of an interior page only points to its child.
            std::memset(bytes + PageEntries + static_cast<std::size_t>(count - 1) * es + EntryKey, 0,
                        static_cast<std::size_t>(index_.keyLength_));
        }
        if (!isRoot)
            addEntry(level + 1, page, 0, lastKey);
        entries.clear();
        {
            // The buffer goes back to the level for its next page.
            Level& lv = levels_[level];
            if ((held ? lv.held : lv.current).capacity() == 0)
                (held ? lv.held : lv.current).swap(entries);
        }
        if (out_.size() >= WriteRunBytes)
            flush();
        return page;
    }

    void flush() {
        if (out_.empty())
            return;
        if (!failed_ && index_.file_
                                .WriteAt(static_cast<std::int64_t>(firstOut_) * PageSize, out_.data(),
                                         static_cast<std::int64_t>(out_.size()))
                                .status != 0)
            failed_ = true;
        firstOut_ += static_cast<std::uint32_t>(out_.size() / PageSize);
        out_.clear();
    }

    DbfIndex& index_;
    std::vector<Level> levels_;
    std::vector<unsigned char> out_; // pages firstOut_... not yet written
    std::uint32_t firstOut_ = 1;
    std::uint32_t nextPage_ = 1;
    bool failed_ = false;
};

void DbfIndex::AddBuildEntry(std::string_view keyText, std::int32_t recordNo) {
    if (!file_.IsOpen() || writeFailed_)
        return;
    if (!building_)
        building_ =
            std::make_unique<IndexEntrySort>(keyLength_, numeric_, TemporaryNameFor(fileName_ + ".1"), buildSortBytes_);
    buildHighest_ = std::max(buildHighest_, recordNo);
    bool added = false;
    if (numeric_) {
        const std::string key = NumericKey(keyText);
        added = building_->Add(reinterpret_cast<const unsigned char*>(key.data()), recordNo, 0);
    } else {
        unsigned char key[MaxCreatedKeyLength];
        const std::size_t length = static_cast<std::size_t>(keyLength_);
        std::memset(key, ' ', length);
        std::memcpy(key, keyText.data(), std::min(keyText.size(), length));
        added = building_->Add(key, recordNo, 0);
    }
    if (!added)
        writeFailed_ = true;
}

bool DbfIndex::loadSorted(IndexEntrySort& sorted, bool watchSpellings, bool& mixedSpellings) {
    // Pages are written straight to the scratch file, which nobody reads
    // before Commit.
    pendingPages_.clear();
    pendingPages_.shrink_to_fit();
    pendingParents_.clear();
    pendingParents_.shrink_to_fit();
    deferWrites_ = false;
    cache_.Reset();
    leafHints_.Reset();
    PageLoader loader(*this);
    std::vector<unsigned char> previous;
    const auto length = static_cast<std::size_t>(keyLength_);
    const bool visited = sorted.Visit([&](const unsigned char* key, std::int32_t record, std::int32_t) {
        if (watchSpellings) {
            // Entries still in (key, record) order: a second spelling in a
            // class calls for ranking by runs first.
            if (!previous.empty() && std::memcmp(previous.data(), key, length) != 0 &&
                CompareCharacterKeys(previous.data(), key, keyLength_) == 0) {
                mixedSpellings = true;
                return false;
            }
            previous.assign(key, key + length);
        }
        loader.AddLeafEntry(key, record);
        return true;
    });
    if (mixedSpellings)
        return true;
    if (!visited)
        writeFailed_ = true;
    if (!loader.Finish())
        writeFailed_ = true;
    return !writeFailed_;
}

bool DbfIndex::rankSpellings(IndexEntrySort& sorted, IndexEntrySort& ranked) {
    std::vector<unsigned char> previous;
    const auto length = static_cast<std::size_t>(keyLength_);
    std::int32_t run = 0;
    bool added = true;
    const bool visited = sorted.Visit([&](const unsigned char* key, std::int32_t record, std::int32_t) {
        if (previous.empty() || CompareCharacterKeys(previous.data(), key, keyLength_) != 0)
            run = 0;
        else if (std::memcmp(previous.data(), key, length) != 0)
            ++run;
        previous.assign(key, key + length);
        added = ranked.Add(key, record, run);
        return added;
    });
    return visited && added;
}

bool DbfIndex::FinishBuild() {
    if (!file_.IsOpen())
        return false;
    std::unique_ptr<IndexEntrySort> sorted = std::move(building_);
    if (!sorted || sorted->Count() == 0 || writeFailed_)
        return !writeFailed_;
    bool mixed = false;
    bool ok = loadSorted(*sorted, !numeric_, mixed);
    if (ok && mixed) {
        IndexEntrySort ranked(keyLength_, numeric_, TemporaryNameFor(fileName_ + ".2"), buildSortBytes_);
        ok = rankSpellings(*sorted, ranked);
        sorted.reset();
        bool again = false;
        ok = ok && loadSorted(ranked, false, again);
        if (!ok)
            writeFailed_ = true;
    }
    highestRecord_ = std::max(highestRecord_, buildHighest_);
    resetCursor();
    return ok && !writeFailed_;
}

} // namespace orvita
