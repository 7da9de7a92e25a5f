// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entries of an index being built, sorted with bounded memory: entries
// are gathered in a buffer of RunBytes; a full buffer is sorted and written
// to a scratch file as one run, and the runs are merged when the entries are
// visited. Entries that fit in one buffer never touch the disk.
//
// An entry is a prepared key, a record number and a run number; the order is
// the key order of the index (character keys folded as NdxKey.h says,
// numeric keys by value), then the run number descending, then the record
// number ascending. The run number lets a caller give equal but differently
// spelt keys the order the index's inserts would give them.

#include "engine/BufferedFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvita {

class IndexEntrySort {
public:
    // scratchName: the file the runs go to when the entries outgrow one
    // buffer; created fresh then and removed with this object.
    IndexEntrySort(int keyLength, bool numeric, std::string scratchName, std::size_t runBytes);
    ~IndexEntrySort();
    IndexEntrySort(const IndexEntrySort&) = delete;
    IndexEntrySort& operator=(const IndexEntrySort&) = delete;

    // key: keyLength bytes. False once writing a run has failed.
    bool Add(const unsigned char* key, std::int32_t record, std::int32_t run);

    // Visits every entry in order; visit returns false to stop the walk.
    // May be called again for the same walk. False when a run could not be
    // written or read back (the walk then stops short).
    using Visitor = std::function<bool(const unsigned char* key, std::int32_t record, std::int32_t run)>;
    bool Visit(const Visitor& visit);

    std::int64_t Count() const { return count_; }
    // Whether the entries outgrew the buffer and went to the scratch file.
    bool Spilled() const { return !runs_.empty(); }

    // <0, 0, >0 in the order above; entries as Add lays them out.
    int Compare(const unsigned char* a, const unsigned char* b) const;

private:
    struct Run {
        std::int64_t begin = 0; // bytes in the scratch file
        std::int64_t end = 0;
    };
    void sortBuffer();
    bool writeBuffer();
    bool mergeRuns(const Visitor& visit);

    int keyLength_;
    bool numeric_;
    std::size_t entrySize_;
    std::string scratchName_;
    std::size_t runBytes_;
    BufferedFile scratch_;
    std::vector<unsigned char> buffer_;
    std::vector<std::uint32_t> order_; // sorted entry positions in buffer_
    bool sorted_ = false;
    std::vector<Run> runs_;
    std::int64_t written_ = 0;
    std::int64_t count_ = 0;
    bool failed_ = false;
};

} // namespace orvita
