// A pass over every record in file order that reads the data file many
// records at a time: the moves read one record per call (and through the
// index, one index step per record), which a pass over the whole table
// does not need.

#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"

#include <algorithm>
#include <cstring>

namespace orvita {

namespace {
constexpr std::int64_t ScanChunkBytes = 64 * 1024;
} // namespace

bool DbfTable::ForEachLiveRecord(const std::function<void()>& visit) {
    return ForEachLiveRecordWhile([&visit] {
        visit();
        return true;
    });
}

bool DbfTable::ForEachLiveRecordWhile(const std::function<bool()>& visit) {
    if (!usable_ || state_ == TableState::Closed)
        return false;
    const std::int32_t perChunk =
        static_cast<std::int32_t>(std::max<std::int64_t>(1, ScanChunkBytes / std::max<int>(recordLength_, 1)));
    std::vector<unsigned char> chunk(static_cast<std::size_t>(perChunk) * recordLength_);
    bool sound = true;
    bool going = true;
    for (std::int32_t first = 1; going && sound && first <= recordCount_; first += perChunk) {
        const std::int32_t count = std::min(perChunk, recordCount_ - first + 1);
        const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(first - 1) * recordLength_;
        const BufferedFile::Transfer t =
            dataFile_.ReadDirect(offset, chunk.data(), static_cast<std::int64_t>(count) * recordLength_);
        const std::int64_t whole = t.records / recordLength_;
        sound = t.status == 0 && whole == count;
        for (std::int32_t i = 0; going && i < whole; ++i) {
            std::memcpy(recordBuffer_.data(), chunk.data() + static_cast<std::size_t>(i) * recordLength_,
                        recordLength_);
            recordNo_ = first + i;
            isDeleted_ = recordBuffer_[dbf::DeletionFlagOffset] == dbf::DeletedFlag;
            if (!isDeleted_)
                going = visit();
        }
    }
    // Where a walk off the end leaves the table, so the next move starts afresh.
    atEnd_ = true;
    if (DbfIndex* index = ControllingIndex()) {
        index->IndexSkip(MoveLast);
        index->IndexSkip(MoveNext);
    }
    return sound;
}

} // namespace orvita
