// The grid as screen readers read it, on small real address tables: the
// rows on show as a table under the column titles, the highlighted row as
// the current cell, and that reading leaves the table where it was. What
// the tools are told when the highlight moves is read over the real
// accessibility bus (tests/app/ScreenReaderTest).

#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/TableView.h"

#include <QAccessible>
#include <QTest>

#include <functional>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Shows a two-column grid over a freshly written address table and questions it through Qt's
// accessibility interfaces instead of its own methods. The view subclass adds a replaceable row
// filter, a text for the empty grid and a way to size the window to a given number of rows. Each
// test writes and opens a table, builds the view on it, calls show() and only then asks for cells,
// because what counts as a row depends on what fits on screen. Accessible rows and columns count
// from 0, while the view's own highlighted row counts from 1.
class ReadableView : public TableView {
public:
    // The column edges 0, 200 and 400 make two columns 200 pixels wide, filled from table fields 6
    // and 7.
    explicit ReadableView(DbfTable& table)
        : TableView(nullptr, 69, QRect(0, 0, 600, 300), 2, ColumnValues{0, 200, 400}, ColumnValues{6, 7}, table) {}
    // Left empty, it lets through every row the base class accepts.
    std::function<bool(DbfTable&)> filter;
    QString emptyGridText() const override { return QStringLiteral("Noch nichts da."); }

    void fitRows(int rows) {
        // Whatever the widget has around its viewport is measured and added back, so that the
        // viewport itself gets the wanted height. The 5 spare pixels are slack that must stay
        // below one row height, or a further row would fit.
        const int frame = height() - viewport()->height();
        resize(600, headerHeight + rows * rowHeight + 5 + frame);
    }

protected:
    // The base class decides first. The emptiness test is needed because calling an empty
    // std::function throws.
    bool acceptRow() override { return TableView::acceptRow() && (!filter || filter(table())); }
};

// Gives null both when the widget has no accessible interface and when that interface is not a
// table, so callers can check a single pointer.
QAccessibleTableInterface* tableOf(QWidget& widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    return iface ? iface->tableInterface() : nullptr;
}

} // namespace

class TableViewAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsTheRowsOnShowUnderTheColumnTitles();
    void childrenAreTheHeadersThenTheCellsRowByRow();
    void anEmptyGridSaysItsText();
    void theCurrentCellFollowsTheHighlight();

private:
    void show(ReadableView& view, int rows);

    // Declared before table_ so that it is destroyed after it: the table's files lie in the
    // environment's data directory.
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<AddressTable> table_;
};

// QtTest calls this before each test function and cleanup() after it, so no test sees another's
// records.
void TableViewAccessibleTest::init() { env_ = std::make_unique<TestEnvironment>(); }

void TableViewAccessibleTest::cleanup() {
    // The table goes first, while the directory holding its files still exists.
    table_.reset();
    env_.reset();
}

void TableViewAccessibleTest::show(ReadableView& view, int rows) {
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The resize waits until the window is exposed, so the frame is measured on a laid-out widget.
    // reset() comes after it to start from the new row count, and the pending events are handled
    // before the caller looks at the grid.
    view.fitRows(rows);
    view.reset();
    QCoreApplication::processEvents();
}

void TableViewAccessibleTest::readsTheRowsOnShowUnderTheColumnTitles() {
    // "Dora " is written with a trailing blank and expected back without it.
    WriteAddressTable(env_->dataDir, {ListAddress(1, "Adam", "Anna"), ListAddress(2, "Bauer", "Berta"),
                                      ListAddress(3, "Claus", "Carl"), ListAddress(4, "Dorn", "Dora "),
                                      ListAddress(5, "Ernst", "Emil")});
    table_ = OpenAddressTable(env_->dataDir);
    ReadableView view(*table_);
    // With record 2 rejected, the three rows on show are records 1, 3 and 4, and record 5 waits
    // below.
    view.filter = [](DbfTable& t) { return t.FieldText(6) != "Bauer"; };
    // A single & marks a shortcut letter and must not be read out; a doubled one stands for a
    // literal &.
    view.setColumnTitle(1, QStringLiteral("&Name"));
    view.setColumnTitle(2, QStringLiteral("Vorname && Zusatz"));
    show(view, 3);

    // The table is left on another record; reading must not move it.
    QVERIFY(table_->GoToRecord(5));
    QAccessibleTableInterface* table = tableOf(view);
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->columnDescription(0), QStringLiteral("Name"));
    QCOMPARE(table->columnDescription(1), QStringLiteral("Vorname & Zusatz"));
    // Three rows fit; the filtered one is not among them.
    QCOMPARE(table->rowCount(), 3);
    const QStringList expected{"Adam", "Anna", "Claus", "Carl", "Dorn", "Dora"};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            // The expected texts lie row by row, two to a row: row 1, column 0 is entry 1 * 2 + 0
            // = 2, "Claus".
            QCOMPARE(cell->text(QAccessible::Name), expected[row * 2 + column]);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
            QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                     table->columnDescription(column));
        }
    // Still the record chosen before the reading, although the cells came from records 1, 3 and 4.
    QCOMPARE(table_->RecordNo(), 5);

    // A place outside the grid, as any tool may ask for: a cell, never valid.
    for (const QPoint place : {QPoint(0, 3), QPoint(2, 0), QPoint(0, -1), QPoint(-1, 0), QPoint(7, 99)}) {
        QAccessibleInterface* outside = table->cellAt(place.y(), place.x());
        QVERIFY(outside);
        QVERIFY(!outside->isValid());
        QVERIFY(outside->tableCellInterface());
        QCOMPARE(outside->tableCellInterface()->columnExtent(), 1);
        QVERIFY(outside->tableCellInterface()->columnHeaderCells().isEmpty());
        QCOMPARE(outside->text(QAccessible::Name), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(&view)->indexOfChild(outside), -1);
    }

    // A cell keeps its identity and says what its position shows now.
    QAccessibleInterface* first = table->cellAt(0, 0);
    QCOMPARE(QAccessible::uniqueId(first), QAccessible::uniqueId(table->cellAt(0, 0)));
    // With three rows a page moves on by one accepted record, so the rows become records 3, 4 and
    // 5. The pointer taken before the key press now reads "Claus".
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Claus"));
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("Emil"));

    // The cells lie where the grid paints them, below the header.
    const QRect cell = table->cellAt(0, 1)->rect();
    // Accessible rectangles are in screen coordinates, so the viewport's origin is mapped to the
    // screen first. The second column starts at edge 200, counted from originX().
    const QPoint origin = view.viewport()->mapToGlobal(QPoint(view.originX(), 0));
    QCOMPARE(cell.left(), origin.x() + 200);
    QCOMPARE(cell.top(), origin.y() + TableView::headerHeight);
    QCOMPARE(cell.height(), TableView::rowHeight);
}

void TableViewAccessibleTest::childrenAreTheHeadersThenTheCellsRowByRow() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(2));
    table_ = OpenAddressTable(env_->dataDir);
    ReadableView view(*table_);
    view.setColumnTitle(1, QStringLiteral("Name"));
    show(view, 5);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(grid->role(), QAccessible::Table);
    // Five rows would fit but only two records exist: 2 headers + 2 rows * 2 columns = 6 children.
    QCOMPARE(grid->childCount(), 6);
    QCOMPARE(grid->child(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(grid->child(0)->text(QAccessible::Name), QStringLiteral("Name"));
    // Cells follow the two headers, so child 4 is 2 + 1 * 2 + 0: row 1, column 0.
    QCOMPARE(grid->child(4)->text(QAccessible::Name), QStringLiteral("Name 02"));
    for (int i = 0; i < grid->childCount(); ++i) {
        // Index to child and back must agree, and each child must name the grid as its parent, or
        // a tool walking the tree loses its place.
        QCOMPARE(grid->indexOfChild(grid->child(i)), i);
        QCOMPARE(grid->child(i)->parent(), grid);
    }
    QVERIFY(!grid->child(6));
    // The point of a cell finds that cell.
    QAccessibleInterface* cell = grid->child(5);
    QCOMPARE(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
}

void TableViewAccessibleTest::anEmptyGridSaysItsText() {
    WriteAddressTable(env_->dataDir, {});
    table_ = OpenAddressTable(env_->dataDir);
    ReadableView view(*table_);
    view.setAccessibleName(QStringLiteral("Adressliste"));
    show(view, 5);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Adressliste"));
    QCOMPARE(grid->tableInterface()->rowCount(), 0);
    // Without rows the two column headers are still there.
    QCOMPARE(grid->childCount(), 2);
    QCOMPARE(grid->text(QAccessible::Description), QStringLiteral("Noch nichts da."));
    QCOMPARE(grid->tableInterface()->selectedCellCount(), 0);
}

void TableViewAccessibleTest::theCurrentCellFollowsTheHighlight() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(8));
    table_ = OpenAddressTable(env_->dataDir);
    ReadableView view(*table_);
    show(view, 3);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = grid->tableInterface();
    // The first row is highlighted as soon as the grid is shown, before it is given the focus.
    QCOMPARE(table->selectedRows(), QList<int>{0});
    QVERIFY(table->cellAt(0, 0)->state().selected);
    QVERIFY(!table->cellAt(1, 0)->state().selected);

    view.setFocus();
    // The focus may arrive only after some events, hence the waiting check; the focused state
    // tested below depends on it.
    QTRY_VERIFY(view.hasFocus());
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    // Comparing pointers works because a position keeps handing out the same cell object.
    QCOMPARE(table->selectedCells().value(0), table->cellAt(1, 0));
    QCOMPARE(grid->focusChild(), table->cellAt(1, 0));
    QVERIFY(table->cellAt(1, 0)->state().focused);
    QVERIFY(!table->cellAt(0, 0)->state().selected);

    // No row highlighted: nothing is current.
    view.highlightRow(0);
    QCOMPARE(table->selectedCellCount(), 0);
    QVERIFY(!grid->focusChild());
}

QTEST_MAIN(TableViewAccessibleTest)
#include "TableViewAccessibleTest.moc"
