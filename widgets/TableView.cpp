/*
 * Shows a window of accepted table records as rows below a header, and scrolls, highlights and
 * marks them by keyboard, mouse, wheel and scroll bar. Its state is a top record and a highlighted
 * row number, not a list of rows: fillRows walks the table from topRecord_ each time and counts
 * rowsFilled_, and goToRow repeats that walk to find a row's record. Scrolling goes through
 * moveBy, which changes the top and repaints at once. The walks move the table's own current
 * record, so readers that must not disturb it hold a KeepPosition. Notices to the outside are
 * queued.
 */
#include "widgets/TableView.h"
#include "widgets/WaitCursor.h"

#include "engine/DbfTable.h"
#include "widgets/AccessibleGrid.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/TableViewAccessible.h"
#include "widgets/UiText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orvita {
namespace {

// The scroll bar only reports actions; its thumb rests in the middle.
constexpr int ScrollBarRest = 1;

// Reading rows for a screen reader leaves the table where it was.
class KeepPosition {
public:
    // A record number of 0 or less counts as no position, and the destructor then leaves the table
    // where it is.
    explicit KeepPosition(DbfTable& table) : table_(table), record_(table.RecordNo()) {}
    ~KeepPosition() {
        if (record_ > 0 && table_.RecordNo() != record_)
            table_.GoToRecord(record_);
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    DbfTable& table_;
    std::int32_t record_;
};

} // namespace

TableView::TableView(QWidget* owner, int controlId, const QRect& geometry, int columnCount, const ColumnValues& columnX,
                     const ColumnValues& columnField, DbfTable& table)
    : QAbstractScrollArea(owner), table_(table), controlId_(controlId),
      columnCount_(std::clamp(columnCount, 1, MaxColumns)), columnX_(columnX), columnField_(columnField) {
    InstallTableViewAccessibility();
    setProperty(ControlIdProperty, controlId);
    setObjectName(QStringLiteral("TableView"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setBrush(QPalette::Base, windowBrush());
    colours.setBrush(QPalette::Window, windowBrush());
    viewport()->setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Base);

    QScrollBar* bar = verticalScrollBar();
    // The range must leave room on both sides of the resting value, so that the arrows and the
    // trough work in either direction however far the table is scrolled.
    bar->setRange(0, 2 * ScrollBarRest);
    bar->setValue(ScrollBarRest);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::actionTriggered, this, &TableView::scrollBarAction);

    originX_ = showMarkerColumn_ ? markerWidth_ + 5 : 0;
    for (int i = 1; i <= columnCount_; ++i)
        columnTitles_.append(uiText(table_.FieldName(columnField_[static_cast<std::size_t>(i - 1)])));
    setGeometry(geometry);
    updateClientSize();

    table_.First();
    // Rows count from 1, so 0 in the next two fields means that no row is highlighted or inverted.
    topRecord_ = 0;
    highlightedRow_ = 0;
    invertedRow_ = 0;
}

void TableView::setColumnTitle(int n, const QString& text) {
    // Columns count from 1 here; other numbers are ignored. Nothing is repainted, so the title
    // appears with the next paint of the header.
    if (n < 1 || n > columnTitles_.size())
        return;
    columnTitles_[n - 1] = text;
}

void TableView::setColumns(int columnCount, const ColumnValues& columnX) {
    columnCount_ = std::clamp(columnCount, 1, MaxColumns);
    columnX_ = columnX;
    // Columns that remain keep their titles and new ones start empty until setColumnTitle.
    // columnField_ is not touched, so readRow goes on using the fields given to the constructor.
    while (columnTitles_.size() < columnCount_)
        columnTitles_.append(QString());
    while (columnTitles_.size() > columnCount_)
        columnTitles_.removeLast();
    invalidateAll();
}

void TableView::setMarkerColumnWidth(int width) {
    markerWidth_ = width;
    updateClientSize();
    invalidateAll();
}

void TableView::reset() {
    WaitCursor wait;
    topRecord_ = 1;
    // Must be set before moveBy, which paints at once and reads it. rowsFilled_ is still the count
    // of the previous fill; the paint then limits the highlight to the rows it finds.
    highlightedRow_ = rowsFilled_ > 0 ? 1 : 0;
    moveBy(First);
    headerCurrent_ = false;
}

// --- stepping and scrolling ------------------------------------------------

bool TableView::stepForward() { return table_.MoveTo(DbfTable::MoveNext) == DbfTable::MoveOk; }

bool TableView::stepBack() { return table_.MoveTo(DbfTable::MovePrevious) == DbfTable::MoveOk; }

bool TableView::moveToFirst() { return table_.MoveTo(DbfTable::MoveFirst) == DbfTable::MoveOk; }

bool TableView::moveToLast() { return table_.MoveTo(DbfTable::MoveLast) == DbfTable::MoveOk; }

// Judges the table's current record. Scrolling, goToRow and fillRows count rows by this same test,
// which is what keeps row numbers and records in step.
bool TableView::acceptRow() { return !table_.IsDeleted(); }

// Draws nothing itself. fillRows calls it with the y of the row's top edge while the table stands
// on the row's record.
void TableView::drawRow(QPainter&, int) {}

// Moves until the given number of accepted records has been passed; rejected ones are stepped over
// uncounted. From record 5 with rows = 2 and record 6 rejected, it ends on 8. A count of 0
// succeeds without moving. On false the table ran out first, and its position is no longer the
// starting one.
bool TableView::passAccepted(int direction, int rows) {
    for (int passed = 0; passed < rows;) {
        if (!(direction < 0 ? stepBack() : stepForward()))
            return false;
        if (acceptRow())
            ++passed;
    }
    return true;
}

// Changes topRecord_ but paints nothing. False means an unknown code; a scroll that finds no
// further record still returns true, so moveBy repaints then too.
bool TableView::scrollTop(int code) {
    // A page moves the top by all rows but the one that stays in sight.
    const int page = lastRowIndex_ - 1;
    const auto topHere = [this] { topRecord_ = table_.RecordNo(); };
    switch (code) {
    case First:
        topRecord_ = 1;
        if (moveToFirst() && (acceptRow() || passAccepted(+1, 1)))
            topHere();
        return true;
    case PageBack:
        if (!table_.GoToRecord(topRecord_))
            return true;
        // With less than a page above, the top goes to the first record. If that one is rejected,
        // fillRows moves the top on to the next accepted record.
        if (passAccepted(-1, page) || moveToFirst())
            topHere();
        return true;
    case OneBack:
        if (table_.GoToRecord(topRecord_) && passAccepted(-1, 1))
            topHere();
        return true;
    case OneForward:
        // Scrolls just while the grid is full. With room for ten rows lastRowIndex_ is 9, so ten
        // filled rows allow a step and nine do not; stepping past the end thus leaves at most one
        // row empty.
        if (rowsFilled_ > lastRowIndex_ && table_.GoToRecord(topRecord_) && passAccepted(+1, 1))
            topHere();
        return true;
    case PageForward:
        // Near the end of the table a page forward changes nothing.
        if (rowsFilled_ > lastRowIndex_ - 3 && table_.GoToRecord(topRecord_) && passAccepted(+1, page))
            topHere();
        return true;
    case Last:
        // A table shorter than the grid shows from its beginning, never a
        // shortened view with accepted rows above it.
        if (moveToLast() && (passAccepted(-1, lastRowIndex_) || moveToFirst()))
            topHere();
        return true;
    default: return false;
    }
}

void TableView::moveBy(int code) {
    if (!scrollTop(code))
        return;
    // Tells the paint below that the header is still right. paintEvent clears the flag again, so
    // it holds for one paint. The highlighted row number stays, which means that after a scroll it
    // stands for another record.
    headerCurrent_ = true;
    repaintRows();
}

// --- the highlighted record ------------------------------------------------

bool TableView::goToRow(int row) {
    if (row < 1 || row > rowsFilled_)
        return false;
    if (!table_.GoToRecord(topRecord_))
        return false;
    // A top record that is accepted is itself row 1, so row 3 is two steps away; a rejected top is
    // no row, and row 3 is then three steps away. The table is left on the row's record.
    // rowsFilled_ must come from a fill that matches the present top.
    return passAccepted(+1, row - (acceptRow() ? 1 : 0));
}

std::int32_t TableView::highlightedPosition() { return goToRow(highlightedRow_) ? table_.RecordNo() : -1; }

std::int32_t TableView::highlightedNumber() { return goToRow(highlightedRow_) ? table_.CurrentNummer() : -1; }

// --- what screen readers read ----------------------------------------------

int TableView::shownRowCount() {
    KeepPosition keep(table_);
    // Without a painter fillRows just counts, but it can still move topRecord_ on when the filter
    // rejects the old one.
    fillRows(nullptr);
    return rowsFilled_;
}

TableView::RowReading TableView::readRow(int row) {
    KeepPosition keep(table_);
    return readShownRow(row);
}

// Leaves the table on the row it read; readRow is the variant that restores the position. A row
// that is not shown gives an empty reading.
TableView::RowReading TableView::readShownRow(int row) {
    if (!goToRow(row))
        return {};
    RowReading reading;
    for (int i = 0; i < columnCount_; ++i)
        reading.cells.append(uiText(table_.FieldRawText(columnField_[static_cast<std::size_t>(i)])).trimmed());
    return reading;
}

void TableView::noteRowsForReaders(bool force) {
    if (!QAccessible::isActive())
        return;
    std::int32_t position = 0;
    {
        KeepPosition keep(table_);
        position = highlightedPosition();
    }
    // Both values are needed: a scroll changes the record under an unchanged row number, and a
    // refilled table can show the same record in another row.
    const bool changed = force || position != toldPosition_ || highlightedRow_ != toldRow_;
    toldPosition_ = position;
    toldRow_ = highlightedRow_;
    AnnounceGridChange(this, changed);
}

void TableView::toggleMark(std::int32_t number) {
    // highlightedNumber gives -1 when no row is highlighted, and that ends here.
    if (number < 0)
        return;
    if (!table_.FindNummer(number, false))
        return;
    table_.SetMark(table_.IsMarked() ? 0 : 1);
    // The row says something new to a screen reader: tell it again.
    toldRow_ = -1;
    repaintRows();
}

bool TableView::showRecord(std::int32_t record) {
    {
        KeepPosition keep(table_);
        if (!table_.GoToRecord(record) || !acceptRow())
            return false;
        // Refreshes rowsFilled_ before the rows are searched. A record already in sight is
        // highlighted where it stands, without scrolling; otherwise it becomes the top record in
        // row 1. A missing or rejected record leaves top and highlight alone.
        fillRows(nullptr);
        for (int row = 1; row <= rowsFilled_; ++row) {
            if (goToRow(row) && table_.RecordNo() == record) {
                highlightedRow_ = row;
                invalidateAll();
                return true;
            }
        }
    }
    topRecord_ = record;
    highlightedRow_ = 1;
    invalidateAll();
    return true;
}

void TableView::highlightRow(int r) {
    // The inversion itself is drawn by the paint that follows.
    invertedRow_ = 0;
    // A row outside the filled ones, such as a click below the last record, clears the highlight.
    if (r >= 1 && r <= rowsFilled_) {
        highlightedRow_ = r;
        invertedRow_ = r;
    } else {
        highlightedRow_ = 0;
    }
    repaintRows();
}

// --- painting --------------------------------------------------------------

void TableView::updateClientSize() {
    originX_ = showMarkerColumn_ ? markerWidth_ + 5 : 0;
    clientWidth_ = viewport()->width();
    clientHeight_ = viewport()->height();
    // Index of the last full row, counted from 0: with room for ten full rows it is 9, and the
    // loop in fillRows, which runs while rowsFilled_ is at most this, fills ten. Run this after a
    // change of size or marker width and before the next fill.
    lastRowIndex_ = (clientHeight_ - headerHeight) / rowHeight - 1;
}

QRect TableView::rowsRect() const { return QRect(0, headerHeight - 2, clientWidth_, clientHeight_ - headerHeight + 2); }

QRect TableView::highlightRect(int row) const {
    const int top = headerHeight + (row - 1) * rowHeight;
    // Both corners are inside the rectangle, so its height is rowHeight - 2: a row 20 pixels high
    // has 18 inverted. The left edge keeps the marker column out of the inversion.
    return QRect(QPoint(originX_ + 1, top), QPoint(clientWidth_ - 3, top + rowHeight - 3));
}

// Division rounds towards zero, so a point less than rowHeight above the rows also gives row 1;
// callers for whom that matters check y themselves. The result can lie beyond rowsFilled_.
int TableView::rowAt(int y) const { return (y - headerHeight) / rowHeight + 1; }

void TableView::invalidateAll() {
    headerCurrent_ = false;
    // update() paints later from the event loop, unlike repaintRows; until then rowsFilled_ and
    // the highlight keep their old values.
    viewport()->update();
}

void TableView::repaintRows() {
    if (viewport()->isVisible()) {
        // Paints before returning, so callers such as mouseMoveEvent can go on with the new
        // rowsFilled_ and highlightedRow_.
        viewport()->repaint(rowsRect());
    } else {
        // Hidden: nothing is drawn, but the rows are found as a paint would.
        fillRows(nullptr);
        const int row = std::min(rowsFilled_, highlightedRow_);
        highlightedRow_ = row >= 1 ? row : 0;
        invertedRow_ = highlightedRow_;
        headerCurrent_ = false;
    }
    noteRowsForReaders();
}

// Finds the shown rows from topRecord_ on and draws them if there is a painter. The table's
// current record moves along with the walk.
void TableView::fillRows(QPainter* painter) {
    int y = headerHeight;
    rowsFilled_ = 0;
    bool found = false;
    if (table_.GoToRecord(topRecord_) && acceptRow()) {
        if (painter)
            drawRow(*painter, y);
        y += rowHeight;
        ++rowsFilled_;
        found = true;
    }
    if (table_.RecordCount() == 0)
        return;
    while (rowsFilled_ <= lastRowIndex_) {
        if (!stepForward())
            break;
        if (!acceptRow())
            continue;
        // A top record the filter no longer accepts gives way to the next one.
        if (!found) {
            topRecord_ = table_.RecordNo();
            found = true;
        }
        if (painter)
            drawRow(*painter, y);
        y += rowHeight;
        ++rowsFilled_;
    }
}

void TableView::drawHeader(QPainter& painter) {
    // A column reaches to the start of the next, and the last one to the right edge. With starts
    // 0, 80 and 200, no marker column and a width of 300, the cells are 80, 120 and 100 wide.
    for (int i = 1; i < columnCount_; ++i) {
        const int left = originX_ + columnX_[static_cast<std::size_t>(i - 1)];
        const int right = originX_ + columnX_[static_cast<std::size_t>(i)];
        drawTextCell(painter, left, 0, right - left, rowHeight, columnTitles_.value(i - 1), titleMnemonics_);
    }
    const int left = originX_ + columnX_[static_cast<std::size_t>(columnCount_ - 1)];
    drawTextCell(painter, left, 0, std::max(0, clientWidth_ - left), rowHeight, columnTitles_.value(columnCount_ - 1),
                 titleMnemonics_);
    if (showMarkerColumn_)
        drawHeaderCell(painter, QRect(0, 0, originX_, rowHeight), true);
}

// The order matters: the marker ground comes before the rows drawn on it, the column lines after
// the rows and the blank area they cross, and the inversion last so that it takes in everything
// drawn in the row. The paint also updates state: the fill sets rowsFilled_, and the highlight is
// limited to it.
void TableView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setPen(greyPen());
    painter.setBackgroundMode(Qt::TransparentMode);

    if (showMarkerColumn_)
        painter.fillRect(QRect(0, headerHeight - 2, originX_, clientHeight_ - headerHeight + 2), lightGreyBrush());

    fillRows(&painter);

    if (showHeader_ && (!headerCurrent_ || event->rect().top() < rowHeight))
        drawHeader(painter);

    // Blanks the rows below the last record: with seven of ten filled, rows 8 to 10.
    for (int row = rowsFilled_ + 1; row <= lastRowIndex_ + 1; ++row)
        painter.fillRect(QRect(originX_, headerHeight + (row - 1) * rowHeight, clientWidth_ - originX_, rowHeight),
                         windowBrush());
    painter.setPen(greyPen());
    for (int i = 2; i <= columnCount_; ++i) {
        const int x = originX_ + columnX_[static_cast<std::size_t>(i - 1)] - 1;
        painter.drawLine(x, headerHeight - 1, x, clientHeight_ + 1);
    }

    // The empty grid's text lies over the column lines, on its own ground.
    if (rowsFilled_ == 0) {
        const QString text = emptyGridText();
        if (!text.isEmpty()) {
            const QRect area(originX_ + 10, headerHeight + rowHeight / 2, clientWidth_ - originX_ - 20, 3 * rowHeight);
            const QRect used = painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            painter.fillRect(used.adjusted(-4, -2, 4, 2), windowBrush());
            painter.setPen(blackPen());
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
    }

    invertedRow_ = 0;
    // A highlight on row 9 moves to row 7 when just seven rows are left, and to 0 when there are
    // none.
    const int row = std::min(rowsFilled_, highlightedRow_);
    if (row >= 1) {
        // Flips the pixels already there, whatever the brush colour. A second pass over the same
        // pixels would undo it, so it relies on the row having been drawn afresh in this paint.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(highlightRect(row), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        highlightedRow_ = row;
        invertedRow_ = row;
    } else {
        highlightedRow_ = 0;
    }
    headerCurrent_ = false;
}

void TableView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // After the grid's own focus news, so the reader goes on to the row.
    QMetaObject::invokeMethod(
        this, [this] { noteRowsForReaders(true); }, Qt::QueuedConnection);
}

void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateClientSize();
    invalidateAll();
}

void TableView::scrollContentsBy(int, int) {
    // Nothing scrolls by pixels: every scroll is a moveBy.
}

void TableView::scrollBarAction(int action) {
    QScrollBar* bar = verticalScrollBar();
    // Qt takes the slider position as the new value after this signal, so setting it back here
    // keeps the thumb at rest whatever the action was.
    bar->setSliderPosition(ScrollBarRest);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: moveBy(OneBack); break;
    case QAbstractSlider::SliderSingleStepAdd: moveBy(OneForward); break;
    case QAbstractSlider::SliderPageStepSub: moveBy(PageBack); break;
    case QAbstractSlider::SliderPageStepAdd: moveBy(PageForward); break;
    case QAbstractSlider::SliderToMinimum: moveBy(First); break;
    case QAbstractSlider::SliderToMaximum: moveBy(Last); break;
    default: break; // dragging the thumb does nothing
    }
}

// --- keyboard and mouse ----------------------------------------------------

void TableView::post(Notice notice) {
    // Queued, so listeners run after the key or mouse handler has returned. With this object as
    // context, the call is dropped if the grid is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, notice] { emit noticePosted(notice); }, Qt::QueuedConnection);
}

void TableView::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int key = event->key();
    // Accepted before the key is looked at, so unused keys do not travel on to the parent either.
    // Below, a case that breaks also posts the highlight notice, and one that returns does not.
    event->accept();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The highlight notice follows when the key is released.
        if (alt)
            moveBy(key == Qt::Key_Up ? PageBack : PageForward);
        else if (key == Qt::Key_Up) {
            // The highlight moves within the grid first; on the first row, or with none
            // highlighted, the table scrolls instead. Down does the same at the last filled row.
            if (highlightedRow_ < 2)
                moveBy(OneBack);
            else
                highlightRow(highlightedRow_ - 1);
        } else {
            if (highlightedRow_ < rowsFilled_)
                highlightRow(highlightedRow_ + 1);
            else
                moveBy(OneForward);
        }
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: post(Notice::Open); break;
    case Qt::Key_Delete:
        if (event->modifiers() == Qt::NoModifier && highlightedRow_ >= 1)
            post(Notice::Delete);
        return;
    case Qt::Key_Insert:
        if (alt || !showMarkerColumn_)
            return;
        toggleMark(highlightedNumber());
        break;
    case Qt::Key_Home:
        if (alt)
            return;
        moveBy(First);
        break;
    case Qt::Key_End:
        if (alt)
            return;
        moveBy(Last);
        break;
    case Qt::Key_PageUp: moveBy(PageBack); break;
    case Qt::Key_PageDown: moveBy(PageForward); break;
    case Qt::Key_Left:
        if (!alt)
            return;
        moveBy(OneBack);
        break;
    case Qt::Key_Right:
        if (!alt)
            return;
        moveBy(OneForward);
        break;
    default:
        // Characters are swallowed; the grid has no caret and takes no text.
        return;
    }
    post(Notice::HighlightMayHaveChanged);
}

void TableView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A held key sends releases marked as auto-repeat; skipping them gives one notice when the key
    // is really let go.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat())
        post(Notice::HighlightMayHaveChanged);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    highlightRow(rowAt(static_cast<int>(event->position().y())));
    // Qt keeps the mouse with this widget while the button is held.
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A point above the rows counts as the first row.
    int d = (static_cast<int>(event->position().y()) - headerHeight) / rowHeight;
    if (static_cast<int>(event->position().y()) < headerHeight)
        d = 0;
    highlightRow(d + 1);
    // d counts rows from 0, so this is true on the last filled row and below it: with ten rows,
    // from d = 9. Dragging along the first row or above scrolls back in the same way, one record
    // for each mouse move.
    if (d > rowsFilled_ - 2)
        moveBy(OneForward);
    if (d == 0)
        moveBy(OneBack);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        post(Notice::HighlightMayHaveChanged);
        return;
    }
    // A right click marks just the row already highlighted. The check against headerHeight is
    // needed because rowAt gives row 1 for points in the header too.
    if (event->button() == Qt::RightButton && showMarkerColumn_ &&
        rowAt(static_cast<int>(event->position().y())) == highlightedRow_ && highlightedRow_ >= 1 &&
        static_cast<int>(event->position().y()) >= headerHeight)
        toggleMark(highlightedNumber());
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the double click has already highlighted the row, so Open refers to it.
    if (event->button() == Qt::LeftButton)
        post(Notice::Open);
}

void TableView::wheelEvent(QWheelEvent* event) {
    // Three records per notch, as users know it from other lists.
    const int notches = event->angleDelta().y() / 120;
    // A delta of 240 is two notches, which makes six steps back; each step repaints before the
    // next.
    for (int i = 0; i < std::abs(notches) * 3; ++i)
        moveBy(notches > 0 ? OneBack : OneForward);
    event->accept();
}

} // namespace orvita
