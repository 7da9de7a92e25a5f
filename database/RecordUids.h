#pragma once

// Stable UIDs for addresses, one-off and periodic appointments: the same on
// every run, under any path to the data directory, on another machine with a
// copy of it, and across a pack (which renumbers records). The vCard and
// iCalendar exports and the server sync name records by them.
//
// The tables themselves hold no such identity, and their layout stays as it
// is. So each table has a side file in the data directory ("ADRESSEN.UID",
// "TERMINE.UID", "PERTERM.UID", written atomically) listing, per record
// position, a fingerprint of the record's lasting content and its UID.
// Reconcile pairs the records of today with the list of last time:
//   1. same position and same fingerprint (nothing happened);
//   2. same fingerprint at another position, in order (a pack moved it);
//   3. same hint (the address number; the title of a periodic appointment),
//      where it is unique on both sides (edited and moved);
//   4. same position (edited in place).
// A record left over gets a new UID derived from its position and content,
// so two readers of the same data give it the same UID whether or not they
// can write the side file. The fingerprint leaves out what changes by itself
// (marks, note blocks, reminder state), so neither counts as an edit.
//
// A pack together with an edit of a moved record between two reconciliations
// can still pair wrongly; the program and orvita-cli reconcile right before
// and after their own packs, so that needs another program's pack.

#include "database/AddressRecord.h"
#include "database/AppointmentRecord.h"
#include "database/PeriodicAppointment.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvita {

class DbfTable;
class PeriodicCollection;

enum class UidTable { Addresses, Appointments, Periodic };

// What Reconcile knows of one record: position is its record number (a
// periodic appointment's index + 1).
struct RecordKey {
    std::int32_t position = 0;
    std::uint64_t fingerprint = 0;
    std::string hint; // "" for none
};

// One line of a side file: a record as the list knows it.
struct UidLine {
    std::int32_t position = 0;
    std::uint64_t fingerprint = 0;
    std::string hint;
    std::string uid;
};

std::uint64_t AddressFingerprint(const AddressRecord& record);
std::uint64_t AppointmentFingerprint(const AppointmentRecord& record);
std::uint64_t PeriodicFingerprint(const PeriodicAppointment& record);

class RecordUids {
public:
    // The side file of the table in the data directory (with or without its
    // closing '/'); a missing or unreadable file gives an empty list.
    static RecordUids Load(const std::string& dataDirectory, UidTable table);

    // Pairs keys (in position order, one per record) with the list as above;
    // afterwards Uid(position) answers for each of them.
    void Reconcile(const std::vector<RecordKey>& keys);

    // "" for a position Reconcile was not given.
    const std::string& Uid(std::int32_t position) const;
    // The position holding uid, 0 for none.
    std::int32_t Position(const std::string& uid) const;

    // A record that came from elsewhere (a server) keeps the UID it came
    // with. False when another record already has that UID.
    bool SetUid(std::int32_t position, const std::string& uid);

    // The list made exactly these records with these UIDs (for a collection
    // whose changes the caller followed itself); uids in the order of keys.
    void Assign(const std::vector<RecordKey>& keys, const std::vector<std::string>& uids);

    // Gives the record a new UID of its own (a deleted record whose UID
    // comes back on another one).
    void Renew(std::int32_t position);

    // A record appended after the last one Reconcile was given, with that
    // UID ("" for a new one of its own); written to the side file at once,
    // so it may come before the record itself is appended (a record that
    // never comes loses the line at the next Reconcile). False when the UID
    // is taken.
    bool Add(const RecordKey& key, const std::string& uid = "");

    // Writes the side file when the list changed since Load; false when it
    // could not be written (the old file stays).
    bool Save();

    const std::string& Path() const { return path_; }

private:
    using Entry = UidLine;
    std::string path_;
    UidTable table_ = UidTable::Addresses;
    std::vector<Entry> entries_;                              // by position
    std::unordered_map<std::string, std::int32_t> positions_; // by UID
    bool changed_ = false;

    const Entry* find(std::int32_t position) const;
    void index();
};

// The UID a record of that table gets when it is first seen (salt > 0 for
// another one when that is taken).
std::string DerivedUid(UidTable table, const RecordKey& key, int salt = 0);

// The keys of every record of the table (deleted ones included: a deleted
// address keeps its UID until the pack removes it), and of the collection.
std::vector<RecordKey> AddressKeys(DbfTable& table);
std::vector<RecordKey> AppointmentKeys(DbfTable& table);
// The same keys one at a time, in position order.
void EachAddressKey(DbfTable& table, const std::function<void(const RecordKey&)>& each);
void EachAppointmentKey(DbfTable& table, const std::function<void(const RecordKey&)>& each);
std::vector<RecordKey> PeriodicKeys(const PeriodicCollection& periodic);

// Load, Reconcile with the keys of the table, Save (a failed write is no
// error: the UIDs are the same next time as long as the records are).
RecordUids ReconciledAddressUids(DbfTable& table, const std::string& dataDirectory);
RecordUids ReconciledAppointmentUids(DbfTable& table, const std::string& dataDirectory);
RecordUids ReconciledPeriodicUids(const PeriodicCollection& periodic, const std::string& dataDirectory);

// Reconciles and saves the side file of the table when it is ADRESSEN or
// TERMINE (by its file name); nothing for other tables. Called right before
// and after a pack.
void KeepRecordUids(DbfTable& table);

} // namespace orvita
