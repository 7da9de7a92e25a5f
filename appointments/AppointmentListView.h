#pragma once

// The grid of the appointment window: one day (the day's one-off
// appointments merged by time with its periodic ones, database/
// AppointmentDay.h) or the overview of all one-off appointments in TERMIN
// order. Every row is a code: a record number, or -(i + 1) for periodic
// appointment i; highlightedPosition() gives the highlighted row's code, 0
// for none.
//
// The day view scrolls by skipping rows (skipRows) from the day's first
// record; the overview scrolls through topRecord as the base grid does.
// Marker column 40 pixels wide with the pictures of AppointmentPictures.h.
//
// The owner hears from it through the base's notices (Enter, double click,
// left button) and through commandPosted(command, code), always queued:
// Command::New for Insert, Command::Delete for Delete, Command::ListNotice
// with Command::OpenDocumentCode for a right click on the highlighted row.
// A local file dropped on the list links to the highlighted row (DropFile).
// Screen readers hear the pictures of a row as words (MarksInWords).

#include "database/AppointmentDay.h"
#include "widgets/TableView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class AppointmentTable;
class PeriodicCollection;

// The list's name for screen readers.
inline constexpr const char* AppointmentGridName = "Terminliste";

class AppointmentListView : public TableView {
    Q_OBJECT
public:
    static constexpr int ControlId = 69;
    static constexpr int MarkerColumnWidth = 40;
    // Longest document path a row can keep (the width of FILE).
    static constexpr std::size_t MaxDocumentPath = 255;

    AppointmentListView(QWidget* owner, AppointmentTable& table, PeriodicCollection& periodic);

    AppointmentTable& appointments() const { return appointments_; }
    PeriodicCollection& periodic() const { return periodic_; }

    bool overview() const { return overview_; }
    void setOverview(bool on);
    const DayRowFilter& filter() const { return filter_; }
    void setShowDone(bool on) { filter_.showDone = on; }
    void setShowPeriodic(bool on) { filter_.showPeriodic = on; }
    DayNumber day() const { return day_; }
    void setDay(DayNumber day) { day_ = day; }
    const DateTimeKey& nowKey() const { return nowKey_; }
    void setNowKey(const DateTimeKey& key) { nowKey_ = key; }
    int skipRows() const { return skipRows_; }
    void setSkipRows(int rows) { skipRows_ = rows; }

    void moveBy(int code) override;
    std::int32_t highlightedPosition() override;
    // The codes of the rows on show, top to bottom (found as a paint would).
    std::vector<std::int32_t> shownCodes();

    // Links the file to the highlighted row; nothing when it cannot be read,
    // its path does not fit or no row is highlighted.
    virtual void DropFile(const std::string& path);

signals:
    void commandPosted(int command, int code);

protected:
    void fillRows(QPainter* painter) override;
    void drawRow(QPainter& painter, int y) override;
    bool acceptRow() override;
    RowReading readShownRow(int row) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void post(int command, int code);
    void drawPeriodicRow(QPainter& painter, int y, const PeriodicAppointment& record);
    void drawTexts(QPainter& painter, int y, const QStringList& cells);
    // The column texts of the table's current record, of a periodic one.
    QStringList recordTexts();
    QStringList periodicTexts(const PeriodicAppointment& record) const;

    AppointmentTable& appointments_;
    PeriodicCollection& periodic_;
    bool overview_ = false;
    DayRowFilter filter_;
    DayNumber day_ = 0;
    DateTimeKey nowKey_;
    int skipRows_ = 0;
    std::vector<std::int32_t> rowCodes_; // the rows of the last walk
};

} // namespace orvita
