#pragma once

// The day grid of the month calendar as screen readers read it: a table of
// the month's weeks under the weekday names, each day cell named by its
// date in words ("Dienstag, 22. Dezember 2026"), today and a public holiday
// in its description, the framed day the current cell. Registered with Qt's
// accessibility through a factory the first grid installs.

#include "widgets/AccessibleGrid.h"

namespace orvita {

class DayGrid;

class DayGridAccessible : public AccessibleGrid {
public:
    explicit DayGridAccessible(DayGrid* grid);

    int rows() const override;
    int columns() const override;
    QString columnTitle(int column) const override;
    QString cellText(int row, int column) const override;
    QString cellDescription(int row, int column) const override;
    QRect cellRect(int row, int column) const override;
    QPoint currentCell() const override;

private:
    DayGrid* grid() const;
    // The day of the month in a cell, 0 for a cell before or after the month.
    int dayIn(int row, int column) const;
};

void InstallDayGridAccessibility();

} // namespace orvita
