/*
 * Presents the address table to a synchronisation as a set of vCards under UIDs, each with a
 * version hash. Items has to run first: it loads the UID list and fills records_, the map from UID
 * to record number that the other lookups rest on. Store, AddCopy and Remove change the table and
 * keep that map in step; Commit brings the UID list up to date and saves it. Reading or writing an
 * address moves the table's current record, which is not moved back.
 */
#include "exchange/core/AddressSyncStore.h"

#include "util/ContentLines.h"

#include "database/AddressTable.h"
#include "engine/DbfTable.h"
#include "exchange/core/VCardText.h"
#include "util/NumberText.h"

#include <set>

namespace orvita {

namespace {

// The property name of a content line, upper case, without its group.
std::string propertyName(const std::string& line) {
    // Cut at the first ; or : before looking for the dot, so that a dot in the value is not taken
    // for a group: "item1.TEL;TYPE=cell:5" gives TEL, "NOTE:ca. 5" gives NOTE.
    const std::size_t end = line.find_first_of(";:");
    std::string name = line.substr(0, end);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name = name.substr(dot + 1);
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

// The properties the export writes: the card's own always replace them.
bool ownedByUs(const std::string& name) {
    static const std::set<std::string> owned = {"BEGIN", "END",   "VERSION", "UID", "N",    "FN",  "ORG",       "ADR",
                                                "TEL",   "EMAIL", "BDAY",    "URL", "NOTE", "REV", "CATEGORIES"};
    return owned.count(name) > 0 || name.rfind("X-ORVITA-", 0) == 0;
}

std::string uidOf(const VCard& card) {
    for (const VCardProperty& property : card.properties)
        if (property.name == "UID")
            return property.value;
    return {};
}

// The first readable card of a text.
bool firstCard(const std::string& text, VCard& card) {
    bool found = false;
    ReadVCards(text, [&](VCardEntry& entry) {
        if (!found && entry.readable) {
            card = std::move(entry.card);
            found = true;
        }
    });
    return found;
}

} // namespace

std::uint64_t CardVersion(const std::string& card) {
    // FNV-1a in 64 bits over the unfolded lines, so different folding of long lines does not
    // change the version.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& line : UnfoldContentLines(card)) {
        // REV is a time stamp; with it, two cards of the same content would differ.
        if (propertyName(line) == "REV")
            continue;
        for (unsigned char c : line) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // The line end is hashed as well, so that the lines AB, C and A, BC differ.
        hash ^= '\n';
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string MergeCards(const std::string& ours, const std::string& serverCopy) {
    if (serverCopy.empty())
        return ours;
    std::string out;
    AppendContentLine(out, "BEGIN:VCARD");
    // BEGIN and END are written once around the joined lines, so they are left out here; ownedByUs
    // drops the server's pair.
    for (const std::string& line : UnfoldContentLines(ours))
        if (propertyName(line) != "BEGIN" && propertyName(line) != "END")
            AppendContentLine(out, line);
    // A TEL removed locally does not come back from the server copy, as TEL is an owned name; a
    // PHOTO there is kept.
    for (const std::string& line : UnfoldContentLines(serverCopy))
        if (!ownedByUs(propertyName(line)))
            AppendContentLine(out, line);
    AppendContentLine(out, "END:VCARD");
    return out;
}

AddressSyncStore::AddressSyncStore(DbfTable& addresses, std::string dataDirectory)
    : table_(addresses), directory_(std::move(dataDirectory)), labels_(VCardLabels::FromSettings()),
      widths_(AddressFieldWidthsOf(addresses)) {}

VCardAddress AddressSyncStore::load(std::int32_t recordNo) {
    VCardAddress address;
    table_.GoToRecord(recordNo);
    address.record = LoadAddress(table_);
    if (address.record.NotizBlock > 0)
        address.note = table_.ReadMemo(address.record.NotizBlock);
    const int erfDatum = table_.FieldNumber("ERFDATUM");
    if (erfDatum > 0)
        address.entryDate = table_.FieldText(erfDatum);
    return address;
}

// Uses version 4 whatever wire_ says, so that hashes stay comparable when cards go out in another
// version.
std::string AddressSyncStore::render(const VCardAddress& address, const std::string& uid,
                                     const std::string& rev) const {
    return WriteVCard(address, labels_, VCardVersion::V4, uid, rev);
}

std::vector<SyncItem> AddressSyncStore::Items() {
    uids_ = ReconciledAddressUids(table_, directory_);
    records_.clear();
    std::vector<SyncItem> items;
    for (std::int32_t n = 1; n <= table_.RecordCount(); ++n) {
        if (!table_.GoToRecord(n) || table_.IsDeleted())
            continue;
        const std::string& uid = uids_.Uid(n);
        records_[uid] = n;
        items.push_back({uid, CardVersion(render(load(n), uid, ""))});
    }
    return items;
}

std::int32_t AddressSyncStore::recordOf(const std::string& uid) {
    const auto found = records_.find(uid);
    return found == records_.end() ? 0 : found->second;
}

std::string AddressSyncStore::Text(const std::string& uid, const std::string& serverCopy) {
    const std::int32_t n = recordOf(uid);
    if (n == 0)
        return {};
    return MergeCards(WriteVCard(load(n), labels_, wire_, uid, RevisionStamp(wire_)), serverCopy);
}

// Overwrites record recordNo, or appends when it is 0. Gives the record number, or 0 when the memo
// or the record could not be written.
std::int32_t AddressSyncStore::write(const VCardCardAddress& card, std::int32_t recordNo) {
    AddressRecord record = card.address.record;
    std::int32_t oldBlock = 0;
    if (recordNo > 0) {
        table_.GoToRecord(recordNo);
        const AddressRecord before = LoadAddress(table_);
        record.Nummer = before.Nummer;
        record.Tag = before.Tag;
        oldBlock = before.NotizBlock;
        // A card from elsewhere names no entry date: the record keeps its own.
        if (card.address.entryDate.empty() && !card.entryDateBlank)
            record.ErfDatum = before.ErfDatum;
    } else {
        // Kept between calls, so that further new addresses go on from the number handed out last.
        if (!numbers_)
            numbers_ = std::make_unique<FreeNumbers>(table_);
        record.Nummer = numbers_->Next();
    }
    record.NotizBlock = 0;
    if (!card.address.note.empty()) {
        record.NotizBlock = table_.WriteMemo(oldBlock, card.address.note);
        if (table_.LastWriteStatus() != 0)
            return 0;
    }
    // Brings the buffer back to the record to be changed, so that fields StoreAddress may leave
    // alone keep their values; for a new one it is emptied, as FreeNumbers may have walked the
    // table.
    if (recordNo > 0)
        table_.GoToRecord(recordNo);
    else
        table_.ClearBuffer();
    StoreAddress(record, table_);
    table_.SetFieldLong(table_.FieldNumber("NUMMER"), record.Nummer);
    const int erfDatum = table_.FieldNumber("ERFDATUM");
    if (card.entryDateBlank && erfDatum > 0)
        table_.SetFieldString(erfDatum, "");
    if (!(recordNo > 0 ? table_.Update() : table_.Append()))
        return 0;
    return recordNo > 0 ? recordNo : table_.RecordCount();
}

bool AddressSyncStore::Store(const std::string& text, std::uint64_t* version) {
    VCard card;
    if (!firstCard(text, card))
        return false;
    const std::string uid = uidOf(card);
    if (uid.empty())
        return false;
    const VCardCardAddress read = ReadCardAddress(card, labels_, widths_);
    const bool isNew = records_.count(uid) == 0;
    if (isNew) {
        // The UID is on disk before the record: a sync killed in between
        // leaves no record that would come back under a UID of its own.
        if (const std::int32_t holder = uids_.Position(uid); holder != 0)
            uids_.Renew(holder); // a deleted record gives it up
        const AddressRecord& r = read.address.record;
        // Names the position the append will take, so nothing may be appended in between; the
        // number is left empty because write draws it later.
        if (!uids_.Add({table_.RecordCount() + 1, AddressFingerprint(r), {}}, uid))
            return false;
    }
    const std::int32_t n = write(read, recordOf(uid));
    if (n == 0)
        return false;
    if (isNew)
        records_[uid] = n;
    // Hashed from the record as read back, because values may have been cut to the field widths
    // and the next Items will hash that state.
    if (version)
        *version = CardVersion(render(load(n), uid, ""));
    return true;
}

// Works out the version Store would give for this text, without writing; 0 stands for a text
// without a readable card or UID.
std::uint64_t AddressSyncStore::VersionOf(const std::string& text) {
    VCard card;
    if (!firstCard(text, card) || uidOf(card).empty())
        return 0;
    const VCardCardAddress read = ReadCardAddress(card, labels_, widths_);
    VCardAddress address = read.address;
    const std::int32_t n = recordOf(uidOf(card));
    if (n > 0) {
        // Number and mark stay the local record's, as Store keeps them.
        const VCardAddress before = load(n);
        address.record.Nummer = before.record.Nummer;
        address.record.Tag = before.record.Tag;
        if (address.entryDate.empty() && !read.entryDateBlank)
            address.entryDate = before.entryDate;
    }
    return CardVersion(render(address, uidOf(card), ""));
}

bool AddressSyncStore::AddCopy(const std::string& text, const std::string& noteLine, std::string* uid,
                               std::uint64_t* version) {
    VCard card;
    if (!firstCard(text, card))
        return false;
    VCardCardAddress read = ReadCardAddress(card, labels_, widths_);
    read.address.note = noteLine + "\r\n" + read.address.note;
    // The card's own UID is not used: the copy is appended and gets a UID of its own.
    const std::int32_t n = write(read, 0);
    if (n == 0)
        return false;
    // The entry follows the append here, since keyOf reads the stored record with its number.
    if (!uids_.Add(keyOf(n)))
        return false;
    records_[uids_.Uid(n)] = n;
    if (uid)
        *uid = uids_.Uid(n);
    if (version)
        *version = CardVersion(render(load(n), uids_.Uid(n), ""));
    return true;
}

bool AddressSyncStore::Remove(const std::string& uid) {
    const std::int32_t n = recordOf(uid);
    if (n == 0 || !table_.GoToRecord(n))
        return false;
    // The UID list still holds the UID; when the card comes back, Store has the deleted record
    // give it up.
    records_.erase(uid);
    return table_.Delete();
}

std::string AddressSyncStore::Title(const std::string& uid) {
    const std::int32_t n = recordOf(uid);
    if (n == 0)
        return uid;
    table_.GoToRecord(n);
    const AddressRecord r = LoadAddress(table_);
    std::string title = r.Name1;
    // Empty parts are passed over: Muster, an empty Name2 and Bonn give "Muster, Bonn".
    for (const std::string* part : {&r.Name2, &r.Ort})
        if (!part->empty())
            title += (title.empty() ? "" : ", ") + *part;
    return title;
}

RecordKey AddressSyncStore::keyOf(std::int32_t recordNo) {
    table_.GoToRecord(recordNo);
    const AddressRecord r = LoadAddress(table_);
    return {recordNo, AddressFingerprint(r), NumberText(r.Nummer)};
}

bool AddressSyncStore::Commit() {
    // Edited records' fingerprints go into the list too.
    uids_.Reconcile(AddressKeys(table_));
    // Saved after Reconcile, so that the changed fingerprints reach the disk.
    return uids_.Save();
}

} // namespace orvita
