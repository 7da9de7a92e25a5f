#pragma once

// One open dBASE III index file (".NDX") with its cursor. The table owns up to
// sixteen of these; the first one controls the order, and the table's cursor
// moves and record writes go through it.
//
// Layout (pages of 512 bytes, page p at 512 * p, integers little-endian) is
// written down in NdxFormat.h; key preparation and order in NdxKey.h.
//
// Contract worth knowing:
// - Every page write goes to the file at once, except while an index created
//   with IndexPlacement::OnCommit is being filled: nobody reads its scratch
//   file before Commit, so its pages are held in memory and written in one
//   pass by Commit (a build then costs no write per key). Reads go through a
//   write-through page cache of bounded size (IndexPageCache.h) in front of
//   the file's 16384-byte read buffer; only this object writes the file, so
//   the cache never differs from it. Where entries and pages were last seen
//   is kept as hints (RecordLeafHints.h, the cache's parent notes), checked
//   against the pages whenever one is used.
// - A damaged file never makes an operation crash or hang: a page that does
//   not make sense, a child pointer outside the file, a descent deeper than
//   the 26-level path stack or a walk longer than the file can hold entries
//   ends the operation as "nothing found" / AtEnd.
// - Indexes we create cut character keys to 127 bytes (see NdxFormat.h).
//   CurrentKey holds the full key of the file, whatever its length.

#include "engine/BufferedFile.h"
#include "engine/IndexPageCache.h"
#include "engine/NdxFormat.h"
#include "engine/RecordLeafHints.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvita {

// Where a new index file goes: AtOnce puts the fresh file in place of the
// old one as soon as it holds an empty index; OnCommit keeps it under a
// scratch name beside the old one until Commit, so that a build interrupted
// by a kill or a failed write leaves the old index as it was.
enum class IndexPlacement { AtOnce, OnCommit };

class IndexEntrySort;

class DbfIndex {
public:
    DbfIndex();
    ~DbfIndex();
    DbfIndex(const DbfIndex&) = delete;
    DbfIndex& operator=(const DbfIndex&) = delete;

    // Creates fileBase + ".NDX" empty for the given key (header page 0 and an
    // empty root leaf page 1) and leaves it open. keyType: 'N'/'D' numeric
    // (key length 8), anything else character (cut to 127 bytes). False when
    // the file cannot be written or the key length is below 1.
    // The file is written fresh under a scratch name beside the target
    // (BufferedFile::Rewrite) and renamed over it, so a link in its place is
    // replaced, never written through; a rebuilt index keeps the old file's
    // mode. With OnCommit the rename waits for Commit; closing the index
    // before that removes the scratch file and leaves the old index.
    bool Create(const std::string& fileBase, const std::string& expression, char keyType, int keyLength,
                IndexPlacement placement = IndexPlacement::AtOnce);

    // Puts an index created with OnCommit in place: handed to the disk, then
    // renamed over fileBase + ".NDX". False when a write failed since Create
    // or a step fails: the scratch file is then removed and the index closed.
    // True without effect for an index already in place.
    bool Commit();

    // Opens fileBase + ".NDX"; false when it is missing or its header is not
    // a usable index header.
    bool Open(const std::string& fileBase);

    // Closes the file and releases the object's buffers.
    void CloseIndex();

    // Record number of the first entry whose key equals key, 0 when there is
    // none; the cursor is left on the first entry not smaller than key.
    std::int32_t IndexSeek(const std::string& key);

    // IndexSeek, and the record of the entry the cursor is left on (the first
    // entry not smaller than key, CurrentKey and CurrentRecord set to it);
    // 0 when every key is smaller.
    std::int32_t SeekNotSmaller(const std::string& key);

    // -3 first, -4 last, -1 next, -2 previous in key order; sets AtEnd at
    // either end. Returns the record number at the cursor.
    std::int32_t IndexSkip(int code);

    // From the cursor's entry on in key order, the first entry pass refuses
    // (given the entry's key bytes and record): true with the cursor on it,
    // false when the walk ran off the last entry (AtEnd) or the index ended
    // it. Reads each leaf's entries where they lie, so a long walk costs one
    // page view per leaf, not a step per entry.
    bool SkipWhile(const std::function<bool(const unsigned char* key, std::int32_t record)>& pass);

    // Puts the cursor on the entry of that record by walking from the first
    // entry (true when found). Use the overload below when the record's key
    // is known: it gives the same result without the walk.
    bool IndexFind(std::int32_t recordNo);

    // The same result as IndexFind(recordNo), found by the record's key text
    // (KeyValue of the record as it is on disk): enters at the leaf where the
    // record's entry was last seen when the pages confirm it, else seeks the
    // first equal key and steps over the equal keys to the record's entry.
    // Falls back to the walk when the key does not lead to the record (a
    // stale or damaged index). In an index with more than one entry for the
    // record (damaged) it may settle on another of them than the walk.
    bool IndexFind(std::int32_t recordNo, const std::string& key);

    // Keeps the index in step with a written record: recordNo equal to
    // passedRecordNo means an existing record was rewritten; a negative
    // passedRecordNo (while building) skips re-positioning the cursor.
    void IndexUpdate(const std::string& key, std::int32_t recordNo, std::int32_t passedRecordNo);

    // Filling an index just created with IndexPlacement::OnCommit from the
    // records in number order, in place of an IndexUpdate per record:
    // AddBuildEntry once per record, then FinishBuild. The entries get the
    // order those inserts would give them (equal keys as the insert rule
    // places them) and go to the file in one pass, pages filled in key
    // order; memory stays bounded, many entries being sorted through a
    // scratch file beside the index. False when a write failed.
    void AddBuildEntry(std::string_view keyText, std::int32_t recordNo);
    bool FinishBuild();
    // The memory a build sorts its entries in before they go to its scratch
    // file (4 MB unless set).
    void SetBuildSortBytes(std::size_t bytes) { buildSortBytes_ = bytes; }

    const std::string& FileName() const { return fileName_; }
    const std::string& Expression() const { return expression_; }
    bool AtEnd() const { return atEnd_; }
    std::int32_t CurrentRecord() const { return currentRecord_; }
    const std::string& CurrentKey() const { return currentKey_; }
    bool IsNumeric() const;
    int KeyLength() const;
    bool IsOpen() const { return file_.IsOpen(); }
    // Hands the index's written pages to the disk (an index still being
    // built is synced by Commit). Returns 0 or an errno value.
    int Sync();
    // Whether a page or header write failed since Create/Open: the file may
    // then lack entries or hold half-written pages.
    bool WriteFailed() const { return writeFailed_; }

    // Whether the entries stand as a fresh build over the records would
    // put them: true for an index created by this object and filled in
    // record order, kept while the only changes are additions of records
    // numbered after all others and rewrites that leave a key as it was
    // (a build would meet them the same way). A key that changes, a removed
    // entry or a failed write ends it. An opened file never counts (another
    // program may have changed the table since); MarkAsBuilt says so for a
    // file this program has just built and opened again.
    bool AsBuilt() const { return asBuilt_ && !writeFailed_; }
    // highestRecord: the highest record number among the entries.
    void MarkAsBuilt(std::int32_t highestRecord) {
        asBuilt_ = true;
        highestRecord_ = highestRecord;
    }

    // Header values as used (for checks and tests).
    std::uint32_t RootPage() const { return root_; }
    std::uint32_t NextFreePage() const { return nextFree_; }
    int MaxKeys() const { return maxKeys_; }

private:
    struct Level {
        std::uint32_t page = 0;
        std::int32_t position = 0; // entry followed or current, from 1
        std::int32_t count = 0;    // keys of a leaf, keys + 1 of an interior page
        bool interior = false;
    };

    // One page plus room for the entries of an overflowing page, for any
    // entry size a header may give.
    static constexpr int PageBufferSize = 4 + 3 * ndx::EntryArea;
    using PageImage = std::array<unsigned char, PageBufferSize>;

    // Page access.
    bool readPage(std::uint32_t page, unsigned char* dest);
    // While a walk reads the leaves one after another (readAhead_), a miss
    // reads ReadAheadPages pages from page on into the cache at once; false
    // when that read fails (the page is then read alone).
    static constexpr std::uint32_t ReadAheadPages = 32;
    bool readAhead_ = false;
    bool readAheadInto(std::uint32_t page, unsigned char* dest);
    // The page's bytes to read, in its cache slot or a scratch copy; valid
    // until the next page access. nullptr when the page cannot be read.
    const unsigned char* viewPage(std::uint32_t page);
    bool writePage(std::uint32_t page, const unsigned char* src);
    bool writeHeader();
    bool followable(std::uint32_t page) const;
    bool pageShape(const unsigned char* page, int& keys, bool& interior) const;
    // Entry i (from 1) of a page.
    unsigned char* entry(unsigned char* page, int i) const {
        return page + ndx::PageEntries + static_cast<std::ptrdiff_t>(i - 1) * entrySize_;
    }
    const unsigned char* entry(const unsigned char* page, int i) const {
        return page + ndx::PageEntries + static_cast<std::ptrdiff_t>(i - 1) * entrySize_;
    }

    // Cursor.
    void resetCursor();
    // Pushes page onto the path below the current level and gives its bytes
    // where they lie (valid until the next page access); nullptr when the
    // path is full or the page cannot be read or makes no sense.
    const unsigned char* pushPage(std::uint32_t page, int& keys, bool& interior);
    std::int32_t descendEdge(std::uint32_t page, bool toLast);
    std::int32_t stepNext();
    std::int32_t stepPrev();
    std::int32_t refreshCurrent();
    bool walkBudgetLeft();
    // Steps forward from the cursor's entry, reading each leaf's entries where
    // they lie, to the first entry stop(entry bytes) accepts: true with the
    // cursor on it, false when the walk ran off the last entry (AtEnd, as
    // IndexSkip(-1) leaves it) or the index ended it.
    template <typename Stop> bool stepUntil(Stop stop);
    // The record's entry by its prepared key: through the leaf hint, or by
    // seeking the first equal key and passing the equal keys to the record's
    // entry. False when neither leads there.
    bool findByKey(std::int32_t recordNo, const std::string& prepared);
    bool enterThroughHint(std::int32_t recordNo, const std::string& prepared);
    // From the seek's entry past the entries whose keys are byte-identical to
    // prepared: where a new equal key goes.
    void passIdenticalKeys(const std::string& prepared);
    void noteLeafEntries(std::uint32_t page, const unsigned char* bytes);
    // Where a new key identical to prepared goes, found from the entry last
    // inserted under it instead of walking the run of identical keys from
    // its start: true with the cursor where the walk would leave it.
    bool enterAfterLastIdentical(const std::string& prepared);
    // The key under which runEnds_ files prepared: the same for all keys the
    // order holds equal; "" when there is none (a NaN).
    std::string runKey(const std::string& prepared) const;
    bool walkFind(std::int32_t recordNo);

    // Keys.
    std::string prepare(const std::string& keyText) const;
    int compareAt(const unsigned char* entryKey, const std::string& prepared) const;
    bool identicalAt(const unsigned char* entryKey, const std::string& prepared) const;
    std::int32_t seekPrepared(const std::string& prepared);

    // Changes.
    void insertPrepared(const std::string& prepared, std::int32_t recordNo);
    bool splitLevel(int level, PageImage& page, int usable);
    void deleteAtCursor();
    void removeEntry(int level, PageImage& page);
    void replaceBoundingKey(int level, const unsigned char* key);

    std::string fileName_;
    bool awaitingCommit_ = false; // file_ is the scratch file of an OnCommit build
    std::array<unsigned char, ndx::PageSize> header_{};
    BufferedFile file_;
    std::array<Level, ndx::MaxLevels> path_{};
    int level_ = 0;
    // The cursor's leaf. Its room past the page's 512 bytes is zero between
    // operations: only an insert into a full page writes there, and the split
    // that follows clears everything after the entries that stay, as removing
    // an entry does.
    std::unique_ptr<PageImage> pageBuffer_;
    std::unique_ptr<PageImage> scratch_; // pages read past the cache by viewPage
    std::int32_t currentEntry_ = 0;      // position of the cursor's entry in pageBuffer_
    std::string currentKey_;
    std::int32_t currentRecord_ = 0;
    std::string expression_;
    bool atEnd_ = false;
    bool writeFailed_ = false;
    bool asBuilt_ = false;
    std::int32_t highestRecord_ = 0; // of the entries inserted while as built

    std::uint32_t root_ = 0;
    std::uint32_t nextFree_ = 0;
    std::uint32_t filePages_ = 0; // pages present in the file
    int keyLength_ = 0;
    int maxKeys_ = 0;
    int entrySize_ = 0;
    bool numeric_ = false;
    // Steps since the last absolute positioning; a valid file cannot need more
    // than pages * maximum keys of them.
    std::int64_t steps_ = 0;
    IndexPageCache cache_;
    // The pages of an OnCommit build not yet in the file (index = page
    // number; empty where none was written) and the page each was last
    // entered from; empty outside such a build.
    using PageBytes = std::array<unsigned char, ndx::PageSize>;
    std::vector<std::unique_ptr<PageBytes>> pendingPages_;
    std::vector<std::uint32_t> pendingParents_;
    bool deferWrites_ = false;
    bool writePendingPages();
    void noteParent(std::uint32_t page, std::uint32_t parent);
    std::uint32_t parentOf(std::uint32_t page) const;
    RecordLeafHints leafHints_;
    // The entries of a build by AddBuildEntry until FinishBuild.
    std::unique_ptr<IndexEntrySort> building_;
    std::int32_t buildHighest_ = 0;
    std::size_t buildSortBytes_ = std::size_t{4} << 20;
    // FinishBuild's passes: the sorted entries into full pages, bottom up.
    class PageLoader;
    bool loadSorted(IndexEntrySort& sorted, bool watchSpellings, bool& mixedSpellings);
    bool rankSpellings(IndexEntrySort& sorted, IndexEntrySort& ranked);
    // For an index created by this object: per class of equal keys, the key
    // and record of the entry inserted last. That entry ends the run of
    // identical keys at the front of its equal keys (where the insert rule
    // put it), as long as no key of the class but another spelling was
    // inserted since (the entry is then replaced) and nothing was removed
    // (all are dropped) or failed to be written (no more are kept). So
    // building over many equal names never walks their runs again.
    struct RunEnd {
        std::string prepared;
        std::int32_t record = 0;
    };
    std::unordered_map<std::string, RunEnd> runEnds_;
    bool runEndsUsable_ = false;
};

} // namespace orvita
