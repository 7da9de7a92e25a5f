/*
 * Serves a painted grid to assistive tools through cell objects that hold only a position and ask
 * the grid for text, place and state at each call. Child indexes, table coordinates and screen
 * points inside the grid all end in cell(), which makes the interface of a position once,
 * registers it with Qt and keeps its id in cells_ until the grid's destructor deletes it. Changes
 * go the other way: AnnounceGridChange finds the grid's interface, reports the whole table as
 * changed, then the current cell as selected and focused.
 */
#include "widgets/AccessibleGrid.h"

#include <QWidget>

namespace orvita {
namespace {

// The row fills the upper 32 bits, the column the lower: row 2, column 3 gives 2 * 2^32 + 3 =
// 8589934595. The unsigned cast keeps a negative column from spreading its sign over the row.
qint64 cellKey(int row, int column) { return (static_cast<qint64>(row) << 32) | static_cast<quint32>(column); }

constexpr int HeaderRow = -1;
// The stand-in for a place outside the grid (see cellAt).
constexpr int OutsideRow = -2;

// One cell of the grid, (row -1) one column header, or (row -2) the place
// outside the grid.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Holds a reference to the grid, so the grid must outlive the cell; its destructor deletes the
    // cells.
    GridCell(const AccessibleGrid& grid, int row, int column) : grid_(grid), row_(row), column_(column) {}

    bool isHeader() const { return row_ == HeaderRow; }
    bool isOutside() const { return row_ == OutsideRow; }

    // Checked against the present counts at each call: the cell of row 4 is valid while there are
    // 5 rows, invalid once there are 3, and valid again when the rows return. The object itself
    // stays the same.
    bool isValid() const override {
        return !isOutside() && grid_.isValid() && column_ < grid_.columns() && (isHeader() || row_ < grid_.rows());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_.window(); }
    QAccessibleInterface* parent() const override { return const_cast<AccessibleGrid*>(&grid_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return isHeader() ? grid_.columnTitle(column_) : grid_.cellText(row_, column_);
        case QAccessible::Description: return isHeader() ? QString() : grid_.cellDescription(row_, column_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Screen coordinates: cellRect is relative to the widget, so its corner is mapped and its size
    // carried over. Empty for an invalid cell.
    QRect rect() const override {
        auto* widget = qobject_cast<QWidget*>(grid_.object());
        if (!widget || !isValid())
            return {};
        const QRect local = grid_.cellRect(row_, column_);
        return QRect(widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // A cell is only as visible as its grid, so both flags are copied from the grid's own
        // state.
        const QAccessible::State gridState = grid_.state();
        state.invisible = gridState.invisible;
        state.offscreen = gridState.offscreen;
        // Headers stop here: they can be neither selected nor focused.
        if (isHeader())
            return state;
        state.selectable = true;
        state.focusable = gridState.focusable;
        if (isSelected()) {
            state.selected = true;
            state.focused = gridState.focused;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The outside cell offers this interface too, because Qt's bridge asks for it on whatever
        // cellAt() returns. The cast is needed since the base lies at another address than the
        // object, and a void pointer cannot be adjusted later.
        return type == QAccessible::TableCellInterface && !isHeader()
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // The point holds the column in x and the row in y. Headers are ruled out first because a
    // current row of -1 means no cell and would otherwise equal HeaderRow.
    bool isSelected() const override {
        const QPoint current = grid_.currentCell();
        return !isHeader() && current.y() == row_ && current.x() == column_;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // The outside cell carries column 0 as a filler, which must not be taken for the real
        // first column.
        QAccessibleInterface* header = isOutside() ? nullptr : grid_.cell(HeaderRow, column_);
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return const_cast<AccessibleGrid*>(&grid_); }

private:
    const AccessibleGrid& grid_;
    int row_;
    int column_;
};

} // namespace

AccessibleGrid::AccessibleGrid(QWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

// The ids were registered by hand, so they must be deleted by hand; cells left in Qt's cache would
// refer to a grid that is gone.
AccessibleGrid::~AccessibleGrid() {
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccessibleGrid::cell(int row, int column) const {
    // The range is tested before the lookup, so a position made earlier but now past the last row
    // gives nullptr. Headers exist even with no rows.
    if (row < -1 || column < 0 || column >= columns() || (row >= 0 && row >= rows()))
        return nullptr;
    const qint64 key = cellKey(row, column);
    const auto found = cells_.constFind(key);
    if (found != cells_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new GridCell(*this, row, column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void* AccessibleGrid::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The children are the column headers, then the cells row by row.
int AccessibleGrid::childCount() const { return (rows() + 1) * columns(); }

QAccessibleInterface* AccessibleGrid::child(int index) const {
    const int n = columns();
    if (index < 0 || n <= 0)
        return nullptr;
    // With 4 columns, indexes 0 to 3 are headers and 6 gives row 6 / 4 - 1 = 0, column 6 % 4 = 2.
    // An index past the end gives a row that cell() refuses.
    return cell(index / n - 1, index % n);
}

// The inverse of child(): row 0, column 2 of 4 columns gives (0 + 1) * 4 + 2 = 6. Cells of another
// grid and the outside cell have no index.
int AccessibleGrid::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->parent() != this)
        return -1;
    const auto* gridCell = dynamic_cast<const GridCell*>(child);
    if (!gridCell || gridCell->isOutside())
        return -1;
    const int row = gridCell->isHeader() ? -1 : gridCell->rowIndex();
    return (row + 1) * columns() + gridCell->columnIndex();
}

QAccessibleInterface* AccessibleGrid::childAt(int x, int y) const {
    auto* widget = qobject_cast<QWidget*>(object());
    if (!widget)
        return nullptr;
    const QPoint local = widget->mapFromGlobal(QPoint(x, y));
    // Starts at the header row and takes the first rectangle that holds the point; gaps between
    // cells give nullptr.
    for (int row = -1; row < rows(); ++row)
        for (int column = 0; column < columns(); ++column)
            if (cellRect(row, column).contains(local))
                return cell(row, column);
    return nullptr;
}

QAccessibleInterface* AccessibleGrid::focusChild() const {
    const QPoint current = currentCell();
    if (current.y() < 0 || !state().focused)
        return nullptr;
    return cell(current.y(), current.x());
}

// Qt's bridge uses what this returns without looking, even for a place a
// tool asked for outside the grid: such a place gets a cell that is never
// valid rather than none.
QAccessibleInterface* AccessibleGrid::cellAt(int row, int column) const {
    // Table rows start at 0, so -1 must not reach cell(), which would return a header.
    if (QAccessibleInterface* inside = row >= 0 ? cell(row, column) : nullptr)
        return inside;
    // One cell stands for every place outside; its row -2 cannot share a key with a header or a
    // real cell.
    const qint64 key = cellKey(OutsideRow, 0);
    const auto found = cells_.constFind(key);
    if (found != cells_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new GridCell(*this, OutsideRow, 0);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

int AccessibleGrid::selectedCellCount() const { return currentCell().y() >= 0 && currentCell().y() < rows() ? 1 : 0; }

// The row of the current cell counts as selected, so there is one selected row exactly when there
// is a selected cell.
int AccessibleGrid::selectedRowCount() const { return selectedCellCount(); }

QList<QAccessibleInterface*> AccessibleGrid::selectedCells() const {
    const QPoint current = currentCell();
    QAccessibleInterface* selected = current.y() >= 0 ? cell(current.y(), current.x()) : nullptr;
    return selected ? QList<QAccessibleInterface*>{selected} : QList<QAccessibleInterface*>{};
}

QList<int> AccessibleGrid::selectedRows() const {
    return selectedCellCount() > 0 ? QList<int>{currentCell().y()} : QList<int>{};
}

bool AccessibleGrid::isRowSelected(int row) const {
    return row >= 0 && selectedCellCount() > 0 && currentCell().y() == row;
}

void AccessibleGrid::modelChange(QAccessibleTableModelChangeEvent*) {
    // Cells are positions and read their texts when asked: nothing is kept
    // that a change could make stale.
}

void AnnounceGridChange(QWidget* grid, bool currentChanged) {
    if (!QAccessible::isActive() || !grid)
        return;
    // The cast gives null when the widget's interface is of another class; nothing is announced
    // then.
    auto* table = dynamic_cast<AccessibleGrid*>(QAccessible::queryAccessibleInterface(grid));
    if (!table)
        return;
    const int rows = table->rows();
    const int columns = table->columns();
    // First and last are inclusive: 10 rows report 0 to 9. An empty grid would report a last row
    // of -1, so it sends no event.
    if (rows > 0 && columns > 0) {
        QAccessibleTableModelChangeEvent change(grid, QAccessibleTableModelChangeEvent::DataChanged);
        change.setFirstRow(0);
        change.setLastRow(rows - 1);
        change.setFirstColumn(0);
        change.setLastColumn(columns - 1);
        QAccessible::updateAccessibility(&change);
    }
    if (!currentChanged)
        return;
    const QPoint current = table->currentCell();
    QAccessibleInterface* cell = current.y() >= 0 ? table->cell(current.y(), current.x()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent selection(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    // A focus event sent while another widget has the focus would draw the tool away from where
    // the user is typing.
    if (grid->hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Each mark is skipped and the character after it copied unread, so "A && B" gives "A & B"; a
// single mark at the end is dropped.
QString WithoutMnemonic(const QString& title) {
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        // "&x" shows x underlined, "&&" one "&".
        if (title[i] == QLatin1Char('&') && ++i >= title.size())
            break;
        plain += title[i];
    }
    return plain;
}

} // namespace orvita
