#include "database/RecordUids.h"

#include "util/TabFields.h"

#include "database/AddressTable.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicCollection.h"
#include "engine/DbfTable.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "util/NumberText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace orvita {

namespace {

const char* const FileHeader = "ORVITA-UIDS 1";

// FNV-1a over the fields, each ended by a unit separator so that moving text
// from one field to the next changes the value.
class Fingerprint {
public:
    Fingerprint& operator<<(const std::string& text) {
        for (unsigned char c : text)
            add(c);
        add(0x1F);
        return *this;
    }
    Fingerprint& operator<<(std::int64_t number) { return *this << std::to_string(number); }
    std::uint64_t Value() const { return hash_; }

private:
    void add(unsigned char c) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::string uuidFrom(const std::string& key) {
    // Two FNV-1a hashes of the key make the 128 bits; the version nibble says
    // 8 (a UUID of the program's own making).
    std::uint64_t h[2] = {14695981039346656037ull, 1099511628211ull * 31};
    for (int k = 0; k < 2; ++k)
        for (unsigned char c : key) {
            h[k] ^= c + static_cast<unsigned>(k) * 0x9Eu;
            h[k] *= 1099511628211ull;
        }
    unsigned char b[16];
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<unsigned char>(h[0] >> (56 - 8 * i));
        b[8 + i] = static_cast<unsigned char>(h[1] >> (56 - 8 * i));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x80);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

const char* sideFileName(UidTable table) {
    switch (table) {
    case UidTable::Addresses: return "ADRESSEN.UID";
    case UidTable::Appointments: return "TERMINE.UID";
    case UidTable::Periodic: return "PERTERM.UID";
    }
    return "";
}

std::string newUid(UidTable table, const RecordKey& key, int salt) {
    const std::string seed = std::string(sideFileName(table)) + '\n' + std::to_string(key.position) + '\n' +
                             std::to_string(key.fingerprint) + (salt ? '\n' + std::to_string(salt) : "");
    if (table == UidTable::Addresses)
        return "urn:uuid:" + uuidFrom(seed);
    return uuidFrom(seed) + "@orvita";
}

} // namespace

std::string DerivedUid(UidTable table, const RecordKey& key, int salt) { return newUid(table, key, salt); }

std::uint64_t AddressFingerprint(const AddressRecord& r) {
    Fingerprint f;
    f << r.Nummer << r.Kategorie << r.Privat << r.ErfDatum << r.Anrede << r.Name1 << r.Name2 << r.Name3 << r.Strasse
      << r.Postfach << r.Plz << r.Ort << r.Land << r.Tel1 << r.Tel2 << r.Tel3 << r.Tel4 << r.Info << r.Bank << r.Blz
      << r.Kto << r.Frei1 << r.Frei2 << r.Frei3;
    return f.Value();
}

std::uint64_t AppointmentFingerprint(const AppointmentRecord& r) {
    Fingerprint f;
    f << r.Termin << r.Text << r.Info << r.WithFile << r.File;
    return f.Value();
}

std::uint64_t PeriodicFingerprint(const PeriodicAppointment& r) {
    Fingerprint f;
    f << r.StartDate << r.EndDate << r.Time << r.RuleKind << r.Variant << r.Ordinal << r.MonthWeekDay;
    for (std::int16_t day : r.WeekDays)
        f << day;
    f << r.Title.Text() << r.Notes.Text() << r.HasDocument << r.DocumentPath.Text() << r.Remind;
    return f.Value();
}

RecordUids RecordUids::Load(const std::string& dataDirectory, UidTable table) {
    RecordUids uids;
    uids.table_ = table;
    const std::string directory =
        dataDirectory.empty() || dataDirectory.back() == '/' ? dataDirectory : dataDirectory + '/';
    uids.path_ = ExistingOrGivenName(directory + sideFileName(table));
    std::ifstream in(uids.path_, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != FileHeader)
        return uids;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        const std::vector<std::string> parts = SplitTabFields(line);
        if (parts.size() != 4)
            continue;
        Entry entry;
        entry.position = static_cast<std::int32_t>(std::strtol(parts[0].c_str(), nullptr, 10));
        entry.fingerprint = std::strtoull(parts[1].c_str(), nullptr, 16);
        entry.hint = parts[2];
        entry.uid = parts[3];
        // A damaged line cannot give two records one UID or one position two UIDs.
        if (entry.position <= 0 || entry.uid.empty() || !seen.insert(entry.uid).second ||
            (!uids.entries_.empty() && uids.entries_.back().position >= entry.position))
            continue;
        uids.entries_.push_back(std::move(entry));
    }
    uids.index();
    return uids;
}

void RecordUids::Reconcile(const std::vector<RecordKey>& keys) {
    const std::vector<Entry>& old = entries_;
    std::vector<bool> taken(old.size(), false);
    std::vector<int> match(keys.size(), -1);
    std::unordered_map<std::int32_t, std::size_t> oldAt;
    for (std::size_t j = 0; j < old.size(); ++j)
        oldAt[old[j].position] = j;

    auto pair = [&](std::size_t i, std::size_t j) {
        match[i] = static_cast<int>(j);
        taken[j] = true;
    };
    // 1. Nothing happened.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto at = oldAt.find(keys[i].position);
        if (at != oldAt.end() && old[at->second].fingerprint == keys[i].fingerprint)
            pair(i, at->second);
    }
    // 2. Moved by a pack: the same content, in the same order.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byFingerprint;
    for (std::size_t j = old.size(); j-- > 0;)
        if (!taken[j])
            byFingerprint[old[j].fingerprint].push_back(j);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (match[i] >= 0)
            continue;
        auto found = byFingerprint.find(keys[i].fingerprint);
        while (found != byFingerprint.end() && !found->second.empty() && taken[found->second.back()])
            found->second.pop_back();
        if (found != byFingerprint.end() && !found->second.empty()) {
            pair(i, found->second.back());
            found->second.pop_back();
        }
    }
    // 3. Edited and moved: a hint that is unique among the leftovers on both sides.
    std::map<std::string, std::vector<std::size_t>> oldHints, newHints;
    for (std::size_t j = 0; j < old.size(); ++j)
        if (!taken[j] && !old[j].hint.empty())
            oldHints[old[j].hint].push_back(j);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (match[i] < 0 && !keys[i].hint.empty())
            newHints[keys[i].hint].push_back(i);
    for (const auto& [hint, records] : newHints) {
        const auto found = oldHints.find(hint);
        if (records.size() == 1 && found != oldHints.end() && found->second.size() == 1)
            pair(records.front(), found->second.front());
    }
    // 4. Edited in place.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (match[i] >= 0)
            continue;
        const auto at = oldAt.find(keys[i].position);
        if (at != oldAt.end() && !taken[at->second])
            pair(i, at->second);
    }

    std::set<std::string> used;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (match[i] >= 0)
            used.insert(old[static_cast<std::size_t>(match[i])].uid);
    std::vector<Entry> next;
    next.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Entry entry{keys[i].position, keys[i].fingerprint, keys[i].hint, {}};
        if (match[i] >= 0) {
            const Entry& before = old[static_cast<std::size_t>(match[i])];
            entry.uid = before.uid;
            changed_ |= before.position != entry.position || before.fingerprint != entry.fingerprint ||
                        before.hint != entry.hint;
        } else {
            for (int salt = 0; entry.uid.empty() || !used.insert(entry.uid).second; ++salt)
                entry.uid = newUid(table_, keys[i], salt);
            changed_ = true;
        }
        next.push_back(std::move(entry));
    }
    changed_ |= next.size() != old.size();
    entries_ = std::move(next);
    index();
}

void RecordUids::index() {
    positions_.clear();
    for (const Entry& entry : entries_)
        positions_[entry.uid] = entry.position;
}

bool RecordUids::Add(const RecordKey& key, const std::string& uid) {
    if ((!entries_.empty() && entries_.back().position >= key.position) || key.position <= 0)
        return false;
    Entry entry{key.position, key.fingerprint, key.hint, uid};
    for (int salt = 0; entry.uid.empty(); ++salt) {
        entry.uid = newUid(table_, key, salt);
        if (positions_.count(entry.uid))
            entry.uid.clear();
    }
    if (!positions_.emplace(entry.uid, entry.position).second)
        return false;
    entries_.push_back(std::move(entry));
    // On disk at once, so that a record appended right after it keeps the
    // UID however the program ends: the list is written whole (header, then
    // every line with the new one) when it has unwritten changes or no file
    // yet; else the new line is appended.
    std::error_code error;
    const bool started = std::filesystem::file_size(path_, error) > 0 && !error;
    if (changed_ || !started) {
        changed_ = true;
        Save(); // a failure leaves changed_ set: the next Save tries again
        return true;
    }
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << line(entries_.back());
    out.flush();
    if (!out)
        changed_ = true;
    return true;
}

const RecordUids::Entry* RecordUids::find(std::int32_t position) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), position,
                               [](const Entry& e, std::int32_t p) { return e.position < p; });
    return at != entries_.end() && at->position == position ? &*at : nullptr;
}

const std::string& RecordUids::Uid(std::int32_t position) const {
    static const std::string none;
    const Entry* entry = find(position);
    return entry ? entry->uid : none;
}

std::int32_t RecordUids::Position(const std::string& uid) const {
    const auto found = positions_.find(uid);
    return found == positions_.end() ? 0 : found->second;
}

bool RecordUids::SetUid(std::int32_t position, const std::string& uid) {
    Entry* entry = const_cast<Entry*>(find(position));
    if (!entry || uid.empty())
        return false;
    if (entry->uid == uid)
        return true;
    const std::int32_t holder = Position(uid);
    if (holder != 0)
        return false;
    positions_.erase(entry->uid);
    entry->uid = uid;
    positions_[uid] = position;
    changed_ = true;
    return true;
}

void RecordUids::Assign(const std::vector<RecordKey>& keys, const std::vector<std::string>& uids) {
    entries_.clear();
    for (std::size_t i = 0; i < keys.size() && i < uids.size(); ++i)
        entries_.push_back({keys[i].position, keys[i].fingerprint, keys[i].hint, uids[i]});
    index();
    changed_ = true;
}

void RecordUids::Renew(std::int32_t position) {
    Entry* entry = const_cast<Entry*>(find(position));
    if (!entry)
        return;
    std::string uid;
    for (int salt = 1; uid.empty() || positions_.count(uid); ++salt)
        uid = newUid(table_, {entry->position, entry->fingerprint, entry->hint}, salt);
    positions_.erase(entry->uid);
    entry->uid = uid;
    positions_[uid] = position;
    changed_ = true;
}

std::string RecordUids::line(const Entry& entry) {
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx", static_cast<unsigned long long>(entry.fingerprint));
    return std::to_string(entry.position) + '\t' + fingerprint + '\t' + EscapeTabField(entry.hint) + '\t' +
           EscapeTabField(entry.uid) + '\n';
}

bool RecordUids::Save() {
    if (!changed_)
        return true;
    std::string out = std::string(FileHeader) + '\n';
    for (const Entry& entry : entries_)
        out += line(entry);
    if (!WriteFileAtomically(path_, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size())))
        return false;
    changed_ = false;
    return true;
}

std::vector<RecordKey> AddressKeys(DbfTable& table) {
    std::vector<RecordKey> keys;
    keys.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        if (!table.GoToRecord(n))
            continue;
        const AddressRecord record = LoadAddress(table);
        keys.push_back({n, AddressFingerprint(record), NumberText(record.Nummer)});
    }
    return keys;
}

std::vector<RecordKey> AppointmentKeys(DbfTable& table) {
    std::vector<RecordKey> keys;
    keys.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n)
        if (table.GoToRecord(n))
            keys.push_back({n, AppointmentFingerprint(LoadAppointment(table)), {}});
    return keys;
}

std::vector<RecordKey> PeriodicKeys(const PeriodicCollection& periodic) {
    std::vector<RecordKey> keys;
    for (int i = 0; i < periodic.Count(); ++i)
        keys.push_back({i + 1, PeriodicFingerprint(*periodic.At(i)), periodic.At(i)->Title.Text()});
    return keys;
}

namespace {

std::string directoryOf(const DbfTable& table) {
    const std::string& name = table.FileName();
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string("./") : name.substr(0, slash + 1);
}

RecordUids reconciled(std::vector<RecordKey> keys, const std::string& directory, UidTable which) {
    RecordUids uids = RecordUids::Load(directory, which);
    uids.Reconcile(keys);
    uids.Save();
    return uids;
}

} // namespace

RecordUids ReconciledAddressUids(DbfTable& table, const std::string& dataDirectory) {
    return reconciled(AddressKeys(table), dataDirectory.empty() ? directoryOf(table) : dataDirectory,
                      UidTable::Addresses);
}

RecordUids ReconciledAppointmentUids(DbfTable& table, const std::string& dataDirectory) {
    return reconciled(AppointmentKeys(table), dataDirectory.empty() ? directoryOf(table) : dataDirectory,
                      UidTable::Appointments);
}

void KeepRecordUids(DbfTable& table) {
    const std::string& name = table.FileName();
    const std::size_t slash = name.rfind('/');
    std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : base)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (base == std::string(AddressTableName) + ".DBF")
        ReconciledAddressUids(table, directoryOf(table));
    else if (base == std::string(AppointmentTableName) + ".DBF")
        ReconciledAppointmentUids(table, directoryOf(table));
}

RecordUids ReconciledPeriodicUids(const PeriodicCollection& periodic, const std::string& dataDirectory) {
    return reconciled(PeriodicKeys(periodic), dataDirectory, UidTable::Periodic);
}

} // namespace orvita
