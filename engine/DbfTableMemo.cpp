/*
 * Ties a record's memo field, which holds a block number, to the text in the memo file; WriteMemo
 * leaves the field alone, so the block it returns has to be stored through SetFieldMemo.
 */
#include "engine/DbfTable.h"

namespace orvita {

std::int32_t DbfTable::FieldMemoBlock(int n) const {
    const std::int32_t block = FieldLong(n);
    return block > 0 ? block : 0;
}

void DbfTable::SetFieldMemo(int n, std::int32_t block) {
    if (block <= 0)
        SetFieldString(n, "");
    else
        SetFieldNumber(n, block);
}

std::int32_t DbfTable::MemoLength(std::int32_t block) { return memo_.Length(block); }

std::string DbfTable::ReadMemo(std::int32_t block) { return memo_.Read(block); }

std::int32_t DbfTable::WriteMemo(std::int32_t block, const std::string& text) {
    // Nothing is written in this case: the caller gets its old block back and lastWriteStatus_
    // keeps its earlier value.
    if (memo_.IsOpen() && !KeepDamagedFiles())
        return block;
    const MemoFile::Written written = memo_.Write(block, text);
    lastWriteStatus_ = written.status;
    return written.block;
}

} // namespace orvita
