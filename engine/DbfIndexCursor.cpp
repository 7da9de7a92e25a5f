// The index cursor: seeking a key, walking in key order and finding a
// record's entry. Every descent is bounded by the path stack and every walk by
// what the file can hold, so a damaged file ends a walk instead of looping.

#include "engine/DbfIndex.h"

#include "engine/LittleEndian.h"
#include "engine/NdxKey.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvita {

using namespace ndx;
namespace le = little_endian;

const unsigned char* DbfIndex::pushPage(std::uint32_t page, int& keys, bool& interior) {
    if (level_ >= MaxLevels)
        return nullptr;
    const unsigned char* view = viewPage(page);
    if (!view || !pageShape(view, keys, interior))
        return nullptr;
    if (level_ > 0)
        noteParent(page, path_[static_cast<std::size_t>(level_ - 1)].page);
    Level& lv = path_[static_cast<std::size_t>(level_)];
    ++level_;
    lv.page = page;
    lv.interior = interior;
    lv.count = interior ? keys + 1 : keys;
    lv.position = 1;
    return view;
}

std::int32_t DbfIndex::seekPrepared(const std::string& prepared) {
    resetCursor();
    if (!file_.IsOpen())
        return 0;
    unsigned char* page = pageBuffer_->data();
    std::uint32_t number = root_;
    for (;;) {
        int keys = 0;
        bool interior = false;
        const unsigned char* view = pushPage(number, keys, interior);
        if (!view) {
            resetCursor();
            return 0;
        }
        // The first entry whose key is not smaller; a page holds its keys in
        // order, so halving finds it with a few comparisons.
        int low = 1;
        int high = keys + 1;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (compareAt(entry(view, mid) + EntryKey, prepared) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        path_[static_cast<std::size_t>(level_ - 1)].position = low;
        if (!interior) {
            // Only the leaf, which the cursor keeps, is copied.
            std::memcpy(page, view, PageSize);
            break;
        }
        number = le::ReadU32(entry(view, low) + EntryChild);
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
    currentKey_.assign(reinterpret_cast<const char*>(e + EntryKey), static_cast<std::size_t>(keyLength_));
    if (compareAt(e + EntryKey, prepared) == 0)
        currentRecord_ = static_cast<std::int32_t>(le::ReadU32(e + EntryRecord));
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
    currentRecord_ = static_cast<std::int32_t>(le::ReadU32(e + EntryRecord));
    currentKey_.assign(reinterpret_cast<const char*>(e + EntryKey), static_cast<std::size_t>(keyLength_));
    return currentRecord_;
}

// Descends from page (pushed below the current level) to the first key of the
// leftmost leaf, or the last key of the rightmost leaf.
std::int32_t DbfIndex::descendEdge(std::uint32_t number, bool toLast) {
    for (;;) {
        int keys = 0;
        bool interior = false;
        const unsigned char* view = pushPage(number, keys, interior);
        if (!view) {
            resetCursor();
            atEnd_ = true;
            return 0;
        }
        Level& lv = path_[static_cast<std::size_t>(level_ - 1)];
        if (!interior) {
            std::memcpy(pageBuffer_->data(), view, PageSize);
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
        number = le::ReadU32(entry(view, lv.position) + EntryChild);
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
    return descendEdge(le::ReadU32(entry(parent, up.position) + EntryChild), false);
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
    return descendEdge(le::ReadU32(entry(parent, up.position) + EntryChild), true);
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

bool DbfIndex::SkipWhile(const std::function<bool(const unsigned char* key, std::int32_t record)>& pass) {
    if (level_ < 1 || atEnd_ || currentRecord_ == 0)
        return false;
    // A long walk meets the leaves in file order as a build wrote them:
    // pages are read many at a time while it lasts.
    readAhead_ = true;
    const bool stopped = stepUntil([&](const unsigned char* e) {
        const auto record = static_cast<std::int32_t>(le::ReadU32(e + EntryRecord));
        return record == 0 || !pass(e + EntryKey, record);
    });
    readAhead_ = false;
    return stopped;
}

bool DbfIndex::findByKey(std::int32_t recordNo, const std::string& prepared) {
    if (enterThroughHint(recordNo, prepared))
        return true;
    if (seekPrepared(prepared) == 0)
        return false;
    // Equal keys stand in insertion order: pass over them to the record's
    // entry. The walk ends at an entry with another key or without a record.
    bool found = false;
    stepUntil([&](const unsigned char* e) {
        const auto record = static_cast<std::int32_t>(le::ReadU32(e + EntryRecord));
        if (record == 0 || compareAt(e + EntryKey, prepared) != 0)
            return true;
        found = record == recordNo;
        return found;
    });
    return found;
}

void DbfIndex::passIdenticalKeys(const std::string& prepared) {
    stepUntil([&](const unsigned char* e) {
        return le::ReadU32(e + EntryRecord) == 0 || !identicalAt(e + EntryKey, prepared);
    });
}

// The record's entry through the leaf where it was last seen, without a
// seek from the root or a walk over the equal keys in front of it. The hint
// counts only when it holds: that leaf has the record's entry under a key
// equal to prepared, and each page above it up to the root points to the one
// below, as the cached pages remember their parents. In a sound index that is
// the record's one entry, and the path is the one the seek and the walk would
// leave. False leaves the cursor reset.
bool DbfIndex::enterThroughHint(std::int32_t recordNo, const std::string& prepared) {
    resetCursor();
    const std::uint32_t leafPage = leafHints_.LeafOf(recordNo);
    const unsigned char* leaf = leafPage ? viewPage(leafPage) : nullptr;
    int keys = 0;
    bool interior = false;
    if (!leaf || !pageShape(leaf, keys, interior) || interior)
        return false;
    int position = 0;
    for (int p = 1; p <= keys && position == 0; ++p)
        if (static_cast<std::int32_t>(le::ReadU32(entry(leaf, p) + EntryRecord)) == recordNo)
            position = p;
    if (position == 0 || compareAt(entry(leaf, position) + EntryKey, prepared) != 0)
        return false;
    std::memcpy(pageBuffer_->data(), leaf, PageSize);
    // Upward from the leaf: chain[0] is the leaf, chain[depth - 1] the root.
    std::array<Level, MaxLevels> chain;
    chain[0] = Level{leafPage, position, keys, false};
    int depth = 1;
    for (std::uint32_t child = leafPage; child != root_; ++depth) {
        const std::uint32_t parent = depth < MaxLevels ? parentOf(child) : 0;
        const unsigned char* view = parent ? viewPage(parent) : nullptr;
        if (!view || !pageShape(view, keys, interior) || !interior)
            return false;
        position = 0;
        for (int p = 1; p <= keys + 1 && position == 0; ++p)
            if (le::ReadU32(entry(view, p) + EntryChild) == child)
                position = p;
        if (position == 0)
            return false;
        chain[static_cast<std::size_t>(depth)] = Level{parent, position, keys + 1, true};
        child = parent;
    }
    for (int l = 0; l < depth; ++l)
        path_[static_cast<std::size_t>(l)] = chain[static_cast<std::size_t>(depth - 1 - l)];
    level_ = depth;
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
    if (findByKey(recordNo, prepare(key)))
        return true;
    return walkFind(recordNo);
}

} // namespace orvita
