/*
 * Keeps periodic appointments in a vector ordered by time of day, together with the limit and
 * growth step that the file stores. Insert maintains the order by binary search, which relies on
 * the items being sorted already; AssignAsStored takes records in their given order, and Resort
 * rebuilds the order.
 */
#include "database/PeriodicCollection.h"

#include <algorithm>

#include "database/PeriodicFormat.h"

namespace orvita {

PeriodicCollection::PeriodicCollection()
    : limit_(periodic_format::InitialLimit), delta_(periodic_format::DefaultDelta) {}

// The pointer refers into the vector, so Insert, RemoveAt, Resort or AssignAsStored can invalidate
// it.
PeriodicAppointment* PeriodicCollection::At(int index) {
    if (index < 0 || index >= Count())
        return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

const PeriodicAppointment* PeriodicCollection::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

int PeriodicCollection::Insert(const PeriodicAppointment& record) {
    if (Count() >= MaxCount)
        return -1;
    // Ends only because delta_ is at least 1.
    while (Count() >= limit_)
        limit_ = static_cast<std::int16_t>(std::min(limit_ + delta_, MaxCount));
    // Finds the first item not earlier, so a newcomer goes before its equals: 900 into 800, 900,
    // 900 lands at index 1.
    const auto place =
        std::lower_bound(items_.begin(), items_.end(), record.Time,
                         [](const PeriodicAppointment& item, ClockTime time) { return item.Time < time; });
    const auto inserted = items_.insert(place, record);
    return static_cast<int>(inserted - items_.begin());
}

bool PeriodicCollection::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return false;
    items_.erase(items_.begin() + index);
    return true;
}

void PeriodicCollection::ResetDailyReminders() {
    for (PeriodicAppointment& item : items_) {
        item.RemindedToday = 0;
        item.ReminderTime = item.Time;
    }
}

void PeriodicCollection::Resort() {
    std::vector<PeriodicAppointment> taken = std::move(items_);
    items_.clear();
    items_.reserve(taken.size());
    // Backwards, since Insert puts each record before its equals; going forwards would reverse
    // records of the same time.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        Insert(*it);
}

void PeriodicCollection::AssignAsStored(std::vector<PeriodicAppointment> records, std::int16_t limit,
                                        std::int16_t delta) {
    if (records.size() > static_cast<std::size_t>(MaxCount))
        records.resize(static_cast<std::size_t>(MaxCount));
    items_ = std::move(records);
    limit_ = std::max<std::int16_t>(limit, static_cast<std::int16_t>(Count()));
    delta_ = delta >= 1 ? delta : static_cast<std::int16_t>(periodic_format::DefaultDelta);
}

} // namespace orvita
