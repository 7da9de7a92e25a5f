/*
 * Creates, opens and commits an index file of fixed-size pages and moves those pages between disk
 * and memory. Page 0 is the header; the tree pages start at 1. An index created for a later commit
 * collects its pages in pendingPages_ under a temporary file name, and Commit writes, syncs and
 * renames it; otherwise writes go to the file at once and reads pass through cache_. deferWrites_
 * selects between these two paths in the page and parent methods, while awaitingCommit_ says that
 * the file still has its temporary name. A failed write sets writeFailed_, which makes Commit give
 * up.
 */
#include "engine/DbfIndex.h"
#include "util/Texts.h"

#include "engine/FileCommit.h"
#include "engine/IndexEntrySort.h"
#include "engine/LittleEndian.h"
#include "engine/NdxKey.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace orvita {

using namespace ndx;
namespace le = little_endian;

namespace {
// Read buffer for BufferedFile, 16384 bytes or 32 pages. Open's header read goes through it, while
// readPage passes it by with ReadDirect.
constexpr std::uint16_t IndexReadBuffer = 16384;

} // namespace

DbfIndex::DbfIndex() = default;
DbfIndex::~DbfIndex() { CloseIndex(); }

bool DbfIndex::IsNumeric() const { return numeric_; }
int DbfIndex::KeyLength() const { return keyLength_; }

// Returns the object to its empty state; Create and Open call it first, and also to clean up after
// a failure. An index still awaiting its commit is thrown away with its scratch file, so a caller
// that wants to keep it must call Commit before closing. writeFailed_ is left as it is, so a
// failure can still be seen afterwards.
void DbfIndex::CloseIndex() {
    if (awaitingCommit_) {
        const std::string scratch = file_.Name();
        file_.Close();
        RemoveFile(scratch);
        awaitingCommit_ = false;
    }
    file_.Close();
    cache_.Release();
    pendingPages_.clear();
    pendingPages_.shrink_to_fit();
    pendingParents_.clear();
    pendingParents_.shrink_to_fit();
    deferWrites_ = false;
    leafHints_.Release();
    building_.reset();
    buildHighest_ = 0;
    pageBuffer_.reset();
    scratch_.reset();
    header_.fill(0);
    runEnds_.clear();
    runEndsUsable_ = false;
    root_ = nextFree_ = filePages_ = 0;
    keyLength_ = maxKeys_ = entrySize_ = 0;
    numeric_ = false;
    expression_.clear();
    resetCursor();
}

// Without this, a position taken in one index would be applied to the pages of the next.
void DbfIndex::resetCursor() {
    level_ = 0;
    currentEntry_ = 0;
    currentRecord_ = 0;
    currentKey_.clear();
    atEnd_ = false;
    steps_ = 0;
}

// Builds header and empty root page under a temporary name, so an index already standing under the
// final name stays untouched until the rename. AtOnce renames before returning; OnCommit leaves
// that to Commit and holds later pages in memory.
bool DbfIndex::Create(const std::string& fileBase, const std::string& expression, char keyType, int keyLength,
                      IndexPlacement placement) {
    CloseIndex();
    writeFailed_ = false;
    // Dates are stored as numbers as well, so for 'N' and 'D' the keyLength passed in is ignored.
    const bool numeric = keyType == 'N' || keyType == 'D';
    const int length = numeric ? NumericKeyLength : std::min(keyLength, MaxCreatedKeyLength);
    if (length < 1)
        return false;
    fileName_ = fileBase + ".NDX";
    file_.Assign(TemporaryNameFor(fileName_), IndexReadBuffer);
    if (file_.Rewrite(1) != 0) {
        file_.Close();
        return false;
    }
    // Set for both placements at first, so that CloseIndex removes the scratch file if one of the
    // following steps fails.
    awaitingCommit_ = true;
    file_.KeepModeOf(fileName_);
    header_.fill(0);
    // Page 1 is the empty root and page 2 the next one to hand out, matching the two pages written
    // below.
    le::WriteU32(&header_[HeaderRoot], 1);
    le::WriteU32(&header_[HeaderNextFree], 2);
    le::WriteU16(&header_[HeaderKeyLength], static_cast<std::uint16_t>(length));
    le::WriteU16(&header_[HeaderMaxKeys], static_cast<std::uint16_t>(MaxKeysFor(length)));
    le::WriteU16(&header_[HeaderKeyType], numeric ? KeyTypeNumeric : KeyTypeCharacter);
    le::WriteU16(&header_[HeaderEntrySize], static_cast<std::uint16_t>(length + EntryOverhead));
    // Keep at least one terminating zero byte.
    std::memcpy(&header_[HeaderExpression], expression.data(),
                std::min<std::size_t>(expression.size(), HeaderExpressionSize - 1));
    const std::array<unsigned char, PageSize> emptyPage{};
    // The file was opened with record size 1, so positions and counts are bytes: the header goes
    // to 0, the root to PageSize.
    if (file_.WriteAt(0, header_.data(), PageSize).status != 0 ||
        file_.WriteAt(PageSize, emptyPage.data(), PageSize).status != 0 ||
        (placement == IndexPlacement::AtOnce && file_.RenameOver(fileName_) != 0)) {
        CloseIndex();
        return false;
    }
    awaitingCommit_ = placement == IndexPlacement::OnCommit;
    root_ = 1;
    nextFree_ = 2;
    filePages_ = 2;
    keyLength_ = length;
    maxKeys_ = MaxKeysFor(length);
    entrySize_ = length + EntryOverhead;
    numeric_ = numeric;
    // Read back from the header so that expression_ holds what Open would find there, shortened
    // and trimmed alike. The terminating zero kept above ends this string.
    std::string stored(reinterpret_cast<const char*>(&header_[HeaderExpression]));
    expression_ = TrimBlanks(stored.substr(0, ExpressionReadLength));
    pageBuffer_ = std::make_unique<PageImage>();
    scratch_ = std::make_unique<PageImage>();
    cache_.Reset();
    leafHints_.Reset();
    resetCursor();
    runEndsUsable_ = true; // every entry is one this object inserts
    asBuilt_ = true;
    highestRecord_ = 0;
    deferWrites_ = awaitingCommit_;
    // Enters the root among the pending pages: noteParent ignores a page that has no pending
    // image.
    if (deferWrites_)
        writePage(1, emptyPage.data());
    return true;
}

// Before the commit there is nothing to do, because Commit syncs the file itself just before its
// rename.
int DbfIndex::Sync() { return !file_.IsOpen() || awaitingCommit_ ? 0 : file_.Sync(); }

// For an index that is already in place this only tells whether it is open.
bool DbfIndex::Commit() {
    if (!awaitingCommit_)
        return file_.IsOpen();
    // The order matters: all pages and the header are written, then synced, and only then does the
    // file take its final name. A failure at any step discards the scratch file and leaves the
    // file under the final name as it was.
    if (writeFailed_ || !writePendingPages() || file_.Sync() != 0 || file_.RenameOver(fileName_) != 0) {
        CloseIndex();
        return false;
    }
    awaitingCommit_ = false;
    // The rename is a change to the directory, which the sync of the file does not cover.
    SyncDirectoryOf(fileName_);
    return true;
}

// On success runEndsUsable_ stays false, as CloseIndex left it, because the entries here were not
// all inserted by this object.
bool DbfIndex::Open(const std::string& fileBase) {
    CloseIndex();
    writeFailed_ = false;
    asBuilt_ = false;
    fileName_ = fileBase + ".NDX";
    if (!BufferedFile::Exists(fileName_))
        return false;
    file_.Assign(fileName_, IndexReadBuffer);
    if (file_.Reset(1) != 0) {
        file_.Close();
        return false;
    }
    const std::int64_t size = file_.Size();
    if (size < PageSize || file_.ReadAt(0, header_.data(), PageSize).records != PageSize) {
        CloseIndex();
        return false;
    }
    const std::uint32_t root = le::ReadU32(&header_[HeaderRoot]);
    const std::uint32_t nextFree = le::ReadU32(&header_[HeaderNextFree]);
    const int keyLength = le::ReadU16(&header_[HeaderKeyLength]);
    const int maxKeys = le::ReadU16(&header_[HeaderMaxKeys]);
    const int keyType = le::ReadU16(&header_[HeaderKeyType]);
    const int entrySize = le::ReadU16(&header_[HeaderEntrySize]);
    // Rounds up, so a cut-off last page still counts: 1100 bytes give 3 pages of 512. readPage
    // fills the absent part with zeros.
    const std::int64_t pages = (size + PageSize - 1) / PageSize;
    // A header must describe pages that can hold its entries, and a root the
    // file really has; anything else is a damaged or foreign file.
    const bool sane = keyLength >= 1 && entrySize >= keyLength + EntryOverhead && entrySize <= EntryArea &&
                      maxKeys >= 1 && maxKeys <= EntryArea / entrySize &&
                      (keyType == KeyTypeCharacter || (keyType == KeyTypeNumeric && keyLength == NumericKeyLength)) &&
                      root >= 1 && root < pages && nextFree >= 2 && pages <= 0xFFFFFFFFLL;
    // The page limit checked above keeps the cast to 32 bits below exact, and the bound on maxKeys
    // keeps a full page's entries within EntryArea.
    if (!sane) {
        CloseIndex();
        return false;
    }
    root_ = root;
    nextFree_ = nextFree;
    filePages_ = static_cast<std::uint32_t>(pages);
    keyLength_ = keyLength;
    maxKeys_ = maxKeys;
    entrySize_ = entrySize;
    numeric_ = keyType == KeyTypeNumeric;
    const char* text = reinterpret_cast<const char*>(&header_[HeaderExpression]);
    // The text comes from the file and may lack a terminating zero, so the search for its end is
    // bounded.
    std::string stored(text, strnlen(text, ExpressionReadLength));
    expression_ = TrimBlanks(stored);
    pageBuffer_ = std::make_unique<PageImage>();
    scratch_ = std::make_unique<PageImage>();
    cache_.Reset();
    leafHints_.Reset();
    resetCursor();
    return true;
}

// Ends the deferred phase. Pages 1, 2, 3 and 5 pending give two writes, 1536 bytes at offset 512
// and 512 bytes at 2560, followed by the header with the final root_ and nextFree_. A second call
// finds deferWrites_ false and returns true without writing.
bool DbfIndex::writePendingPages() {
    if (!deferWrites_)
        return true;
    deferWrites_ = false;
    // Consecutive pages go out together, in runs of up to 256 KB.
    constexpr std::size_t RunPages = 512;
    std::vector<unsigned char> run;
    run.reserve(RunPages * PageSize);
    std::size_t first = 0;
    const auto flush = [&]() {
        if (run.empty())
            return true;
        const bool ok =
            file_
                .WriteAt(static_cast<std::int64_t>(first) * PageSize, run.data(), static_cast<std::int64_t>(run.size()))
                .status == 0;
        run.clear();
        return ok;
    };
    bool ok = true;
    for (std::size_t page = 1; page < pendingPages_.size() && ok; ++page) {
        const PageBytes* bytes = pendingPages_[page].get();
        // A gap in the page numbers or a full run ends the current write; flushing an empty run
        // does nothing, so several gaps in a row cost no writes.
        if (!bytes || run.size() == RunPages * PageSize) {
            ok = flush();
            if (!bytes)
                continue;
        }
        if (run.empty())
            first = page;
        run.insert(run.end(), bytes->begin(), bytes->end());
    }
    ok = ok && flush();
    le::WriteU32(&header_[HeaderRoot], root_);
    le::WriteU32(&header_[HeaderNextFree], nextFree_);
    ok = ok && file_.WriteAt(0, header_.data(), PageSize).status == 0;
    pendingPages_.clear();
    pendingPages_.shrink_to_fit();
    pendingParents_.clear();
    pendingParents_.shrink_to_fit();
    if (!ok)
        writeFailed_ = true;
    return ok;
}

void DbfIndex::noteParent(std::uint32_t page, std::uint32_t parent) {
    if (!deferWrites_) {
        cache_.NoteParent(page, parent);
        return;
    }
    // While writes are deferred, a page must go through writePage before its parent can be noted;
    // otherwise the note is dropped. Both vectors are always resized together, so one bound serves
    // for both.
    if (page < pendingParents_.size() && pendingPages_[page])
        pendingParents_[page] = parent;
}

std::uint32_t DbfIndex::parentOf(std::uint32_t page) const {
    if (!deferWrites_)
        return cache_.ParentOf(page);
    // 0 stands for no known parent; it cannot be mistaken for a tree page, since page 0 is the
    // header.
    return page < pendingParents_.size() ? pendingParents_[page] : 0;
}

// Guards page numbers taken from the file. filePages_ includes the header, so with filePages_ 2
// only page 1 may be followed.
bool DbfIndex::followable(std::uint32_t page) const { return page >= 1 && page < filePages_; }

// dest must have room for PageBufferSize bytes, not just one page. When false is returned the page
// is all zeros.
bool DbfIndex::readPage(std::uint32_t page, unsigned char* dest) {
    // Room past the page's 512 bytes is zero: an overflowing page grows into it.
    std::memset(dest + PageSize, 0, PageBufferSize - PageSize);
    if (!file_.IsOpen() || !followable(page)) {
        std::memset(dest, 0, PageSize);
        return false;
    }
    if (deferWrites_) {
        const PageBytes* pending = page < pendingPages_.size() ? pendingPages_[page].get() : nullptr;
        if (pending) {
            std::memcpy(dest, pending->data(), PageSize);
            return true;
        }
    } else if (const unsigned char* cached = cache_.Find(page)) {
        std::memcpy(dest, cached, PageSize);
        return true;
    }
    // Read-ahead puts its pages into cache_, which the deferred path does not use for its pages.
    if (readAhead_ && !deferWrites_ && readAheadInto(page, dest))
        return true;
    // One page straight from the file: the cache above is the buffer that
    // counts, and a 16 KB refill per miss would cost more than it saves once
    // the index outgrows the cache. A short read leaves zeros: the page then
    // holds what the file holds.
    const BufferedFile::Transfer t = file_.ReadDirect(static_cast<std::int64_t>(page) * PageSize, dest, PageSize);
    if (t.status != 0 && t.records == 0) {
        std::memset(dest, 0, PageSize);
        return false;
    }
    if (t.records < PageSize)
        std::memset(dest + t.records, 0, static_cast<std::size_t>(PageSize - t.records));
    if (!deferWrites_)
        cache_.Store(page, dest);
    noteLeafEntries(page, dest);
    return true;
}

bool DbfIndex::readAheadInto(std::uint32_t page, unsigned char* dest) {
    // readPage has already checked that page is below filePages_, so the subtraction cannot wrap.
    // For the last page count is 1 and the single read in readPage takes over.
    const std::uint32_t count = std::min<std::uint32_t>(ReadAheadPages, filePages_ - page);
    if (count < 2)
        return false;
    std::vector<unsigned char> run(static_cast<std::size_t>(count) * PageSize);
    const BufferedFile::Transfer t =
        file_.ReadDirect(static_cast<std::int64_t>(page) * PageSize, run.data(), static_cast<std::int64_t>(run.size()));
    if (t.status != 0 || t.records < PageSize)
        return false;
    // Whole pages only; the cache takes each as it takes a page read alone.
    const auto whole = static_cast<std::uint32_t>(t.records / PageSize);
    // Runs backwards so that the requested page is stored last, after the pages fetched along with
    // it. Pages already in the cache keep their present copy.
    for (std::uint32_t i = whole; i-- > 0;) {
        const unsigned char* bytes = run.data() + static_cast<std::size_t>(i) * PageSize;
        if (i > 0 && cache_.Find(page + i))
            continue;
        cache_.Store(page + i, bytes);
        noteLeafEntries(page + i, bytes);
    }
    std::memcpy(dest, run.data(), PageSize);
    return true;
}

// Avoids a copy where it can. The pointer leads into a pending page, the cache or scratch_, which
// a later miss overwrites, so use it before touching another page. Null means the page could not
// be read.
const unsigned char* DbfIndex::viewPage(std::uint32_t page) {
    if (!file_.IsOpen() || !followable(page))
        return nullptr;
    if (deferWrites_ && page < pendingPages_.size() && pendingPages_[page])
        return pendingPages_[page]->data();
    if (const unsigned char* cached = cache_.Find(page))
        return cached;
    if (!readPage(page, scratch_->data()))
        return nullptr;
    const unsigned char* cached = cache_.Find(page);
    return cached ? cached : scratch_->data();
}

bool DbfIndex::writePage(std::uint32_t page, const unsigned char* src) {
    if (deferWrites_) {
        // Pages may arrive in any order: writing page 5 while the vector holds 2 grows it to 6 and
        // leaves the slots between empty.
        if (page >= pendingPages_.size()) {
            pendingPages_.resize(static_cast<std::size_t>(page) + 1);
            pendingParents_.resize(static_cast<std::size_t>(page) + 1);
        }
        auto& pending = pendingPages_[page];
        if (!pending)
            pending = std::make_unique<PageBytes>();
        std::memcpy(pending->data(), src, PageSize);
        noteLeafEntries(page, src);
        // Makes the new page followable at once, although the file does not hold it yet.
        filePages_ = std::max(filePages_, page + 1);
        return true;
    }
    const BufferedFile::Transfer t = file_.WriteAt(static_cast<std::int64_t>(page) * PageSize, src, PageSize);
    if (t.status != 0) {
        writeFailed_ = true;
        runEnds_.clear();
        runEndsUsable_ = false;
        cache_.Drop(page); // the file may hold part of it: read it back next time
        return false;
    }
    cache_.Store(page, src);
    noteLeafEntries(page, src);
    filePages_ = std::max(filePages_, page + 1);
    return true;
}

// Records for each entry of a leaf which page holds its record number. It runs whenever a page is
// read from the file or written, so an entry that moved is noted again with its new page. Interior
// or malformed pages are skipped.
void DbfIndex::noteLeafEntries(std::uint32_t page, const unsigned char* bytes) {
    int keys = 0;
    bool interior = false;
    if (!pageShape(bytes, keys, interior) || interior)
        return;
    for (int i = 1; i <= keys; ++i)
        leafHints_.NoteLeaf(static_cast<std::int32_t>(le::ReadU32(entry(bytes, i) + EntryRecord)), page);
}

bool DbfIndex::writeHeader() {
    le::WriteU32(&header_[HeaderRoot], root_);
    le::WriteU32(&header_[HeaderNextFree], nextFree_);
    // Only the image in memory changes here; writePendingPages writes it out after the pages.
    if (deferWrites_)
        return true;
    if (file_.WriteAt(0, header_.data(), PageSize).status == 0)
        return true;
    writeFailed_ = true;
    runEnds_.clear();
    runEndsUsable_ = false;
    return false;
}

// A nonzero child in the first entry marks an interior page. False means the page cannot be used,
// and keys may then be unset.
bool DbfIndex::pageShape(const unsigned char* page, int& keys, bool& interior) const {
    const std::uint32_t count = le::ReadU32(page + PageKeyCount);
    interior = le::ReadU32(page + PageEntries + EntryChild) != 0;
    // Compared while still unsigned, so a damaged count such as 0xFFFFFFFF is refused instead of
    // becoming a negative int.
    if (count > static_cast<std::uint32_t>(maxKeys_))
        return false;
    keys = static_cast<int>(count);
    // An interior page needs the child pointer of its extra entry on the page.
    const int used = PageEntries + keys * entrySize_ + (interior ? 4 : 0);
    return used <= PageSize;
}

// Brings a key text into the stored form that compareAt and identicalAt expect; neither checks the
// length of what it is given.
std::string DbfIndex::prepare(const std::string& keyText) const {
    return numeric_ ? NumericKey(keyText) : CharacterKey(keyText, keyLength_);
}

int DbfIndex::compareAt(const unsigned char* entryKey, const std::string& prepared) const {
    const auto* key = reinterpret_cast<const unsigned char*>(prepared.data());
    if (numeric_)
        return CompareNumbers(DecodeNumber(entryKey), DecodeNumber(key));
    return CompareCharacterKeys(entryKey, key, keyLength_);
}

// Stricter than an ordering test for character keys: all keyLength_ bytes must match. Numbers are
// compared by decoded value, not by their bytes.
bool DbfIndex::identicalAt(const unsigned char* entryKey, const std::string& prepared) const {
    if (numeric_)
        return DecodeNumber(entryKey) == DecodeNumber(reinterpret_cast<const unsigned char*>(prepared.data()));
    return std::memcmp(entryKey, prepared.data(), static_cast<std::size_t>(keyLength_)) == 0;
}

} // namespace orvita
