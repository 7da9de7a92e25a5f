/*
 * Presents a TableView to Qt's accessibility as a table whose rows are the ones on show. An
 * installed factory makes the interface when Qt asks for one. The answers are fetched from the
 * grid at the moment of the question, and no text is held here. Rows and columns count from 0 on
 * this side, while the grid's rows count from 1.
 */
#include "widgets/TableViewAccessible.h"

#include "widgets/TableView.h"

namespace orvita {
namespace {

// Qt asks with the class names up the inheritance chain, so a derived grid is matched at its
// TableView base. nullptr leaves the object to other factories.
QAccessibleInterface* makeTableViewAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(TableView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<TableView*>(object);
    return view ? new TableViewAccessible(view) : nullptr;
}

} // namespace

void InstallTableViewAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(makeTableViewAccessible);
        return true;
    }();
    (void)installed;
}

TableViewAccessible::TableViewAccessible(TableView* view) : AccessibleGrid(view) {}

TableView* TableViewAccessible::view() const { return static_cast<TableView*>(widget()); }

QString TableViewAccessible::text(QAccessible::Text t) const {
    QString said = AccessibleGrid::text(t);
    if (t == QAccessible::Description && said.isEmpty() && rows() == 0)
        said = view()->emptyGridText();
    return said;
}

int TableViewAccessible::rows() const { return view()->shownRowCount(); }

int TableViewAccessible::columns() const { return view()->columnCount(); }

QString TableViewAccessible::columnTitle(int column) const {
    return WithoutMnemonic(view()->columnTitles().value(column));
}

// Row 0 here is the grid's row 1; value() yields an empty text for a column the reading lacks.
QString TableViewAccessible::cellText(int row, int column) const {
    return view()->readRow(row + 1).cells.value(column);
}

QString TableViewAccessible::cellDescription(int row, int) const { return view()->readRow(row + 1).marks; }

QRect TableViewAccessible::cellRect(int row, int column) const {
    const TableView& grid = *view();
    const TableView::ColumnValues& x = grid.columnX();
    const int left = grid.originX() + x[static_cast<std::size_t>(column)];
    const int right =
        column + 1 < grid.columnCount() ? grid.originX() + x[static_cast<std::size_t>(column + 1)] : grid.clientWidth();
    // A negative row means the header line. Row 2 starts at 22 + 2 * 20 = 62.
    const int top = row < 0 ? 0 : TableView::headerHeight + row * TableView::rowHeight;
    const QPoint origin = grid.viewport()->mapTo(view(), QPoint(left, top));
    return QRect(origin, QSize(std::max(0, right - left), TableView::rowHeight));
}

QPoint TableViewAccessible::currentCell() const {
    const int row = view()->highlightedRow();
    return row >= 1 && row <= view()->rowsFilled() ? QPoint(0, row - 1) : QPoint(0, -1);
}

} // namespace orvita
