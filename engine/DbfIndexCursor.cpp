// The index cursor: seeking a key, walking in key order and finding a
// record's entry. Every descent is bounded by the path stack and every walk by
// what the file can hold, so a damaged file ends a walk instead of looping.

#include "engine/DbfIndex.h"

#include "engine/NdxKey.h"

#include <algorithm>
#include <cstring>

namespace orvita {

using namespace ndx;

bool DbfIndex::pushPage(std::uint32_t page, unsigned char* dest, int& keys, bool& interior) {
    if (level_ >= kMaxLevels || !readPage(page, dest) || !pageShape(dest, keys, interior))
        return false;
    if (level_ > 0)
        hints_.NoteParent(page, path_[static_cast<std::size_t>(level_ - 1)].page);
    Level& lv = path_[static_cast<std::size_t>(level_)];
    ++level_;
    lv.page = page;
    lv.interior = interior;
    lv.count = interior ? keys + 1 : keys;
    lv.position = 1;
    return true;
}

std::int32_t DbfIndex::seekPrepared(const std::string& prepared) {
    resetCursor();
    if (!file_.IsOpen())
        return 0;
    // The descent reads interior pages where they lie in the cache; only the
    // leaf, which the cursor keeps, is copied into the page buffer.
    unsigned char* page = pageBuffer_->data();
    std::uint32_t number = root_;
    for (;;) {
        int keys = 0;
        bool interior = false;
        const unsigned char* view = level_ < kMaxLevels ? viewPage(number) : nullptr;
        if (!view || !pageShape(view, keys, interior)) {
            resetCursor();
            return 0;
        }
        if (level_ > 0)
            hints_.NoteParent(number, path_[static_cast<std::size_t>(level_ - 1)].page);
        Level& lv = path_[static_cast<std::size_t>(level_)];
        ++level_;
        lv.page = number;
        lv.interior = interior;
        lv.count = interior ? keys + 1 : keys;
        // The first entry whose key is not smaller; a page holds its keys in
        // order, so halving finds it with a few comparisons.
        int low = 1;
        int high = keys + 1;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (compareAt(entry(view, mid) + kEntryKey, prepared) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const int pos = low;
        lv.position = pos;
        if (!interior) {
            std::memcpy(page, view, kPageSize);
            break;
        }
        number = ReadU32(entry(view, pos) + kEntryChild);
        if (!followable(number)) {
            resetCursor();
            return 0;
        }
    }
    const Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
    currentEntry_ = leaf.position;
    if (leaf.position > leaf.count)
        return 0;
    const unsigned char* e = entry(page, leaf.position);
    currentKey_.assign(reinterpret_cast<const char*>(e + kEntryKey), static_cast<std::size_t>(keyLength_));
    if (compareAt(e + kEntryKey, prepared) == 0)
        currentRecord_ = static_cast<std::int32_t>(ReadU32(e + kEntryRecord));
    return currentRecord_;
}

std::int32_t DbfIndex::IndexSeek(const std::string& key) {
    if (!file_.IsOpen()) {
        resetCursor();
        return 0;
    }
    return seekPrepared(prepare(key));
}

std::int32_t DbfIndex::SeekNotSmaller(const std::string& key) {
    IndexSeek(key);
    if (level_ < 1 || atEnd_)
        return 0;
    return refreshCurrent();
}

std::int32_t DbfIndex::refreshCurrent() {
    const Level& lv = path_[static_cast<std::size_t>(level_ - 1)];
    currentEntry_ = lv.position;
    if (lv.position < 1 || lv.position > lv.count) {
        currentRecord_ = 0;
        currentKey_.clear();
        return 0;
    }
    const unsigned char* e = entry(pageBuffer_->data(), lv.position);
    currentRecord_ = static_cast<std::int32_t>(ReadU32(e + kEntryRecord));
    currentKey_.assign(reinterpret_cast<const char*>(e + kEntryKey), static_cast<std::size_t>(keyLength_));
    return currentRecord_;
}

// Descends from page (pushed below the current level) to the first key of the
// leftmost leaf, or the last key of the rightmost leaf.
std::int32_t DbfIndex::descendEdge(std::uint32_t number, bool toLast) {
    unsigned char* page = pageBuffer_->data();
    for (;;) {
        int keys = 0;
        bool interior = false;
        if (!pushPage(number, page, keys, interior)) {
            resetCursor();
            atEnd_ = true;
            return 0;
        }
        Level& lv = path_[static_cast<std::size_t>(level_ - 1)];
        if (!interior) {
            if (keys == 0) {
                atEnd_ = true;
                currentRecord_ = 0;
                currentKey_.clear();
                return 0;
            }
            lv.position = toLast ? keys : 1;
            return refreshCurrent();
        }
        lv.position = toLast ? keys + 1 : 1;
        number = ReadU32(entry(page, lv.position) + kEntryChild);
    }
}

bool DbfIndex::walkBudgetLeft() {
    // Each step of a walk in one direction passes one entry; a sound file has
    // fewer entries than pages times keys per page.
    const std::int64_t limit = static_cast<std::int64_t>(filePages_) * maxKeys_ + 1;
    return ++steps_ <= limit;
}

std::int32_t DbfIndex::stepNext() {
    if (!walkBudgetLeft()) {
        atEnd_ = true;
        return currentRecord_;
    }
    Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
    if (leaf.position < leaf.count) {
        ++leaf.position;
        return refreshCurrent();
    }
    int l = level_ - 1;
    while (l > 0 && path_[static_cast<std::size_t>(l - 1)].position >= path_[static_cast<std::size_t>(l - 1)].count)
        --l;
    if (l == 0) {
        atEnd_ = true;
        if (leaf.position > leaf.count)
            leaf.position = leaf.count;
        return refreshCurrent();
    }
    Level& up = path_[static_cast<std::size_t>(l - 1)];
    ++up.position;
    level_ = l;
    const unsigned char* parent = viewPage(up.page);
    if (!parent) {
        resetCursor();
        atEnd_ = true;
        return 0;
    }
    return descendEdge(ReadU32(entry(parent, up.position) + kEntryChild), false);
}

std::int32_t DbfIndex::stepPrev() {
    if (!walkBudgetLeft()) {
        atEnd_ = true;
        return currentRecord_;
    }
    Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
    if (leaf.position > 1 && leaf.count > 0) {
        leaf.position = std::min(leaf.position - 1, leaf.count);
        return refreshCurrent();
    }
    int l = level_ - 1;
    while (l > 0 && path_[static_cast<std::size_t>(l - 1)].position <= 1)
        --l;
    if (l == 0) {
        atEnd_ = true;
        return refreshCurrent();
    }
    Level& up = path_[static_cast<std::size_t>(l - 1)];
    --up.position;
    level_ = l;
    const unsigned char* parent = viewPage(up.page);
    if (!parent) {
        resetCursor();
        atEnd_ = true;
        return 0;
    }
    return descendEdge(ReadU32(entry(parent, up.position) + kEntryChild), true);
}

std::int32_t DbfIndex::IndexSkip(int code) {
    if (!file_.IsOpen()) {
        resetCursor();
        atEnd_ = true;
        return 0;
    }
    const bool fromStart = code == -3 || ((code == -1 || code == -2) && level_ == 0);
    if (fromStart || code == -4) {
        resetCursor();
        return descendEdge(root_, code == -4);
    }
    atEnd_ = false;
    if (code == -1)
        return stepNext();
    if (code == -2)
        return stepPrev();
    return currentRecord_;
}

bool DbfIndex::walkFind(std::int32_t recordNo) {
    IndexSkip(-3);
    while (!atEnd_ && currentRecord_ != recordNo)
        IndexSkip(-1);
    return !atEnd_ && currentRecord_ == recordNo;
}

bool DbfIndex::IndexFind(std::int32_t recordNo) {
    if (!file_.IsOpen())
        return false;
    if (level_ > 0 && currentRecord_ == recordNo && recordNo != 0) {
        atEnd_ = false;
        return true;
    }
    return walkFind(recordNo);
}

template <typename Stop> bool DbfIndex::stepUntil(Stop stop) {
    for (;;) {
        Level& leaf = path_[static_cast<std::size_t>(level_ - 1)];
        const unsigned char* page = pageBuffer_->data();
        for (int p = std::max(leaf.position, 1); p <= leaf.count; ++p) {
            if (stop(entry(page, p))) {
                leaf.position = p;
                refreshCurrent();
                return true;
            }
        }
        leaf.position = leaf.count;
        IndexSkip(-1);
        if (atEnd_ || level_ == 0)
            return false;
    }
}

bool DbfIndex::findFromSeek(std::int32_t recordNo, const std::string& prepared) {
    if (seekPrepared(prepared) == 0)
        return false;
    if (currentRecord_ == recordNo || jumpToHintedEntry(recordNo, prepared))
        return true;
    // Equal keys stand in insertion order: pass over them to the record's
    // entry. The walk ends at an entry with another key or without a record.
    bool found = false;
    stepUntil([&](const unsigned char* e) {
        const auto record = static_cast<std::int32_t>(ReadU32(e + kEntryRecord));
        if (record == 0 || compareAt(e + kEntryKey, prepared) != 0)
            return true;
        found = record == recordNo;
        return found;
    });
    return found;
}

void DbfIndex::passIdenticalKeys(const std::string& prepared) {
    stepUntil([&](const unsigned char* e) {
        return ReadU32(e + kEntryRecord) == 0 || !identicalAt(e + kEntryKey, prepared);
    });
}

// The record's entry further on among the equal keys, reached through the
// leaf its hint names instead of stepping over the entries in front of it.
// The hint counts only when it holds: that leaf, at the depth of the seek's
// leaf, has the record's entry under an equal key, and each page above it
// points to the one below up to a page of the seek's path, at a position
// after the one the seek followed there. Those are the entry the walk forward
// reaches and the path it leaves. False leaves the cursor as the seek left it.
bool DbfIndex::jumpToHintedEntry(std::int32_t recordNo, const std::string& prepared) {
    const int leafLevel = level_ - 1;
    const std::uint32_t leafPage = hints_.LeafOf(recordNo);
    if (leafLevel < 1 || leafPage == 0 || leafPage == path_[static_cast<std::size_t>(leafLevel)].page)
        return false;
    struct Step {
        std::uint32_t page;
        std::int32_t position;
        std::int32_t count;
    };
    Step chain[kMaxLevels]; // chain[l]: the page at level l above the leaf, from `join` down
    std::uint32_t child = leafPage;
    int join = -1;
    for (int l = leafLevel - 1; l >= 0 && join < 0; --l) {
        const std::uint32_t parent = hints_.ParentOf(child);
        const unsigned char* view = parent ? viewPage(parent) : nullptr;
        int keys = 0;
        bool interior = false;
        if (!view || !pageShape(view, keys, interior) || !interior)
            return false;
        int position = 0;
        for (int p = 1; p <= keys + 1 && position == 0; ++p)
            if (ReadU32(entry(view, p) + kEntryChild) == child)
                position = p;
        const Level& seekLevel = path_[static_cast<std::size_t>(l)];
        if (position == 0 || (parent == seekLevel.page && position <= seekLevel.position))
            return false;
        chain[static_cast<std::size_t>(l)] = Step{parent, position, keys + 1};
        if (parent == seekLevel.page)
            join = l;
        child = parent;
    }
    if (join < 0)
        return false;
    const unsigned char* leaf = viewPage(leafPage);
    int keys = 0;
    bool interior = false;
    if (!leaf || !pageShape(leaf, keys, interior) || interior)
        return false;
    int position = 0;
    for (int p = 1; p <= keys && position == 0; ++p)
        if (static_cast<std::int32_t>(ReadU32(entry(leaf, p) + kEntryRecord)) == recordNo)
            position = p;
    if (position == 0 || compareAt(entry(leaf, position) + kEntryKey, prepared) != 0)
        return false;
    std::memcpy(pageBuffer_->data(), leaf, kPageSize);
    for (int l = join; l < leafLevel; ++l) {
        const Step& step = chain[static_cast<std::size_t>(l)];
        path_[static_cast<std::size_t>(l)] = Level{step.page, step.position, step.count, true};
    }
    path_[static_cast<std::size_t>(leafLevel)] = Level{leafPage, position, keys, false};
    refreshCurrent();
    return true;
}

bool DbfIndex::IndexFind(std::int32_t recordNo, const std::string& key) {
    if (!file_.IsOpen())
        return false;
    if (level_ > 0 && currentRecord_ == recordNo && recordNo != 0) {
        atEnd_ = false;
        return true;
    }
    if (findFromSeek(recordNo, prepare(key)))
        return true;
    return walkFind(recordNo);
}

} // namespace orvita
