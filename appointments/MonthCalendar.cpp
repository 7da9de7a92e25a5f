/*
 * Shows one month as two drop-down lists above a painted grid of seven rows by seven columns, the
 * first row holding the weekday names. The calendar owns the year and month, the grid the picked
 * day and the layout; since the grid reads year and month back from its owner, these must be set
 * before showMonth runs. Input from lists, keys and mouse is passed on as changed(), while setDate
 * stays silent. Cells count from 1, row by row, and painting, hit testing and colours all rest on
 * that numbering.
 */
#include "appointments/MonthCalendar.h"

#include "appointments/DayGridAccessible.h"
#include "database/HolidayCalendar.h"
#include "util/CalendarNames.h"
#include "util/NumberText.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace orvita {

void LimitDropDown(QComboBox& list) {
    list.setMaxVisibleItems(DropDownRows);
    // The Fusion style opens a list as a menu over its current entry, as
    // tall as the screen allows, and ignores the row count; a plain list
    // keeps it.
    list.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MonthCalendar"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, LightGrey);
    setPalette(colours);

    monthList_ = new QComboBox(this);
    monthList_->setProperty(ControlIdProperty, MonthListId);
    for (int m = 1; m <= 12; ++m)
        monthList_->addItem(uiText(MonthNames[m]));
    monthList_->setGeometry(0, 0, 105, 25);
    yearList_ = new QComboBox(this);
    yearList_->setProperty(ControlIdProperty, YearListId);
    for (int y = FirstYear; y <= LastYear; ++y)
        yearList_->addItem(QString::number(y));
    yearList_->setGeometry(120, 0, 60, 25);
    // Eighty years need the limit; the twelve months just fit into DropDownRows.
    LimitDropDown(*yearList_);
    // A list's name for screen readers is its value; what it holds they
    // read from its label, here one without size.
    for (const auto& [list, name] : {std::pair{monthList_, "Monat"}, std::pair{yearList_, "Jahr"}}) {
        auto* label = new QLabel(uiText(name), this);
        label->setGeometry(0, 0, 0, 0);
        label->setBuddy(list);
    }
    grid_ = new DayGrid(*this);

    // Connected after the lists are filled: the first addItem makes entry 0 current, and that
    // signal would reach monthPicked while grid_ is still null.
    connect(monthList_, &QComboBox::currentIndexChanged, this, &MonthCalendar::monthPicked);
    connect(yearList_, &QComboBox::currentIndexChanged, this, &MonthCalendar::yearPicked);
    resize(180, 170);
    setDate(Today());
}

void MonthCalendar::setDate(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    year_ = date.Year;
    month_ = date.Month;
    // setCurrentIndex emits its signal before it returns. The flag makes monthPicked and
    // yearPicked ignore it, so they neither draw a half-set date nor report a change the user did
    // not make.
    settingLists_ = true;
    monthList_->setCurrentIndex(month_ - 1);
    // A year outside the list is shown without a list entry.
    yearList_->setCurrentIndex(year_ >= FirstYear && year_ <= LastYear ? year_ - FirstYear : -1);
    settingLists_ = false;
    grid_->showMonth(year_, month_, date.Day);
}

DayNumber MonthCalendar::date() const { return DateToDayNumber(grid_->framedDay(), month_, year_); }

void MonthCalendar::pick(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    // A day outside the year list is dropped without a signal, so the Left key on 1 January 1980
    // does nothing. setDate itself has no such bound.
    if (date.Year < FirstYear || date.Year > LastYear)
        return;
    setDate(day);
    emit changed();
}

// Hands on the picked day and not the framed one, which is how a 31 survives a shorter month
// chosen from the list.
void MonthCalendar::updateGrid() { grid_->showMonth(year_, month_, grid_->picked()); }

void MonthCalendar::monthPicked(int index) {
    if (settingLists_ || index < 0)
        return;
    month_ = index + 1;
    updateGrid();
    emit changed();
}

void MonthCalendar::yearPicked(int index) {
    // The index is -1 when no entry is current, as setDate leaves it for a year outside the list.
    // Otherwise it counts from FirstYear: 43 gives 2023.
    if (settingLists_ || index < 0)
        return;
    year_ = FirstYear + index;
    updateGrid();
    emit changed();
}

void MonthCalendar::gridClicked() { emit changed(); }

void MonthCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower bound of 0 keeps the grid's height from turning negative when the calendar is less
    // than GridTop high.
    grid_->setGeometry(0, GridTop, width(), std::max(0, height() - GridTop));
}

// --- the grid ------------------------------------------------------------------

DayGrid::DayGrid(MonthCalendar& owner) : QWidget(&owner), owner_(owner) {
    InstallDayGridAccessibility();
    setObjectName(QStringLiteral("DayGrid"));
    setAccessibleName(uiText("Kalender"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, LightGrey);
    setPalette(colours);
}

void DayGrid::showMonth(int year, int month, int picked) {
    // The 1-based column of the month's first day, with Sunday as column 1. A month beginning on a
    // Wednesday gives 4, so cellOfDay(1) is 1 + 4 + 6 = 11, the fourth cell of the second row; the
    // 6 skips the weekday row.
    firstColumn_ = WeekDayOf(1, static_cast<std::int16_t>(month), static_cast<std::int16_t>(year)) + 1;
    monthDays_ = DaysInMonth(MakeDate(1, month, year));
    picked_ = picked;
    today_ = DayNumberToDate(Today());
    isCurrentMonth_ = today_.Year == year && today_.Month == month;
    update();
    // The framed date is compared with the one last passed on, so showing the same day again is
    // announced as no change of day.
    const DayNumber shown = dayNumber(framedDay());
    AnnounceGridChange(this, shown != toldDay_);
    toldDay_ = shown;
}

DayNumber DayGrid::dayNumber(int day) const { return DateToDayNumber(day, owner_.month_, owner_.year_); }

// Cell sizes stay fractional until this point, so rounding does not add up across the columns. In
// a grid of 180 by 140, cell 11 has column 3 and row 1 counted from 0 and starts at x 77, y 20.
QRect DayGrid::cellRect(int cell) const {
    const int column = (cell - 1) % Columns;
    const int row = (cell - 1) / Columns;
    return QRect(static_cast<int>(column * cellWidth_), static_cast<int>(row * cellHeight_),
                 static_cast<int>(cellWidth_), static_cast<int>(cellHeight_));
}

void DayGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cellWidth_ = width() / static_cast<double>(Columns);
    cellHeight_ = height() / static_cast<double>(Rows);
}

// Gives the top right corner of a box as wide as "XX" centred in the cell. Numbers are drawn
// right-aligned to it, so the 5 stands under the last digit of the 15.
QPoint DayGrid::cellAnchor(int cell) const {
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("XX"));
    const int textHeight = metrics.height();
    return QPoint(static_cast<int>(((cell - 1) % Columns) * cellWidth_ + cellWidth_ / 2 + textWidth / 2.0),
                  static_cast<int>(((cell - 1) / Columns) * cellHeight_ + cellHeight_ / 2 - textHeight / 2.0));
}

QColor DayGrid::dayColour(int day) const {
    if (isCurrentMonth_ && day == today_.Day)
        return TodayColour;
    // A cell number one above a multiple of seven lies in the first column, Sunday. The holiday is
    // looked up only for the other days.
    if ((cellOfDay(day) - 1) % Columns == 0 || holidayName(day))
        return SundayColour;
    return Qt::black;
}

std::optional<std::string> DayGrid::holidayName(int day) const {
    // Day 0, which dayAt gives for a point outside the month, stops here, so the tooltip code can
    // pass it on unchecked.
    if (day < 1 || day > monthDays_)
        return std::nullopt;
    return HolidayOn(dayNumber(day));
}

// The reverse of cellOfDay. In a grid of 180 by 140 whose month begins in column 4, the point (80,
// 25) gives column 4 and row 2, hence day 0 * 7 + 4 - 4 + 1 = 1. The weekday row comes out at 0 or
// below and so counts as outside.
int DayGrid::dayAt(QPointF point) const {
    // The cell sizes are 0 until the first resize event, and the divisions below need them
    // positive.
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return 0;
    const int column = static_cast<int>(point.x() / cellWidth_ + 1);
    const int row = static_cast<int>(point.y() / cellHeight_ + 1);
    const int day = (row - 2) * Columns + column - firstColumn_ + 1;
    return day >= 1 && day <= monthDays_ ? day : 0;
}

bool DayGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<std::string> name = holidayName(dayAt(help->pos())))
            QToolTip::showText(help->globalPos(), uiText(*name), this);
        else
            QToolTip::hideText();
        // Handled either way, so QWidget does not go on to look for a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void DayGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("XX"));
    const int textHeight = metrics.height();
    auto drawAt = [&](int cell, const QString& text, const QColor& colour) {
        const QPoint anchor = cellAnchor(cell);
        painter.setPen(colour);
        // The box reaches three text widths to the left of the anchor, leaving room for weekday
        // names wider than two letters.
        painter.drawText(QRect(anchor.x() - 3 * textWidth, anchor.y(), 3 * textWidth, textHeight),
                         Qt::AlignRight | Qt::AlignTop, text);
    };
    for (int i = 0; i < 7; ++i)
        drawAt(i + 1, uiText(ShortWeekDayNames[i]), Qt::black);
    for (int d = 1; d <= monthDays_; ++d)
        drawAt(cellOfDay(d), uiText(NumberText(d)), dayColour(d));
    {
        // Grey lines above and to the left with white ones below and to the right give the sunken
        // look.
        const QPoint anchor = cellAnchor(cellOfDay(framedDay()));
        const int left = anchor.x() - textWidth;
        const int top = anchor.y();
        const int right = anchor.x() + 2;
        const int bottom = anchor.y() + textHeight;
        painter.setPen(QColor(127, 127, 127));
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, top, left, bottom);
        painter.setPen(Qt::white);
        painter.drawLine(left, bottom, right, bottom);
        painter.drawLine(right, top, right, bottom);
    }
    // Two lines, grey over white, form a groove just above the first row of days: at a height of
    // 140 they lie at 17 and 18, and the days begin at 20.
    const int line = height() / Rows - 3;
    painter.setPen(QColor(127, 127, 127));
    painter.drawLine(0, line, width(), line);
    painter.setPen(Qt::white);
    painter.drawLine(0, line + 1, width(), line + 1);
    if (hasFocus()) {
        QPen dotted(Qt::black);
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(rect().adjusted(1, line + 3, -2, -2));
    }
}

int DayGrid::framedDay() const { return picked_ >= 1 && picked_ <= monthDays_ ? picked_ : monthDays_; }

void DayGrid::keyPressEvent(QKeyEvent* event) {
    // Keys start from the framed day, and pick makes the result the new picked day. So Page Down
    // from 31 January goes to 28 or 29 February and then to the same day in March, while the month
    // list would come back to 31.
    const DayNumber shown = owner_.date();
    const CalendarDate date = DayNumberToDate(shown);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A month or a year on keeps the day, or takes the month's last.
    auto monthsOn = [&](int months) {
        // Months are counted through from year 0, so the turn of the year needs no special case.
        // One month back from January 2024 is 24288 - 1 = 24287, which divides into year 2023 and
        // remainder 11, December.
        const int index = date.Year * 12 + (date.Month - 1) + months;
        const int year = index / 12;
        const int month = index % 12 + 1;
        return DateToDayNumber(std::min<int>(date.Day, DaysInMonth(MakeDate(1, month, year))), month, year);
    };
    DayNumber day = shown;
    switch (event->key()) {
    case Qt::Key_Left: day = shown - 1; break;
    case Qt::Key_Right: day = shown + 1; break;
    case Qt::Key_Up: day = shown - 7; break;
    case Qt::Key_Down: day = shown + 7; break;
    case Qt::Key_PageUp: day = monthsOn(ctrl ? -12 : -1); break;
    case Qt::Key_PageDown: day = monthsOn(ctrl ? 12 : 1); break;
    case Qt::Key_Home: day = DateToDayNumber(1, date.Month, date.Year); break;
    case Qt::Key_End: day = DateToDayNumber(monthDays_, date.Month, date.Year); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    owner_.pick(day);
}

void DayGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    // After the grid's own focus news, so the reader goes on to the day.
    QMetaObject::invokeMethod(
        this, [this] { AnnounceGridChange(this, true); }, Qt::QueuedConnection);
}

void DayGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void DayGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        owner_.setDate(Today());
        owner_.gridClicked();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A click on a weekday name or an empty cell gives 0 and leaves the picked day alone, yet it
    // is still reported below. The month stays the same, so a repaint is enough and showMonth is
    // not needed.
    if (const int day = dayAt(event->position())) {
        picked_ = day;
        update();
    }
    owner_.gridClicked();
}

// --- the lists of the rule dialog ------------------------------------------------

WeekDayList::WeekDayList(QWidget* parent) : QComboBox(parent) {
    for (const char* name : WeekDayNames)
        addItem(uiText(name));
    setCurrentIndex(0);
}

MonthDayList::MonthDayList(QWidget* parent) : QComboBox(parent) {
    for (int d = 1; d <= 31; ++d)
        addItem(QString::number(d));
    // With 31 entries this list needs the row limit, which the seven weekdays do without.
    LimitDropDown(*this);
    setCurrentIndex(0);
}

} // namespace orvita
