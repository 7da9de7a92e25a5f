/*
 * Prints a table's addresses as a paged list and paints a small screen preview of the same design.
 * The record numbers are gathered first; each page then draws its heading, which reports where
 * rows may start, and takes rows until that limit is passed or the records run out. Heading and
 * rows work out the column edges separately from the same running sum of widths, so a change to
 * one has to be made in the other. Heights are measured with whatever font the painter holds, so a
 * font must be selected before it is measured.
 */
#include "printing/AddressListPrint.h"

#include "engine/DbfTable.h"
#include "printing/FontMapping.h"
#include "printing/PrintMetrics.h"
#include "widgets/UiText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvita {
namespace {

// Wide enough for any line of text on any page.
constexpr int Unbounded = 1 << 24;

constexpr int TopLeft = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

void textAt(QPainter& painter, int x, int y, const std::string& text) {
    painter.drawText(QRect(x, y, Unbounded, Unbounded), TopLeft, uiText(text));
}

void textRightOf(QPainter& painter, int right, int y, const std::string& text) {
    painter.drawText(QRect(right - Unbounded, y, Unbounded, Unbounded),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, uiText(text));
}

void textCentredAt(QPainter& painter, int centre, int y, const std::string& text) {
    // The box reaches equally far to both sides, which puts its middle on centre; 2 * Unbounded is
    // 33554432, well inside a 32-bit int.
    painter.drawText(QRect(centre - Unbounded, y, 2 * Unbounded, Unbounded),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, uiText(text));
}

// Text clipped to the box [left, right) x [top, bottom).
void textClipped(QPainter& painter, int left, int top, int right, int bottom, const std::string& text) {
    // A column that begins at the page's right edge arrives with right below left: page.right 1000
    // and padX 10 give left 1010 and right 990, and nothing is drawn.
    if (right <= left || text.empty())
        return;
    painter.save();
    const QRect cell(left, top, right - left, bottom - top);
    // Narrows a clip already set instead of replacing it; save and restore keep it from reaching
    // the next cell.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.drawText(QRect(left, top, Unbounded, bottom - top), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     uiText(text));
    painter.restore();
}

// The height of "X" in the selected font: the font's line height.
int heightOfX(QPainter& painter) { return painter.fontMetrics().height(); }

// The list font's weight times 1.5 (0, the default, counting as normal,
// 400), and at least bold (700), so bold headings are bold.
std::int16_t boldWeight(std::int16_t weight) {
    const int normal = weight > 0 ? weight : 400;
    // 400 gives 600, raised to 700; 500 gives 750; 800 gives 1200, cut to 1000.
    return static_cast<std::int16_t>(std::clamp(static_cast<int>(std::trunc(normal * 1.5)), 700, 1000));
}

struct Page {
    int left, top, right, bottom;
    // The room between text and the frame and lines around it, in device
    // units: CellPaddingMm whatever the printer's resolution.
    int padX, padY;
};

struct HeadingEnd {
    int y;        // where the rows start
    int rowLimit; // no row starts below it
};

// Draws everything on a page except its rows and leaves the painter on the list font. A title
// takes room on page 1 only, so the rows of later pages start higher.
HeadingEnd drawHeading(QPainter& painter, const ListLayout& layout, const LOGFONT& listFont, const LOGFONT& titleFont,
                       const Page& page, int pageNumber) {
    const QPaintDevice& device = *painter.device();
    int y = page.top;
    if (layout.title && !layout.titleText.empty() && pageNumber == 1) {
        painter.setFont(DeviceFont(titleFont));
        textCentredAt(painter, page.left + (page.right - page.left) / 2, y, layout.titleText);
        y += heightOfX(painter) + page.padY;
    }
    LOGFONT headingFont = listFont;
    if (layout.boldHeadings)
        headingFont.lfWeight = boldWeight(headingFont.lfWeight);
    painter.setFont(DeviceFont(headingFont));
    const int h = heightOfX(painter);
    // The page number's line is kept free below the frame: bottom 3000, h 50 and padY 10 put the
    // frame's bottom at 2940 and the number at 2950.
    const int frameBottom = layout.pageNumbers ? page.bottom - h - page.padY : page.bottom;
    painter.setBrush(Qt::NoBrush);
    if (layout.frame)
        painter.drawRect(QRect(QPoint(page.left, y), QPoint(page.right, frameBottom)));
    const int frameTop = y;
    y += page.padY;
    // Starts at the left margin, as page.left does: margin 20 and widths 30 and 40 give edges at
    // 20, 50 and 90 mm.
    int runningMm = layout.left;
    int x = page.left;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const int next = mmToDeviceX(device, runningMm + layout.columns[i].width);
        textClipped(painter, x + page.padX, y, std::min(next, page.right) - page.padX, y + h,
                    layout.columns[i].heading);
        runningMm += layout.columns[i].width;
        x = next;
        if (layout.lines && i + 1 < layout.columns.size() && x < page.right)
            drawLine(painter, x, frameTop, x, frameBottom);
    }
    painter.setFont(DeviceFont(listFont));
    y += h + page.padY;
    drawLine(painter, page.left, y, page.right, y);
    if (layout.pageNumbers)
        textRightOf(painter, page.right, frameBottom + page.padY, "Seite " + std::to_string(pageNumber));
    // A row takes its text line and the padding above it and below it; the
    // last one ends on the frame's bottom at the latest.
    return {y, frameBottom - h - 2 * page.padY};
}

// The table's cursor must already stand on the record to print; h is the text height of the list
// font, without padding.
void drawRow(QPainter& painter, DbfTable& table, const ListLayout& layout, const Page& page, int y, int h) {
    const QPaintDevice& device = *painter.device();
    int runningMm = layout.left;
    int x = page.left;
    for (const ListColumn& column : layout.columns) {
        const int next = mmToDeviceX(device, runningMm + column.width);
        const int cellRight = std::min(next, page.right) - page.padX;
        // Field numbers count from 1. A column outside the range stays blank but still takes its
        // width, so later cells stay under their headings.
        const bool known = column.fieldNumber >= 1 && column.fieldNumber <= table.FieldCount();
        if (known)
            textClipped(painter, x + page.padX, y + page.padY, cellRight, y + page.padY + h,
                        table.FieldDisplayText(column.fieldNumber));
        runningMm += column.width;
        x = next;
    }
}

} // namespace

const char* const ListDocumentTitle = "Adressenliste";

std::vector<std::int32_t> ListedRecords(DbfTable& table, bool all) {
    std::vector<std::int32_t> records;
    // An empty table, or one with nothing marked when all is false, gives an empty list; that
    // still prints one page with the heading alone.
    for (bool more = table.First(); more; more = table.Next())
        if (all || table.IsMarked())
            records.push_back(table.RecordNo());
    return records;
}

void printAddressList(PrintJob& job, DbfTable& table, bool all) {
    const ListLayout layout = ReadListLayout();
    printAddressList(job, table, ListedRecords(table, all), layout);
}

void printAddressList(PrintJob& job, DbfTable& table, const std::vector<std::int32_t>& records,
                      const ListLayout& layout) {
    int pageNumber = 1;
    job.startDocument(ListDocumentTitle);
    QPainter* painter = job.painter();
    // Copies, because scaling changes the fonts in place. It is done once before the page loop;
    // inside it, sizes already scaled would be scaled again.
    LOGFONT listFont = layout.listFont;
    LOGFONT titleFont = layout.titleFont;
    if (painter) {
        fontToDevice(*painter->device(), listFont);
        fontToDevice(*painter->device(), titleFont);
    }
    std::size_t next = 0;
    for (;;) {
        if (painter) {
            const QPaintDevice& device = *painter->device();
            const Page page{mmToDeviceX(device, layout.left),
                            mmToDeviceY(device, layout.top),
                            device.width() - mmToDeviceX(device, layout.right),
                            device.height() - mmToDeviceY(device, layout.bottom),
                            mmToDeviceX(device, CellPaddingMm),
                            mmToDeviceY(device, CellPaddingMm)};
            const HeadingEnd heading = drawHeading(*painter, layout, listFont, titleFont, page, pageNumber);
            painter->setFont(DeviceFont(listFont));
            const int h = heightOfX(*painter);
            int y = heading.y;
            for (bool first = true; next < records.size() && (first || y <= heading.rowLimit); first = false) {
                // A record that cannot be reached leaves an empty row, and next still advances, so
                // the loop comes to an end.
                if (table.GoToRecord(records[next]))
                    drawRow(*painter, table, layout, page, y, h);
                // One padding per step is enough, since the next row's upper padding is also this
                // row's lower one: with h 40 and padY 10, a row at 100 has its text from 110 to
                // 150 and the next starts at 150.
                y += h + page.padY;
                ++next;
            }
        } else {
            next = records.size(); // nothing can come out of this printer
        }
        job.endPage();
        // Tested after endPage, so a stopped job still closes its current page and then its
        // document.
        if (next >= records.size() || job.abortRequested())
            break;
        ++pageNumber;
        // Fetched again for each page; if it is null, the next pass skips the remaining records
        // and ends the document.
        painter = job.painter();
    }
    job.endDocument();
}

void paintListPreview(QPainter& painter, const ListLayout& layout, int height) {
    const int total = PreviewPixelsPerMm * layout.totalWidth();
    painter.setBrush(Qt::NoBrush);
    int y = 0;
    if (layout.title && !layout.titleText.empty()) {
        painter.setFont(ScreenFont(layout.titleFont));
        textCentredAt(painter, total / 2, 0, layout.titleText);
        y += heightOfX(painter) + 5;
    }
    LOGFONT headingFont = layout.listFont;
    if (layout.boldHeadings)
        headingFont.lfWeight = boldWeight(headingFont.lfWeight);
    painter.setFont(ScreenFont(headingFont));
    const int h = heightOfX(painter);
    // The fixed 5 pixels stand in for the padding: height 200 and h 20 put the frame's bottom at
    // 175 and the page number at 180.
    const int frameBottom = layout.pageNumbers ? height - h - 5 : height - 5;
    if (layout.frame)
        painter.drawRect(QRect(QPoint(0, y), QPoint(total, frameBottom)));
    y += 5;
    // The preview has no left margin, so the sum starts at 0: widths 30 and 25 give edges at 90
    // and 165 pixels.
    int runningMm = 0;
    int x = 0;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        textAt(painter, x + 5, y, layout.columns[i].heading);
        runningMm += layout.columns[i].width;
        x = PreviewPixelsPerMm * runningMm;
        // The last column gets no line, as the frame's right side is there; y - 5 is the frame's
        // top.
        if (layout.lines && i + 1 < layout.columns.size())
            painter.drawLine(x, y - 5, x, frameBottom);
    }
    painter.setFont(ScreenFont(layout.listFont));
    y += h + 5;
    painter.drawLine(0, y, total, y);
    if (layout.pageNumbers)
        textRightOf(painter, total, frameBottom + 5, "Seite 1");
}

} // namespace orvita
