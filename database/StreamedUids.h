#pragma once

// The UIDs of a table for one pass over its records in position order (the
// vCard and iCalendar exports), for tables of any size. Reconciled gives
// the same UIDs and the same side file as RecordUids' Load, Reconcile and
// Save, but reads the old side file and the table in step and writes the
// new side file as it goes: it holds only the records that changed since
// the last reconciliation (and 8 bytes per record to prove the UIDs
// distinct). Uid then reads the side file along with the pass.
//
// Where that does not hold exactly (a side file with a UID twice, a new UID
// that would meet a taken one, a side file that cannot be written) the
// whole list is reconciled in memory as RecordUids does it.

#include "database/RecordUids.h"
#include "database/UidSideFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvita {

class DbfTable;

class StreamedUids {
public:
    // Calls its argument with the key of every record, in rising positions;
    // it may be called more than once and must give the same keys each time.
    using KeyEach = std::function<void(const RecordKey&)>;
    using KeyWalk = std::function<void(const KeyEach& each)>;

    static StreamedUids Reconciled(const std::string& dataDirectory, UidTable table, const KeyWalk& walk);

    // The UID of the record at position, "" for one the walk did not give.
    // Cheapest for rising positions; a lower one than the last loads the
    // whole list.
    const std::string& Uid(std::int32_t position);

private:
    std::string directory_, path_;
    UidTable table_ = UidTable::Addresses;
    std::optional<RecordUids> whole_;
    std::unique_ptr<UidLineReader> reader_;
    UidLine current_;
    bool more_ = false;
    std::int32_t asked_ = 0;

    bool streamed(const KeyWalk& walk);
};

// Reconciled with the keys of the address table and of the appointment
// table, in the table's directory when dataDirectory is "".
StreamedUids StreamedAddressUids(DbfTable& table, const std::string& dataDirectory);
StreamedUids StreamedAppointmentUids(DbfTable& table, const std::string& dataDirectory);

} // namespace orvita
