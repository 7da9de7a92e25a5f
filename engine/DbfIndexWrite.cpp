// Changes to an index: inserting a key (equal keys after the identical ones
// already there), splitting full pages, removing an entry with the update of
// the bounding key above it, and keeping the index in step with a written
// record. Empty pages are unlinked and never reused; pages are never merged.

#include "engine/DbfIndex.h"

#include "engine/LittleEndian.h"
#include "engine/NdxKey.h"

#include <algorithm>
#include <cstring>

namespace orvita {

using namespace ndx;
namespace le = little_endian;

namespace {
// An interior page holds at most "maximum keys" entries. A foreign header
// with one key per page would leave no room for a key at all, so such files
// get two entries (their rightmost entry's key bytes are not meaningful and
// may lie past the page's 512 bytes).
int interiorCapacity(int maxKeys) { return std::max(maxKeys, 2); }

// Classes of equal keys remembered at most; past it the list starts afresh.
constexpr std::size_t MaxRunEnds = 16384;
} // namespace

void DbfIndex::IndexUpdate(const std::string& key, std::int32_t recordNo, std::int32_t passedRecordNo) {
    if (!file_.IsOpen())
        return;
    const std::string prepared = prepare(key);
    if (recordNo == passedRecordNo) {
        // Every read through the index leaves the cursor on the record's entry;
        // should a caller write another record, find its entry before removing
        // anything, so a wrong entry is never deleted.
        bool onRecord = level_ > 0 && currentRecord_ == recordNo && recordNo != 0;
        if (!onRecord)
            onRecord = walkFind(recordNo);
        if (onRecord) {
            if (currentKey_.size() == prepared.size() &&
                identicalAt(reinterpret_cast<const unsigned char*>(currentKey_.data()), prepared))
                return;
            deleteAtCursor();
        }
        // The record goes in again after its new equal keys, where a build
        // would have put it by its number: no longer as built.
        asBuilt_ = false;
    } else if (recordNo <= highestRecord_) {
        asBuilt_ = false; // a build meets the records in number order
    }
    highestRecord_ = std::max(highestRecord_, recordNo);
    insertPrepared(prepared, recordNo);
    if (passedRecordNo >= 0 && !findByKey(recordNo, prepared)) {
        // Not among its equal keys (a damaged index): on from there to the
        // record's entry or the end.
        seekPrepared(prepared);
        while (!atEnd_ && currentRecord_ != recordNo)
            IndexSkip(-1);
    }
}

void DbfIndex::insertPrepared(const std::string& prepared, std::int32_t recordNo) {
    if (!enterAfterLastIdentical(prepared) && seekPrepared(prepared) != 0)
        passIdenticalKeys(prepared);
    if (level_ == 0) {
        resetCursor(); // damaged: there is no leaf to take the key
        return;
    }
    // A split of every page on the path would need one level more than the
    // path stack has: leave the index as it is.
    if (level_ >= MaxLevels) {
        bool allFull = path_[static_cast<std::size_t>(level_ - 1)].count + 1 > maxKeys_;
        for (int l = level_ - 1; allFull && l >= 1; --l)
            allFull = path_[static_cast<std::size_t>(l - 1)].count + 1 > interiorCapacity(maxKeys_);
        if (allFull) {
            resetCursor();
            return;
        }
    }
    Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
    const int keys = leaf.count;
    const int pos = atEnd_ ? keys + 1 : std::clamp(leaf.position, 1, keys + 1);
    PageImage& page = *pageBuffer_;
    unsigned char* at = entry(page.data(), pos);
    std::memmove(at + entrySize_, at, static_cast<std::size_t>(keys + 1 - pos) * entrySize_);
    std::memset(at, 0, static_cast<std::size_t>(entrySize_));
    le::WriteU32(at + EntryRecord, static_cast<std::uint32_t>(recordNo));
    std::memcpy(at + EntryKey, prepared.data(), static_cast<std::size_t>(keyLength_));
    leaf.count = keys + 1;
    le::WriteU32(page.data() + PageKeyCount, static_cast<std::uint32_t>(keys + 1));
    if (keys + 1 <= maxKeys_)
        writePage(leaf.page, page.data());
    else
        splitLevel(level_, page, keys + 1);
    resetCursor();
    if (runEndsUsable_) {
        if (runEnds_.size() >= MaxRunEnds)
            runEnds_.clear(); // mostly distinct keys: the runs are short anyway
        if (std::string run = runKey(prepared); !run.empty())
            runEnds_[std::move(run)] = RunEnd{prepared, recordNo};
    }
}

std::string DbfIndex::runKey(const std::string& prepared) const {
    if (numeric_) {
        double value = DecodeNumber(reinterpret_cast<const unsigned char*>(prepared.data()));
        if (value != value)
            return std::string();
        if (value == 0)
            value = 0; // -0 and 0 are one key
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }
    std::string run = prepared;
    for (char& c : run)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return run;
}

bool DbfIndex::enterAfterLastIdentical(const std::string& prepared) {
    if (!runEndsUsable_ || runEnds_.empty())
        return false;
    const auto it = runEnds_.find(runKey(prepared));
    if (it == runEnds_.end() || it->second.prepared != prepared)
        return false;
    if (!enterThroughHint(it->second.record, prepared))
        return false;
    // On from the entry after it, as the walk from the run's start would go.
    ++path_[static_cast<std::size_t>(level_ - 1)].position;
    passIdenticalKeys(prepared);
    return true;
}

// Splits the overflowing page of path level `level` (usable entries n): the
// first n div 2 entries go to a new page, the rest stay at the front of the
// old one, and the new page's last key goes up as its separator.
bool DbfIndex::splitLevel(int level, PageImage& page, int usable) {
    const Level lv = path_[static_cast<std::size_t>(level - 1)];
    const std::uint32_t newNumber = std::max(nextFree_, filePages_);
    nextFree_ = newNumber + 1;

    const int half = usable / 2;
    const int rest = usable - half;
    const auto es = static_cast<std::size_t>(entrySize_);
    PageImage left{};
    std::memcpy(entry(left.data(), 1), entry(page.data(), 1), static_cast<std::size_t>(half) * es);
    le::WriteU32(left.data() + PageKeyCount, static_cast<std::uint32_t>(lv.interior ? half - 1 : half));
    const std::string separator(reinterpret_cast<const char*>(entry(left.data(), half) + EntryKey),
                                static_cast<std::size_t>(keyLength_));
    writePage(newNumber, left.data());

    std::memmove(entry(page.data(), 1), entry(page.data(), half + 1), static_cast<std::size_t>(rest) * es);
    unsigned char* tail = entry(page.data(), rest + 1);
    std::memset(tail, 0, static_cast<std::size_t>(page.data() + page.size() - tail));
    le::WriteU32(page.data() + PageKeyCount, static_cast<std::uint32_t>(lv.interior ? rest - 1 : rest));
    writePage(lv.page, page.data());
    writeHeader();

    PageImage parent{};
    int parentPos = 1;
    int parentUsable = 1;
    if (level == 1) {
        root_ = std::max(nextFree_, filePages_);
        nextFree_ = root_ + 1;
        writeHeader();
        le::WriteU32(entry(parent.data(), 1) + EntryChild, lv.page);
    } else {
        const Level& up = path_[static_cast<std::size_t>(level - 2)];
        if (!readPage(up.page, parent.data()))
            return false;
        parentUsable = up.count;
        parentPos = up.position;
        if (parentPos < 1 || parentPos > parentUsable ||
            le::ReadU32(entry(parent.data(), parentPos) + EntryChild) != lv.page)
            return false; // the path no longer matches the file
    }
    unsigned char* at = entry(parent.data(), parentPos);
    std::memmove(at + es, at, static_cast<std::size_t>(parentUsable + 1 - parentPos) * es);
    std::memset(at, 0, es);
    le::WriteU32(at + EntryChild, newNumber);
    std::memcpy(at + EntryKey, separator.data(), separator.size());
    ++parentUsable;
    le::WriteU32(parent.data() + PageKeyCount, static_cast<std::uint32_t>(parentUsable - 1));
    if (level == 1)
        return writePage(root_, parent.data());
    path_[static_cast<std::size_t>(level - 2)].count = parentUsable;
    if (parentUsable > interiorCapacity(maxKeys_))
        return splitLevel(level - 1, parent, parentUsable);
    return writePage(path_[static_cast<std::size_t>(level - 2)].page, parent.data());
}

void DbfIndex::deleteAtCursor() {
    if (level_ == 0)
        return;
    runEnds_.clear(); // a run may lose its end or its start
    asBuilt_ = false;
    const Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
    if (leaf.position < 1 || leaf.position > leaf.count)
        return;
    removeEntry(level_, *pageBuffer_);
    resetCursor();
}

// Removes the entry at the path position of `level` from its page image.
void DbfIndex::removeEntry(int level, PageImage& page) {
    Level& lv = path_[static_cast<std::size_t>(level - 1)];
    const int pos = lv.position;
    const int usable = lv.count;
    const auto es = static_cast<std::size_t>(entrySize_);
    unsigned char* at = entry(page.data(), pos);
    std::memmove(at, at + es, static_cast<std::size_t>(usable - pos) * es);
    unsigned char* tail = entry(page.data(), usable);
    std::memset(tail, 0, static_cast<std::size_t>(page.data() + page.size() - tail));
    lv.count = usable - 1;
    if (lv.count == 0) {
        // An empty page stays in the file unused; an empty root becomes an
        // empty leaf, the state of a new index.
        std::memset(page.data(), 0, page.size());
        writePage(lv.page, page.data());
        if (level == 1)
            return;
        PageImage parent{};
        const Level& up = path_[static_cast<std::size_t>(level - 2)];
        if (!readPage(up.page, parent.data()) || up.position < 1 || up.position > up.count ||
            le::ReadU32(entry(parent.data(), up.position) + EntryChild) != lv.page)
            return;
        removeEntry(level - 1, parent);
        return;
    }
    le::WriteU32(page.data() + PageKeyCount, static_cast<std::uint32_t>(lv.interior ? lv.count - 1 : lv.count));
    writePage(lv.page, page.data());
    if (pos == usable)
        replaceBoundingKey(level, entry(page.data(), lv.count) + EntryKey);
}

// The page at `level` has a new last key: the first ancestor entry on the path
// that is not a rightmost pointer bounds it and takes the key.
void DbfIndex::replaceBoundingKey(int level, const unsigned char* key) {
    for (int l = level - 1; l >= 1; --l) {
        const Level& up = path_[static_cast<std::size_t>(l - 1)];
        if (up.position >= up.count)
            continue;
        PageImage parent{};
        if (!readPage(up.page, parent.data()))
            return;
        std::memcpy(entry(parent.data(), up.position) + EntryKey, key, static_cast<std::size_t>(keyLength_));
        writePage(up.page, parent.data());
        return;
    }
}

} // namespace orvita
