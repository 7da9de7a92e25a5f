/*
 * Presents the day grid to Qt's accessibility as a table of weeks, by converting between table
 * rows and columns and the grid's own cell numbers. dayIn turns a position into a day of the
 * month, and the cell's text and description are built from that day. No state of the month is
 * kept here: each call asks the grid, so the answers follow the month it shows.
 */
#include "appointments/DayGridAccessible.h"

#include "appointments/MonthCalendar.h"
#include "database/HolidayCalendar.h"
#include "util/CalendarNames.h"
#include "util/NumberText.h"
#include "widgets/UiText.h"

namespace orvita {
namespace {

QAccessibleInterface* makeDayGridAccessible(const QString& className, QObject* object) {
    // Qt offers objects of other classes to this factory too; null leaves them to other factories.
    if (className != QLatin1String(DayGrid::staticMetaObject.className()))
        return nullptr;
    auto* grid = qobject_cast<DayGrid*>(object);
    return grid ? new DayGridAccessible(grid) : nullptr;
}

// The first grid cell of the weeks; cells 1 to 7 hold the weekday names.
constexpr int FirstWeekCell = DayGrid::Columns + 1;

} // namespace

void InstallDayGridAccessibility() {
    // The initialiser of a static runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(makeDayGridAccessible);
        return true;
    }();
    (void)installed;
}

DayGridAccessible::DayGridAccessible(DayGrid* grid) : AccessibleGrid(grid) {}

DayGrid* DayGridAccessible::grid() const { return static_cast<DayGrid*>(widget()); }

int DayGridAccessible::rows() const {
    // The last day's cell decides the number of weeks: day 31 in cell 38 gives (38 - 8) / 7 + 1 =
    // 5.
    return (grid()->cellOfDay(grid()->monthDays()) - FirstWeekCell) / DayGrid::Columns + 1;
}

int DayGridAccessible::columns() const { return DayGrid::Columns; }

QString DayGridAccessible::columnTitle(int column) const {
    return column >= 0 && column < DayGrid::Columns ? uiText(WeekDayNames[column]) : QString();
}

int DayGridAccessible::dayIn(int row, int column) const {
    // Day 0 is the cell just before the first. With the first in cell 10, row 0 and column 2 give
    // 8 + 2 - 9 = 1, while column 0 gives -1 and so no day.
    const int day = FirstWeekCell + row * DayGrid::Columns + column - grid()->cellOfDay(0);
    return day >= 1 && day <= grid()->monthDays() ? day : 0;
}

QString DayGridAccessible::cellText(int row, int column) const {
    const int day = dayIn(row, column);
    if (day == 0)
        return {};
    const CalendarDate date = DayNumberToDate(grid()->dayNumber(day));
    return uiText(std::string(WeekDayNames[date.WeekDay]) + ", " + NumberText(date.Day) + ". " +
                  MonthNames[date.Month] + " " + NumberText(date.Year));
}

QString DayGridAccessible::cellDescription(int row, int column) const {
    const int day = dayIn(row, column);
    if (day == 0)
        return {};
    QStringList words;
    if (grid()->isCurrentMonth() && grid()->dayNumber(day) == Today())
        words.append(uiText("heute"));
    if (const std::optional<std::string> holiday = grid()->holidayName(day))
        words.append(uiText(*holiday));
    return words.join(QStringLiteral(", "));
}

QRect DayGridAccessible::cellRect(int row, int column) const {
    return grid()->cellRect(FirstWeekCell + row * DayGrid::Columns + column);
}

QPoint DayGridAccessible::currentCell() const {
    // Counted from the first week cell: a framed day in cell 19 has index 11, which is column 4 of
    // row 1. The point holds the column as x and the row as y.
    const int index = grid()->cellOfDay(grid()->framedDay()) - FirstWeekCell;
    return QPoint(index % DayGrid::Columns, index / DayGrid::Columns);
}

} // namespace orvita
