#pragma once

// A painted grid as assistive tools (screen readers, over AT-SPI) read it: a
// table of cells under one row of column headers, with the grid's current
// cell selected (and focused while the grid has the focus). The grid paints
// itself; a derived interface says what it shows: how many rows and
// columns, the column titles, each cell's text, description and place.
// Rows and columns are 0-based here; the cells are positions on show, so a
// scroll changes what a cell says, not which cells there are.
//
// The cell interfaces are made on demand, kept until the grid goes and
// registered with Qt's accessibility cache, so each position keeps one
// identity for the tools.
//
// A grid tells the tools of a change through AnnounceGridChange: the cells'
// contents changed (a table-model event), and when the current cell is
// another one, that it is selected and, with the focus, focused.

#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

namespace orvita {

class AccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleGrid(QWidget* grid);
    ~AccessibleGrid() override;

    // --- what the grid shows --------------------------------------------------
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual QString columnTitle(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual QString cellDescription(int /*row*/, int /*column*/) const { return {}; }
    // In the grid widget's coordinates; row -1 is the header.
    virtual QRect cellRect(int row, int column) const = 0;
    // The current cell as (column, row); a negative row for none.
    virtual QPoint currentCell() const = 0;

    // The interface of a cell (row -1: the column header), nullptr outside
    // the grid.
    QAccessibleInterface* cell(int row, int column) const;

    // --- QAccessibleInterface --------------------------------------------------
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // --- QAccessibleTableInterface ---------------------------------------------
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Outside the grid a cell that is never valid, not nullptr.
    QAccessibleInterface* cellAt(int row, int column) const override;
    QString columnDescription(int column) const override { return columnTitle(column); }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // The grid's highlight moves only by its own keys and clicks.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    mutable QHash<qint64, QAccessible::Id> cells_;
};

// Tells the tools that the grid's cells may say something new and, when
// currentChanged, that its current cell is another one. Nothing while no
// tool listens.
void AnnounceGridChange(QWidget* grid, bool currentChanged);

// A title without its mnemonic marks ("&Beschreibung" -> "Beschreibung").
QString WithoutMnemonic(const QString& title);

} // namespace orvita
