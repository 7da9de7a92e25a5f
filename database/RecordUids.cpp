/*
 * Gives table records and periodic appointments lasting UIDs, kept in a side file per table. The
 * usual path builds a key per record from its position and a hash of its content, loads the stored
 * lines, pairs the two and writes the result back if anything changed. In memory the entries stay
 * in ascending position for binary search, a map leads from UID to position, and a flag marks
 * changes not yet on disk. Every change to a UID has to keep all three in step.
 */
#include "database/RecordUids.h"
#include "database/UidSideFile.h"

#include "database/AddressTable.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "engine/DbfTable.h"
#include "platform/AtomicFile.h"
#include "util/NumberText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_map>

namespace orvita {

namespace {

// FNV-1a over the fields, each ended by a unit separator so that moving text
// from one field to the next changes the value.
class Fingerprint {
public:
    // These values are compared with fingerprints loaded from the side file, so a change to the
    // bytes fed in, their order or the constants makes all stored lines look edited.
    Fingerprint& operator<<(const std::string& text) {
        for (unsigned char c : text)
            add(c);
        add(0x1F);
        return *this;
    }
    // Numbers are hashed as decimal text, so the integer width of a field does not affect the
    // value.
    Fingerprint& operator<<(std::int64_t number) { return *this << std::to_string(number); }
    std::uint64_t Value() const { return hash_; }

private:
    void add(unsigned char c) {
        // FNV-1a mixes the byte in before multiplying; the product is meant to wrap at 64 bits.
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The same key gives the same UUID on each run and machine, as nothing random or time-dependent
// goes in.
std::string uuidFrom(const std::string& key) {
    // Two FNV-1a hashes of the key make the 128 bits; the version nibble says
    // 8 (a UUID of the program's own making).
    std::uint64_t h[2] = {14695981039346656037ull, 1099511628211ull * 31};
    for (int k = 0; k < 2; ++k)
        for (unsigned char c : key) {
            // The second pass shifts each byte by 0x9E as well as starting from another value, so
            // the two halves do not simply repeat each other.
            h[k] ^= c + static_cast<unsigned>(k) * 0x9Eu;
            h[k] *= 1099511628211ull;
        }
    unsigned char b[16];
    for (int i = 0; i < 8; ++i) {
        // Takes the highest byte first by shifting, which makes the text independent of the
        // machine's byte order.
        b[i] = static_cast<unsigned char>(h[0] >> (56 - 8 * i));
        b[8 + i] = static_cast<unsigned char>(h[1] >> (56 - 8 * i));
    }
    // Byte 6 gets the version in its upper half, and byte 8 gets the variant bits 10 at its top:
    // 0xF7 becomes 0x37 and then 0xB7.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x80);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

// The hint plays no part in the UID. The line breaks keep position 1 with fingerprint 23 apart
// from position 12 with fingerprint 3. Salt 0 adds nothing to the seed; callers count it up to get
// another UID for the same key.
std::string newUid(UidTable table, const RecordKey& key, int salt) {
    const std::string seed = std::string(UidSideFileName(table)) + '\n' + std::to_string(key.position) + '\n' +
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

// ReminderTime, RemindedToday and LastReminderDay are left out on purpose of stability:
// ResetDailyReminders rewrites the first two, and that must not make an appointment look edited.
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
    uids.path_ = UidSideFilePath(dataDirectory, table);
    UidLineReader reader(uids.path_);
    std::set<std::string> seen;
    // True the first time a UID turns up in this load. The map built by index() can hold only one
    // position per UID.
    const auto firstSeen = [&](const std::string& uid) { return seen.insert(uid).second; };
    for (UidLine line; reader.Next(line, firstSeen);)
        uids.entries_.push_back(std::move(line));
    uids.index();
    return uids;
}

// Gives each key the UID of the stored line it is paired with, or a new one. The keys must come in
// ascending position, because they become the entries that find() searches.
void RecordUids::Reconcile(const std::vector<RecordKey>& keys) {
    // Only a reference, so entries_ has to stay untouched until the new list replaces it at the
    // end.
    const std::vector<Entry>& old = entries_;
    const std::vector<int> match = PairWithLines(keys, old);
    // All UIDs being kept are collected before any new one is made; otherwise an early record
    // could be given a UID that a later record already owns.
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
            // A record that moved or was edited keeps its UID; the difference only means that its
            // stored line is out of date.
            changed_ |= before.position != entry.position || before.fingerprint != entry.fingerprint ||
                        before.hint != entry.hint;
        } else {
            // The empty UID forces a first try with salt 0. If that one is taken, insert reports
            // false and the loop goes on with salt 1, 2 and so on.
            for (int salt = 0; entry.uid.empty() || !used.insert(entry.uid).second; ++salt)
                entry.uid = newUid(table_, keys[i], salt);
            changed_ = true;
        }
        next.push_back(std::move(entry));
    }
    // Catches stored lines whose record is gone, even when all remaining records match exactly.
    changed_ |= next.size() != old.size();
    entries_ = std::move(next);
    index();
}

void RecordUids::index() {
    positions_.clear();
    for (const Entry& entry : entries_)
        positions_[entry.uid] = entry.position;
}

// Accepts only a position above the last one, which keeps entries_ sorted. Positions below 1 are
// refused because Position() uses 0 for an unknown UID.
bool RecordUids::Add(const RecordKey& key, const std::string& uid) {
    if ((!entries_.empty() && entries_.back().position >= key.position) || key.position <= 0)
        return false;
    Entry entry{key.position, key.fingerprint, key.hint, uid};
    // An empty uid asks for a derived one; a candidate already in use is cleared so that the next
    // salt is tried.
    for (int salt = 0; entry.uid.empty(); ++salt) {
        entry.uid = newUid(table_, key, salt);
        if (positions_.count(entry.uid))
            entry.uid.clear();
    }
    // Refuses a UID passed in that another record holds, before entries_ has been touched.
    if (!positions_.emplace(entry.uid, entry.position).second)
        return false;
    entries_.push_back(std::move(entry));
    // On disk at once, so that a record appended right after it keeps the
    // UID however the program ends: the list is written whole (header, then
    // every line with the new one) when it has unwritten changes or no file
    // yet; else the new line is appended.
    std::error_code error;
    // For a missing file file_size returns the largest value, which passes the first test; the
    // error code, read afterwards, is what tells the cases apart.
    const bool started = std::filesystem::file_size(path_, error) > 0 && !error;
    if (changed_ || !started) {
        // Save returns at once while changed_ is false, so a missing or empty file needs the flag
        // set here.
        changed_ = true;
        Save(); // a failure leaves changed_ set: the next Save tries again
        return true;
    }
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << UidLineText(entries_.back());
    out.flush();
    // The line may be missing or incomplete on disk, so the next write has to replace the whole
    // file.
    if (!out)
        changed_ = true;
    return true;
}

// The pointer is good only until entries_ is next changed or reordered.
const RecordUids::Entry* RecordUids::find(std::int32_t position) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), position,
                               [](const Entry& e, std::int32_t p) { return e.position < p; });
    return at != entries_.end() && at->position == position ? &*at : nullptr;
}

// An unknown position yields a reference to a shared empty string, so the result can always be
// bound.
const std::string& RecordUids::Uid(std::int32_t position) const {
    static const std::string none;
    const Entry* entry = find(position);
    return entry ? entry->uid : none;
}

std::int32_t RecordUids::Position(const std::string& uid) const {
    const auto found = positions_.find(uid);
    return found == positions_.end() ? 0 : found->second;
}

// Fails for an unknown position, an empty UID or one that another record holds. Setting the UID
// the record already has succeeds without marking a change.
bool RecordUids::SetUid(std::int32_t position, const std::string& uid) {
    Entry* entry = const_cast<Entry*>(find(position));
    if (!entry || uid.empty())
        return false;
    if (entry->uid == uid)
        return true;
    const std::int32_t holder = Position(uid);
    if (holder != 0)
        return false;
    // Must come before the assignment, while the entry still holds the old UID; otherwise that UID
    // would go on leading to this position.
    positions_.erase(entry->uid);
    entry->uid = uid;
    positions_[uid] = position;
    changed_ = true;
    return true;
}

// Pairs keys and UIDs by index and ignores the surplus of the longer list. The caller must supply
// ascending positions and distinct UIDs, since neither is checked here.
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
    // Starts at salt 1 because salt 0 gives the UID first derived from such a key. The old UID is
    // still in positions_ during the loop, so the result is sure to differ from it.
    for (int salt = 1; uid.empty() || positions_.count(uid); ++salt)
        uid = newUid(table_, {entry->position, entry->fingerprint, entry->hint}, salt);
    positions_.erase(entry->uid);
    entry->uid = uid;
    positions_[uid] = position;
    changed_ = true;
}

bool RecordUids::Save() {
    if (!changed_)
        return true;
    std::string out = UidFileHeaderLine();
    for (const Entry& entry : entries_)
        out += UidLineText(entry);
    if (!WriteFileAtomically(path_, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size())))
        return false;
    // Cleared only after the file was replaced, so a failed save is tried again by the next call.
    changed_ = false;
    return true;
}

// Moves the table's current record. Records that cannot be reached are skipped without
// renumbering, so positions may have gaps but still ascend. Nummer as text is the hint for
// pairing.
void EachAddressKey(DbfTable& table, const std::function<void(const RecordKey&)>& each) {
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        if (!table.GoToRecord(n))
            continue;
        const AddressRecord record = LoadAddress(table);
        each({n, AddressFingerprint(record), NumberText(record.Nummer)});
    }
}

void EachAppointmentKey(DbfTable& table, const std::function<void(const RecordKey&)>& each) {
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n)
        if (table.GoToRecord(n))
            each({n, AppointmentFingerprint(LoadAppointment(table)), {}});
}

std::vector<RecordKey> AddressKeys(DbfTable& table) {
    std::vector<RecordKey> keys;
    // A negative record count would turn into a huge size in the cast.
    keys.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
    EachAddressKey(table, [&](const RecordKey& key) { keys.push_back(key); });
    return keys;
}

std::vector<RecordKey> AppointmentKeys(DbfTable& table) {
    std::vector<RecordKey> keys;
    keys.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
    EachAppointmentKey(table, [&](const RecordKey& key) { keys.push_back(key); });
    return keys;
}

// Positions are the index plus 1, so an insertion shifts those behind it: an item put at the front
// moves the former first from 1 to 2. The title serves as the hint.
std::vector<RecordKey> PeriodicKeys(const PeriodicCollection& periodic) {
    std::vector<RecordKey> keys;
    for (int i = 0; i < periodic.Count(); ++i)
        keys.push_back({i + 1, PeriodicFingerprint(*periodic.At(i)), periodic.At(i)->Title.Text()});
    return keys;
}

namespace {

// Loads, pairs, then saves, in that order. If saving fails, the returned object still has every
// UID and its pending change.
RecordUids reconciled(std::vector<RecordKey> keys, const std::string& directory, UidTable which) {
    RecordUids uids = RecordUids::Load(directory, which);
    uids.Reconcile(keys);
    uids.Save();
    return uids;
}

} // namespace

// Reading the keys moves the table's current record. An empty dataDirectory means the directory of
// the table itself.
RecordUids ReconciledAddressUids(DbfTable& table, const std::string& dataDirectory) {
    return reconciled(AddressKeys(table), dataDirectory.empty() ? TableDirectory(table) : dataDirectory,
                      UidTable::Addresses);
}

RecordUids ReconciledAppointmentUids(DbfTable& table, const std::string& dataDirectory) {
    return reconciled(AppointmentKeys(table), dataDirectory.empty() ? TableDirectory(table) : dataDirectory,
                      UidTable::Appointments);
}

// There is no table to derive a directory from here, so the caller has to name it.
RecordUids ReconciledPeriodicUids(const PeriodicCollection& periodic, const std::string& dataDirectory) {
    return reconciled(PeriodicKeys(periodic), dataDirectory, UidTable::Periodic);
}

} // namespace orvita
