#pragma once

// The progress window while an order is built over a large table
// ("Tabelle wird sortiert!"). It opens at the build's first report of
// progress, so an order taken up again (which builds nothing) shows none, and
// only for tables from shownFrom records on: a build of 25 000 addresses
// takes about 0.05 s here, some ten times that on a slow machine.
//
// Usage: SortProgress progress(table, parent); table.SetOrder(n, progress.callback());

#include "engine/DbfTable.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace orvita {

class ProgressDialog;

class SortProgress {
public:
    static constexpr std::int32_t DefaultShownFrom = 25000;

    SortProgress(const DbfTable& table, QWidget* parent, std::int32_t shownFrom = DefaultShownFrom);
    ~SortProgress();
    SortProgress(const SortProgress&) = delete;
    SortProgress& operator=(const SortProgress&) = delete;

    // For SetOrder and KeepOrder; each build counts from 0 to the records.
    DbfTable::IndexProgress callback();
    // Whether the window has been opened, and the open window (or nullptr).
    bool wasShown() const { return shown_; }
    ProgressDialog* dialog() const { return dialog_.get(); }

private:
    const DbfTable& table_;
    QWidget* parent_;
    std::int32_t shownFrom_;
    bool shown_ = false;
    std::unique_ptr<ProgressDialog> dialog_;
};

} // namespace orvita
