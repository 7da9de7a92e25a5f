/*
 * Turns index build reports into a ProgressDialog, created on the first report for a large enough
 * table.
 */
#include "widgets/SortProgress.h"

#include "widgets/ProgressDialog.h"

namespace orvita {

SortProgress::SortProgress(const DbfTable& table, QWidget* parent, std::int32_t shownFrom)
    : table_(table), parent_(parent), shownFrom_(shownFrom) {}

// Defined where ProgressDialog is complete, as unique_ptr needs to delete it.
SortProgress::~SortProgress() = default;

DbfTable::IndexProgress SortProgress::callback() {
    // Captures this, so the object must outlive the build.
    return [this](std::int32_t done) {
        if (table_.RecordCount() < shownFrom_)
            return;
        if (!dialog_) {
            dialog_ = std::make_unique<ProgressDialog>("Tabelle wird sortiert!", parent_);
            shown_ = true;
        }
        dialog_->SetTotal(table_.RecordCount());
        dialog_->SetDone(done);
    };
}

} // namespace orvita
