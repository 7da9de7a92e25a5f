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
const TableView::ColumnValues ColumnLeft{0, 220, 370, 420, 570, 1000};
const TableView::ColumnValues ColumnField{6, 7, 11, 12, 14};

} // namespace

const QPixmap& GreenHookPicture() {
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

bool AddressListView::acceptRow() { return filter_.accepts(table()); }

// With no filter on, a grid without rows means a table without addresses.
QString AddressListView::emptyGridText() const {
    return uiText(filter_.acceptsEveryLiveRecord() ? NoAddressesYetText : NoAddressPassesText);
}

TableView::RowReading AddressListView::readShownRow(int row) {
    RowReading reading = TableView::readShownRow(row);
    if (!reading.cells.isEmpty() && table().IsMarked())
        reading.marks = uiText(MarkedRowText);
    return reading;
}

void AddressListView::drawRow(QPainter& painter, int y) {
    DbfTable& addresses = table();
    if (addresses.IsMarked())
        drawStretchedBitmap(painter, GreenHookPicture(), 10, y + 3, 11, 10);
    painter.fillRect(QRect(originX(), y, clientWidth() - originX(), rowHeight), windowBrush());
    painter.setPen(blackPen());
    for (int i = 1; i <= ColumnCount; ++i) {
        const int left = originX() + ColumnLeft[static_cast<std::size_t>(i - 1)] + 5;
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
