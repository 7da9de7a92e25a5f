// Orders of a table: building an index from the records, opening index files,
// and finding a record's entry by its key.
//
// Index files lie in the table's own directory, named by a bare file base
// (as a rule a field name, which comes from the file): never a path of its
// own, so a table cannot make the engine write outside its directory, and the
// index never depends on the current directory.

#include "engine/DbfFormat.h"
#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "platform/FileSystem.h"
#include "util/Texts.h"

#include <algorithm>
#include <cstring>

namespace orvita {

namespace {
constexpr int FormulaError = 601;
constexpr int InvalidIndexFile = 901;

void reportUnusableName(const std::string& fileName, const std::string& fileBase) {
    ReportEngineMessage(fileName + "\r\nDer Name \"" + fileBase +
                            "\" kann keine Indexdatei benennen (er enth\xE4lt \"/\", \"\\\", \"..\" oder "
                            "Steuerzeichen); die Tabelle bleibt in Satzreihenfolge.",
                        WarningCaption);
}

} // namespace

std::string DbfTable::IndexFilePath(const std::string& fileBase) const {
    if (!IsPlainFileName(fileBase))
        return std::string();
    return DirectoryOf(baseName_) + fileBase;
}

void DbfTable::SetOrder(int n, const IndexProgress& progress) {
    if (n < 1 || n > FieldCount())
        n = 1;
    const std::string name = FieldName(n);
    // The order set last goes back among the kept ones; other slots go.
    indexes_.ReleaseSlotsKeepingOrder();
    const std::string path = IndexFilePath(name);
    std::unique_ptr<DbfIndex> kept = path.empty() ? nullptr : indexes_.TakeKept(path + ".NDX");
    if (kept && kept->AsBuilt() && usable_ && state_ != TableState::Closed) {
        indexes_.Place(0, std::move(kept));
        indexes_.Activate();
        indexes_.MarkControllingKept();
        MoveTo(MoveFirst);
        return;
    }
    // One that no longer stands as built is replaced by the build (which
    // renames a new file over its own).
    kept.reset();
    BuildIndex(name, name, progress);
    // Only reopen what was just built: a file the build could not write may
    // still hold an index of older records.
    if (ControllingIndex() == nullptr)
        return;
    OpenIndexes(name);
    if (DbfIndex* index = ControllingIndex()) {
        index->MarkAsBuilt(recordCount_);
        indexes_.MarkControllingKept();
    }
}

void DbfTable::KeepOrder(int n, const IndexProgress& progress) {
    if (n < 1 || n > FieldCount() || !usable_ || state_ == TableState::Closed)
        return;
    const std::string name = FieldName(n);
    const std::string path = IndexFilePath(name);
    if (path.empty())
        return;
    if (indexes_.Keeps(path + ".NDX"))
        return;
    if (std::unique_ptr<DbfIndex> built = BuildKeptOrder(name, progress))
        indexes_.Keep(std::move(built));
    MoveTo(MoveFirst);
}

std::vector<std::string> DbfTable::KeptOrderFiles() const { return indexes_.KeptFiles(); }

std::unique_ptr<DbfIndex> DbfTable::BuildKeptOrder(const std::string& name, const IndexProgress& progress) {
    char keyType = 'C';
    int keyLength = 0;
    if (!IndexKeyOf(name, keyType, keyLength))
        return nullptr;
    auto index = std::make_unique<DbfIndex>();
    if (!index->Create(IndexFilePath(name), name, keyType, keyLength, IndexPlacement::OnCommit))
        return nullptr;
    FillIndex(*index, name, progress);
    if (!index->Commit())
        return nullptr;
    index->MarkAsBuilt(recordCount_);
    return index;
}

bool DbfTable::IndexKeyOf(const std::string& expression, char& keyType, int& keyLength) {
    // Every term must be a field: the key is the fields' bytes side by side.
    keyType = 'C';
    keyLength = 0;
    int terms = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = expression.find('+', start);
        const std::string term = expression.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const int field = FieldNumber(term);
        if (field == 0) {
            ReportEngineError(FormulaError, expression);
            return false;
        }
        keyLength += FieldLength(field);
        if (terms++ == 0)
            keyType = FieldType(field).empty() ? 'C' : FieldType(field)[0];
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    if (terms > 1)
        keyType = 'C';
    return true;
}

void DbfTable::BuildIndex(const std::string& fileBase, const std::string& expression, const IndexProgress& progress) {
    ReleaseIndexes();
    if (!usable_ || TrimBlanks(expression).empty())
        return;

    const std::string path = IndexFilePath(fileBase);
    if (path.empty()) {
        reportUnusableName(fileName_, fileBase);
        return;
    }
    char keyType = 'C';
    int keyLength = 0;
    if (!IndexKeyOf(expression, keyType, keyLength))
        return;

    // Built under a scratch name and renamed over the old index only when
    // complete: a kill or a failed write leaves the old index, never half a
    // new one.
    auto index = std::make_unique<DbfIndex>();
    if (!index->Create(path, expression, keyType, keyLength, IndexPlacement::OnCommit))
        return;
    if (state_ == TableState::Closed && !Open())
        return;
    DbfIndex& built = *index;
    indexes_.Place(0, std::move(index));
    FillIndex(built, expression, progress);
    if (!built.Commit()) {
        ReleaseIndexes();
        MoveTo(MoveFirst);
        return;
    }
    indexes_.Activate();
    MoveTo(MoveFirst);
}

void DbfTable::FillIndex(DbfIndex& index, const std::string& expression, const IndexProgress& progress) {
    // Every record in record order, deleted ones too, its key taken from the
    // record's bytes as KeyValue would give it; read many at a time, since a
    // build reads the whole table. A record that cannot be read whole ends
    // the build there, as a failed move would.
    std::vector<const DbfField*> terms;
    for (std::size_t start = 0;;) {
        const std::size_t plus = expression.find('+', start);
        const DbfField* field =
            FieldAt(FieldNumber(expression.substr(start, plus == std::string::npos ? plus : plus - start)));
        if (!field) {
            terms.clear();
            break;
        }
        terms.push_back(field);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    const std::int64_t perRead = std::max<std::int64_t>(1, BuildReadBytes / recordLength_);
    std::vector<unsigned char> chunk(static_cast<std::size_t>(perRead * recordLength_));
    // The pass sees every record's deletion flag: noted on the way, they
    // count once the pass has read the whole table.
    std::vector<std::int32_t> deleted;
    std::string key;
    std::int32_t r = 1;
    while (r <= recordCount_ && !index.WriteFailed()) {
        const std::int64_t wanted = std::min<std::int64_t>(perRead, recordCount_ - r + 1);
        const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(r - 1) * recordLength_;
        const BufferedFile::Transfer t = dataFile_.ReadDirect(offset, chunk.data(), wanted * recordLength_);
        const std::int64_t got = t.records / recordLength_;
        for (std::int64_t i = 0; i < got && !index.WriteFailed(); ++i, ++r) {
            const unsigned char* record = chunk.data() + i * recordLength_;
            if (record[dbf::DeletionFlagOffset] == dbf::DeletedFlag)
                deleted.push_back(r);
            if (terms.empty()) {
                std::copy(record, record + recordLength_, recordBuffer_.begin());
                recordNo_ = r;
                key = KeyValue(expression);
            } else {
                key.clear();
                for (const DbfField* field : terms)
                    key.append(reinterpret_cast<const char*>(record + field->offset), field->length);
            }
            index.AddBuildEntry(key, r);
        }
        if (got > 0) {
            // The buffer ends holding the last record read, as moving there would.
            const unsigned char* last = chunk.data() + (got - 1) * recordLength_;
            std::copy(last, last + recordLength_, recordBuffer_.begin());
            recordNo_ = r - 1;
            isDeleted_ = last[dbf::DeletionFlagOffset] == dbf::DeletedFlag;
        }
        if (progress)
            progress(r - 1);
        if (got < wanted)
            break;
    }
    if (!index.FinishBuild())
        return;
    if (r > recordCount_) {
        deletedRecords_ = std::move(deleted);
        deletedKnown_ = true;
    }
}

void DbfTable::OpenIndexes(const std::string& list) {
    ReleaseIndexes();
    int slot = 0;
    std::size_t pos = 0;
    while (pos < list.size() && slot < MaxIndexes) {
        const std::size_t begin = list.find_first_not_of(" ,", pos);
        if (begin == std::string::npos)
            break;
        const std::size_t end = list.find_first_of(" ,", begin);
        const std::string name = list.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        pos = end == std::string::npos ? list.size() : end;
        const std::string path = IndexFilePath(name);
        if (path.empty()) {
            reportUnusableName(fileName_, name);
            continue;
        }
        auto index = std::make_unique<DbfIndex>();
        if (!index->Open(path)) {
            // A missing or damaged index file must not leave an empty slot in
            // front of the others: say so and go on without it.
            ReportEngineError(InvalidIndexFile, path + ".NDX");
            continue;
        }
        indexes_.Place(slot++, std::move(index));
    }
    if (slot > 0)
        indexes_.Activate();
}

bool DbfTable::ReadRecordThroughIndex(DbfIndex& index, std::int32_t n) {
    if (index.CurrentRecord() == n && n != 0)
        return index.IndexFind(n) && ReadRecord(n);
    // The record's own key leads to its entry; keep what the buffer held in
    // case the index has no entry for it (the record then stays unread).
    savedBuffer_.assign(recordBuffer_.begin(), recordBuffer_.end());
    const std::int32_t savedNo = recordNo_;
    const bool savedDeleted = isDeleted_;
    if (!ReadRecord(n)) {
        index.IndexFind(n);
        return false;
    }
    if (index.IndexFind(n, KeyValue(index.Expression())))
        return true;
    std::copy(savedBuffer_.begin(), savedBuffer_.end(), recordBuffer_.begin());
    recordNo_ = savedNo;
    isDeleted_ = savedDeleted;
    return false;
}

} // namespace orvita
