#pragma once

// One dBASE III table: its data file, optional memo file (MemoFile), the
// record buffer, the record cursor and its open indexes (IndexSet: up to
// sixteen index files of which the first controls the order, the kept orders,
// the lookup index). File layouts are in DbfFormat.h and NdxFormat.h.
//
// Contract in short:
//  - Construction reads and checks the header and field descriptors and
//    leaves the table closed; a refused file reports one engine message and
//    IsUsable() is false (every operation then does nothing).
//  - Cursor moves read one record into the buffer; field reads and writes work
//    on the buffer only; Append/Update/WriteRecord/Delete write it at once.
//  - The record count in the file header is brought up to date with every
//    append (not only on Close), and the end-of-file byte follows the last
//    record, so a process that dies between writes leaves a valid table.
//  - The header is never trusted: the record count used is at most what the
//    file holds, memo references outside the memo file mean "no memo".
//    A table found so (or without its memo file) is reported once by Open,
//    and its files are copied aside before the first write.
//  - Records are read through the data file's read buffer, which every write
//    keeps equal to the file; so one table object always reads what it wrote.
//    Two objects on the same files do not see each other's later writes
//    (the program opens each table once; a fresh object sees everything).
//
// The member functions are spread over several sources by concern:
//   DbfTable.cpp          construction, open/close, header update
//   DbfTableCursor.cpp    MoveTo and the moves built on it
//   DbfTableWrite.cpp     record writing
//   DbfTableFields.cpp    field lookup and text/number/date values
//   DbfTableMemo.cpp      memo fields and texts (the blocks: MemoFile)
//   DbfTableSearch.cpp    searches without an index, KeyValue
//   DbfTableScan.cpp      ForEachLiveRecord
//   DbfTableIndexing.cpp  SetOrder, BuildIndex, OpenIndexes (index engine)
//   DbfTablePacking.cpp   Pack, DeleteAll (creation and packing)
//   DbfTableDamage.cpp    telling about a damaged table, keeping its files

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BufferedFile.h"
#include "engine/DbfField.h"
#include "engine/DbfFormat.h"
#include "engine/IndexSet.h"
#include "engine/MemoFile.h"
#include "util/Dates.h"

namespace orvita {

class DbfIndex;
struct PackFileNames;

class DbfTable {
public:
    enum class TableState : std::uint8_t { Closed = 0, Open = 1, Modified = 2 };

    // Cursor status values of MoveTo.
    static constexpr int MoveOk = 0;
    static constexpr int MoveOutOfRange = 903;
    static constexpr int MoveBeforeFirst = 904;
    static constexpr int MoveEmptyTable = 905;
    // Move codes for MoveTo.
    static constexpr std::int32_t MoveNext = -1;
    static constexpr std::int32_t MovePrevious = -2;
    static constexpr std::int32_t MoveFirst = -3;
    static constexpr std::int32_t MoveLast = -4;

    static constexpr int MaxIndexes = IndexSet::MaxSlots;
    static constexpr std::uint16_t ReadCapacityWhileConstructing = 8192;
    static constexpr std::uint16_t ReadCapacityWhileOpen = 4096;
    static constexpr std::uint16_t MemoReadCapacity = MemoFile::ReadCapacity;

    // baseName: file name with directory, without extension (".DBF" and
    // ".DBT" are appended). Any length.
    explicit DbfTable(const std::string& baseName);
    virtual ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    bool IsUsable() const { return usable_; }

    // --- Lifetime -----------------------------------------------------------
    // Opens data and memo file; RecordNo 0, buffer blank. No effect when open.
    // False when the table is unusable, the data file cannot be opened, or
    // the memo file exists but cannot be opened (EIO, EACCES, EMFILE, not a
    // regular file): without its notes the table is not opened at all, so
    // no write or pack can drop them (reported once through the sink). A
    // missing memo file is damage (see NoteDamage): the notes read as none.
    // ReadOnly opens both files for reading only: every write then fails.
    bool Open(FileAccess access = FileAccess::ReadWrite);
    // Writes the header update when modified (and syncs, see Sync), closes
    // files and indexes.
    void Close();
    // Hands what was written to the disk: the data file and the memo file
    // first, then the indexes, so that after a power failure no index names
    // a record the table lost. Called before a write is reported done (a
    // save in the program, the end of a command). False, with
    // LastWriteStatus() set, when a sync failed.
    bool Sync();
    // Close; the owner then deletes the object.
    virtual void Destroy();

    // --- Cursor -------------------------------------------------------------
    // position >= 1 a record number, or MoveNext/MovePrevious/MoveFirst/
    // MoveLast. Returns 0, 903, 904 or 905. Does not skip deleted records.
    virtual int MoveTo(std::int32_t position);
    bool TryMoveTo(std::int32_t position);
    // Move and skip deleted records; true when on a live record.
    virtual bool First();
    virtual bool Next();
    bool Prev();
    bool Last();
    // Reads record n clamped to 1..RecordCount.
    bool GoToRecord(std::int32_t n);
    // Calls visit with each live record in the buffer (RecordNo set), in
    // file order whatever the controlling index, reading the data file many
    // records at a time: a pass over the whole table at a fraction of what
    // the moves cost. visit reads fields only (no moves, no writes).
    // Afterwards the table is AtEnd, as a walk off the end leaves it (the
    // buffer holding the last record visited). False when a read failed;
    // the pass stops there.
    bool ForEachLiveRecord(const std::function<void()>& visit);
    // The same pass, ended early (and still true) once visit returns false.
    bool ForEachLiveRecordWhile(const std::function<bool()>& visit);

    // --- Writing ------------------------------------------------------------
    // All of these return false when the write did not reach the file (the
    // table then stays as it was before the call, in memory and on disk).
    void ClearBuffer();
    // n < 1 or n > RecordCount appends. Keeps the controlling index in step.
    bool WriteRecord(std::int32_t n);
    bool Append();
    bool Update();
    // False when there is no current record (nothing written) or the write failed.
    bool Delete();
    // "1" (flag 1) or "0" into the field TAG, then Update.
    bool SetMark(int flag);
    // SetMark(flag) on each of records (ascending record numbers, each one
    // present); the current record's buffer takes the new mark too. When no index holds
    // TAG only the field's bytes are written, in record order; otherwise
    // each record goes through SetMark. progress gets the records done.
    // False at the first record that cannot be written; those before it are.
    bool SetMarks(const std::vector<std::int32_t>& records, int flag,
                  const std::function<void(std::int32_t)>& progress = {});
    virtual bool IsMarked();

    // --- Field lookup -------------------------------------------------------
    // Field numbers count from 1.
    virtual std::string FieldName(int n) const;
    // Upper-cased (a-z only), trailing blanks removed, then exact match; 0 when none.
    virtual int FieldNumber(const std::string& name) const;
    std::string FieldType(int n) const; // one letter, "" outside 1..FieldCount
    int FieldLength(int n) const;       // 0 outside 1..FieldCount
    int FieldDecimals(int n) const;

    // --- Texts --------------------------------------------------------------
    std::string FieldString(int n) const;      // bytes as stored; 603 outside the fields
    std::string FieldText(int n) const;        // blanks trimmed at both ends
    std::string FieldRawText(int n) const;     // bytes as stored, silent
    std::string FieldDisplayText(int n) const; // D: DD.MM.YYYY (blank: ""), others FieldText
    // Blank-fills the field, then copies the start of text; 605 outside the fields.
    void SetFieldString(int n, const std::string& text);
    // The same for a zero-terminated text of up to 255 characters.
    void SetFieldText(int n, const std::string& text);

    // --- Numbers ------------------------------------------------------------
    double FieldNumberValue(int n) const;   // "." decimal point; not a number: 0
    std::int16_t FieldInteger(int n) const; // truncated toward zero, clamped
    std::int32_t FieldLong(int n) const;
    // Right-aligned in the field length with the field's decimals; a longer
    // text keeps its leftmost characters.
    void SetFieldNumber(int n, double value);
    void SetFieldInteger(int n, std::int16_t value);
    void SetFieldLong(int n, std::int32_t value);

    // --- Dates --------------------------------------------------------------
    // D fields hold YYYYMMDD with the real year.
    std::string FieldDateText(int n) const; // MM/DD/YY
    DayNumber FieldDate(int n) const;
    // MM?DD?YY, the year read through the two-digit window (60..99 -> 19xx).
    void SetFieldDateText(int n, const std::string& text);
    void SetFieldDate(int n, DayNumber day);

    // --- Memos --------------------------------------------------------------
    // The memo block stored in field n (0 for blank, "0", or no memo file).
    std::int32_t FieldMemoBlock(int n) const;
    // Stores a memo block number; 0 is written as blanks (no memo).
    void SetFieldMemo(int n, std::int32_t block);
    // Bytes from the start of block up to and including its first 0x1A; 0 for
    // block 0, a block outside the memo file, or a table without memo file.
    std::int32_t MemoLength(std::int32_t block);
    // The memo text (end mark and a 0x00 before it dropped); "" for no memo.
    std::string ReadMemo(std::int32_t block);
    // Writes text as the memo that was at block (0: none) and returns the
    // block where it now starts; on a failed write the old block is returned
    // and LastWriteStatus() is set.
    std::int32_t WriteMemo(std::int32_t block, const std::string& text);

    // --- Searches (move the cursor) -----------------------------------------
    bool Contains(const std::string& text);
    std::int32_t Locate(int n, std::int32_t startRecord, const std::string& text);
    bool FindLong(int n, std::int32_t value, bool continueSearch);
    bool FindNummer(std::int32_t value, bool continueSearch);
    std::int32_t CurrentNummer();
    std::int32_t NextFreeNummer(std::int32_t start);

    // Key text of the record buffer: terms joined by "+", each a field name
    // (its bytes as stored) or a "quoted" literal; others report 601.
    virtual std::string KeyValue(const std::string& expression);

    // --- Indexes (DbfTableIndexing.cpp) ---------------------------------------
    // Index files are named by bare file bases (field names as a rule): one
    // that IndexFilePath refuses is reported and names no index, and SetOrder
    // then leaves the table in record order.
    //
    // Orders are kept: the index SetOrder built stays open when another
    // order is set, outside the sixteen slots, and every write keeps it
    // current (as it keeps the controlling index), until the table is
    // closed or packed. SetOrder of an order kept as built (DbfIndex::
    // AsBuilt) takes that index up again instead of building it, which
    // gives the order a build would give. An index opened from a file is
    // never taken up so: other programs may have changed the table.
    // progress, when given, hears the records done while an index is built.
    using IndexProgress = std::function<void(std::int32_t done)>;
    void SetOrder(int n, const IndexProgress& progress = {});
    // An index on field n kept beside the controlling one (built now unless
    // one is kept or controlling already), so that FindLong on that field
    // never walks the table and a later SetOrder(n) costs no build. Leaves
    // the table on its first record when it builds.
    void KeepOrder(int n, const IndexProgress& progress = {});
    // The kept indexes, for checks: the file names.
    std::vector<std::string> KeptOrderFiles() const;
    void BuildIndex(const std::string& fileBase, const std::string& expression, const IndexProgress& progress = {});
    void OpenIndexes(const std::string& list);
    // Where the index file fileBase + ".NDX" lies: the table's directory plus
    // fileBase, which must be a plain file name (IsPlainFileName); "" when it
    // is not, so a name read from a table never reaches another directory.
    std::string IndexFilePath(const std::string& fileBase) const;

    // --- Packing (DbfTablePacking.cpp) ----------------------------------------
    void Pack();
    void DeleteAll();

    // --- Readable state -----------------------------------------------------
    const std::string& FileName() const { return fileName_; }
    const std::string& MemoFileName() const { return memo_.FileName(); }
    const std::string& BaseName() const { return baseName_; }
    TableState State() const { return state_; }
    bool IsOpen() const { return state_ != TableState::Closed; }
    std::int32_t RecordCount() const { return recordCount_; }
    std::int32_t RecordNo() const { return recordNo_; }
    bool IsDeleted() const { return isDeleted_; }
    bool AtEnd() const { return atEnd_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }
    const std::vector<DbfField>& Fields() const { return fields_; }
    std::uint16_t RecordLength() const { return recordLength_; }
    std::uint16_t HeaderLength() const { return headerLength_; }
    bool HasMemo() const { return hasMemo_; }
    const std::array<unsigned char, dbf::HeaderSize>& Header() const { return header_; }
    const std::vector<unsigned char>& RecordBuffer() const { return recordBuffer_; }
    std::vector<unsigned char>& RecordBuffer() { return recordBuffer_; }
    bool IndexActive() const { return indexes_.IsActive(); }
    // The controlling index, or nullptr while the table is in record order.
    DbfIndex* ControllingIndex() const { return indexes_.Controlling(); }
    DbfIndex* Index(int slot) const { return indexes_.Slot(slot); } // slot 0..15
    // 0 or the errno value of the last write that failed (cleared by a
    // successful Append/Update/WriteRecord/Delete/WriteMemo).
    int LastWriteStatus() const { return lastWriteStatus_; }

protected:
    // FindLong from the first record when the controlling index orders by
    // field n (a number field): the matches lie in a small key range, so the
    // index is sought instead of walked. The result, the cursor and the
    // record buffer are those of the walk. Empty when the index cannot answer.
    std::optional<bool> FindLongThroughIndex(int n, std::int32_t value);
    // FindLong from the first record through the lookup index on field n (a
    // private number index outside the index slots, built on first use):
    // answers when no live record or exactly one matches, which the walk in
    // any order would find as well. Empty when the walk has to decide.
    std::optional<bool> FindLongThroughLookup(int n, std::int32_t value);
    // The live records whose field n reads as value, in key order, among the
    // entries of the number index on field n; at most `wanted` of them. The
    // index cursor stays on the last one collected. False when a record
    // cannot be read. Reads the records into the buffer.
    bool CollectNumberMatches(DbfIndex& index, int n, std::int32_t value, std::size_t wanted,
                              std::vector<std::int32_t>& matches);
    // Locate in an order on field n (a character field whose whole bytes are
    // the key): the same walk over the index entries' keys, without reading
    // the records passed. Empty when the index cannot answer so.
    std::optional<std::int32_t> LocateThroughIndex(int n, std::int32_t startRecord, const std::string& text);
    // The number index on field n that searches may trust: the controlling
    // index when this object built it (withControlling), a kept order on the
    // field, or the lookup index, built now when there is none. nullptr when
    // none can be had.
    DbfIndex* NumberIndexFor(int n, bool withControlling);
    // Stops using an index NumberIndexFor gave that disagreed with the table.
    void DistrustNumberIndex(DbfIndex* numbers);
    // NextFreeNummer by walking the keys of a trusted NUMMER index from start
    // on, reading only the records whose number is a candidate; the cursor
    // as the walk leaves it. Empty when no such index can answer.
    std::optional<std::int32_t> NextFreeNummerThroughIndex(std::int32_t start);
    // Whether record n is deleted, from the deleted records noted by the
    // last pass over the whole table (an index build or a scan) and every
    // write since; empty when no such pass has been made since Open.
    std::optional<bool> KnownDeleted(std::int32_t n) const;
    // Notes record n's deletion state after a write or while a whole pass
    // reads the records.
    void NoteDeletion(std::int32_t n, bool deleted);
    // Builds the lookup index on field n from the records on disk; false (and
    // no lookup) when the file cannot be written.
    bool BuildLookup(int n);
    // Closes the lookup index and removes its file; nothing without one.
    void ReleaseLookup() { indexes_.ReleaseLookup(); }
    // Keeps the lookup index in step with record n just written (passed as
    // for IndexUpdate; oldKey: field bytes the record had before a rewrite).
    void UpdateLookup(std::int32_t n, std::int32_t passed, const std::string& oldKey);

    // An index build's fill: one entry per record (deleted ones too) in
    // record order, the records read BuildReadBytes at a time.
    static constexpr std::int64_t BuildReadBytes = 256 * 1024;
    void FillIndex(DbfIndex& index, const std::string& expression, const IndexProgress& progress = {});
    // The key type and length of a new index on expression (every term a
    // field); false, with the engine's 601 reported, when a term is not one.
    bool IndexKeyOf(const std::string& expression, char& keyType, int& keyLength);
    // A new index on field `name`, built from the records and committed;
    // nullptr when it cannot be written.
    std::unique_ptr<DbfIndex> BuildKeptOrder(const std::string& name, const IndexProgress& progress);
    void ReleaseKeptOrders() { indexes_.ReleaseKept(); }
    // Keeps the kept orders in step with record n just written (passed as
    // for IndexUpdate; oldKeys: each kept index's key of the record before a
    // rewrite). One that cannot follow is dropped.
    void UpdateKeptOrders(std::int32_t n, std::int32_t passed, const std::vector<std::string>& oldKeys);
    // Closes and releases every index slot; IndexActive := false.
    void ReleaseIndexes() { indexes_.ReleaseSlots(); }
    // Reads record n (1..RecordCount) into the buffer; false when it cannot
    // be read whole. RecordNo and IsDeleted follow a successful read.
    bool ReadRecord(std::int32_t n);
    // ReadRecord through the controlling index: finds record n's entry by the
    // record's key (no walk from the first entry); false, with the buffer as it
    // was, when the index has no entry for it.
    bool ReadRecordThroughIndex(DbfIndex& index, std::int32_t n);
    // Writes bytes 4..7 of the header (the record count) to the data file.
    bool WriteHeaderRecordCount();
    // Field n's bytes in the buffer, nullptr outside 1..FieldCount.
    const DbfField* FieldAt(int n) const;
    // What does not match between the header, the data file and the memo
    // file (DbfTableDamage.cpp); "" for a sound table.
    std::string FindDamage();
    // Called by Open: tells the user once about a damaged table and where its
    // files will be kept.
    void NoteDamage();
    // Called before every write: copies a damaged table's files aside the
    // first time. False (and nothing may be written) when the copy failed.
    bool KeepDamagedFiles();
    // Pack's first step: the packed data and memo files written under their
    // temporary names, synced and closed; the table's own files are only read.
    // head gets the packed header area, kept the number of records kept.
    // False when a step failed, with its errno value in status (0 when none).
    bool WritePackedCopy(const PackFileNames& names, std::vector<unsigned char>& head, std::int32_t& kept, int& status);
    // Pack's last step, once the copy is committed: puts the packed files in
    // place of the old ones and reopens them, on the last kept record.
    void TakeUpPackedCopy(const PackFileNames& names, const std::vector<unsigned char>& head, std::int32_t kept,
                          std::int32_t oldCount);

    std::string baseName_;
    std::string fileName_; // baseName + ".DBF"
    BufferedFile dataFile_;
    MemoFile memo_; // baseName + ".DBT", open while the table is when it has memo fields
    std::array<unsigned char, dbf::HeaderSize> header_{};
    TableState state_ = TableState::Closed;
    std::int32_t recordCount_ = 0;
    std::uint32_t headerRecordCount_ = 0; // as the header said when the table was read
    bool damageNoted_ = false;
    // Files of a damaged table still to be copied aside: (file, copy).
    std::vector<std::pair<std::string, std::string>> damageCopies_;
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
    std::vector<DbfField> fields_;
    std::vector<std::string> fieldNames_;
    std::int32_t recordNo_ = 0;
    std::vector<unsigned char> recordBuffer_;
    // The buffer as it was before a positioning through the index, kept in
    // case the index has no entry for the record; reused, never shrunk.
    std::vector<unsigned char> savedBuffer_;
    bool isDeleted_ = false;
    bool atEnd_ = false;
    // The slots, the orders built by SetOrder or KeepOrder and kept current
    // by every write, and the scratch number index for FindLong in another
    // order (never in the slots, so orders and index lists never see it;
    // rebuilt on first use, dropped whenever it might be stale).
    IndexSet indexes_;
    bool hasMemo_ = false;
    bool usable_ = false;
    int lastWriteStatus_ = 0;
    // The deleted records in record order, when deletedKnown_: learned by a
    // pass over the whole table, kept by every write, forgotten by Open,
    // Close and Pack. NextFreeNummer needs no record reads with it.
    std::vector<std::int32_t> deletedRecords_;
    bool deletedKnown_ = false;
    // The last answer of NextFreeNummerThroughIndex: every number from
    // freeFrom_ up to freeAnswer_ (exclusive) is taken. Forgotten with the
    // deletions and by every write.
    std::int64_t freeFrom_ = 0;
    std::int64_t freeAnswer_ = 0;
    void ForgetTableFacts();
};

} // namespace orvita
