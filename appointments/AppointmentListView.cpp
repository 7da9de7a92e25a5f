/*
 * Shows appointments in rows that are found anew by one walk, fillRows(), which notes each row's
 * code in rowCodes_ and also draws the row when it has a painter. Reading a row, finding the
 * highlighted one and linking a dropped file first run this walk without a painter, so they go by
 * the rows a paint would show. The walk moves the table's current record, from which texts and
 * marks are read, so a lookup by code must return to its record first. Insert, Delete and right
 * clicks leave as queued signals.
 */
#include "appointments/AppointmentListView.h"

#include "appointments/AppointmentPictures.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "frame/Messages.h"
#include "platform/FileSystem.h"
#include "util/Times.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvita {
namespace {

constexpr int TerminField = 1;
constexpr int FileField = 7;
constexpr int WithFileField = 6;

// Column starts in the text area: overview Datum, Zeit, Beschreibung; the
// day view Zeit, Beschreibung.
const TableView::ColumnValues OverviewColumns{0, 70, 120, 2000};
const TableView::ColumnValues DayColumns{0, 50, 2000};
const TableView::ColumnValues ColumnFields{1, 1, 4};

void drawPicture(QPainter& painter, AppointmentPicture picture, int x, int rowTop) {
    const QSize size = AppointmentPictureSize(picture);
    // A painter without a device counts as ratio 1. The picture is centred in the row's height and
    // then raised by one pixel.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int y = rowTop + (TableView::rowHeight - size.height()) / 2 - 1;
    painter.drawPixmap(x, y, AppointmentPixmap(picture, ratio));
}

// Status pictures begin at 8 or 10 pixels and the document's paper at 29, so a row can show both
// side by side in the marker column.
void drawStatus(QPainter& painter, RowStatus status, int y) {
    switch (status) {
    case RowStatus::Done: drawPicture(painter, AppointmentPicture::GreenHook, 10, y); break;
    case RowStatus::Passed: drawPicture(painter, AppointmentPicture::RedCross, 10, y); break;
    case RowStatus::ReminderArmed: drawPicture(painter, AppointmentPicture::Clock, 8, y); break;
    case RowStatus::None: break;
    }
}

// The check never waits on a FIFO or device; those, and folders, may be linked.
bool readable(const std::string& path) {
    // Opening is itself the test, so the descriptor is closed at once.
    int error = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || error == NotARegularFile;
}

} // namespace

// The current time is taken once here and moves on only through setNowKey(), so the marks of
// record rows are as old as its last call.
AppointmentListView::AppointmentListView(QWidget* owner, AppointmentTable& table, PeriodicCollection& periodic)
    : TableView(owner, ControlId, QRect(5, 65, 400, 300), 2, DayColumns, ColumnFields, table), appointments_(table),
      periodic_(periodic), day_(Today()), nowKey_(NowKey()) {
    setMarkerColumnWidth(MarkerColumnWidth);
    setTitleMnemonics(true);
    // The day view's titles from the start, never the fields' names.
    setOverview(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAccessibleName(uiText(AppointmentGridName));
}

// The day view's skipRows_ is left as it is; the overview's walk does not use it, so the day view
// comes back at the same place.
void AppointmentListView::setOverview(bool on) {
    overview_ = on;
    if (on) {
        setColumns(3, OverviewColumns);
        setColumnTitle(1, QStringLiteral("Datum"));
        setColumnTitle(2, QStringLiteral("Zeit"));
        setColumnTitle(3, QStringLiteral("&Beschreibung"));
    } else {
        setColumns(2, DayColumns);
        setColumnTitle(1, QStringLiteral("Zeit"));
        setColumnTitle(2, QStringLiteral("&Beschreibung"));
    }
}

// Judges the table's current record, so the caller has to position the table first.
bool AppointmentListView::acceptRow() { return AcceptsAppointment(appointments_, filter_); }

// --- the walk ----------------------------------------------------------------

void AppointmentListView::fillRows(QPainter* painter) {
    rowCodes_.clear();
    // lastRowIndex() counts from 0, so one more is the number of rows that fit. The floor of 0
    // comes before the cast, since a negative number would turn into a huge size_t.
    const std::size_t capacity = static_cast<std::size_t>(std::max(0, lastRowIndex() + 1));
    int y = headerHeight;
    // A positive code is drawn from the table's current record, so take() must run before the walk
    // moves on. A negative one names a periodic appointment: -3 is the one at index 2. y advances
    // without a painter as well.
    auto take = [&](std::int32_t code) {
        rowCodes_.push_back(code);
        if (painter) {
            if (code > 0)
                drawRow(*painter, y);
            else
                drawPeriodicRow(*painter, y, *periodic_.At(PeriodicIndexOfCode(code)));
        }
        y += rowHeight;
    };
    if (overview_) {
        // As the base grid walks: a top record the filter no longer takes
        // gives way to the next accepted one.
        bool positioned = appointments_.RecordCount() > 0 && appointments_.GoToRecord(topRecord());
        bool first = true;
        while (positioned && rowCodes_.size() < capacity) {
            if (acceptRow()) {
                // If the top record is now filtered out, the first accepted one after it takes its
                // place, and the next walk starts there.
                if (first)
                    setTopRecord(appointments_.RecordNo());
                first = false;
                take(appointments_.RecordNo());
            }
            positioned = appointments_.MoveTo(DbfTable::MoveNext) == DbfTable::MoveOk;
        }
    } else {
        DayRowWalk walk(appointments_, periodic_, day_, filter_, topRecord());
        int skipped = 0;
        // Next() returns 0 at the end of the day. Rows are skipped after filtering and merging:
        // with skipRows_ at 2 and the codes 5, -1, 9, the first row shown is 9.
        for (std::int32_t code = walk.Next(); code != 0 && rowCodes_.size() < capacity; code = walk.Next()) {
            if (skipped < skipRows_) {
                ++skipped;
                continue;
            }
            take(code);
        }
    }
    // moveBy() judges by this count whether the day goes on below the last row.
    setRowsFilled(static_cast<int>(rowCodes_.size()));
}

std::vector<std::int32_t> AppointmentListView::shownCodes() {
    fillRows(nullptr);
    return rowCodes_;
}

std::int32_t AppointmentListView::highlightedPosition() {
    fillRows(nullptr);
    const int row = highlightedRow();
    if (row < 1 || row > static_cast<int>(rowCodes_.size()))
        return 0;
    const std::int32_t code = rowCodes_[static_cast<std::size_t>(row - 1)];
    // The walk has left the table elsewhere, so it is put back on the highlighted record, which
    // DropFile() then changes. A record that cannot be reached counts as no row. For a periodic
    // row the table's position means nothing.
    if (code > 0 && !appointments_.GoToRecord(code))
        return 0;
    return code;
}

void AppointmentListView::moveBy(int code) {
    if (overview_) {
        TableView::moveBy(code);
        return;
    }
    switch (code) {
    case First:
        // The day view scrolls by skipRows_ alone; the top record only tells the walk where to
        // start, so it is set back to the day's first record here.
        setTopRecord(DayStartRecord(appointments_, topRecord(), day_));
        skipRows_ = 0;
        break;
    // Two rows stay in view: with 20 skipped and 10 shown the new value is 12, so the former top
    // two rows become the bottom two.
    case PageBack: skipRows_ = std::max(skipRows_ - rowsFilled() + 2, 0); break;
    case OneBack: skipRows_ = std::max(skipRows_ - 1, 0); break;
    case OneForward:
        // Steps only when every row is filled: with lastRowIndex() at 9, ten rows allow a step,
        // while nine mean that the day's end is already in view.
        if (rowsFilled() > lastRowIndex())
            ++skipRows_;
        break;
    case PageForward:
    case Last:
        if (rowsFilled() > lastRowIndex() - 3)
            skipRows_ += rowsFilled();
        break;
    default: return;
    }
    setHeaderCurrent(true);
    repaintRows();
}

// --- drawing -------------------------------------------------------------------

QStringList AppointmentListView::recordTexts() {
    QStringList cells;
    if (overview_) {
        const std::string termin = appointments_.FieldRawText(TerminField);
        // The key starts with year, month and day in two digits each, so 250314 becomes 14.03.25.
        // A shorter key gives an empty cell, which keeps the later cells in their columns.
        cells.append(termin.size() >= 6
                         ? uiText(termin.substr(4, 2) + "." + termin.substr(2, 2) + "." + termin.substr(0, 2))
                         : QString());
    }
    cells.append(uiText(AppointmentTimeText(appointments_)));
    cells.append(uiText(AppointmentRowText(appointments_)));
    return cells;
}

QStringList AppointmentListView::periodicTexts(const PeriodicAppointment& record) const {
    QStringList cells;
    // The empty date cell keeps time and title under their own headings when there are three
    // columns.
    if (overview_)
        cells.append(QString());
    cells.append(uiText(FormatTime(record.Time)));
    cells.append(uiText(record.Title.Text()));
    return cells;
}

void AppointmentListView::drawTexts(QPainter& painter, int y, const QStringList& cells) {
    painter.fillRect(QRect(originX(), y, clientWidth() - originX(), rowHeight), windowBrush());
    painter.setPen(blackPen());
    const ColumnValues& x = columnX();
    const int count = static_cast<int>(cells.size());
    // A cell runs from 5 pixels after its column's start to 1 before the next; in the day view the
    // time gets 5 to 49, counted from originX(). The last cell ends 5 pixels before the window's
    // edge instead. A column left without room is not drawn.
    for (int column = 0; column < count; ++column) {
        const int left = originX() + x[static_cast<std::size_t>(column)] + 5;
        const int right =
            column + 1 < count ? originX() + x[static_cast<std::size_t>(column + 1)] - 1 : clientWidth() - 5;
        if (right > left)
            painter.drawText(QRect(left, y, right - left, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cells[column]);
    }
}

void AppointmentListView::drawRow(QPainter& painter, int y) {
    const RowMarks marks = AppointmentMarks(appointments_, nowKey_);
    drawTexts(painter, y, recordTexts());
    // The pictures follow the texts because drawTexts() first fills its part of the row and could
    // cover them.
    drawStatus(painter, marks.status, y);
    if (marks.document)
        drawPicture(painter, AppointmentPicture::Paper, 29, y);
}

void AppointmentListView::drawPeriodicRow(QPainter& painter, int y, const PeriodicAppointment& record) {
    drawTexts(painter, y, periodicTexts(record));
    drawPicture(painter, AppointmentPicture::Periodic, 8, y);
    if (PeriodicMarks(record).document)
        drawPicture(painter, AppointmentPicture::Paper, 29, y);
}

// Rows count from 1. The walk has moved the table on, so a record row is fetched again by number
// before it is read; a row or record that is not there gives an empty reading.
TableView::RowReading AppointmentListView::readShownRow(int row) {
    fillRows(nullptr);
    if (row < 1 || row > static_cast<int>(rowCodes_.size()))
        return {};
    const std::int32_t code = rowCodes_[static_cast<std::size_t>(row - 1)];
    if (code < 0) {
        const PeriodicAppointment* record = periodic_.At(PeriodicIndexOfCode(code));
        if (!record)
            return {};
        return {periodicTexts(*record), uiText(MarksInWords(PeriodicMarks(*record)))};
    }
    if (!appointments_.GoToRecord(code))
        return {};
    return {recordTexts(), uiText(MarksInWords(AppointmentMarks(appointments_, nowKey_)))};
}

// --- keys, mouse and dropped files ----------------------------------------------

void AppointmentListView::post(int command, int code) {
    // The signal goes out only after the current event handler has returned, so the owner may
    // reload the list or open a dialog in answer. With this as context, Qt drops the call if the
    // view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, command, code] { emit commandPosted(command, code); }, Qt::QueuedConnection);
}

void AppointmentListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert) {
        event->accept();
        post(Command::New, 0);
        return;
    }
    // Delete passes through the base like other keys and is posted afterwards, while Insert never
    // reaches the base.
    TableView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        post(Command::Delete, 0);
}

void AppointmentListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        TableView::mouseReleaseEvent(event);
        return;
    }
    const int y = static_cast<int>(event->position().y());
    // Without this test a click one pixel above the rows would count as row 1, since the integer
    // division rounds -1 towards zero.
    if (y < headerHeight)
        return;
    const int row = (y - headerHeight) / rowHeight + 1;
    // A right click does not move the highlight; on another row it does nothing.
    if (row >= 1 && row == highlightedRow())
        post(Command::ListNotice, Command::OpenDocumentCode);
}

namespace {

// The first dropped URL when it is a local file.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

// Only the kind of the dragged data is judged here. Path length and readability wait for
// DropFile(), so a drop can be accepted and still link nothing.
void AppointmentListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AppointmentListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AppointmentListView::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Paths are kept as the file system's own bytes.
    DropFile(QFile::encodeName(file).toStdString());
}

void AppointmentListView::DropFile(const std::string& path) {
    // A cut path would link another file; a longer one is refused.
    if (path.empty() || path.size() > MaxDocumentPath || !readable(path))
        return;
    // For a record row this call also puts the table on that record, which the field changes below
    // rely on.
    const std::int32_t code = highlightedPosition();
    if (code > 0) {
        appointments_.SetFieldText(FileField, path);
        appointments_.SetFieldInteger(WithFileField, 1);
        // Sync() runs only after a successful Update(), and a failure of either gives the same
        // message.
        if (!appointments_.Update() || !appointments_.Sync())
            warnFailedSave(this, "Der Termin konnte nicht gespeichert werden!", appointments_.LastWriteStatus());
    } else if (code < 0) {
        PeriodicAppointment* record = periodic_.At(PeriodicIndexOfCode(code));
        // The path is set before the flag, so a path that Set() refuses leaves HasDocument as it
        // was.
        if (!record || !record->DocumentPath.Set(path))
            return;
        record->HasDocument = 1;
        SavePeriodicAppointments(periodic_);
    } else {
        return;
    }
    // The rows are drawn again so that the paper picture appears on the linked one.
    invalidateAll();
    repaintRows();
}

} // namespace orvita
