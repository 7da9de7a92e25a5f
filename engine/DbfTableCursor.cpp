/*
 * Turns move codes and record numbers into a record to load. In MoveTo a controlling index
 * supplies the record for a move code; without one it is counted from recordNo_. ReadRecord then
 * fills recordBuffer_, recordNo_ and isDeleted_. MoveTo stops on deleted records too, so First,
 * Last, Next and Prev repeat it until a record is not deleted or the status is no longer MoveOk.
 */
#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"

namespace orvita {

bool DbfTable::ReadRecord(std::int32_t n) {
    if (state_ == TableState::Closed || n < 1 || n > recordCount_)
        return false;
    // Records count from 1: with a header of 100 bytes and records of 50, record 3 starts at byte
    // 200. The cast keeps the product in 64 bits.
    const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(n - 1) * recordLength_;
    // Directly from the file, one record per read, so the buffer always shows
    // what is on disk now.
    const BufferedFile::Transfer t = dataFile_.ReadDirect(offset, recordBuffer_.data(), recordLength_);
    if (t.status != 0 || t.records < recordLength_)
        return false;
    // Set only once a whole record has come in, so after a failed read the number and deletion
    // state are still those of the record before.
    recordNo_ = n;
    isDeleted_ = recordBuffer_[dbf::DeletionFlagOffset] == dbf::DeletedFlag;
    return true;
}

int DbfTable::MoveTo(std::int32_t position) {
    if (recordCount_ == 0) {
        atEnd_ = true;
        return MoveEmptyTable;
    }
    atEnd_ = false;
    int status = MoveOk;
    std::int32_t target = position;
    DbfIndex* index = ControllingIndex();
    const bool isMoveCode = position >= MoveLast && position <= MoveNext;
    if (index && isMoveCode) {
        target = index->IndexSkip(position);
        atEnd_ = index->AtEnd();
    } else if (index && position >= 1 && position <= recordCount_) {
        // The index finds the record's entry by the record's own key, so the
        // record is read on the way.
        return ReadRecordThroughIndex(*index, position) ? MoveOk : MoveOutOfRange;
    }
    if (!atEnd_ && target < 0) {
        switch (target) {
        case MoveNext:
            target = recordNo_ + 1;
            if (target > recordCount_) {
                atEnd_ = true;
                return MoveOutOfRange;
            }
            break;
        case MovePrevious:
            target = recordNo_ - 1;
            // Going back from record 1 loads record 1 again but returns MoveBeforeFirst, which
            // ends the loops in Prev and Last.
            if (target < 1) {
                target = 1;
                status = MoveBeforeFirst;
            }
            break;
        case MoveFirst: target = 1; break;
        case MoveLast: target = recordCount_; break;
        default: break;
        }
    }
    if (atEnd_ || target < 1 || target > recordCount_)
        return MoveOutOfRange;
    if (!ReadRecord(target))
        return MoveOutOfRange;
    return status;
}

bool DbfTable::TryMoveTo(std::int32_t position) { return MoveTo(position) == MoveOk; }

bool DbfTable::First() {
    int status = MoveTo(MoveFirst);
    if (status == MoveOk && recordCount_ > 0 && !isDeleted_)
        return true;
    while (status == MoveOk && isDeleted_)
        status = MoveTo(MoveNext);
    return status == MoveOk;
}

bool DbfTable::Last() {
    int status = MoveTo(MoveLast);
    if (status == MoveOk && recordCount_ > 0 && !isDeleted_)
        return true;
    while (status == MoveOk && isDeleted_)
        status = MoveTo(MovePrevious);
    return status == MoveOk;
}

bool DbfTable::Next() {
    int status;
    do
        status = MoveTo(MoveNext);
    while (status == MoveOk && isDeleted_);
    return status == MoveOk;
}

bool DbfTable::Prev() {
    int status;
    do
        status = MoveTo(MovePrevious);
    while (status == MoveOk && isDeleted_);
    return status == MoveOk;
}

bool DbfTable::GoToRecord(std::int32_t n) {
    if (recordCount_ == 0) {
        atEnd_ = true;
        return false;
    }
    // Out-of-range numbers are clamped, not refused: with 10 records, 0 loads record 1 and 99
    // loads record 10. Deleted records are loaded as well.
    if (n < 1)
        n = 1;
    if (n > recordCount_)
        n = recordCount_;
    atEnd_ = false;
    if (DbfIndex* index = ControllingIndex())
        return ReadRecordThroughIndex(*index, n);
    return ReadRecord(n);
}

} // namespace orvita
