#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/IndexSet.h"
#include "util/Texts.h"

#include <algorithm>

namespace orvita {

void DbfTable::ClearBuffer() { std::fill(recordBuffer_.begin(), recordBuffer_.end(), ' '); }

bool DbfTable::WriteRecord(std::int32_t n) {
    if (!usable_ || state_ == TableState::Closed || !KeepDamagedFiles())
        return false;
    const bool append = n < 1 || n > recordCount_;
    // The index tells a rewrite from an addition by comparing the number the
    // caller passed with the record written; an explicit n = RecordCount + 1
    // is an addition too.
    const std::int32_t passed = append && n == recordCount_ + 1 ? 0 : n;
    if (append)
        n = recordCount_ + 1;
    const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(n - 1) * recordLength_;
    // The lookup index finds a rewritten record's entry by the key the record
    // has on disk now, so read that before it is overwritten.
    std::string oldLookupKey;
    if (indexes_.Lookup() && !append) {
        const DbfField* field = FieldAt(indexes_.LookupField());
        std::vector<unsigned char> old(recordLength_);
        const BufferedFile::Transfer r = dataFile_.ReadDirect(offset, old.data(), recordLength_);
        if (field && r.status == 0 && r.records == recordLength_)
            oldLookupKey.assign(reinterpret_cast<const char*>(old.data() + field->offset), field->length);
        else
            ReleaseLookup();
    }
    // The kept orders find a rewritten record's entries by its keys as on
    // disk now, read the same way.
    std::vector<std::string> oldKeys;
    if (!indexes_.Kept().empty() && !append) {
        std::vector<unsigned char> old(recordLength_);
        const BufferedFile::Transfer r = dataFile_.ReadDirect(offset, old.data(), recordLength_);
        if (r.status == 0 && r.records == recordLength_) {
            recordBuffer_.swap(old);
            for (const auto& kept : indexes_.Kept())
                oldKeys.push_back(KeyValue(kept->Expression()));
            recordBuffer_.swap(old);
        } else {
            ReleaseKeptOrders();
        }
    }
    BufferedFile::Transfer t;
    if (append) {
        // The record and the end-of-file byte behind it in one write, then the
        // header's count: until the count is written the old table is intact.
        std::vector<unsigned char> bytes(recordBuffer_);
        bytes.push_back(dbf::EndOfFile);
        t = dataFile_.WriteAt(offset, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    } else {
        t = dataFile_.WriteAt(offset, recordBuffer_.data(), recordLength_);
    }
    if (t.status != 0) {
        lastWriteStatus_ = t.status;
        ReleaseLookup(); // part of the record may have reached the file
        ReleaseKeptOrders();
        return false;
    }
    if (append) {
        ++recordCount_;
        if (!WriteHeaderRecordCount()) {
            --recordCount_;
            ReleaseLookup();
            ReleaseKeptOrders();
            return false;
        }
    }
    lastWriteStatus_ = 0;
    recordNo_ = n;
    isDeleted_ = recordBuffer_[dbf::DeletionFlagOffset] == dbf::DeletedFlag;
    NoteDeletion(n, isDeleted_);
    freeFrom_ = freeAnswer_ = 0;
    state_ = TableState::Modified;
    if (DbfIndex* index = ControllingIndex())
        index->IndexUpdate(KeyValue(index->Expression()), n, passed);
    UpdateLookup(n, append ? passed : n, oldLookupKey);
    UpdateKeptOrders(n, append ? passed : n, oldKeys);
    return true;
}

void DbfTable::UpdateLookup(std::int32_t n, std::int32_t passed, const std::string& oldKey) {
    DbfIndex* lookup = indexes_.Lookup();
    if (!lookup)
        return;
    const DbfField* field = FieldAt(indexes_.LookupField());
    if (!field) {
        ReleaseLookup();
        return;
    }
    const std::string key(reinterpret_cast<const char*>(recordBuffer_.data() + field->offset), field->length);
    // A rewrite replaces the record's own entry, so the cursor must be on it.
    if (passed == n && !lookup->IndexFind(n, oldKey)) {
        ReleaseLookup();
        return;
    }
    lookup->IndexUpdate(key, n, passed);
    if (lookup->WriteFailed())
        ReleaseLookup(); // a missing entry would hide the record from FindLong
}

void DbfTable::UpdateKeptOrders(std::int32_t n, std::int32_t passed, const std::vector<std::string>& oldKeys) {
    const bool rewrite = passed == n;
    std::vector<std::unique_ptr<DbfIndex>>& keptOrders = indexes_.Kept();
    std::vector<std::unique_ptr<DbfIndex>> following;
    for (std::size_t i = 0; i < keptOrders.size(); ++i) {
        DbfIndex& kept = *keptOrders[i];
        const std::string key = KeyValue(kept.Expression());
        // A rewrite that leaves the key as it was changes nothing (marks,
        // other fields): the entry need not even be found.
        if (rewrite && i < oldKeys.size() && oldKeys[i] == key) {
            following.push_back(std::move(keptOrders[i]));
            continue;
        }
        // A rewrite replaces the record's own entry, so the cursor must be on it.
        bool follows = !rewrite || (i < oldKeys.size() && kept.IndexFind(n, oldKeys[i]));
        if (follows) {
            kept.IndexUpdate(key, n, passed);
            follows = !kept.WriteFailed();
        }
        // Missing or half-written entries would hide records: drop it.
        if (follows)
            following.push_back(std::move(keptOrders[i]));
        else
            kept.CloseIndex();
    }
    keptOrders = std::move(following);
}

bool DbfTable::Append() {
    if (!usable_)
        return false;
    recordBuffer_[dbf::DeletionFlagOffset] = dbf::LiveFlag;
    return WriteRecord(0);
}

bool DbfTable::Update() {
    if (!usable_)
        return false;
    recordBuffer_[dbf::DeletionFlagOffset] = dbf::LiveFlag;
    return WriteRecord(recordNo_);
}

void DbfTable::ForgetTableFacts() {
    deletedKnown_ = false;
    deletedRecords_.clear();
    freeFrom_ = freeAnswer_ = 0;
}

std::optional<bool> DbfTable::KnownDeleted(std::int32_t n) const {
    if (!deletedKnown_)
        return std::nullopt;
    return std::binary_search(deletedRecords_.begin(), deletedRecords_.end(), n);
}

void DbfTable::NoteDeletion(std::int32_t n, bool deleted) {
    if (!deletedKnown_)
        return;
    const auto at = std::lower_bound(deletedRecords_.begin(), deletedRecords_.end(), n);
    const bool noted = at != deletedRecords_.end() && *at == n;
    if (deleted && !noted)
        deletedRecords_.insert(at, n);
    else if (!deleted && noted)
        deletedRecords_.erase(at);
}

bool DbfTable::Delete() {
    if (!usable_ || recordNo_ == 0)
        return false;
    recordBuffer_[dbf::DeletionFlagOffset] = dbf::DeletedFlag;
    return WriteRecord(recordNo_);
}

bool DbfTable::SetMark(int flag) {
    const int tag = FieldNumber("TAG");
    if (tag > 0)
        SetFieldText(tag, flag == 1 ? "1" : "0");
    return Update();
}

bool DbfTable::SetMarks(const std::vector<std::int32_t>& records, int flag,
                        const std::function<void(std::int32_t)>& progress) {
    const int tag = FieldNumber("TAG");
    const DbfField* field = FieldAt(tag);
    // An index on TAG must follow every record: only the whole write keeps it.
    const auto holdsTag = [&](const DbfIndex* index) {
        return index && UpperAscii(index->Expression()).find("TAG") != std::string::npos;
    };
    bool throughRecords = !field || holdsTag(indexes_.Lookup());
    for (int slot = 0; slot < IndexSet::MaxSlots; ++slot)
        throughRecords = throughRecords || holdsTag(indexes_.Slot(slot));
    for (const auto& kept : indexes_.Kept())
        throughRecords = throughRecords || holdsTag(kept.get());
    std::int32_t done = 0;
    if (throughRecords) {
        for (const std::int32_t record : records) {
            if (!GoToRecord(record) || RecordNo() != record || !SetMark(flag))
                return false;
            if (progress)
                progress(++done);
        }
        return true;
    }
    if (!usable_ || state_ == TableState::Closed || !KeepDamagedFiles())
        return false;
    // The field's bytes as SetFieldText lays them out, made in the buffer.
    savedBuffer_.assign(recordBuffer_.begin(), recordBuffer_.end());
    SetFieldText(tag, flag == 1 ? "1" : "0");
    const std::vector<unsigned char> bytes(recordBuffer_.begin() + field->offset,
                                           recordBuffer_.begin() + field->offset + field->length);
    std::copy(savedBuffer_.begin(), savedBuffer_.end(), recordBuffer_.begin());
    for (const std::int32_t record : records) {
        if (record < 1 || record > recordCount_)
            return false;
        const std::int64_t offset =
            headerLength_ + static_cast<std::int64_t>(record - 1) * recordLength_ + field->offset;
        const BufferedFile::Transfer t =
            dataFile_.WriteAt(offset, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        if (t.status != 0) {
            lastWriteStatus_ = t.status;
            return false;
        }
        lastWriteStatus_ = 0;
        state_ = TableState::Modified;
        if (record == recordNo_)
            std::copy(bytes.begin(), bytes.end(), recordBuffer_.begin() + field->offset);
        if (progress && (++done % 1024 == 0 || done == static_cast<std::int32_t>(records.size())))
            progress(done);
    }
    return true;
}

bool DbfTable::IsMarked() {
    const int tag = FieldNumber("TAG");
    return tag > 0 && FieldInteger(tag) == 1;
}

} // namespace orvita
