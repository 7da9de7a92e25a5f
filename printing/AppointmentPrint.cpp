#include "printing/AppointmentPrint.h"

#include "database/AppointmentDay.h"
#include "printing/FontMapping.h"
#include "printing/PrintMetrics.h"
#include "util/CalendarNames.h"
#include "util/DateTimeKey.h"
#include "util/SettingsFile.h"
#include "util/Times.h"
#include "widgets/UiText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace orvita {
namespace {

// Tall and wide enough for any text on any page.
constexpr int Unbounded = 1 << 24;
constexpr int PageMarginMm = 10;
constexpr int NotesColumnMm = 140;
const QColor HeadingGrey(192, 192, 192);

// One printed line, holding copies of its texts so that it no longer depends on the table's cursor
// or on the periodic record it came from.
struct Row {
    DayNumber day = 0;
    std::string time;
    std::string text;
    std::string notes;
};

// The rows of the day as the appointment list merges them; from: where the
// search for the day's start begins, left at it for the next day.
void collectRows(AppointmentTable& table, const PeriodicCollection& periodic, DayNumber day,
                 const AppointmentPrintChoice& choice, std::int32_t& from, std::vector<Row>& rows) {
    const DayRowFilter filter{.showDone = choice.withDone, .showPeriodic = choice.withPeriodic};
    // Starting from the previous day's result spares searching the table from the top each time.
    // This relies on callers going through the days in ascending order, beginning with from = 1.
    from = DayStartRecord(table, from, day);
    DayRowWalk walk(table, periodic, day, filter, from);
    // The sign of the code tells the source: above zero the row is read from the table at its
    // cursor, below zero the code leads to a periodic appointment, and zero ends the day.
    for (std::int32_t code = walk.Next(); code != 0; code = walk.Next()) {
        Row row;
        row.day = day;
        if (code > 0) {
            row.time = AppointmentTimeText(table);
            row.text = AppointmentRowText(table);
            row.notes = table.FieldText(table.FieldNumber("INFO"));
        } else if (const PeriodicAppointment* record = periodic.At(PeriodicIndexOfCode(code))) {
            row.time = FormatTime(record->Time);
            row.text = record->Title.Text();
            row.notes = record->Notes.Text();
        }
        rows.push_back(std::move(row));
    }
}

void textAt(QPainter& painter, int x, int y, const std::string& text) {
    painter.drawText(QRect(x, y, Unbounded, Unbounded), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     uiText(text));
}

// One line of text cut at right, so a long text never runs into the next
// column or off the page.
void textClipped(QPainter& painter, int x, int y, int right, const std::string& text) {
    if (right <= x || text.empty())
        return;
    painter.drawText(QRect(x, y, right - x, Unbounded), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     uiText(text));
}

void textRightOf(QPainter& painter, int right, int y, const std::string& text) {
    painter.drawText(QRect(right - Unbounded, y, Unbounded, Unbounded),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, uiText(text));
}

// Shared by the measuring and the drawing of notes; both must wrap alike, or the row height would
// not match the text.
constexpr int NotesFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Each CR LF pair becomes the single line feed at which Qt starts a new line.
QString notesText(const std::string& notes) { return uiText(notes).replace(QStringLiteral("\r\n"), "\n"); }

int textWidth(QPainter& painter, const char* text) {
    return painter.fontMetrics().horizontalAdvance(QString::fromLatin1(text));
}

// A page of either printout: the heading drawn, the table below it.
class Sheet {
public:
    Sheet(QPainter& painter, const std::string& heading) : painter_(painter) {
        const QPaintDevice& device = *painter.device();
        const QRect page = pageRect(device);
        left = page.left() + mmToDeviceX(device, PageMarginMm);
        top = page.top() + mmToDeviceY(device, PageMarginMm);
        right = page.left() + page.width() - mmToDeviceX(device, PageMarginMm);
        bottom = page.top() + page.height() - mmToDeviceY(device, PageMarginMm);

        LOGFONT headingFont;
        SettingsFile::DefaultHeadingFont(headingFont);
        fontToDevice(device, headingFont);
        LOGFONT bodyFont = headingFont;
        bodyFont.lfHeight = static_cast<std::int16_t>(std::trunc(headingFont.lfHeight * 0.6));
        bodyFont.lfWeight = 560;
        LOGFONT notesFont = bodyFont;
        notesFont.lfHeight = static_cast<std::int16_t>(std::trunc(bodyFont.lfHeight * 0.8));
        body_ = DeviceFont(bodyFont);
        notes_ = DeviceFont(notesFont);

        QFont headingQFont = DeviceFont(headingFont);
        painter.setFont(headingQFont);
        headingHeight = painter.fontMetrics().height();
        const int y = top + mm(2) + headingHeight + mm(2);
        painter.setPen(Qt::black);
        painter.setBrush(HeadingGrey);
        painter.drawRect(QRect(QPoint(left, top), QPoint(right, y)));
        painter.setBrush(Qt::NoBrush);
        // An overview's heading is long; in a wide face it would run off the
        // page, so it is made smaller until it fits its box (the box and the
        // rows keep the heading font's measures).
        const int room = right - left - 2 * mmX(2);
        const int width = painter.fontMetrics().horizontalAdvance(uiText(heading));
        if (width > room && room > 0) {
            headingQFont.setPixelSize(std::max(
                1, static_cast<int>(std::floor(static_cast<double>(headingQFont.pixelSize()) * room / width))));
            painter.setFont(headingQFont);
        }
        textAt(painter, left + mmX(2), top + mm(2), heading);
        tableTop = y;

        selectBody();
        bodyHeight = painter.fontMetrics().height();
        timeWidth = textWidth(painter, "20:22");
        dateWidth = textWidth(painter, "12.12.1995");
    }

    // Vertical distances use mm() and horizontal ones mmX(), as a device may have a different
    // resolution in each direction.
    int mm(int millimetres) const { return mmToDeviceY(*painter_.device(), millimetres); }
    int mmX(int millimetres) const { return mmToDeviceX(*painter_.device(), millimetres); }
    void selectBody() { painter_.setFont(body_); }
    void selectNotes() { painter_.setFont(notes_); }

    // The frame round the table down to y, the column lines at xs, a line
    // under every row.
    void closeTable(int y, const std::vector<int>& columns, const std::vector<int>& rowBottoms) {
        painter_.setBrush(Qt::NoBrush);
        // A table without rows is the line under the heading, with no column
        // lines (they would have no length, an empty path in the PDF).
        if (y <= tableTop) {
            drawLine(painter_, left, tableTop, right, tableTop);
            return;
        }
        painter_.drawRect(QRect(QPoint(left, tableTop), QPoint(right, y)));
        for (int x : columns)
            drawLine(painter_, x, tableTop, x, y);
        for (int rowBottom : rowBottoms)
            drawLine(painter_, left, rowBottom, right, rowBottom);
    }

    // The number stands one body line below the table's end, not at the foot of the page. If the
    // table ends two body lines above the bottom margin, the number fills the last of them.
    void pageNumber(int y, int number) {
        selectBody();
        textRightOf(painter_, right, y + bodyHeight, "Seite " + std::to_string(number));
    }

    // Page edges inside the margins and measures in device pixels, set by the constructor and read
    // by the page loops. tableTop is the lower edge of the heading box.
    int left = 0, top = 0, right = 0, bottom = 0;
    int tableTop = 0;
    int headingHeight = 0, bodyHeight = 0;
    int timeWidth = 0, dateWidth = 0;

private:
    QPainter& painter_;
    QFont body_;
    QFont notes_;
};

// The pages of either printout, one document of the job under heading:
// fillPage draws the rows from `next` on onto the page's sheet and returns
// the first row it left for the next page (at least one row further). The
// document ends after the last row, when the job is cancelled, or after the
// first page of a job without a painter (nothing comes out of it).
using PageFill = std::function<std::size_t(QPainter& painter, Sheet& sheet, std::size_t next, int pageNumber)>;

void printPages(PrintJob& job, const std::string& heading, std::size_t rowCount, const PageFill& fillPage) {
    std::size_t next = 0;
    job.startDocument(heading);
    for (int pageNumber = 1;; ++pageNumber) {
        if (QPainter* painter = job.painter()) {
            Sheet sheet(*painter, heading);
            next = fillPage(*painter, sheet, next, pageNumber);
        } else {
            next = rowCount;
        }
        job.endPage();
        if (next >= rowCount || job.abortRequested())
            break;
    }
    job.endDocument();
}

// One page of the day's list from row next on; the first row left over.
std::size_t fillDayPage(QPainter& painter, Sheet& sheet, const std::vector<Row>& rows, std::size_t next, int pageNumber,
                        const AppointmentPrintChoice& choice) {
    const int h = sheet.bodyHeight;
    const int textX = sheet.left + sheet.timeWidth + sheet.mmX(6);
    const int notesX = sheet.left + sheet.mmX(NotesColumnMm + 2);
    const int textRight = choice.withNotes ? sheet.left + sheet.mmX(NotesColumnMm) : sheet.right;
    // Room is left below the table for the page number.
    const int limit = sheet.bottom - 2 * h;
    int y = sheet.tableTop;
    std::vector<int> rowBottoms;
    for (; next < rows.size(); ++next) {
        const Row& row = rows[next];
        const int rowTop = y + sheet.mm(1);
        int rowBottom = rowTop + h + sheet.mm(1);
        QString notes;
        if (choice.withNotes) {
            notes = notesText(PrintedNotes(row.notes));
            sheet.selectNotes();
            const QRect box(notesX, rowTop, std::max(1, sheet.right - notesX), Unbounded);
            if (!notes.isEmpty())
                rowBottom = std::max(rowBottom, rowTop + painter.boundingRect(box, NotesFlags, notes).height());
            sheet.selectBody();
        }
        // A page takes at least one row, however tall.
        if (!rowBottoms.empty() && rowBottom > limit)
            break;
        textAt(painter, sheet.left + sheet.mmX(2), rowTop, row.time);
        textClipped(painter, textX, rowTop, textRight - sheet.mmX(1), row.text);
        if (!notes.isEmpty()) {
            sheet.selectNotes();
            painter.drawText(QRect(notesX, rowTop, std::max(1, sheet.right - notesX), Unbounded), NotesFlags, notes);
            sheet.selectBody();
        }
        y = rowBottom;
        rowBottoms.push_back(y);
    }
    std::vector<int> columns = {sheet.left + sheet.timeWidth + sheet.mmX(4)};
    if (choice.withNotes)
        columns.push_back(sheet.left + sheet.mmX(NotesColumnMm));
    sheet.closeTable(y, columns, rowBottoms);
    if (pageNumber > 1 || next < rows.size())
        sheet.pageNumber(y, pageNumber);
    return next;
}

// One page of the overview from row next on; the first row left over.
std::size_t fillOverviewPage(QPainter& painter, Sheet& sheet, const std::vector<Row>& rows, std::size_t next,
                             int pageNumber) {
    const int rowsPerPage = (sheet.bottom - sheet.tableTop) / std::max(1, sheet.headingHeight);
    const int timeX = sheet.left + sheet.dateWidth + sheet.mmX(6);
    const int textX = sheet.left + sheet.dateWidth + sheet.timeWidth + sheet.mmX(10);
    int y = sheet.tableTop;
    std::vector<int> rowBottoms;
    // A page holds RowsPerPage + 1 rows, and at least one.
    for (int onPage = 0; next < rows.size(); ++next, ++onPage) {
        if (onPage > 0 && onPage > rowsPerPage)
            break;
        const Row& row = rows[next];
        const int rowTop = y + sheet.mm(1);
        textAt(painter, sheet.left + sheet.mmX(2), rowTop, FormatDate(row.day));
        textAt(painter, timeX, rowTop, row.time);
        textClipped(painter, textX, rowTop, sheet.right - sheet.mmX(1), row.text);
        y = rowTop + sheet.bodyHeight + sheet.mm(1);
        rowBottoms.push_back(y);
    }
    sheet.closeTable(
        y, {sheet.left + sheet.dateWidth + sheet.mmX(4), sheet.left + sheet.dateWidth + sheet.timeWidth + sheet.mmX(8)},
        rowBottoms);
    sheet.pageNumber(y, pageNumber);
    return next;
}

} // namespace

std::string DayPrintHeading(DayNumber day) {
    return std::string("Termine - ") + WeekDayNames[DayNumberToDate(day).WeekDay] + " " + FormatDate(day);
}

std::string OverviewPrintHeading(DayNumber first, DayNumber last) {
    // The literal is split because the b that follows is a hexadecimal digit and would otherwise
    // be read as part of the \xFC escape, the Windows-1252 code of the umlaut.
    return "Termin\xFC"
           "bersicht - " +
           FormatDateWithWeekDay(first) + " bis " + FormatDateWithWeekDay(last);
}

// Only blanks are dropped at the front, while blanks, CR and LF are dropped at the back: "  a\r\n
// b \r\n" becomes "a\r\n b". A note of nothing but blanks and line breaks comes out empty.
std::string PrintedNotes(const std::string& notes) {
    const std::size_t begin = notes.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    std::size_t end = notes.size();
    while (end > begin && (notes[end - 1] == ' ' || notes[end - 1] == '\r' || notes[end - 1] == '\n'))
        --end;
    return notes.substr(begin, end - begin);
}

void printAppointmentDay(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                         const AppointmentPrintChoice& choice) {
    std::vector<Row> rows;
    std::int32_t from = 1;
    collectRows(table, periodic, choice.firstDay, choice, from, rows);
    printPages(job, DayPrintHeading(choice.firstDay), rows.size(),
               [&](QPainter& painter, Sheet& sheet, std::size_t next, int pageNumber) {
                   return fillDayPage(painter, sheet, rows, next, pageNumber, choice);
               });
}

void printAppointmentOverview(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                              const AppointmentPrintChoice& choice) {
    std::vector<Row> rows;
    std::int32_t from = 1;
    for (DayNumber day = choice.firstDay; day <= choice.lastDay; ++day)
        collectRows(table, periodic, day, choice, from, rows);
    printPages(job, OverviewPrintHeading(choice.firstDay, choice.lastDay), rows.size(),
               [&](QPainter& painter, Sheet& sheet, std::size_t next, int pageNumber) {
                   return fillOverviewPage(painter, sheet, rows, next, pageNumber);
               });
}

void printAppointments(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                       const AppointmentPrintChoice& choice) {
    // Any mode other than Overview prints the day.
    if (choice.mode == AppointmentPrintChoice::Overview)
        printAppointmentOverview(job, table, periodic, choice);
    else
        printAppointmentDay(job, table, periodic, choice);
}

} // namespace orvita
