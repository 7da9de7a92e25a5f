#include "database/StreamedUids.h"

#include "database/DataFiles.h"
#include "engine/DbfTable.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <unordered_set>
#include <vector>

namespace orvita {

namespace {

// Hashes of UIDs, to tell that no two are the same without keeping the UIDs:
// distinct hashes mean distinct UIDs (equal ones send the caller to the
// exact way).
class UidHashes {
public:
    void Add(const std::string& uid) { hashes_.push_back(std::hash<std::string>{}(uid)); }
    bool Distinct() {
        std::sort(hashes_.begin(), hashes_.end());
        return std::adjacent_find(hashes_.begin(), hashes_.end()) == hashes_.end();
    }

private:
    std::vector<std::size_t> hashes_;
};

// Writes the new side file a buffer at a time, replacing the old one only
// when whole.
class SideFileWriter {
public:
    explicit SideFileWriter(const std::string& path) : file_(path) {
        ok_ = file_.Begin() == 0;
        buffer_ = UidFileHeaderLine();
    }
    void Line(const UidLine& line) {
        buffer_ += UidLineText(line);
        if (buffer_.size() >= 64 * 1024)
            flush();
    }
    bool Commit() {
        flush();
        return ok_ && file_.Commit() == 0;
    }

private:
    AtomicReplacement file_;
    std::string buffer_;
    bool ok_ = false;

    void flush() {
        if (ok_ && !buffer_.empty())
            ok_ = WriteAllTo(file_.Descriptor(),
                             std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size())) == 0;
        buffer_.clear();
    }
};

// Keys written out and read back in order, in a scratch file that goes
// with the object.
class KeyFile {
public:
    KeyFile() : file_(std::tmpfile()) {}
    ~KeyFile() {
        if (file_)
            std::fclose(file_);
    }
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    void Put(const RecordKey& key) {
        const std::uint32_t length = static_cast<std::uint32_t>(key.hint.size());
        ok_ = ok_ && file_ && std::fwrite(&key.position, sizeof key.position, 1, file_) == 1 &&
              std::fwrite(&key.fingerprint, sizeof key.fingerprint, 1, file_) == 1 &&
              std::fwrite(&length, sizeof length, 1, file_) == 1 &&
              (length == 0 || std::fwrite(key.hint.data(), length, 1, file_) == 1);
        ++count_;
    }
    void Rewind() {
        ok_ = ok_ && file_ && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0;
        read_ = 0;
    }
    bool Get(RecordKey& key) {
        if (!ok_ || read_ == count_)
            return false;
        std::uint32_t length = 0;
        ok_ = std::fread(&key.position, sizeof key.position, 1, file_) == 1 &&
              std::fread(&key.fingerprint, sizeof key.fingerprint, 1, file_) == 1 &&
              std::fread(&length, sizeof length, 1, file_) == 1 && length <= MaxHint;
        key.hint.resize(ok_ ? length : 0);
        ok_ = ok_ && (length == 0 || std::fread(key.hint.data(), length, 1, file_) == 1);
        ++read_;
        return ok_;
    }
    bool Ok() const { return ok_ && file_; }
    std::size_t Count() const { return count_; }

private:
    static constexpr std::uint32_t MaxHint = 1u << 20;
    std::FILE* file_;
    bool ok_ = true;
    std::size_t count_ = 0, read_ = 0;
};

const auto anyUid = [](const std::string&) { return true; };

} // namespace

StreamedUids StreamedUids::Reconciled(const std::string& dataDirectory, UidTable table, const KeyWalk& walk) {
    StreamedUids uids;
    uids.path_ = UidSideFilePath(dataDirectory, table);
    uids.directory_ = dataDirectory;
    uids.table_ = table;
    if (!uids.streamed(walk)) {
        std::vector<RecordKey> keys;
        walk([&](const RecordKey& key) { keys.push_back(key); });
        uids.whole_ = RecordUids::Load(dataDirectory, table);
        uids.whole_->Reconcile(keys);
        uids.whole_->Save();
        return uids;
    }
    uids.reader_ = std::make_unique<UidLineReader>(uids.path_);
    uids.more_ = uids.reader_->Next(uids.current_, anyUid);
    return uids;
}

// The records that keep line and position (the first rule) are paired while
// the old file and the walk go in step; the others go to a scratch file.
// Only the old lines left over are held, with the keys that could pair with
// one of them by the other rules (same fingerprint, hint or position): a key
// that shares none of these with any of them pairs with nothing, and leaving
// it out changes no other pairing. The new file is then the kept lines
// merged with the scratch file's keys, in position order.
bool StreamedUids::streamed(const KeyWalk& walk) {
    std::vector<UidLine> leftOld;
    std::vector<RecordKey> newHints; // kept lines whose hint changed
    KeyFile leftKeys;
    UidHashes oldUids;
    bool rising = true;
    std::int32_t lastKey = 0;
    {
        UidLineReader old(path_);
        const auto seen = [&](const std::string& uid) {
            oldUids.Add(uid);
            return true;
        };
        UidLine line;
        bool have = old.Next(line, seen);
        walk([&](const RecordKey& key) {
            rising &= key.position > lastKey;
            lastKey = key.position;
            for (; have && line.position < key.position; have = old.Next(line, seen))
                leftOld.push_back(std::move(line));
            if (have && line.position == key.position && line.fingerprint == key.fingerprint) {
                if (line.hint != key.hint)
                    newHints.push_back(key);
                have = old.Next(line, seen);
                return;
            }
            leftKeys.Put(key);
            if (have && line.position == key.position) {
                leftOld.push_back(std::move(line));
                have = old.Next(line, seen);
            }
        });
        for (; have; have = old.Next(line, seen))
            leftOld.push_back(std::move(line));
    }
    if (!rising || !leftKeys.Ok() || !oldUids.Distinct())
        return false;
    if (leftOld.empty() && leftKeys.Count() == 0 && newHints.empty())
        return true; // the file stays as it is

    std::unordered_set<std::uint64_t> fingerprints;
    std::unordered_set<std::string> hints;
    std::unordered_set<std::int32_t> positions;
    for (const UidLine& line : leftOld) {
        fingerprints.insert(line.fingerprint);
        hints.insert(line.hint);
        positions.insert(line.position);
    }
    std::vector<RecordKey> candidates;
    leftKeys.Rewind();
    for (RecordKey key; leftKeys.Get(key);)
        if (fingerprints.count(key.fingerprint) || (!key.hint.empty() && hints.count(key.hint)) ||
            positions.count(key.position))
            candidates.push_back(key);
    const std::vector<int> match = PairWithLines(candidates, leftOld);

    UidHashes newUids;
    SideFileWriter out(path_);
    const auto write = [&](UidLine line) {
        newUids.Add(line.uid);
        out.Line(line);
    };
    std::size_t nextCandidate = 0, nextOld = 0, nextHint = 0;
    RecordKey key;
    leftKeys.Rewind();
    bool haveKey = leftKeys.Get(key);
    const auto writeKeysBefore = [&](std::int64_t position) {
        for (; haveKey && key.position < position; haveKey = leftKeys.Get(key)) {
            std::string uid;
            if (nextCandidate < candidates.size() && candidates[nextCandidate].position == key.position) {
                const int j = match[nextCandidate++];
                if (j >= 0)
                    uid = leftOld[static_cast<std::size_t>(j)].uid;
            }
            write({key.position, key.fingerprint, key.hint, uid.empty() ? DerivedUid(table_, key) : uid});
        }
    };
    UidLineReader old(path_);
    for (UidLine line; old.Next(line, anyUid);) {
        if (nextOld < leftOld.size() && leftOld[nextOld].position == line.position) {
            ++nextOld;
            continue;
        }
        writeKeysBefore(line.position);
        if (nextHint < newHints.size() && newHints[nextHint].position == line.position)
            line.hint = newHints[nextHint++].hint;
        write(std::move(line));
    }
    writeKeysBefore(INT64_MAX);
    return leftKeys.Ok() && newUids.Distinct() && out.Commit();
}

const std::string& StreamedUids::Uid(std::int32_t position) {
    static const std::string none;
    if (!whole_ && position < asked_) {
        whole_ = RecordUids::Load(directory_, table_);
        reader_.reset();
    }
    asked_ = position;
    if (whole_)
        return whole_->Uid(position);
    while (more_ && current_.position < position)
        more_ = reader_->Next(current_, anyUid);
    return more_ && current_.position == position ? current_.uid : none;
}

StreamedUids StreamedAddressUids(DbfTable& table, const std::string& dataDirectory) {
    return StreamedUids::Reconciled(dataDirectory.empty() ? TableDirectory(table) : dataDirectory, UidTable::Addresses,
                                    [&](const auto& each) { EachAddressKey(table, each); });
}

StreamedUids StreamedAppointmentUids(DbfTable& table, const std::string& dataDirectory) {
    return StreamedUids::Reconciled(dataDirectory.empty() ? TableDirectory(table) : dataDirectory,
                                    UidTable::Appointments, [&](const auto& each) { EachAppointmentKey(table, each); });
}

// The side file is kept as the exports keep it: a pack comes with no need
// for the list in memory.
void KeepRecordUids(DbfTable& table) {
    const std::string& name = table.FileName();
    const std::size_t slash = name.rfind('/');
    std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : base)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (base == std::string(AddressTableName) + ".DBF")
        StreamedAddressUids(table, TableDirectory(table));
    else if (base == std::string(AppointmentTableName) + ".DBF")
        StreamedAppointmentUids(table, TableDirectory(table));
}

} // namespace orvita
