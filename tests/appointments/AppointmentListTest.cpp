// The appointment list and the month calendar on real tables: the merged
// day, filters, the overview, marks after a tick, dropped files, scrolling
// at the top and by pages, right clicks; the calendar's month layouts,
// colours, clicks and lists.

#include "appointments/AppointmentListView.h"
#include "appointments/AppointmentPictures.h"
#include "appointments/MonthCalendar.h"
#include "database/HolidayCalendar.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "platform/Clock.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <fstream>
#include <utility>

using namespace orvita;
using namespace orvita::testing;

namespace {

using Codes = std::vector<std::int32_t>;

// Row by row, the cells of an accessible table with each row's description.
QStringList readTable(QWidget& widget) {
    QStringList rows;
    // Qt keeps ownership of the interface, so nothing is deleted here. The widget has to offer a
    // table interface, as the pointer is used without a check.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&widget)->tableInterface();
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->cellAt(row, column)->text(QAccessible::Name));
        // A row's marks are read from its first cell alone; a description on another column would
        // not show up in the result.
        const QString marks = table->cellAt(row, 0)->text(QAccessible::Description);
        // Cells "09:00" and "Erledigt" with the description "erledigt" give "09:00|Erledigt
        // (erledigt)"; a row without marks gets no parentheses.
        rows.append(cells.join(QLatin1Char('|')) + (marks.isEmpty() ? QString() : " (" + marks + ")"));
    }
    return rows;
}

// The headings as a screen reader gets them. They differ from the view's own columnTitles(), which
// keeps the ampersand in "&Beschreibung".
QStringList columnTitles(QWidget& widget) {
    QStringList titles;
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&widget)->tableInterface();
    for (int column = 0; column < table->columnCount(); ++column)
        titles.append(table->columnDescription(column));
    return titles;
}

// The status picture a painted row shows, read back from the pixels.
QColor pixelAt(QWidget& view, int x, int y) { return view.grab().toImage().pixelColor(x, y); }

} // namespace

// QtTest runs the private slots as tests, with init() before and cleanup() after each one, so no
// appointments carry over in db_. TestToday is 22 December 2026, and table keys are ten digits,
// yymmddhhmm: "2612221400" is that day at 14:00. List tests add their appointments and then call
// makeView(); calendar tests build a MonthCalendar of their own.
class AppointmentListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dayMergesTablAndPeriodicRows();
    void filtersAndOverview();
    void passedMarkAfterTheNextTick();
    void droppedFileLinksToTheHighlightedRow();
    void dayViewScrolling();
    void keysAndRightClicks();
    void picturesAreCrispAtTwiceThePixels();
    void screenReadersReadRowsWithTheirMarks();

    void monthLayouts_data();
    void monthLayouts();
    void todayIsGreenOnlyInItsMonth();
    void clicksAndRightClick();
    void listsChangeMonthAndYear();
    void screenReadersReadTheMonthAsATableOfDays();

private:
    // The caller owns the view. As a local of the test it is destroyed before cleanup() takes away
    // the host and the tables it was built on.
    std::unique_ptr<AppointmentListView> makeView(int height = 300);

    // Declared before host_, so that implicit destruction also removes the widgets first and the
    // tables last, the same order as in cleanup().
    std::unique_ptr<OpenAppointments> db_;
    std::unique_ptr<QWidget> host_;
};

void AppointmentListTest::init() {
    db_ = std::make_unique<OpenAppointments>();
    // A failed check in init() makes QtTest skip the test function, so no test runs on tables that
    // did not open.
    QVERIFY(db_->opened);
    host_ = std::make_unique<QWidget>();
    host_->resize(500, 400);
}

void AppointmentListTest::cleanup() {
    // The host goes before the database, because widgets made for it work on those tables.
    host_.reset();
    db_.reset();
}

// Looks up the day's start record at the time of the call, so table appointments have to be
// appended before it. The height decides how many rows fit, which the scrolling test relies on.
std::unique_ptr<AppointmentListView> AppointmentListTest::makeView(int height) {
    auto view = std::make_unique<AppointmentListView>(host_.get(), db_->table(), db_->periodic());
    view->setGeometry(5, 65, 400, height);
    view->setDay(TestToday);
    view->setTopRecord(DayStartRecord(db_->table(), 1, TestToday));
    // Shown, so the grid knows its size and paints.
    host_->show();
    view->show();
    // A warning and not QVERIFY, because that macro leaves the function with a plain return, which
    // does not compile where a value must be returned.
    if (!QTest::qWaitForWindowExposed(host_.get()))
        qWarning("list not exposed");
    return view;
}

// Positive codes are record numbers, negative ones count through the periodic collection from -1.
// Here -1 is midnight, -2 is 11:00 and -3 is 18:00, although they were inserted the other way
// round. Both kinds merge by time; at 11:00, where they tie, the periodic row comes first.
// Yesterday's record must not appear.
void AppointmentListTest::dayMergesTablAndPeriodicRows() {
    const std::int32_t at14 = AppendAppointment(db_->table(), "2612221400", "Vierzehn");
    AppendAppointment(db_->table(), "2612211200", "Gestern");
    const std::int32_t at9 = AppendAppointment(db_->table(), "2612220900", "Neun");
    const std::int32_t at11 = AppendAppointment(db_->table(), "2612221100", "Elf");
    db_->periodic().Insert(DailyAppointment(1800, "Achtzehn"));
    db_->periodic().Insert(DailyAppointment(1100, "Elf periodisch"));
    db_->periodic().Insert(DailyAppointment(0, "Mitternacht"));
    auto view = makeView();
    view->setShowPeriodic(true);
    // Set again because periodic rows were switched on after makeView() had placed the top.
    view->setTopRecord(DayStartRecord(db_->table(), 1, TestToday));
    QCOMPARE(view->shownCodes(), (Codes{-1, at9, -2, at11, at14, -3}));
    // Highlighted rows count from 1: row 3 is the periodic 11:00 with code -2. Row 0 means no
    // highlight, and its position is 0.
    view->setHighlightedRow(3);
    QCOMPARE(view->highlightedPosition(), -2);
    view->setHighlightedRow(0);
    QCOMPARE(view->highlightedPosition(), 0);
    // A day without table appointments: its periodic ones in collection order.
    view->setDay(TestToday + 2);
    // Sends the view to the start of the new day before its rows are read.
    view->moveBy(TableView::First);
    QCOMPARE(view->shownCodes(), (Codes{-1, -2, -3}));
}

void AppointmentListTest::filtersAndOverview() {
    const std::int32_t done = AppendAppointment(db_->table(), "2612220900", "Erledigt", StatusDone);
    const std::int32_t open = AppendAppointment(db_->table(), "2612221000", "Offen");
    const std::int32_t later = AppendAppointment(db_->table(), "2701051000", "Januar");
    // The byte E4 is the Latin-1 a-umlaut. The escape ends there because g is no hex digit; a
    // following letter from a to f would be swallowed into it.
    db_->periodic().Insert(DailyAppointment(800, "T\xE4glich"));
    auto view = makeView();
    view->setShowPeriodic(true);
    QCOMPARE(view->shownCodes(), (Codes{-1, done, open}));
    view->setShowDone(false);
    QCOMPARE(view->shownCodes(), (Codes{-1, open}));
    // The overview goes on past today, so the January record joins in, while the periodic row
    // drops out although setShowPeriodic(true) still holds.
    view->setOverview(true);
    view->moveBy(TableView::First);
    QCOMPARE(view->shownCodes(), (Codes{open, later}));
    QCOMPARE(view->columnTitles(), (QStringList{"Datum", "Zeit", "&Beschreibung"}));
    view->setShowDone(true);
    // The done 09:00 row belongs ahead of the 10:00 row that was first until now, so the view is
    // sent back to the beginning.
    view->moveBy(TableView::First);
    QCOMPARE(view->shownCodes(), (Codes{done, open, later}));
    view->setOverview(false);
    QCOMPARE(view->columnTitles(), (QStringList{"Zeit", "&Beschreibung"}));
}

void AppointmentListTest::passedMarkAfterTheNextTick() {
    // The test compares painted pixels with the look's colours, so the look has to be in place
    // before the view is made.
    ApplyLook(*qApp);
    AppendAppointment(db_->table(), "2612221429", "Eine Minute vorher");
    auto view = makeView();
    // One minute before the appointment at 14:29, which therefore still lies ahead. The test then
    // needs NowKey() to give a time after 14:29.
    view->setNowKey("2612221428");
    // Ten pixels below the header falls inside the first row; x = 15 is in its marker column.
    const int y = TableView::headerHeight + 10;
    // No mark yet: the marker column keeps its grey.
    QCOMPARE(pixelAt(*view->viewport(), 15, y), LightGrey);
    view->setNowKey(NowKey());
    // Paints the rows anew, so that the pixel read next reflects the new time.
    view->repaintRows();
    const QColor cross = pixelAt(*view->viewport(), 15, y);
    // Limits instead of an exact colour leave room for shades of red. A grey cannot pass, since
    // its red and green are equal.
    QVERIFY2(cross.red() > 150 && cross.green() < 80, qPrintable(cross.name()));
}

void AppointmentListTest::droppedFileLinksToTheHighlightedRow() {
    const std::string document = db_->env->root + "brief.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // view tries to read the file.
    std::ofstream(document) << "Brief";
    const std::int32_t record = AppendAppointment(db_->table(), "2612220900", "Neun");
    // The file does not exist yet, so its presence later tells whether a link was stored.
    db_->periodic().SetFileName(db_->env->dataDir + "PERTERM.STM");
    db_->periodic().Insert(DailyAppointment(1000, "Zehn"));
    auto view = makeView();
    view->setShowPeriodic(true);
    view->repaintRows();

    // Nothing highlighted: nothing linked.
    view->setHighlightedRow(0);
    view->DropFile(document);
    QVERIFY(!std::ifstream(db_->env->dataDir + "PERTERM.STM").good());

    // The periodic row: linked and PERTERM.STM written at once.
    view->setHighlightedRow(2);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(document))});
    // As the file manager drops: enter, then drop, both on the rows.
    QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so the outcome can be checked right away. The
    // events hold just a pointer to the data, which has to outlive both.
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 30), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    // Loading into a fresh collection checks what reached the disk, not what the view's collection
    // holds in memory.
    PeriodicCollection stored;
    QCOMPARE(LoadPeriodicAppointments(db_->env->dataDir + "PERTERM.STM", stored), PeriodicLoadStatus::Read);
    QCOMPARE(stored.At(0)->HasDocument, std::uint8_t{1});
    QCOMPARE(stored.At(0)->DocumentPath.Text(), document);

    // A file that cannot be read is ignored; a readable one links the table row.
    view->setHighlightedRow(1);
    view->DropFile(db_->env->root + "fehlt.txt");
    // The table's field calls read the current record, so the test moves to its own record before
    // each look instead of relying on where the drop left the table.
    QVERIFY(db_->table().GoToRecord(record));
    QVERIFY(!db_->table().HasDocument());
    view->DropFile(document);
    QVERIFY(db_->table().GoToRecord(record));
    QVERIFY(db_->table().HasDocument());
    // Field 7 holds the path of the linked document.
    QCOMPARE(db_->table().FieldText(7), document);
}

void AppointmentListTest::dayViewScrolling() {
    Codes all;
    // Sixteen appointments, 06:00 to 21:00. Adding 10000 and cutting the first digit keeps the
    // leading zero: 6 gives 10600 and then "0600", 21 gives 12100 and then "2100".
    for (int hour = 6; hour < 22; ++hour)
        all.push_back(AppendAppointment(db_->table(), "261222" + std::to_string(hour * 100 + 10000).substr(1),
                                        "Termin " + std::to_string(hour)));
    // Room for about six rows, far fewer than the sixteen appointments, so that paging has
    // somewhere to go.
    auto view = makeView(TableView::headerHeight + 6 * TableView::rowHeight + 4);
    view->repaintRows();
    // Read after repaintRows() and kept, since the later expectations are counted from this first
    // page.
    const int shown = view->rowsFilled();
    QCOMPARE(shown, view->lastRowIndex() + 1);
    QCOMPARE(view->shownCodes().front(), all[0]);
    // Already at the top, so a step back must change nothing.
    view->moveBy(TableView::OneBack);
    QCOMPARE(view->skipRows(), 0);
    QCOMPARE(view->shownCodes().front(), all[0]);
    view->moveBy(TableView::PageForward);
    // skipRows() counts the day's rows above the first visible one. A page forward moves by the
    // full page, without overlap.
    QCOMPARE(view->skipRows(), shown);
    QCOMPARE(view->shownCodes().front(), all[static_cast<std::size_t>(shown)]);
    view->moveBy(TableView::OneForward);
    QCOMPARE(view->shownCodes().front(), all[static_cast<std::size_t>(shown + 1)]);
    view->moveBy(TableView::PageBack);
    // Paging back moves by two rows less than a page and stops at 0. With six rows shown, the view
    // stands at 7 and goes to 7 - 6 + 2 = 3, so rows 7 and 8 stay visible.
    QCOMPARE(view->skipRows(), std::max(shown + 1 - view->rowsFilled() + 2, 0));
    view->moveBy(TableView::First);
    QCOMPARE(view->skipRows(), 0);
}

void AppointmentListTest::keysAndRightClicks() {
    AppendAppointment(db_->table(), "2612220900", "Neun");
    AppendAppointment(db_->table(), "2612221000", "Zehn");
    auto view = makeView();
    QSignalSpy posted(view.get(), &AppointmentListView::commandPosted);
    view->highlightRow(1);
    QTest::keyClick(view.get(), Qt::Key_Insert);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    // The commands arrive through the event loop, so the comparison retries until both are there.
    QTRY_COMPARE(posted.size(), 2);
    QCOMPARE(posted[0][0].toInt(), Command::New);
    QCOMPARE(posted[1][0].toInt(), Command::Delete);
    posted.clear();
    const int row1 = TableView::headerHeight + 5;
    const int row2 = row1 + TableView::rowHeight;
    // On another row than the highlighted one: nothing; on it: open the document.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(100, row2));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(100, row1));
    // One notice for two clicks: the click on row 2 must stay silent, and the highlight must
    // remain on row 1 afterwards.
    QTRY_COMPARE(posted.size(), 1);
    QCOMPARE(posted[0][0].toInt(), Command::ListNotice);
    QCOMPARE(posted[0][1].toInt(), Command::OpenDocumentCode);
    QCOMPARE(view->highlightedRow(), 1);
}

void AppointmentListTest::picturesAreCrispAtTwiceThePixels() {
    for (auto picture : {AppointmentPicture::GreenHook, AppointmentPicture::RedCross, AppointmentPicture::Clock,
                         AppointmentPicture::Paper, AppointmentPicture::Periodic}) {
        // At a ratio of 2.0 the pixmap has twice the pixels both ways, while its size in
        // device-independent units stays the same, so layouts need no change.
        const QPixmap& twice = AppointmentPixmap(picture, 2.0);
        QCOMPARE(twice.size(), AppointmentPictureSize(picture) * 2);
        QCOMPARE(twice.deviceIndependentSize().toSize(), AppointmentPictureSize(picture));
        // Drawn, not empty.
        const QImage image = twice.toImage();
        int opaque = 0;
        // Counts pixels that are more than half opaque; each true comparison adds 1.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += image.pixelColor(x, y).alpha() > 128;
        QVERIFY(opaque > 10);
    }
}

// --- the calendar ----------------------------------------------------------------

void AppointmentListTest::screenReadersReadRowsWithTheirMarks() {
    // At 14:30 this 09:00 row is over as well, yet its mark reads "erledigt" alone: done wins over
    // passed.
    const std::int32_t done = AppendAppointment(db_->table(), "2612220900", "Erledigt", StatusDone);
    AppendAppointment(db_->table(), "2612221000", "Vorbei");
    AppendAppointment(db_->table(), "2612221600", "Offen", StatusOpen, "", db_->env->root + "brief.txt");
    db_->periodic().Insert(DailyAppointment(800, "T\xE4glich"));
    auto view = makeView();
    view->setNowKey("2612221430");
    view->setShowPeriodic(true);
    view->repaintRows();
    QCOMPARE(QAccessible::queryAccessibleInterface(view.get())->text(QAccessible::Name), QStringLiteral("Terminliste"));
    QCOMPARE(columnTitles(*view), (QStringList{"Zeit", "Beschreibung"}));
    QCOMPARE(readTable(*view), (QStringList{uiText("08:00|T\xE4glich (periodisch)"), "09:00|Erledigt (erledigt)",
                                            "10:00|Vorbei (vorbei)", "16:00|Offen (Dokument)"}));
    // Reading leaves the table where it was.
    QVERIFY(db_->table().GoToRecord(done));
    readTable(*view);
    QCOMPARE(db_->table().RecordNo(), done);

    view->setOverview(true);
    view->moveBy(TableView::First);
    QCOMPARE(columnTitles(*view), (QStringList{"Datum", "Zeit", "Beschreibung"}));
    // The periodic 08:00 row is missing from the overview, so the done record comes first, now
    // with its date in front.
    QCOMPARE(readTable(*view).value(0), QStringLiteral("22.12.26|09:00|Erledigt (erledigt)"));
}

// Cells count from 1, row by row with Sunday first, and 1 to 7 are the header. Day 1 thus lies
// between 8 (Sunday) and 14 (Saturday): 1 February 1996 was a Thursday, 8 + 4 = 12. The Februaries
// cover a leap year, a common year, and 2000, a leap year because 400 divides it.
void AppointmentListTest::monthLayouts_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("days");
    QTest::newRow("1st on a Sunday (March 2026)") << 3 << 2026 << 8 << 31;
    QTest::newRow("1st on a Saturday, six rows (August 2026)") << 8 << 2026 << 14 << 31;
    QTest::newRow("February 1996") << 2 << 1996 << 12 << 29;
    QTest::newRow("February 1995") << 2 << 1995 << 11 << 28;
    QTest::newRow("February 2000") << 2 << 2000 << 10 << 29;
    QTest::newRow("April 2026") << 4 << 2026 << 11 << 30;
}

void AppointmentListTest::monthLayouts() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, firstCell);
    QFETCH(int, days);
    MonthCalendar calendar;
    calendar.setDate(DateToDayNumber(1, month, year));
    QCOMPARE(calendar.grid().cellOfDay(1), firstCell);
    QCOMPARE(calendar.grid().monthDays(), days);
    // Six week rows are 42 cells after the header's 7.
    QVERIFY(calendar.grid().cellOfDay(days) <= 49);
    // August 2026 is the row meant here: day 31 lands on 14 + 30 = 44, past cell 42 where the
    // fifth week ends.
    if (firstCell == 14 && days == 31)
        QVERIFY(calendar.grid().cellOfDay(days) > 42);
    QCOMPARE(calendar.monthList().currentIndex(), month - 1);
    QCOMPARE(calendar.yearList().currentText(), QString::number(year));
}

void AppointmentListTest::screenReadersReadTheMonthAsATableOfDays() {
    // Written before the calendar is made, so that the holiday name expected below is found for
    // this region.
    WriteHolidayRegion("DE-BY");
    MonthCalendar calendar;
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    DayGrid& grid = calendar.grid();
    QAccessibleInterface* days = QAccessible::queryAccessibleInterface(&grid);
    QCOMPARE(days->text(QAccessible::Name), QStringLiteral("Kalender"));
    QAccessibleTableInterface* table = days->tableInterface();
    QVERIFY(table);
    // December 2026 begins on a Tuesday and spans five weeks.
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->columnDescription(0), QStringLiteral("Sonntag"));
    QCOMPARE(table->rowCount(), 5);
    // The accessible table leaves out the header row and counts from 0. In this month a cell's day
    // is 7 * row + column - 1, so (0, 1) is blank, (3, 5) is the 25th and (4, 4) the 31st.
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QString());
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("Dienstag, 1. Dezember 2026"));
    QCOMPARE(table->cellAt(4, 4)->text(QAccessible::Name), QStringLiteral("Donnerstag, 31. Dezember 2026"));
    QCOMPARE(table->cellAt(3, 5)->text(QAccessible::Description), QStringLiteral("1. Weihnachtstag"));
    // Today is the picked day: current, and said to be today.
    QAccessibleInterface* today = table->cellAt(3, 2);
    QCOMPARE(today->text(QAccessible::Name), QStringLiteral("Dienstag, 22. Dezember 2026"));
    QCOMPARE(today->text(QAccessible::Description), QStringLiteral("heute"));
    // Compares pointers, so the table has to hand out the same interface for a cell each time.
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{today});
    // Where a day is painted, a pointer finds its cell.
    const QPoint anchor = grid.mapToGlobal(grid.cellAnchor(grid.cellOfDay(22)) + QPoint(-4, 4));
    QCOMPARE(days->childAt(anchor.x(), anchor.y()), today);

    // Another month: the same cells say its days; February 2026 fills four weeks.
    calendar.setDate(DateToDayNumber(14, 2, 2026));
    QCOMPARE(table->rowCount(), 4);
    // February 2026 begins on a Sunday, so row 3, column 2 is now 7 * 3 + 2 + 1 = 24, and "heute"
    // must be gone.
    QCOMPARE(today->text(QAccessible::Name), QStringLiteral("Dienstag, 24. Februar 2026"));
    QCOMPARE(today->text(QAccessible::Description), QString());
    QCOMPARE(table->selectedCells().value(0)->text(QAccessible::Name), QStringLiteral("Samstag, 14. Februar 2026"));

    // The lists are read with their labels.
    for (const auto& [list, label] :
         {std::pair{&calendar.monthList(), "Monat"}, std::pair{&calendar.yearList(), "Jahr"}}) {
        const auto relations = QAccessible::queryAccessibleInterface(list)->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->text(QAccessible::Name), QString::fromLatin1(label));
    }
}

void AppointmentListTest::todayIsGreenOnlyInItsMonth() {
    MonthCalendar calendar;
    // A new calendar starts on today without any setDate().
    QCOMPARE(calendar.date(), TestToday);
    // Day 22 is checked in three months: green in today's, red or black by weekday in the same
    // month of another year and in another month of this year. Comparing the day number alone
    // would fail here.
    QCOMPARE(calendar.grid().dayColour(22), DayGrid::TodayColour);
    QCOMPARE(calendar.grid().dayColour(20), DayGrid::SundayColour);
    QCOMPARE(calendar.grid().dayColour(21), QColor(Qt::black));
    calendar.setDate(DateToDayNumber(22, 11, 2026));
    QCOMPARE(calendar.grid().dayColour(22), DayGrid::SundayColour); // 22 November 2026 is a Sunday
    calendar.setDate(DateToDayNumber(22, 12, 2025));
    QCOMPARE(calendar.grid().dayColour(22), QColor(Qt::black));
    // The year list runs from 1980 to 2059.
    QCOMPARE(calendar.yearList().count(), 80);
    QCOMPARE(calendar.yearList().itemText(0), QStringLiteral("1980"));
    QCOMPARE(calendar.yearList().itemText(79), QStringLiteral("2059"));
}

void AppointmentListTest::clicksAndRightClick() {
    MonthCalendar calendar;
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QSignalSpy changed(&calendar, &MonthCalendar::changed);
    DayGrid& grid = calendar.grid();
    // Middle of a cell, counted from 1, in a grid of seven columns and seven rows with the header
    // as the top one. 3 December 2026 is cell 12: 11 % 7 = 4 and 11 / 7 = 1, so the point lies at
    // 4.5 widths and 1.5 heights.
    auto centre = [&](int cell) {
        const double w = grid.width() / 7.0;
        const double h = grid.height() / 7.0;
        return QPoint(static_cast<int>(((cell - 1) % 7 + 0.5) * w), static_cast<int>(((cell - 1) / 7 + 0.5) * h));
    };
    calendar.setDate(DateToDayNumber(10, 12, 2026));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centre(grid.cellOfDay(3)));
    QCOMPARE(calendar.date(), DateToDayNumber(3, 12, 2026));
    // A blank cell before day 1 and the header keep the picked day, but report.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centre(8));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, centre(2));
    QCOMPARE(grid.picked(), 3);
    // One report for day 3 and one for each of the two clicks that picked nothing.
    QCOMPARE(changed.size(), 3);
    calendar.setDate(DateToDayNumber(5, 3, 1995));
    // A right click on a day of March 1995 leads back to today. It adds one report; the setDate()
    // before it adds none.
    QTest::mouseClick(&grid, Qt::RightButton, {}, centre(20));
    QCOMPARE(calendar.date(), TestToday);
    QCOMPARE(changed.size(), 4);
}

void AppointmentListTest::listsChangeMonthAndYear() {
    MonthCalendar calendar;
    QSignalSpy changed(&calendar, &MonthCalendar::changed);
    calendar.setDate(DateToDayNumber(31, 1, 2026));
    QCOMPARE(changed.size(), 0); // setting the date reports nothing
    // Going through the list box, as a user does, is what must report a change. Its index counts
    // from 0, so 1 is February.
    findControl<QComboBox>(calendar, MonthCalendar::MonthListId)->setCurrentIndex(1);
    QCOMPARE(changed.size(), 1);
    // No 31 February: the grid shows no frame, the window gets the month's last day.
    QCOMPARE(calendar.grid().picked(), 31);
    QCOMPARE(calendar.date(), DateToDayNumber(28, 2, 2026));
    // The grid still holds 31, so March gets its 31st back; the shortening to 28 was never stored.
    findControl<QComboBox>(calendar, MonthCalendar::MonthListId)->setCurrentIndex(2);
    QCOMPARE(calendar.date(), DateToDayNumber(31, 3, 2026));
    // The year list starts at 1980, so the index is the distance from there: 79, its last entry.
    findControl<QComboBox>(calendar, MonthCalendar::YearListId)->setCurrentIndex(2059 - 1980);
    QCOMPARE(calendar.date(), DateToDayNumber(31, 3, 2059));
    QCOMPARE(changed.size(), 3);
}

// Supplies main() with the QApplication that the widgets and qApp need. The moc include after it
// belongs here because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AppointmentListTest)
#include "AppointmentListTest.moc"
