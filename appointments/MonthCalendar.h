#pragma once

// The small month calendar of the appointment window: a month list (71) and
// a year list (72, 1980 to 2059) over a grid of day numbers under the
// weekday abbreviations, the week beginning on Sunday. Sundays are dark
// red, today dark green (only in its own month), the picked day sits in a
// sunken frame. A left click picks a day, the right button goes to today,
// the lists change month and year; every change the user makes is reported
// through changed(), which the window turns into its day command.
//
// The picked day keeps its number across months, so 31 January, then
// February (28 February framed and reported), then March picks 31 March.
// date() always names a day of the shown month: the picked day, or the
// month's last day while the picked day lies outside the month; the frame
// sits on that day.
//
// With the keyboard (Tab reaches the month list, the year list and the
// grid): in the grid the arrow keys move the day by one or by a week, Page
// Up and Page Down by a month, with Ctrl by a year, Home and End to the
// month's first and last day; every move is reported like a click. The
// grid shows its focus with a dotted frame around the days.
//
// WeekDayList and MonthDayList are the small lists of the periodic
// appointments' rule dialog.

#include "util/Dates.h"

#include <QComboBox>
#include <QWidget>

#include <optional>
#include <string>

namespace orvita {

class DayGrid;

// A drop-down list shows at most this many rows at once.
inline constexpr int DropDownRows = 12;
void LimitDropDown(QComboBox& list);

class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int MonthListId = 71;
    static constexpr int YearListId = 72;
    static constexpr int FirstYear = 1980;
    static constexpr int LastYear = 2059;
    static constexpr int GridTop = 30;

    explicit MonthCalendar(QWidget* parent = nullptr);

    // Shows the day's month with the day picked; does not report a change.
    void setDate(DayNumber day);
    DayNumber date() const;

    QComboBox& monthList() const { return *monthList_; }
    QComboBox& yearList() const { return *yearList_; }
    DayGrid& grid() const { return *grid_; }

    // Shows the day and reports it as the user's change (keys, right button).
    void pick(DayNumber day);

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void gridClicked();
    void monthPicked(int index);
    void yearPicked(int index);
    void updateGrid();

    QComboBox* monthList_ = nullptr;
    QComboBox* yearList_ = nullptr;
    DayGrid* grid_ = nullptr;
    int year_ = 0;
    int month_ = 0;
    bool settingLists_ = false;
    friend class DayGrid;
};

// The day numbers of one month, painted with plain text and lines.
class DayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 7;
    static inline const QColor SundayColour{128, 0, 0};
    static inline const QColor TodayColour{0, 128, 0};

    explicit DayGrid(MonthCalendar& owner);

    // The month on show and the picked day (may lie outside the month).
    void showMonth(int year, int month, int picked);
    int picked() const { return picked_; }
    // The day the frame sits on: picked, or the month's last day while the
    // picked day lies outside the month.
    int framedDay() const;
    int firstColumn() const { return firstColumn_; }
    int monthDays() const { return monthDays_; }
    bool isCurrentMonth() const { return isCurrentMonth_; }
    // The cell (1-based, row by row) of day d, and the cell's text anchor.
    int cellOfDay(int day) const { return day + firstColumn_ + 6; }
    QPoint cellAnchor(int cell) const;
    // The colour day d is written in: today's, else a Sunday's also for a
    // public holiday of the configured region.
    QColor dayColour(int day) const;
    // The name of the public holiday on day d of the month on show.
    std::optional<std::string> holidayName(int day) const;
    // The day of the month under a point of the grid, 0 outside the month.
    int dayAt(QPointF point) const;
    // Day d of the month on show.
    DayNumber dayNumber(int day) const;
    // The area of a cell (1-based, row by row).
    QRect cellRect(int cell) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MonthCalendar& owner_;
    double cellWidth_ = 0;
    double cellHeight_ = 0;
    int firstColumn_ = 1;
    int monthDays_ = 31;
    int picked_ = 1;
    CalendarDate today_;
    bool isCurrentMonth_ = false;
    DayNumber toldDay_ = 0;
};

// "Sonntag" ... "Samstag"; entry i is WeekDay i.
class WeekDayList : public QComboBox {
    Q_OBJECT
public:
    explicit WeekDayList(QWidget* parent = nullptr);
};

// "1" ... "31"; entry i is day i + 1.
class MonthDayList : public QComboBox {
    Q_OBJECT
public:
    explicit MonthDayList(QWidget* parent = nullptr);
};

} // namespace orvita
