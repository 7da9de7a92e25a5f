#pragma once

// The periodic appointments of the open database, in ascending order of Time
// (compared as signed 16-bit numbers). Items with equal Time are all kept; a
// new item goes in front of those already present with its Time, because the
// place is found by binary search for the first item whose Time is not less.
//
// The collection owns its records by value. Windows address an item by its
// 0-based index (the appointment list shows index i as the row code -(i + 1));
// an index is only valid until the next insertion, removal or Resort.
//
// Limit and Delta are kept as the numbers the file stores: the capacity starts
// at 10 and grows by Delta when an insertion finds it full. They say nothing
// about memory; the records take what they need. Count is bounded by the
// file's signed 16-bit field, so at most MaxCount items fit.

#include <cstdint>
#include <string>
#include <vector>

#include "database/PeriodicAppointment.h"

namespace orvita {

class PeriodicCollection {
public:
    static constexpr int MaxCount = 32767;

    PeriodicCollection();

    int Count() const { return static_cast<int>(items_.size()); }
    std::int16_t Limit() const { return limit_; }
    std::int16_t Delta() const { return delta_; }

    // The full path of PERTERM.STM, set when loading.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // nullptr for an index outside 0..Count-1 (a stale row code, say).
    PeriodicAppointment* At(int index);
    const PeriodicAppointment* At(int index) const;

    // Puts a copy in its place by Time and returns its index; -1 when the
    // collection already holds MaxCount items.
    int Insert(const PeriodicAppointment& record);

    // Takes the item out; false for an index outside the collection.
    bool RemoveAt(int index);

    // For every item: RemindedToday = 0 and ReminderTime = Time. Runs after
    // loading and whenever the date has changed.
    void ResetDailyReminders();

    // Takes every item out and inserts it again, restoring the order after a
    // Time was edited. Items are taken from the last to the first, so items
    // with equal Time keep their order among themselves.
    void Resort();

    // Takes records, Limit and Delta as a file stored them, in the stored
    // order (the file is trusted to be sorted). Mends what would break the
    // collection: more than MaxCount records are dropped, Limit is raised to
    // at least the number of records, a Delta below 1 becomes 10.
    void AssignAsStored(std::vector<PeriodicAppointment> records, std::int16_t limit, std::int16_t delta);

private:
    std::vector<PeriodicAppointment> items_;
    std::int16_t limit_;
    std::int16_t delta_;
    std::string fileName_;
};

} // namespace orvita
