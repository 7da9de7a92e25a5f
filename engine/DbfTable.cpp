/*
 * Carries a table from construction through opening and syncing to closing. The constructor reads
 * the layout once and decides whether the table is usable; opening depends on that flag. The state
 * then steers the rest: closing writes the header and end mark only for a modified table, and
 * syncing a closed one does nothing. The count in memory leads, and the header bytes follow it
 * when written.
 */
#include "engine/DbfTable.h"

#include "engine/DbfIndex.h"
#include "engine/DbfLayout.h"
#include "engine/EngineErrors.h"
#include "engine/LittleEndian.h"
#include "engine/TableFileNames.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <cerrno>

namespace orvita {

namespace le = little_endian;

// A faulty layout throws nothing: the message is reported and the constructor returns before
// usable_ is set, so Open refuses the table.
DbfTable::DbfTable(const std::string& baseName)
    : baseName_(baseName), fileName_(DataFileNameOf(baseName)), memo_(MemoFileNameOf(baseName)) {
    dataFile_.Assign(fileName_, ReadCapacityWhileConstructing);
    DbfLayout layout;
    const std::string fault = ReadDbfLayout(dataFile_, fileName_, layout);
    if (!fault.empty()) {
        ReportEngineMessage(fault, WarningCaption);
        return;
    }
    header_ = layout.header;
    hasMemo_ = layout.hasMemo;
    recordCount_ = layout.recordCount;
    headerRecordCount_ = layout.headerRecordCount;
    headerLength_ = layout.headerLength;
    recordLength_ = layout.recordLength;
    fields_ = std::move(layout.fields);
    for (const DbfField& field : fields_)
        fieldNames_.push_back(field.name);
    // Every byte gets the live flag, in dBase a space, which makes the buffer a blank record that
    // is not deleted.
    recordBuffer_.assign(recordLength_, dbf::LiveFlag);
    usable_ = true;
}

// A table still modified gets its header and end mark here; after an explicit Close only
// ReleaseLookup runs again.
DbfTable::~DbfTable() { Close(); }

bool DbfTable::Open(FileAccess access) {
    if (!usable_)
        return false;
    // An open table keeps the access it was opened with; the argument is ignored.
    if (state_ != TableState::Closed)
        return true;
    // Assigned anew because reading the layout closed the file, and now with the capacity for an
    // open table.
    dataFile_.Assign(fileName_, ReadCapacityWhileOpen);
    if (dataFile_.Reset(1, access) != 0)
        return false;
    // A missing memo file leaves the data usable; its memos then read as none.
    int memoStatus = 0;
    if (hasMemo_ && !memo_.Open(access, &memoStatus) && memoStatus != ENOENT) {
        // Leaves state_ at Closed with no data file held, so a later Open can start again.
        dataFile_.Close();
        ReportEngineMessage("Die Memodatei\r\n" + memo_.FileName() + "\r\nkann nicht ge\366ffnet werden (" +
                                SystemErrorText(memoStatus) +
                                "). Die Tabelle wird nicht ge\366"
                                "ffnet, damit keine Notiz verloren geht.",
                            "Fehler!");
        return false;
    }
    state_ = TableState::Open;
    ForgetTableFacts();
    NoteDamage();
    recordNo_ = 0;
    atEnd_ = false;
    ClearBuffer();
    return true;
}

void DbfTable::Close() {
    ReleaseLookup();
    if (state_ == TableState::Closed)
        return;
    if (state_ == TableState::Modified) {
        const ClockReading now = CurrentClock().Read();
        // The year is one byte counted from the base: with dBase's 1900, 2024 is stored as 124.
        header_[dbf::UpdateYearOffset] = static_cast<unsigned char>(now.year - dbf::UpdateYearBase);
        header_[dbf::UpdateMonthOffset] = static_cast<unsigned char>(now.month);
        header_[dbf::UpdateDayOffset] = static_cast<unsigned char>(now.day);
        le::WriteU32(header_.data() + dbf::RecordCountOffset, static_cast<std::uint32_t>(recordCount_));
        dataFile_.WriteAt(0, header_.data(), dbf::UpdatedHeaderBytes);
        const unsigned char eof = dbf::EndOfFile;
        // The mark goes right behind the last record: header 97 and 56 records of 16 put it at
        // 993. The cast makes the product 64-bit.
        dataFile_.WriteAt(headerLength_ + static_cast<std::int64_t>(recordCount_) * recordLength_, &eof, 1);
        // Must come before state_ turns Closed, since Sync returns at once for a closed table.
        Sync();
    }
    dataFile_.Close();
    memo_.Close();
    ReleaseIndexes();
    ReleaseKeptOrders();
    ForgetTableFacts();
    state_ = TableState::Closed;
}

void DbfTable::Destroy() { Close(); }

// Data, memo and indexes in that order; the first failure skips the rest. Success leaves
// lastWriteStatus_ alone, so an earlier failure stays readable.
bool DbfTable::Sync() {
    if (state_ == TableState::Closed)
        return true;
    int status = dataFile_.Sync();
    if (status == 0 && hasMemo_)
        status = memo_.Sync();
    if (status == 0)
        status = indexes_.Sync();
    if (status != 0)
        lastWriteStatus_ = status;
    return status == 0;
}

// Writes just the count's four bytes, leaving date and end mark to Close. header_ changes only
// after the write succeeded, so it does not run ahead of the file.
bool DbfTable::WriteHeaderRecordCount() {
    unsigned char count[4];
    le::WriteU32(count, static_cast<std::uint32_t>(recordCount_));
    const BufferedFile::Transfer t = dataFile_.WriteAt(dbf::RecordCountOffset, count, sizeof count);
    if (t.status != 0) {
        lastWriteStatus_ = t.status;
        return false;
    }
    le::WriteU32(header_.data() + dbf::RecordCountOffset, static_cast<std::uint32_t>(recordCount_));
    return true;
}

} // namespace orvita
