#pragma once

// The grid (TableView) as screen readers read it: a table of the rows on
// show, one column per column title (the marker column's pictures are the
// description of a row's cells), the highlighted row the current one. An
// empty grid's text is its description. Registered with Qt's accessibility
// through a factory that the first grid installs.

#include "widgets/AccessibleGrid.h"

namespace orvita {

class TableView;

class TableViewAccessible : public AccessibleGrid {
public:
    explicit TableViewAccessible(TableView* view);

    QString text(QAccessible::Text t) const override;

    int rows() const override;
    int columns() const override;
    QString columnTitle(int column) const override;
    QString cellText(int row, int column) const override;
    QString cellDescription(int row, int column) const override;
    QRect cellRect(int row, int column) const override;
    QPoint currentCell() const override;

private:
    TableView* view() const;
};

// Installs the factory once; every grid calls it when it is made.
void InstallTableViewAccessibility();

} // namespace orvita
