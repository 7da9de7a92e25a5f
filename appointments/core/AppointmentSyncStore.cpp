/*
 * Gives a sync each appointment as a one-event iCalendar text with a hash as its version, and
 * writes events that come back into the table or the periodic collection. Items has to run first:
 * it fills the two lookups by UID, records_ for one-off record numbers and periodicOrder_ for
 * collection indexes, and the other methods find appointments through them. put and Remove keep
 * both in step with each change. One-off records are written at once, while periodic changes stay
 * in memory until Commit saves them. MergeEvents and EventVersion work on text alone.
 */
#include "appointments/core/AppointmentSyncStore.h"

#include "util/ContentLines.h"

#include "appointments/core/ICalendarExport.h"
#include "appointments/core/ICalendarImport.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicFile.h"
#include "util/Dates.h"

#include <algorithm>
#include <set>

namespace orvita {

namespace {

// Cuts at the first ';' or ':' and raises ASCII letters, so "dtstart;TZID=X:2024" gives "DTSTART".
// A line with neither mark is returned whole.
std::string nameOf(const std::string& line) {
    std::string name = line.substr(0, line.find_first_of(";:"));
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

// A content line folded before 75 octets, never inside a UTF-8 sequence.
void appendFolded(std::string& out, const std::string& line) {
    // A continuation line starts with a space that counts towards its 75 octets, so only 74 are
    // left after the first cut: 200 ASCII octets are split into 75, 74 and 51.
    std::size_t at = 0, width = 75;
    while (line.size() - at > width) {
        std::size_t cut = at + width;
        // UTF-8 continuation bytes have the form 10xxxxxx; stepping back over them puts the cut
        // before the lead byte of the character.
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.substr(at, cut - at) + "\r\n ";
        at = cut;
        width = 74;
    }
    out += line.substr(at) + "\r\n";
}

// Decides which server properties a merge drops in favour of ours. LOCATION is not in the set
// because MergeEvents has a rule of its own for it.
bool ownedByUs(const std::string& name) {
    static const std::set<std::string> owned = {"UID",   "DTSTAMP", "DTSTART", "SUMMARY", "DESCRIPTION",
                                                "RRULE", "ATTACH",  "DTEND",   "DURATION"};
    return owned.count(name) > 0 || name.rfind("X-ORVITA-", 0) == 0;
}

// The top-level properties of the first VEVENT.
std::vector<std::string> eventProperties(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Counts the components nested in the event. An alarm has a DESCRIPTION too, which would
    // otherwise pass for the event's own.
    int depth = 0;
    bool inside = false;
    for (const std::string& line : lines) {
        const std::string name = nameOf(line);
        // The value after "BEGIN:" starts at index 6, and "BEGIN:VEVENT" has 12 characters; the
        // length test comes first because compare throws when the position lies past the end of
        // the string.
        if (name == "BEGIN") {
            if (inside)
                ++depth;
            else if (line.size() >= 12 && line.compare(6, 6, "VEVENT") == 0)
                inside = true;
        } else if (name == "END" && inside) {
            if (depth == 0)
                return out;
            --depth;
        } else if (inside && depth == 0) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace

// Hashes the unfolded lines, so where a text was folded makes no difference, but the order of its
// lines does. DTSTAMP has to be left out: each rendering stamps the current time, and an untouched
// appointment would seem changed.
std::uint64_t EventVersion(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& line : UnfoldContentLines(text)) {
        const std::string name = nameOf(line);
        if (name == "DTSTAMP" || name == "REV")
            continue;
        // The added line end keeps the borders in the hash: "AB", "C" and "A", "BC" give different
        // input.
        for (unsigned char c : line + '\n') {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Copies our text through and puts the server's kept lines in before the END of the event. With no
// server copy ours is returned as it is.
std::string MergeEvents(const std::string& ours, const std::string& serverCopy) {
    if (serverCopy.empty())
        return ours;
    const std::vector<std::string> mine = UnfoldContentLines(ours);
    const std::vector<std::string> theirs = eventProperties(UnfoldContentLines(serverCopy));
    std::string ourStart, theirStart;
    bool ourEnd = false, ourPlace = false;
    for (const std::string& line : eventProperties(mine)) {
        // The whole line is kept, parameters included, so a start with another TZID counts as
        // another start.
        if (nameOf(line) == "DTSTART")
            ourStart = line;
        ourEnd = ourEnd || nameOf(line) == "DTEND";
        ourPlace = ourPlace || nameOf(line) == "LOCATION";
    }
    for (const std::string& line : theirs)
        if (nameOf(line) == "DTSTART")
            theirStart = line;
    // Example: the server has 10:00 to 11:00 and our start moves to 12:00. The DTSTART lines
    // differ, so the DTEND of 11:00 is dropped; kept, it would lie before the start.
    std::vector<std::string> kept;
    for (const std::string& line : theirs) {
        const std::string name = nameOf(line);
        // The end belongs to the start: kept while the start is the same;
        // a duration fits any start. An end of ours (an all-day event of
        // several days) replaces either.
        // The place is ours where the note holds one, else the server's
        // stays (a note too full to take it loses nothing).
        if ((!ourEnd && name == "DTEND" && ourStart == theirStart) || (!ourEnd && name == "DURATION") ||
            (name == "LOCATION" && !ourPlace) || (name != "LOCATION" && !ownedByUs(name)))
            kept.push_back(line);
    }
    std::string out;
    int depth = 0;
    bool inside = false, placed = false;
    // Lines outside the event, such as the time zone's, are copied too. The depth keeps an alarm's
    // END from being taken for the event's, and placed lets the kept lines in only once.
    for (const std::string& line : mine) {
        const std::string name = nameOf(line);
        if (name == "BEGIN") {
            if (inside)
                ++depth;
            else if (line.compare(6, std::string::npos, "VEVENT") == 0)
                inside = true;
        } else if (name == "END" && inside && depth == 0 && !placed) {
            for (const std::string& extra : kept)
                appendFolded(out, extra);
            placed = true;
        } else if (name == "END" && inside) {
            --depth;
        }
        appendFolded(out, line);
    }
    return out;
}

AppointmentSyncStore::AppointmentSyncStore(AppointmentTable& table, PeriodicCollection& periodic,
                                           std::string dataDirectory)
    : table_(table), periodic_(periodic), directory_(std::move(dataDirectory)) {}

// Succeeds only when the text comes to exactly one appointment of one kind; out.periodic then
// tells which of the two members is filled. A series that was expanded is refused even if a single
// appointment came of it.
bool AppointmentSyncStore::read(const std::string& text, Read& out) {
    ICalendarPlan plan;
    std::string error;
    if (!ReadICalendar(text, Today(), plan, error) || plan.expandedSeries > 0 || plan.events != 1)
        return false;
    if (plan.oneOff.size() == 1 && plan.periodic.empty()) {
        out.periodic = false;
        out.oneOff = plan.oneOff.front();
        out.oneOff.RecordNo = 0;
        return true;
    }
    if (plan.periodic.size() == 1 && plan.oneOff.empty()) {
        out.periodic = true;
        out.series = plan.periodic.front();
        return true;
    }
    return false;
}

std::string AppointmentSyncStore::render(const Read& item, const std::string& uid) const {
    return item.periodic ? PeriodicCalendar(item.series, uid) : OneOffCalendar(item.oneOff, uid);
}

// Renders the appointment as it is stored now and moves the table's cursor for a one-off one. An
// unknown UID gives an empty text, which Text passes on unmerged.
std::string AppointmentSyncStore::renderLocal(const std::string& uid) {
    if (const auto one = records_.find(uid); one != records_.end()) {
        table_.GoToRecord(one->second);
        return OneOffCalendar(LoadAppointment(table_), uid);
    }
    const auto at = std::find(periodicOrder_.begin(), periodicOrder_.end(), uid);
    if (at == periodicOrder_.end())
        return {};
    return PeriodicCalendar(*periodic_.At(static_cast<int>(at - periodicOrder_.begin())), uid);
}

std::vector<SyncItem> AppointmentSyncStore::Items() {
    oneOffUids_ = ReconciledAppointmentUids(table_, directory_);
    periodicUids_ = ReconciledPeriodicUids(periodic_, directory_);
    records_.clear();
    periodicOrder_.clear();
    std::vector<SyncItem> items;
    // Table records count from 1 and the collection from 0, hence Uid(n) here and Uid(i + 1)
    // below.
    for (std::int32_t n = 1; n <= table_.RecordCount(); ++n) {
        if (!table_.GoToRecord(n) || table_.IsDeleted())
            continue;
        const std::string& uid = oneOffUids_.Uid(n);
        const std::string text = OneOffCalendar(LoadAppointment(table_), uid);
        // An empty text means the record has no valid time. It gets no entry in records_ either,
        // so the sync does not see it.
        if (text.empty())
            continue;
        records_[uid] = n;
        items.push_back({uid, EventVersion(text)});
    }
    for (int i = 0; i < periodic_.Count(); ++i) {
        const std::string& uid = periodicUids_.Uid(i + 1);
        // Entered before the text is tested: the position in periodicOrder_ has to equal the
        // collection index, and leaving out a series without a text would shift the UIDs of those
        // after it.
        periodicOrder_.push_back(uid);
        const std::string text = PeriodicCalendar(*periodic_.At(i), uid);
        if (!text.empty())
            items.push_back({uid, EventVersion(text)});
    }
    return items;
}

std::string AppointmentSyncStore::Text(const std::string& uid, const std::string& serverCopy) {
    const std::string ours = renderLocal(uid);
    return ours.empty() ? ours : MergeEvents(ours, serverCopy);
}

// With keepUid the item takes the place of whatever has this UID; without it the item is added
// under a new UID. False means the item was not stored.
bool AppointmentSyncStore::put(const Read& item, const std::string& uid, bool keepUid) {
    const auto one = records_.find(uid);
    const auto series = std::find(periodicOrder_.begin(), periodicOrder_.end(), uid);
    // An item that changed its kind leaves the other place.
    if (one != records_.end() && item.periodic) {
        table_.GoToRecord(one->second);
        table_.Delete();
        oneOffUids_.Renew(one->second);
        records_.erase(one);
    }
    // A series is taken out even when the new item is periodic as well, because Insert picks the
    // index and the changed series may belong elsewhere.
    if (series != periodicOrder_.end()) {
        const int index = static_cast<int>(series - periodicOrder_.begin());
        periodic_.RemoveAt(index);
        periodicOrder_.erase(series);
        periodicChanged_ = true;
    }
    if (item.periodic) {
        const int index = periodic_.Insert(item.series);
        if (index < 0)
            return false;
        // The same index keeps periodicOrder_ parallel to the collection. For a copy an empty
        // entry holds the place until its UID is found.
        periodicOrder_.insert(periodicOrder_.begin() + index, keepUid ? uid : std::string());
        if (!keepUid) {
            // A UID of its own, as a new record would get.
            const RecordKey key{index + 1, PeriodicFingerprint(item.series), item.series.Title.Text()};
            // The salt is raised from 1 until no other series has the UID, so two copies with the
            // same key still get different ones.
            std::string fresh = DerivedUid(UidTable::Periodic, key);
            for (int salt = 1; std::find(periodicOrder_.begin(), periodicOrder_.end(), fresh) != periodicOrder_.end();
                 ++salt)
                fresh = DerivedUid(UidTable::Periodic, key, salt);
            periodicOrder_[static_cast<std::size_t>(index)] = fresh;
            lastCopy_ = fresh;
        }
        periodicChanged_ = true;
        return true;
    }
    // An existing one-off record is overwritten where it stands, so its number and UID stay valid.
    const auto still = records_.find(uid);
    if (still != records_.end()) {
        table_.GoToRecord(still->second);
        StoreAppointment(item.oneOff, table_);
        return table_.Update();
    }
    // The UID is on disk before the record (RecordUids::Add).
    const std::int32_t n = table_.RecordCount() + 1;
    if (keepUid) {
        // records_ lacks deleted records and those without a valid time, but oneOffUids_ may still
        // pair one with this UID. That position is renewed first, so that the UID is not held
        // twice.
        if (const std::int32_t holder = oneOffUids_.Position(uid); holder != 0)
            oneOffUids_.Renew(holder);
        if (!oneOffUids_.Add({n, AppointmentFingerprint(item.oneOff), {}}, uid))
            return false;
    } else if (!oneOffUids_.Add({n, AppointmentFingerprint(item.oneOff), {}})) {
        return false;
    }
    table_.ClearBuffer();
    StoreAppointment(item.oneOff, table_);
    if (!table_.Append())
        return false;
    // Asked from oneOffUids_ and not taken from uid, since without keepUid the UID was chosen by
    // Add.
    records_[oneOffUids_.Uid(n)] = n;
    return true;
}

bool AppointmentSyncStore::Store(const std::string& text, std::uint64_t* version) {
    Read item;
    const std::string uid = [&] {
        for (const std::string& line : UnfoldContentLines(text))
            if (nameOf(line) == "UID")
                return line.substr(line.find(':') + 1);
        return std::string();
    }();
    // A text without a UID and one that does not come to a single appointment both count as
    // refused; a put that fails does not.
    if (uid.empty() || !read(text, item)) {
        ++refused_;
        return false;
    }
    if (!put(item, uid, true))
        return false;
    // Hashed from the stored record, not from the text received: the text may hold more than the
    // fields do, and Items will hash the record.
    if (version)
        *version = EventVersion(renderLocal(uid));
    return true;
}

// Reads the text and renders it again before hashing, so that it is comparable with the versions
// of Items; properties the appointment has no field for do not count. 0 stands for a text without
// a UID or one that cannot be read.
std::uint64_t AppointmentSyncStore::VersionOf(const std::string& text) {
    Read item;
    for (const std::string& line : UnfoldContentLines(text))
        if (nameOf(line) == "UID")
            return read(text, item) ? EventVersion(render(item, line.substr(line.find(':') + 1))) : 0;
    return 0;
}

bool AppointmentSyncStore::AddCopy(const std::string& text, const std::string& noteLine, std::string* uid,
                                   std::uint64_t* version) {
    Read item;
    if (!read(text, item))
        return false;
    // The note line goes in front, so cutting to the field's size takes the end of the old note. A
    // line of 30 characters, the line break and a note of 240 make 272, of which the last 17 are
    // lost.
    if (item.periodic) {
        const std::string notes = noteLine + "\r\n" + item.series.Notes.Text();
        item.series.Notes.Set(notes.substr(0, periodic_format::NotesSize - 1));
    } else {
        item.oneOff.Info = (noteLine + "\r\n" + item.oneOff.Info).substr(0, 255);
    }
    // The sizes before put show afterwards whether an entry was really added. A new one-off record
    // is the last in the table, so its UID is read at RecordCount.
    const std::size_t before = periodicOrder_.size();
    const std::int32_t records = table_.RecordCount();
    if (!put(item, "", false))
        return false;
    std::string made;
    if (item.periodic && periodicOrder_.size() > before)
        made = lastCopy_;
    else if (!item.periodic && table_.RecordCount() > records)
        made = oneOffUids_.Uid(table_.RecordCount());
    if (uid)
        *uid = made;
    if (version)
        *version = EventVersion(renderLocal(made));
    return !made.empty();
}

// A deleted one-off record keeps its number, so the other entries of records_ stay right. Removing
// a series moves the later ones up, so periodicOrder_ has to lose the same position.
bool AppointmentSyncStore::Remove(const std::string& uid) {
    if (const auto one = records_.find(uid); one != records_.end()) {
        const bool removed = table_.GoToRecord(one->second) && table_.Delete();
        records_.erase(one);
        return removed;
    }
    const auto at = std::find(periodicOrder_.begin(), periodicOrder_.end(), uid);
    if (at == periodicOrder_.end())
        return false;
    periodic_.RemoveAt(static_cast<int>(at - periodicOrder_.begin()));
    periodicOrder_.erase(at);
    periodicChanged_ = true;
    return true;
}

// An unknown UID is returned itself, so there is still something to name the item by.
std::string AppointmentSyncStore::Title(const std::string& uid) {
    if (const auto one = records_.find(uid); one != records_.end()) {
        table_.GoToRecord(one->second);
        return LoadAppointment(table_).Text;
    }
    const auto at = std::find(periodicOrder_.begin(), periodicOrder_.end(), uid);
    return at == periodicOrder_.end() ? uid : periodic_.At(static_cast<int>(at - periodicOrder_.begin()))->Title.Text();
}

bool AppointmentSyncStore::Commit() {
    bool ok = true;
    if (periodicChanged_) {
        // The UIDs first: killed before PERTERM.STM follows, the lines of
        // the new ones find no appointment and go, the others stay paired.
        periodicUids_.Assign(PeriodicKeys(periodic_), periodicOrder_);
        // The collection is written only after its UIDs were saved. On a failure the flag stays
        // set, and the next Commit tries both again.
        ok = periodicUids_.Save() && SavePeriodicAppointments(periodic_);
        periodicChanged_ = !ok;
    }
    oneOffUids_.Reconcile(AppointmentKeys(table_));
    return ok && oneOffUids_.Save() && periodicUids_.Save();
}

} // namespace orvita
