// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IndexSet.h"

#include "engine/DbfIndex.h"
#include "engine/FileCommit.h"

namespace orvita {

// Constructor and destructor are defined here because the header only declares DbfIndex, and
// destroying a unique_ptr to it needs the full type.
IndexSet::IndexSet() = default;
IndexSet::~IndexSet() = default;

DbfIndex* IndexSet::Controlling() const { return active_ ? slots_[0].get() : nullptr; }

DbfIndex* IndexSet::Slot(int slot) const {
    return slot >= 0 && slot < MaxSlots ? slots_[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Ownership passes in either case: with a slot out of range the index is destroyed when the call
// returns.
void IndexSet::Place(int slot, std::unique_ptr<DbfIndex> index) {
    if (slot >= 0 && slot < MaxSlots)
        slots_[static_cast<std::size_t>(slot)] = std::move(index);
}

void IndexSet::ReleaseSlots() {
    for (std::unique_ptr<DbfIndex>& index : slots_) {
        if (index)
            index->CloseIndex();
        index.reset();
    }
    active_ = false;
    controllingKept_ = false;
}

void IndexSet::ReleaseSlotsKeepingOrder() {
    std::unique_ptr<DbfIndex> previous;
    // Slot 0 must be moved out first, because ReleaseSlots would close it and also clears the flag
    // tested here.
    if (controllingKept_ && active_)
        previous = std::move(slots_[0]);
    ReleaseSlots();
    if (previous)
        Keep(std::move(previous));
}

void IndexSet::Keep(std::unique_ptr<DbfIndex> index) {
    // With eight orders kept, a ninth pushes out the one at the front, the oldest.
    if (kept_.size() >= MaxKept)
        kept_.erase(kept_.begin());
    kept_.push_back(std::move(index));
}

bool IndexSet::Keeps(const std::string& file) const {
    // A controlling index that counts as kept sits in slot 0, not in kept_. For its file this
    // returns true although TakeKept finds nothing.
    if (controllingKept_ && Controlling() && Controlling()->FileName() == file)
        return true;
    for (const auto& kept : kept_)
        if (kept->FileName() == file)
            return true;
    return false;
}

std::unique_ptr<DbfIndex> IndexSet::TakeKept(const std::string& file) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if ((*it)->FileName() == file) {
            std::unique_ptr<DbfIndex> index = std::move(*it);
            kept_.erase(it);
            return index;
        }
    }
    return nullptr;
}

void IndexSet::Drop(const DbfIndex* index) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->get() == index) {
            (*it)->CloseIndex();
            // The erase destroys the index and invalidates the iterator, so the search ends here
            // and the caller's pointer must not be used again.
            kept_.erase(it);
            return;
        }
    }
}

void IndexSet::ReleaseKept() {
    for (auto& kept : kept_)
        kept->CloseIndex();
    kept_.clear();
}

std::vector<std::string> IndexSet::KeptFiles() const {
    std::vector<std::string> files;
    for (const auto& kept : kept_)
        files.push_back(kept->FileName());
    return files;
}

void IndexSet::SetLookup(std::unique_ptr<DbfIndex> index, int field) {
    // This deletes the previous lookup's file, so the new index must not be using the same file.
    ReleaseLookup();
    lookup_ = std::move(index);
    lookupField_ = field;
}

void IndexSet::ReleaseLookup() {
    if (!lookup_)
        return;
    // The name is copied because the index that owns it is gone before the file is removed.
    const std::string file = lookup_->FileName();
    lookup_->CloseIndex();
    lookup_.reset();
    lookupField_ = 0;
    RemoveFile(file);
}

int IndexSet::Sync() const {
    // Slots are synced whether or not the set is active. The first failure ends the walk, leaving
    // the later indexes unsynced.
    for (int slot = 0; slot < MaxSlots; ++slot)
        if (DbfIndex* index = Slot(slot); index)
            if (const int status = index->Sync(); status != 0)
                return status;
    for (const std::unique_ptr<DbfIndex>& index : kept_)
        if (const int status = index ? index->Sync() : 0; status != 0)
            return status;
    return 0;
}

} // namespace orvita
