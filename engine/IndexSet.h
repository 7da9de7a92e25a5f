// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The open indexes of one table:
//  - up to sixteen slots filled from an index list or by a build; while the
//    set is active the first slot controls the table's order;
//  - the orders kept current beside them (at most MaxKept, the oldest going
//    first), one of which may be controlling (ControllingIsKept);
//  - the private lookup index on one number field, whose scratch file goes
//    with it.
// The set owns and closes the index files and reads no records: the table
// fills the indexes and hands every write on to them.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orvita {

class DbfIndex;

class IndexSet {
public:
    static constexpr int MaxSlots = 16;
    static constexpr std::size_t MaxKept = 8;

    IndexSet();
    ~IndexSet();
    IndexSet(const IndexSet&) = delete;
    IndexSet& operator=(const IndexSet&) = delete;

    // --- Slots --------------------------------------------------------------
    bool IsActive() const { return active_; }
    // Slot 0 while the set is active, else nullptr.
    DbfIndex* Controlling() const;
    DbfIndex* Slot(int slot) const; // nullptr outside 0..15
    // Puts index into slot (0..15); the set stays inactive until Activate.
    void Place(int slot, std::unique_ptr<DbfIndex> index);
    void Activate() { active_ = true; }
    // Closes every slot; the set is inactive and no kept order controls.
    void ReleaseSlots();

    // Syncs every slot and kept order (the lookup is a scratch file); 0 or
    // the errno value of the first that failed.
    int Sync() const;

    // --- Kept orders --------------------------------------------------------
    bool ControllingIsKept() const { return controllingKept_; }
    // The controlling index counts as kept: it goes back among the kept
    // orders when the slots are released for another order.
    void MarkControllingKept() { controllingKept_ = true; }
    // ReleaseSlots, the controlling index first put among the kept orders
    // when it is one of them.
    void ReleaseSlotsKeepingOrder();
    // Adds index to the kept orders.
    void Keep(std::unique_ptr<DbfIndex> index);
    // Whether the index on file (path with ".NDX") is kept or controls as kept.
    bool Keeps(const std::string& file) const;
    // The kept index on file taken out of the kept orders; nullptr when none.
    std::unique_ptr<DbfIndex> TakeKept(const std::string& file);
    // Closes the kept index and forgets it; nothing when it is not kept.
    void Drop(const DbfIndex* index);
    void ReleaseKept();
    std::vector<std::string> KeptFiles() const;
    // The kept orders, oldest first; the table replaces the list after a
    // write with the ones that could follow it.
    std::vector<std::unique_ptr<DbfIndex>>& Kept() { return kept_; }
    const std::vector<std::unique_ptr<DbfIndex>>& Kept() const { return kept_; }

    // --- Lookup -------------------------------------------------------------
    DbfIndex* Lookup() const { return lookup_.get(); }
    int LookupField() const { return lookupField_; }
    void SetLookup(std::unique_ptr<DbfIndex> index, int field);
    // Closes the lookup index and removes its file; nothing without one.
    void ReleaseLookup();

private:
    std::array<std::unique_ptr<DbfIndex>, MaxSlots> slots_;
    bool active_ = false;
    std::vector<std::unique_ptr<DbfIndex>> kept_;
    bool controllingKept_ = false;
    std::unique_ptr<DbfIndex> lookup_;
    int lookupField_ = 0;
};

} // namespace orvita
