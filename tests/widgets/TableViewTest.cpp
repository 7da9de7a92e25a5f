// The grid on small real address tables: the counting rules of scrolling,
// keys and mouse with the notifications they post, marks, the owner's row
// filter, and what a paint puts on the screen.

#include "widgets/TableView.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Drives a real grid with key, mouse and scroll bar input and checks which record is on top, which
// row is highlighted and which notices were posted. The view subclass records the notices, takes a
// replaceable row filter and draws only one field per row. Each test writes and opens its own
// table, builds the view on it and calls show() with the number of rows that should fit, since the
// expected scroll positions are worked out from that number. The view keeps using the table it was
// given, so it has to be gone before the table is replaced. Highlighted rows count from 1, with 0
// for none.
class ProbeView : public TableView {
public:
    ProbeView(DbfTable& table, QWidget* parent = nullptr)
        : TableView(parent, 69, QRect(0, 0, 600, 300), 2, ColumnValues{0, 200, 400}, ColumnValues{6, 7}, table) {
        // Notices are kept in order of arrival, so tests can check their sequence as well as their
        // number.
        connect(this, &TableView::noticePosted, this, [this](Notice notice) { posted.push_back(notice); });
    }
    // May be set or changed while the view is shown; the view must then be told to look at its
    // rows again, as the test of a rejected top does.
    std::function<bool(DbfTable&)> filter;
    std::vector<Notice> posted;

    // Resizes so that exactly `rows` whole rows fit.
    void fitRows(int rows) {
        // What surrounds the viewport is added back to the widget height, because the rows have
        // only the viewport to fit in.
        const int frame = height() - viewport()->height();
        resize(600, headerHeight + rows * rowHeight + 5 + frame);
    }

protected:
    // An empty filter accepts whatever the base class accepts; without the emptiness test the call
    // would throw.
    bool acceptRow() override { return TableView::acceptRow() && (!filter || filter(table())); }
    // Draws from the record the table stands on, so the table must be positioned on the row's
    // record before the call. Only field 6 is drawn, in the first column; the second stays free of
    // text, which the paint test relies on when it samples a pixel there.
    void drawRow(QPainter& painter, int y) override {
        painter.setPen(Qt::black);
        painter.drawText(originX() + 5, y + 15, QString::fromLatin1(table().FieldText(6).c_str()));
    }
};

// Takes a row counted from 1 and gives a y inside it, in viewport coordinates: row 3 lies at the
// header height plus two row heights plus 10.
int rowCentre(int row) { return TableView::headerHeight + (row - 1) * TableView::rowHeight + 10; }

} // namespace

class TableViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageForwardCountsToTheNineteenthAndStopsNearTheEnd();
    void endShowsTheLastFullPageAndChangesNothingWhenAllFit();
    void pagingCountsOnlyAcceptedRecords();
    void downOnTheLastRowAndUpOnTheFirstScrollByOne();
    void scrollBarActionsScroll();
    void enterPostsOpenThenHighlightAndUpDownPostOnRelease();
    void doubleClickOpensAndReleasePostsHighlight();
    void rightClickTogglesOnlyTheHighlightedRow();
    void draggingAtTheEdgesScrolls();
    void insertTogglesTheMark();
    void filterRejectingTheTopMovesTheTop();
    void rowsFollowTheIndexOrder();
    void emptyOrAllRejectedGivesNoRows();
    void paintShowsRaisedHeaderAndInvertedHighlight();

private:
    void show(ProbeView& view, int rows);

    // Declared first and so destroyed last, after the table whose files lie in its data directory.
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<AddressTable> table_;
};

// Run by QtTest before each test function, with cleanup() after it, so marks and records never
// carry over.
void TableViewTest::init() { env_ = std::make_unique<TestEnvironment>(); }

void TableViewTest::cleanup() {
    // Closes the table before its directory is removed.
    table_.reset();
    env_.reset();
}

void TableViewTest::show(ProbeView& view, int rows) {
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.fitRows(rows);
    // lastRowIndex() counts from 0, so 20 fitting rows give 19. Checked here because the scroll
    // arithmetic in the tests rests on it.
    QCOMPARE(view.lastRowIndex(), rows - 1);
    // Called after the resize so that the test starts from the top with the new row count.
    view.reset();
    QCoreApplication::processEvents();
}

void TableViewTest::pageForwardCountsToTheNineteenthAndStopsNearTheEnd() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(25));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    QCOMPARE(view.topRecord(), 1);
    QCOMPARE(view.rowsFilled(), 20);
    QCOMPARE(view.highlightedRow(), 1);

    // A page of 20 rows moves on by 18 records, from 1 to 19, so the last two rows of the old page
    // open the new one. Records 19 to 25 then fill 7 rows.
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.topRecord(), 19);
    QCOMPARE(view.rowsFilled(), 7);
    // Another 18 would lead to record 37 of 25, so the top stays where it is.
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.topRecord(), 19);

    // Back by the same 18, from 19 to 1.
    QTest::keyClick(&view, Qt::Key_PageUp);
    QCOMPARE(view.topRecord(), 1);
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.topRecord(), 1);
}

void TableViewTest::endShowsTheLastFullPageAndChangesNothingWhenAllFit() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(25));
    table_ = OpenAddressTable(env_->dataDir);
    {
        ProbeView view(*table_);
        show(view, 20);
        QTest::keyClick(&view, Qt::Key_End);
        // The last full page of 25 records in 20 rows starts at 25 - 20 + 1 = 6.
        QCOMPARE(view.topRecord(), 6);
        QCOMPARE(view.rowsFilled(), 20);
    }
    // The inner block has already destroyed the first view, so its table can be closed and another
    // opened.
    table_.reset();
    TemporaryDirectory other;
    WriteAddressTable(other.path(), NumberedAddresses(10));
    table_ = OpenAddressTable(other.path());
    ProbeView view(*table_);
    show(view, 20);
    QTest::keyClick(&view, Qt::Key_End);
    // Ten records fit into 20 rows, so there is nothing to scroll.
    QCOMPARE(view.topRecord(), 1);
    QCOMPARE(view.rowsFilled(), 10);
}

void TableViewTest::pagingCountsOnlyAcceptedRecords() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(60));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    // Leaves the 30 even numbers from 2 to 60.
    view.filter = [](DbfTable& t) { return t.CurrentNummer() % 2 == 0; };
    show(view, 20);
    QCOMPARE(view.topRecord(), 2);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // 18 accepted records further: the 19th even number.
    QCOMPARE(view.topRecord(), 38);
    QTest::keyClick(&view, Qt::Key_End);
    // The last record (60) and 19 accepted before it.
    QCOMPARE(view.topRecord(), 22);
    // Alt with Left goes back by one accepted record, from 22 to 20.
    QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(view.topRecord(), 20);
    // Alt with Up goes back by a page. Only nine accepted records lie before 20, so it stops at
    // the first, 2.
    QTest::keyClick(&view, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(view.topRecord(), 2);
}

void TableViewTest::downOnTheLastRowAndUpOnTheFirstScrollByOne() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(25));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    // Nineteen presses take the highlight from row 1 to row 20 without scrolling.
    for (int i = 1; i < 20; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.highlightedRow(), 20);
    QCOMPARE(view.topRecord(), 1);
    // The highlight is on the last row already, so the records move under it: the top becomes 2
    // and row 20 shows 2 + 19 = 21.
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.topRecord(), 2);
    QCOMPARE(view.highlightedRow(), 20);
    QCOMPARE(view.highlightedNumber(), 21);

    // The highlight climbs back to row 1 while the top stays at 2; only the next press scrolls.
    for (int i = 1; i < 20; ++i)
        QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.highlightedRow(), 1);
    QCOMPARE(view.topRecord(), 2);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.topRecord(), 1);
    QCOMPARE(view.highlightedNumber(), 1);
    // Up at the very top changes nothing.
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.topRecord(), 1);
}

void TableViewTest::scrollBarActionsScroll() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(25));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    QScrollBar* bar = view.verticalScrollBar();
    // triggerAction() sends the same actions as a click on the bar's parts. They must follow the
    // key rules: the maximum is the last full page, 6, and a page step leads from 1 to 19.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view.topRecord(), 2);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(view.topRecord(), 6);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view.topRecord(), 5);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(view.topRecord(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.topRecord(), 19);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(view.topRecord(), 1);
}

void TableViewTest::enterPostsOpenThenHighlightAndUpDownPostOnRelease() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(5));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    // Drops whatever was posted while the view was being shown.
    view.posted.clear();
    QTest::keyClick(&view, Qt::Key_Return);
    QVERIFY(view.posted.empty()); // posted, not sent
    // The notices come through the event loop, so the check waits for them. Open has to come
    // before the highlight notice.
    QTRY_COMPARE(view.posted.size(), std::size_t{2});
    QCOMPARE(view.posted[0], TableView::Notice::Open);
    QCOMPARE(view.posted[1], TableView::Notice::HighlightMayHaveChanged);

    view.posted.clear();
    // Press and release are sent apart to show that the highlight moves on the press while its
    // notice waits for the release.
    QTest::keyPress(&view, Qt::Key_Down);
    QCoreApplication::processEvents();
    QVERIFY(view.posted.empty());
    QCOMPARE(view.highlightedRow(), 2);
    QTest::keyRelease(&view, Qt::Key_Down);
    QTRY_COMPARE(view.posted.size(), std::size_t{1});
    QCOMPARE(view.posted[0], TableView::Notice::HighlightMayHaveChanged);

    view.posted.clear();
    // A complete click on End gives one notice, even though all five records fit and nothing
    // scrolls.
    QTest::keyClick(&view, Qt::Key_End);
    QTRY_COMPARE(view.posted.size(), std::size_t{1});
    QCOMPARE(view.posted[0], TableView::Notice::HighlightMayHaveChanged);
}

void TableViewTest::doubleClickOpensAndReleasePostsHighlight() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(5));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    view.posted.clear();
    // Mouse events go to the viewport, whose coordinates rowCentre() uses, and not to the view
    // around it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(3)));
    QCOMPARE(view.highlightedRow(), 3);
    QCOMPARE(view.highlightedNumber(), 3);
    QTRY_COMPARE(view.posted.size(), std::size_t{1});
    QCOMPARE(view.posted[0], TableView::Notice::HighlightMayHaveChanged);
    view.posted.clear();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(3)));
    // Only Open is counted, since highlight notices may arrive along with it.
    QTRY_VERIFY(std::count(view.posted.begin(), view.posted.end(), TableView::Notice::Open) == 1);
}

void TableViewTest::rightClickTogglesOnlyTheHighlightedRow() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(5));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    QCOMPARE(view.highlightedRow(), 1);
    // Row 1 is highlighted and row 4 is hit: neither the highlight nor a mark may change. The loop
    // covers all five records, so a mark set on the wrong one would show up too.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(100, rowCentre(4)));
    QCOMPARE(view.highlightedRow(), 1);
    for (int n = 1; n <= 5; ++n)
        QVERIFY(!IsMarked(*table_, n));

    // The left click makes row 4 the highlighted one; from then on each right click there flips
    // its mark.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(4)));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(100, rowCentre(4)));
    QVERIFY(IsMarked(*table_, 4));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(100, rowCentre(4)));
    QVERIFY(!IsMarked(*table_, 4));
    QVERIFY(!IsMarked(*table_, 1));
}

void TableViewTest::draggingAtTheEdgesScrolls() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(25));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    // Sends a move with the left button held: a move names no button of its own, and the held one
    // belongs in the button state. sendEvent() delivers at once, so each call is exactly one move.
    auto drag = [&view](int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), view.viewport()->mapToGlobal(QPointF(100, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    };
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(3)));
    drag(rowCentre(10));
    QCOMPARE(view.highlightedRow(), 10);
    QCOMPARE(view.topRecord(), 1);
    drag(rowCentre(20)); // the last row: one forward
    QCOMPARE(view.topRecord(), 2);
    // The pointer has not moved, yet each move event on the last row scrolls once more, here from
    // 2 to 3.
    drag(rowCentre(20));
    QCOMPARE(view.topRecord(), 3);
    drag(5); // above the rows counts as the first row: one back
    QCOMPARE(view.topRecord(), 2);
    QCOMPARE(view.highlightedRow(), 1);
    // Letting go above the rows still posts the highlight notice that ends a drag.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(100, 5));
    QTRY_VERIFY(!view.posted.empty());
    QCOMPARE(view.posted.back(), TableView::Notice::HighlightMayHaveChanged);
}

void TableViewTest::insertTogglesTheMark() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(5));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    // Takes the highlight to row 2, so that a mark set on the first record by mistake would be
    // noticed.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Insert);
    QVERIFY(IsMarked(*table_, 2));
    // The mark is in the file: a fresh table object sees it.
    auto fresh = OpenAddressTable(env_->dataDir);
    QVERIFY(IsMarked(*fresh, 2));
}

void TableViewTest::filterRejectingTheTopMovesTheTop() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(30));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 20);
    // Alt with Down pages forward like Page Down, from 1 to 19.
    QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(view.topRecord(), 19);
    // Rejects the record now on top and the one after it, so the nearest accepted record is 21.
    view.filter = [](DbfTable& t) {
        int n = t.CurrentNummer();
        return n != 19 && n != 20;
    };
    // The filter changed behind the view's back; its rows are declared out of date and then worked
    // out anew.
    view.invalidateAll();
    view.repaintRows();
    QCOMPARE(view.topRecord(), 21);
    // Records 21 to 30 remain, and the highlight on the first row now stands for 21.
    QCOMPARE(view.rowsFilled(), 10);
    QCOMPARE(view.highlightedNumber(), 21);
}

void TableViewTest::rowsFollowTheIndexOrder() {
    WriteAddressTable(env_->dataDir, {ListAddress(1, "Zander"), ListAddress(2, "Albers"), ListAddress(3, "meier"),
                                      ListAddress(4, "Lutz")});
    table_ = OpenAddressTable(env_->dataDir);
    // Orders by field 6, the name. Upper and lower case sort together: by plain character codes
    // "meier" would come after "Zander".
    table_->SetOrder(6);
    ProbeView view(*table_);
    show(view, 20);
    QCOMPARE(view.rowsFilled(), 4);
    // The top is given as a record, not as a place in the order: Albers is first but is record 2.
    QCOMPARE(view.topRecord(), 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(2)));
    QCOMPARE(view.highlightedNumber(), 4); // Albers, Lutz, meier, Zander
    QCOMPARE(view.highlightedPosition(), 4);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, rowCentre(4)));
    QCOMPARE(view.highlightedNumber(), 1);
    // Up follows the index as well: from Zander, record 1, to meier, record 3.
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.highlightedPosition(), 3);
}

void TableViewTest::emptyOrAllRejectedGivesNoRows() {
    WriteAddressTable(env_->dataDir, {});
    table_ = OpenAddressTable(env_->dataDir);
    {
        ProbeView view(*table_);
        show(view, 20);
        QCOMPARE(view.rowsFilled(), 0);
        QCOMPARE(view.highlightedRow(), 0);
        // With no row to highlight, the row is 0 and the number -1.
        QCOMPARE(view.highlightedNumber(), -1);
        // Each of these keys would scroll, move the highlight or set a mark; on an empty table
        // they must do nothing.
        for (int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Up, Qt::Key_Insert})
            QTest::keyClick(&view, static_cast<Qt::Key>(key));
        QCOMPARE(view.rowsFilled(), 0);
    }
    table_.reset();
    TemporaryDirectory other;
    WriteAddressTable(other.path(), NumberedAddresses(8));
    table_ = OpenAddressTable(other.path());
    ProbeView view(*table_);
    // Eight records exist but none is accepted, which has to look the same as an empty table.
    view.filter = [](DbfTable&) { return false; };
    show(view, 20);
    QCOMPARE(view.rowsFilled(), 0);
    QCOMPARE(view.highlightedNumber(), -1);
}

void TableViewTest::paintShowsRaisedHeaderAndInvertedHighlight() {
    WriteAddressTable(env_->dataDir, NumberedAddresses(3));
    table_ = OpenAddressTable(env_->dataDir);
    ProbeView view(*table_);
    show(view, 10);
    // Highlights row 2, so that inverted and plain rows can be compared in one picture.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(300, rowCentre(2)));
    const QImage image = view.viewport()->grab().toImage();
    // Columns start at this x; the marker column lies to the left of it.
    const int origin = view.originX();
    // Header cell of column 2: white top edge, grey bottom edge, light grey inside.
    QCOMPARE(QColor(image.pixel(origin + 250, 1)), QColor(Qt::white));
    // The raised edges sit one pixel inside the header cell, hence y = 1 for the top and rowHeight
    // - 2 for the bottom.
    QCOMPARE(QColor(image.pixel(origin + 250, TableView::rowHeight - 2)), QColor(127, 127, 127));
    QCOMPARE(QColor(image.pixel(origin + 250, 10)), QColor(192, 192, 192));
    // Marker column light grey, separator grey.
    QCOMPARE(QColor(image.pixel(5, rowCentre(5))), QColor(192, 192, 192));
    // Row 5 lies below the three filled rows, so neither text nor highlight can disturb the
    // sample. The separator is the last pixel of the first column, 200 - 1.
    QCOMPARE(QColor(image.pixel(origin + 199, rowCentre(5))), QColor(127, 127, 127));
    // Row 2 inverted (white to black), row 3 not.
    QCOMPARE(QColor(image.pixel(origin + 300, rowCentre(2))), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(origin + 300, rowCentre(3))), QColor(Qt::white));
}

QTEST_MAIN(TableViewTest)
#include "TableViewTest.moc"
