#pragma once

// The appointments of a data directory as the server sync sees them: each
// one-off appointment of TERMINE and each periodic one of PERTERM.STM an
// iCalendar event by the export's mapping (ICalendarExport.h), read back by
// the import's (ICalendarImport.h), each under its UID
// (database/RecordUids.h).
//
// What a server's event holds beyond ORVITA's fields (attendees, categories,
// an end while the start stays, a place the note does not hold) is kept
// from its last copy. An
// event the import could only expand into single appointments (a rule no
// periodic kind gives, changed occurrences) is not taken in: it stays on the
// server alone and is counted as refused.

#include "database/PeriodicCollection.h"
#include "database/RecordUids.h"
#include "database/SyncStore.h"

#include <map>
#include <string>
#include <vector>

namespace orvita {

class AppointmentTable;

class AppointmentSyncStore : public SyncStore {
public:
    // periodic: the collection as loaded; the caller saves it afterwards.
    AppointmentSyncStore(AppointmentTable& table, PeriodicCollection& periodic, std::string dataDirectory);

    std::vector<SyncItem> Items() override;
    std::string Text(const std::string& uid, const std::string& serverCopy) override;
    bool Store(const std::string& text, std::uint64_t* version) override;
    std::uint64_t VersionOf(const std::string& text) override;
    bool AddCopy(const std::string& text, const std::string& noteLine, std::string* uid,
                 std::uint64_t* version) override;
    bool Remove(const std::string& uid) override;
    std::string Title(const std::string& uid) override;
    bool Commit() override;

    int Refused() const { return refused_; }

private:
    struct Read {
        bool periodic = false;
        AppointmentRecord oneOff;
        PeriodicAppointment series;
    };
    bool read(const std::string& text, Read& out);
    std::string render(const Read& item, const std::string& uid) const;
    std::string renderLocal(const std::string& uid);
    // Puts the item in place of uid's record (or adds it); the UID it has then.
    bool put(const Read& item, const std::string& uid, bool keepUid);

    AppointmentTable& table_;
    PeriodicCollection& periodic_;
    std::string directory_;
    RecordUids oneOffUids_, periodicUids_;
    std::vector<std::string> periodicOrder_;      // UID by collection index
    std::map<std::string, std::int32_t> records_; // one-off UID -> record number
    std::string lastCopy_;                        // the UID put gave the last periodic copy
    bool periodicChanged_ = false;
    int refused_ = 0;
};

// A hash of an item's text without its DTSTAMP and REV lines.
std::uint64_t EventVersion(const std::string& text);

// The server's event with every property ORVITA writes taken from ours; its
// other properties kept (an end only while the start stays the same).
std::string MergeEvents(const std::string& ours, const std::string& serverCopy);

} // namespace orvita
