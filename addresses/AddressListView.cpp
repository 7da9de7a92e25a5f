/*
 * Draws the address grid and decides which records it steps over. Without a search text the steps
 * come from TableView and acceptRow applies the filter alone. With one, the step methods walk the
 * search's hit list by position and move the table to the record found there. That list follows
 * one sort order, so moveToFirst and moveToLast renew it when the table's order has changed.
 */
#include "addresses/AddressListView.h"

#include "engine/DbfTable.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace orvita {
namespace {

constexpr int ColumnCount = 5;
// Six edges bound five columns: column i runs from entry i - 1 to entry i, so column 2 lies
// between 220 and 370.
const TableView::ColumnValues ColumnLeft{0, 220, 370, 420, 570, 1000};
// Field numbers in column order, the same five that the sort commands map to in
// SortFieldOfCommand.
const TableView::ColumnValues ColumnField{6, 7, 11, 12, 14};

} // namespace

const QPixmap& GreenHookPicture() {
    // Painted once at the first call and then shared. A QPixmap needs the running GUI application,
    // so this must not be called before that exists.
    static const QPixmap picture = [] {
        QPixmap hook(16, 15);
        hook.fill(Qt::transparent);
        QPainter painter(&hook);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(2.5, 8);
        path.lineTo(6, 12);
        path.lineTo(13.5, 2.5);
        painter.drawPath(path);
        return hook;
    }();
    return picture;
}

AddressListView::AddressListView(QWidget* owner, DbfTable& addresses)
    : TableView(owner, ControlId, QRect(10, 60, 600, 300), ColumnCount, ColumnLeft, ColumnField, addresses) {
    setAccessibleName(uiText(AddressGridName));
}

bool AddressListView::acceptRow() {
    DbfTable& addresses = table();
    if (!search_.active())
        return filter_.accepts(addresses);
    // The row must pass all three tests, and the first that fails ends the check: the text is
    // tested only on a hit that the filter accepts.
    return search_.positionOf(addresses.RecordNo()) >= 0 && filter_.accepts(addresses) && search_.holds(addresses);
}

// With no filter on, a grid without rows means a table without addresses.
QString AddressListView::emptyGridText() const {
    if (search_.active())
        return uiText(NoAddressHoldsText) + u'\u201E' + uiText(search_.text()) + u'\u201C' +
               (filter_.acceptsEveryLiveRecord() ? QStringLiteral(".")
                                                 : QStringLiteral(" und entspricht der Auswahl."));
    return uiText(filter_.acceptsEveryLiveRecord() ? NoAddressesYetText : NoAddressPassesText);
}

TableView::RowReading AddressListView::readShownRow(int row) {
    RowReading reading = TableView::readShownRow(row);
    // IsMarked speaks of the table's current record, so this relies on the base class leaving the
    // table on the row it has just read.
    if (!reading.cells.isEmpty() && table().IsMarked())
        reading.marks = uiText(MarkedRowText);
    return reading;
}

void AddressListView::forgetSearch() {
    // The text outlasts forget(): if a search is still active afterwards, the same text is set
    // again and searched in the table as it is now.
    search_.forget();
    if (search_.active())
        search_.setText(table(), search_.text());
}

void AddressListView::followOrder() {
    // Setting the text again is left out while the order is unchanged, so Home and End do not
    // repeat the search.
    if (!search_.inOrderOf(table()))
        search_.setText(table(), search_.text());
}

bool AddressListView::stepToHit(std::int32_t position) {
    const std::vector<std::int32_t>& hits = search_.hitsInOrder();
    // Callers may pass a position just outside the list, -1 or the hit count; it is refused here
    // and the step fails.
    if (position < 0 || static_cast<std::size_t>(position) >= hits.size())
        return false;
    const std::int32_t record = hits[static_cast<std::size_t>(position)];
    // The step counts only if the table really stands on the hit afterwards.
    return table().GoToRecord(record) && table().RecordNo() == record;
}

// From a record that is no hit (a top row of an earlier text) forward
// leads to the first hit, back to none.
bool AddressListView::stepForward() {
    if (!search_.active())
        return TableView::stepForward();
    const std::int32_t here = search_.positionOf(table().RecordNo());
    return stepToHit(here < 0 ? 0 : here + 1);
}

bool AddressListView::stepBack() {
    if (!search_.active())
        return TableView::stepBack();
    const std::int32_t here = search_.positionOf(table().RecordNo());
    // Position 0 is the first hit and a negative one means no hit, so neither has a step back.
    return here > 0 && stepToHit(here - 1);
}

// Home and End, and every new start of the list (a filter, a sort order),
// come here: the place to take up an order set since the text was typed.
bool AddressListView::moveToFirst() {
    if (!search_.active())
        return TableView::moveToFirst();
    followOrder();
    return stepToHit(0);
}

bool AddressListView::moveToLast() {
    if (!search_.active())
        return TableView::moveToLast();
    followOrder();
    // Without hits this asks for 0 - 1 = -1, which stepToHit refuses.
    return stepToHit(static_cast<std::int32_t>(search_.hitsInOrder().size()) - 1);
}

void AddressListView::drawRow(QPainter& painter, int y) {
    DbfTable& addresses = table();
    if (addresses.IsMarked())
        drawStretchedBitmap(painter, GreenHookPicture(), 10, y + 3, 11, 10);
    // The background is filled from originX() on, so the marker column to its left is not painted
    // over by this.
    painter.fillRect(QRect(originX(), y, clientWidth() - originX(), rowHeight), windowBrush());
    painter.setPen(blackPen());
    for (int i = 1; i <= ColumnCount; ++i) {
        const int left = originX() + ColumnLeft[static_cast<std::size_t>(i - 1)] + 5;
        // The text may run 20 pixels past the column's right edge value: column 1 ends at 220 + 20
        // = 240, or at the client width if that is smaller. A column with no room left is skipped.
        const int right = std::min(ColumnLeft[static_cast<std::size_t>(i)] + 20, clientWidth());
        if (right <= left)
            continue;
        const QRect cell(left, y, right - left, rowHeight);
        // drawText clips to the cell.
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         uiText(addresses.FieldRawText(ColumnField[static_cast<std::size_t>(i - 1)])));
    }
}

} // namespace orvita
