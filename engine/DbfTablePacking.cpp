// Packing: deleted records leave the table for good, and the memo file is
// rewritten with only the memos of the records that stay.
//
// The packed table is written beside the old one and renamed over it
// (PackCommit.h), never packed in place: a write that fails half-way leaves
// the old table exactly as it was, and a crash leaves either the old or the
// new table once FinishInterruptedPack has run.
//
// Memos are copied with the ending this engine writes (0x1A 0x1A); a memo
// field without a valid memo (blank, 0, or pointing outside the memo file)
// becomes blanks; a copied one gets its new block right-aligned.

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/FileCommit.h"
#include "engine/LittleEndian.h"
#include "engine/MemoImage.h"
#include "engine/MemoScan.h"
#include "engine/PackCommit.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <cerrno>

namespace orvita {

namespace le = little_endian;

namespace {

constexpr std::uint16_t PackMemoCapacity = 2048;
constexpr std::size_t RecordBatchBytes = 64 * 1024;
constexpr std::int64_t MemoBlockBytes = static_cast<std::int64_t>(dbf::MemoBlockSize);

// The packed records, written in batches after the header area.
class PackedRecordWriter {
public:
    PackedRecordWriter(BufferedFile& file, std::int64_t firstOffset) : file_(file), offset_(firstOffset) {}

    bool Add(const std::vector<unsigned char>& record) {
        pending_.insert(pending_.end(), record.begin(), record.end());
        return pending_.size() < RecordBatchBytes || Flush();
    }
    // The last batch with the end-of-file byte behind it.
    bool Finish() {
        pending_.push_back(dbf::EndOfFile);
        return Flush();
    }
    int Status() const { return status_; }

private:
    bool Flush() {
        const auto t = file_.WriteAt(offset_, pending_.data(), static_cast<std::int64_t>(pending_.size()));
        status_ = t.status;
        offset_ += static_cast<std::int64_t>(pending_.size());
        pending_.clear();
        return status_ == 0;
    }

    BufferedFile& file_;
    std::int64_t offset_;
    std::vector<unsigned char> pending_;
    int status_ = 0;
};

// The packed memo file: block 0, then each memo on its own blocks.
class PackedMemoWriter {
public:
    explicit PackedMemoWriter(BufferedFile& file) : file_(file) {}

    bool Start() { return WriteBlockZero(1); }
    // The block where the text now starts, 0 when the write failed.
    std::int32_t Add(const std::string& text) {
        const std::vector<unsigned char> image = MemoImage(text);
        const std::int64_t count = static_cast<std::int64_t>(image.size()) / MemoBlockBytes;
        if (blocks_ + count > INT32_MAX) {
            status_ = EFBIG;
            return 0;
        }
        const auto t = file_.WriteAt(blocks_, image.data(), count);
        status_ = t.status;
        if (status_ != 0)
            return 0;
        const std::int64_t first = blocks_;
        blocks_ += count;
        return static_cast<std::int32_t>(first);
    }
    bool Finish() { return WriteBlockZero(static_cast<std::uint32_t>(blocks_)); }
    int Status() const { return status_; }

private:
    bool WriteBlockZero(std::uint32_t nextFree) {
        unsigned char block[dbf::MemoBlockSize] = {};
        le::WriteU32(block + dbf::MemoNextFreeOffset, nextFree);
        status_ = file_.WriteAt(0, block, 1).status;
        return status_ == 0;
    }

    BufferedFile& file_;
    std::int64_t blocks_ = 1;
    int status_ = 0;
};

} // namespace

void DbfTable::Pack() {
    if (!usable_ || state_ == TableState::Closed || !KeepDamagedFiles())
        return;
    ReleaseIndexes();
    ReleaseLookup(); // record numbers change
    ReleaseKeptOrders();
    ForgetTableFacts();

    const PackFileNames names = PackFileNames::For(baseName_);
    const std::int32_t previousRecord = recordNo_;
    const std::int32_t oldCount = recordCount_;
    std::vector<unsigned char> head;
    std::int32_t kept = 0;
    int status = 0;
    if (!WritePackedCopy(names, head, kept, status) || !CommitPackedFiles(names, hasMemo_, status)) {
        RemovePackScratch(names);
        lastWriteStatus_ = status != 0 ? status : EIO;
        // Back on the record that was current; the files are untouched.
        if (previousRecord <= 0 || !ReadRecord(previousRecord)) {
            recordNo_ = 0;
            ClearBuffer();
        }
        ReportEngineMessage(fileName_ + "\r\nkonnte nicht komprimiert werden; die Tabelle ist unver\xE4ndert.",
                            "Fehler!");
        return;
    }
    // Committed: the packed table is complete on disk and replaces the old one.
    TakeUpPackedCopy(names, head, kept, oldCount);
}

bool DbfTable::WritePackedCopy(const PackFileNames& names, std::vector<unsigned char>& head, std::int32_t& kept,
                               int& status) {
    // The scratch files close when this returns, before Pack removes them.
    BufferedFile packedData;
    BufferedFile packedMemo;
    packedData.Assign(names.dataTemp, 0);
    packedMemo.Assign(names.memoTemp, PackMemoCapacity);
    auto fail = [&status](int reason) {
        status = reason;
        return false;
    };

    // The header area as it stands on disk (descriptors and terminator
    // byte for byte), with the current header bytes in front.
    head.assign(headerLength_, 0);
    if (dataFile_.ReadAt(0, head.data(), headerLength_).records != headerLength_)
        return fail(EIO);
    std::copy(header_.begin(), header_.end(), head.begin());

    if ((status = packedData.Rewrite(1)) != 0)
        return false;
    PackedMemoWriter memoWriter(packedMemo);
    if (hasMemo_) {
        if ((status = packedMemo.Rewrite(dbf::MemoBlockSize)) != 0)
            return false;
        if (!memoWriter.Start())
            return fail(memoWriter.Status());
    }
    const std::int64_t memoBytes = memo_.Bytes();

    PackedRecordWriter recordWriter(packedData, headerLength_);
    const std::int32_t oldCount = recordCount_;
    kept = 0;
    for (std::int32_t i = 1; i <= oldCount; ++i) {
        if (!ReadRecord(i))
            return fail(EIO);
        if (isDeleted_)
            continue;
        ++kept;
        for (int n = 1; hasMemo_ && n <= FieldCount(); ++n) {
            if (fields_[static_cast<std::size_t>(n - 1)].type != dbf::TypeMemo)
                continue;
            const std::int32_t block = FieldMemoBlock(n);
            if (block <= 0 || !memo_.IsOpen() || block * MemoBlockBytes >= memoBytes) {
                SetFieldMemo(n, 0);
                continue;
            }
            const std::string text = memo_.StoredText(block, memoBytes);
            const std::int32_t newBlock = memoWriter.Add(text);
            if (newBlock == 0)
                return fail(memoWriter.Status());
            SetFieldMemo(n, newBlock);
        }
        if (!recordWriter.Add(recordBuffer_))
            return fail(recordWriter.Status());
    }
    if (!recordWriter.Finish())
        return fail(recordWriter.Status());
    if (hasMemo_ && !memoWriter.Finish())
        return fail(memoWriter.Status());

    const ClockReading now = CurrentClock().Read();
    head[dbf::UpdateYearOffset] = static_cast<unsigned char>(now.year - dbf::UpdateYearBase);
    head[dbf::UpdateMonthOffset] = static_cast<unsigned char>(now.month);
    head[dbf::UpdateDayOffset] = static_cast<unsigned char>(now.day);
    le::WriteU32(head.data() + dbf::RecordCountOffset, static_cast<std::uint32_t>(kept));
    if ((status = packedData.WriteAt(0, head.data(), headerLength_).status) != 0)
        return false;
    packedData.KeepModeOf(fileName_);
    if (hasMemo_)
        packedMemo.KeepModeOf(PathExists(MemoFileName()) ? MemoFileName() : fileName_);
    if ((status = packedData.Sync()) != 0 || (hasMemo_ && (status = packedMemo.Sync()) != 0))
        return false;
    packedData.Close();
    packedMemo.Close();
    return true;
}

void DbfTable::TakeUpPackedCopy(const PackFileNames& names, const std::vector<unsigned char>& head, std::int32_t kept,
                                std::int32_t oldCount) {
    dataFile_.Close();
    memo_.Close();
    int status = 0;
    bool reopened = PlacePackedFiles(names, hasMemo_, status);
    if (reopened) {
        dataFile_.Assign(fileName_, ReadCapacityWhileOpen);
        reopened = (status = dataFile_.Reset(1)) == 0;
    }
    if (!reopened) {
        // FinishInterruptedPack puts the committed files into place later.
        lastWriteStatus_ = status != 0 ? status : EIO;
        state_ = TableState::Closed;
        recordNo_ = 0;
        ReportEngineMessage(fileName_ + "\r\nkonnte nach dem Komprimieren nicht wieder ge\366ffnet werden.", "Fehler!");
        return;
    }
    if (hasMemo_ && !memo_.Open(FileAccess::ReadWrite, &status)) {
        // Going on without the notes would let the next write or pack drop them.
        dataFile_.Close();
        lastWriteStatus_ = status;
        state_ = TableState::Closed;
        recordNo_ = 0;
        ReportEngineMessage(memo_.FileName() +
                                "\r\nkonnte nach dem Komprimieren nicht wieder ge\366"
                                "ffnet werden (" +
                                SystemErrorText(status) + ").",
                            "Fehler!");
        return;
    }
    std::copy(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(dbf::HeaderSize), header_.begin());
    recordCount_ = kept;
    lastWriteStatus_ = 0;
    if (oldCount > 0)
        state_ = TableState::Modified;
    atEnd_ = false;
    if (kept > 0 && ReadRecord(kept))
        return;
    recordNo_ = 0;
    ClearBuffer();
}

void DbfTable::DeleteAll() {
    if (!usable_ || state_ == TableState::Closed)
        return;
    MoveTo(MoveFirst);
    while (!atEnd_) {
        if (!Delete()) {
            ReportEngineMessage(fileName_ + "\r\nkonnte nicht geleert werden.", "Fehler!");
            return;
        }
        MoveTo(MoveNext);
    }
    Pack();
}

} // namespace orvita
