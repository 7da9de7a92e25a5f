// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IndexEntrySort.h"

#include "engine/FileCommit.h"
#include "engine/NdxKey.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvita {

namespace {
// Together these bound the read window each run gets during a merge. The upper bound also sets the
// size of the pieces writeBuffer puts out.
constexpr std::size_t MinReadBytes = 4096;
constexpr std::size_t MaxReadBytes = 65536;

// Record and run numbers follow a key of arbitrary length, so they may sit at unaligned addresses;
// memcpy reads them without a misaligned access.
std::int32_t readInt(const unsigned char* p) {
    std::int32_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Numbers by value, -0 equal to 0; a NaN (only a damaged file has one) after
// every number, so the sort always has a strict order.
int compareValues(double a, double b) {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    if (nanA || nanB)
        return static_cast<int>(nanA) - static_cast<int>(nanB);
    return ndx::CompareNumbers(a, b);
}
} // namespace

// An entry is the key, four bytes of record number and four of run number. runBytes_ is raised to
// at least one entry so that an empty buffer can take the next one. That initialiser reads
// entrySize_, so entrySize_ must stay declared before runBytes_ in the class.
IndexEntrySort::IndexEntrySort(int keyLength, bool numeric, std::string scratchName, std::size_t runBytes)
    : keyLength_(keyLength), numeric_(numeric), entrySize_(static_cast<std::size_t>(keyLength) + 8),
      scratchName_(std::move(scratchName)), runBytes_(std::max(runBytes, entrySize_)) {}

// The scratch file exists only once writeBuffer has opened it; entries that stayed in memory leave
// nothing to remove.
IndexEntrySort::~IndexEntrySort() {
    if (scratch_.IsOpen()) {
        scratch_.Close();
        RemoveFile(scratchName_);
    }
}

int IndexEntrySort::Compare(const unsigned char* a, const unsigned char* b) const {
    const int byKey = numeric_ ? compareValues(ndx::DecodeNumber(a), ndx::DecodeNumber(b))
                               : ndx::CompareCharacterKeys(a, b, keyLength_);
    if (byKey != 0)
        return byKey;
    // Equal keys put the higher run first: runs 2 and 5 under one key come out as 5, then 2.
    // Within one run, record 7 precedes record 9.
    const std::int32_t runA = readInt(a + keyLength_ + 4);
    const std::int32_t runB = readInt(b + keyLength_ + 4);
    if (runA != runB)
        return runA > runB ? -1 : 1;
    const std::int32_t recordA = readInt(a + keyLength_);
    const std::int32_t recordB = readInt(b + keyLength_);
    return recordA < recordB ? -1 : (recordA > recordB ? 1 : 0);
}

bool IndexEntrySort::Add(const unsigned char* key, std::int32_t record, std::int32_t run) {
    if (failed_)
        return false;
    // The check comes before the append, so the buffer stays within runBytes_. With 18-byte
    // entries and a limit of 40, the third Add finds 36 + 18 > 40 and first writes the two
    // gathered entries as a run.
    if (sorted_ || buffer_.size() + entrySize_ > runBytes_) {
        if (!buffer_.empty() && !writeBuffer())
            return false;
    }
    const std::size_t at = buffer_.size();
    if (buffer_.capacity() == 0)
        buffer_.reserve(std::min(runBytes_, entrySize_ * 1024));
    buffer_.resize(at + entrySize_);
    unsigned char* entry = buffer_.data() + at;
    std::memcpy(entry, key, static_cast<std::size_t>(keyLength_));
    std::memcpy(entry + keyLength_, &record, sizeof record);
    std::memcpy(entry + keyLength_ + 4, &run, sizeof run);
    ++count_;
    return true;
}

// Sorts byte offsets instead of moving whole entries. The offsets are 32 bits wide, so a buffer
// has to stay below 4 GiB.
void IndexEntrySort::sortBuffer() {
    if (sorted_)
        return;
    const std::size_t entries = buffer_.size() / entrySize_;
    order_.resize(entries);
    for (std::size_t i = 0; i < entries; ++i)
        order_[i] = static_cast<std::uint32_t>(i * entrySize_);
    const unsigned char* base = buffer_.data();
    std::sort(order_.begin(), order_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return Compare(base + a, base + b) < 0; });
    sorted_ = true;
}

bool IndexEntrySort::writeBuffer() {
    if (!scratch_.IsOpen()) {
        // The file is opened once, for the first run, and later runs are appended at written_.
        // With a record size of 1, file positions and transfer counts are plain bytes.
        scratch_.Assign(scratchName_, 0);
        if (scratch_.Rewrite(1) != 0) {
            failed_ = true;
            return false;
        }
    }
    sortBuffer();
    // The sorted entries go out in pieces of a read's size.
    std::vector<unsigned char> out;
    out.reserve(MaxReadBytes + entrySize_);
    // The bounds are taken before written_ advances, and the run is listed only after all its
    // pieces are out, so a merge never meets a partly written run.
    const Run run{written_, written_ + static_cast<std::int64_t>(buffer_.size())};
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const unsigned char* entry = buffer_.data() + order_[i];
        out.insert(out.end(), entry, entry + entrySize_);
        // A piece goes out once it reaches 65536 bytes, which whole entries may overshoot by less
        // than one entry; the reserve above covers that. The second condition flushes the
        // remainder after the last entry.
        if (out.size() >= MaxReadBytes || i + 1 == order_.size()) {
            if (scratch_.WriteAt(written_, out.data(), static_cast<std::int64_t>(out.size())).status != 0) {
                failed_ = true;
                return false;
            }
            written_ += static_cast<std::int64_t>(out.size());
            out.clear();
        }
    }
    runs_.push_back(run);
    buffer_.clear();
    order_.clear();
    sorted_ = false;
    return true;
}

bool IndexEntrySort::Visit(const Visitor& visit) {
    if (failed_)
        return false;
    // Once a run exists, the merge reads only from the file, so entries still in the buffer must
    // become a run too. The buffer's memory is given back before the merge allocates its windows.
    // A visitor that stops the walk still gets true, since false is kept for failures.
    if (!runs_.empty()) {
        if (!buffer_.empty() && !writeBuffer())
            return false;
        buffer_.clear();
        buffer_.shrink_to_fit();
        order_.clear();
        order_.shrink_to_fit();
        return mergeRuns(visit);
    }
    sortBuffer();
    for (const std::uint32_t at : order_) {
        const unsigned char* entry = buffer_.data() + at;
        if (!visit(entry, readInt(entry + keyLength_), readInt(entry + keyLength_ + 4)))
            return true;
    }
    return true;
}

bool IndexEntrySort::mergeRuns(const Visitor& visit) {
    // Each run is read through a window of its own; together they take about
    // one buffer's worth of memory.
    const std::size_t perRun =
        std::clamp(runBytes_ / runs_.size(), MinReadBytes, MaxReadBytes) / entrySize_ * entrySize_ + entrySize_;
    struct Reader {
        std::int64_t next = 0; // file position of the window's end
        std::int64_t end = 0;
        std::vector<unsigned char> window;
        std::size_t at = 0;
    };
    std::vector<Reader> readers(runs_.size());
    bool readFailed = false;
    // Returns false both at the end of a run and on a short read; readFailed tells the two apart.
    // Windows and runs are multiples of entrySize_, so no entry straddles two windows.
    const auto refill = [&](Reader& r) {
        const std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(perRun), r.end - r.next);
        r.window.resize(static_cast<std::size_t>(std::max<std::int64_t>(want, 0)));
        r.at = 0;
        if (want <= 0)
            return false;
        if (scratch_.ReadDirect(r.next, r.window.data(), want).records != want) {
            readFailed = true;
            r.window.clear();
            return false;
        }
        r.next += want;
        return true;
    };
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        readers[i].next = runs_[i].begin;
        readers[i].end = runs_[i].end;
        if (refill(readers[i]))
            heap.push_back(i);
    }
    const auto current = [&](std::size_t i) { return readers[i].window.data() + readers[i].at; };
    // A heap with the smallest entry on top.
    const auto later = [&](std::size_t a, std::size_t b) { return Compare(current(a), current(b)) > 0; };
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty() && !readFailed) {
        // pop_heap moves the run with the smallest entry to the back, and only then may its reader
        // advance, because the heap's comparison looks at each reader's current entry. push_heap
        // puts the run back in order, while an exhausted run is removed. The visitor is called
        // first, as a refill overwrites the window its key pointer refers to.
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::size_t i = heap.back();
        const unsigned char* entry = current(i);
        if (!visit(entry, readInt(entry + keyLength_), readInt(entry + keyLength_ + 4)))
            return true;
        Reader& r = readers[i];
        r.at += entrySize_;
        if (r.at < r.window.size() || refill(r)) {
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            heap.pop_back();
        }
    }
    return !readFailed;
}

} // namespace orvita
