// The appointment window on real tables: the check boxes and their
// settings, a new appointment without selection, deleting with and without
// the warning, notes kept on row change, day change and close, the linked
// document, the frame's command and tick, and pictures of the window.

#include "appointments/AppointmentWindow.h"
#include "app/Features.h"
#include "appointments/AppointmentListView.h"
#include "appointments/DocumentLink.h"
#include "appointments/MonthCalendar.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/RunCommand.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"
#include "widgets/Look3D.h"
#include "widgets/TextInput.h"
#include "widgets/TimeField.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <fstream>

using namespace orvita;
using namespace orvita::testing;

// Drives the appointment window over tables that are created anew for each test function and data
// row, then reads back its list, fields, settings and the messages it raised. A test builds the
// window directly, through dayView, or lets a StartedFrame open it; the frame opens the tables
// itself, so those tests close them first. Answers to dialogs and message boxes have to be queued
// before the command that brings them up. List rows are compared as codes: a positive code is a
// record number, a negative one stands for a periodic appointment, and 0 as selection means
// nothing is selected.
class AppointmentWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A failed QVERIFY in init makes Qt Test skip the test function, so no test runs on tables
    // that did not open.
    void init() {
        db_ = std::make_unique<OpenAppointments>();
        QVERIFY(db_->opened);
    }
    // Closes the tables and then drops the environment, in the order of the OpenAppointments
    // destructor. Windows and frames are locals of the tests and are gone by now, which matters
    // because a window works on references to the table and the collection.
    void cleanup() { db_.reset(); }

    void overviewGreysPeriodicAndSettingsLast();
    void newAppointmentWithNothingSelected();
    void newAppointmentMovesTheListToItsDay();
    void deletingAsksOnlyWithTheWarning();
    void notesAreSavedOnRowChangeDayChangeAndClose();
    void openingTheLinkedDocument();
    void documentMessagesNameThePath_data();
    void documentMessagesNameThePath();
    void frameOpensTheWindowAndTicks();
    void agendaListsWhatTheDayViewShows();
    void picturesOfTheWindow();
    void tabRunsThroughListCalendarAndNotes();
    void theCalendarByKeyboard_data();
    void theCalendarByKeyboard();
    void aMonthWithoutThePickedDayFramesItsLastDay();
    void theOverviewOpensAtToday_data();
    void theOverviewOpensAtToday();

private:
    std::unique_ptr<AppointmentWindow> dayView();
    std::unique_ptr<OpenAppointments> db_;
};

// Gives a shown window in day view with periodic appointments on. Both settings are written before
// the window is built, as it takes its check boxes from them; a test that needs the overview from
// the start must build its window itself.
std::unique_ptr<AppointmentWindow> AppointmentWindowTest::dayView() {
    SettingsFile::WriteInt("TERMINE", "UEBERSICHT", 0);
    SettingsFile::WriteInt("TERMINE", "PERTERMINE", 1);
    auto window = std::make_unique<AppointmentWindow>(db_->table(), db_->periodic());
    window->resize(760, 480);
    window->show();
    // QVERIFY cannot stand here: on failure it returns without a value, which does not compile in
    // a function that returns the window. So a window that is not exposed only leaves a warning.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    window->loadDay();
    return window;
}

// Follows the check boxes from their defaults through two clicks into the settings file. The
// appointments become records 1 (today) and 2 (January), the periodic one gets the code -1.
void AppointmentWindowTest::overviewGreysPeriodicAndSettingsLast() {
    AppendAppointment(db_->table(), "2612220900", "Heute");
    AppendAppointment(db_->table(), "2701051000", "Januar");
    // Times of periodic appointments are whole numbers made of hour and minute, so 800 is 8:00.
    // Titles hold one byte per umlaut, here E4.
    db_->periodic().Insert(DailyAppointment(800, "T\xE4glich"));
    {
        AppointmentWindow window(db_->table(), db_->periodic());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Defaults: overview and done ones on, periodic off and greyed.
        QVERIFY(window.overviewBox().isChecked());
        QVERIFY(window.doneBox().isChecked());
        QVERIFY(!window.periodicBox().isEnabled());
        // The overview spans the days, so January is listed beside today, while the periodic
        // appointment stays out.
        QCOMPARE(window.listView().shownCodes(), (std::vector<std::int32_t>{1, 2}));
        QCOMPARE(window.listView().columnTitles().size(), 3);
        QCOMPARE(findControl<QCheckBox>(window, AppointmentWindow::CheckBoxId), &window.overviewBox());
        // The overview has to go off first: the periodic box is greyed until then, and click()
        // does nothing on a disabled button.
        window.overviewBox().click();
        window.periodicBox().click();
        QVERIFY(window.periodicBox().isEnabled());
        // In day view January drops out and the periodic appointment comes in. Rows run by time:
        // 8:00 (-1) before 9:00 (1).
        QCOMPARE(window.listView().shownCodes(), (std::vector<std::int32_t>{-1, 1}));
        // Closing stores the settings, so they are read only after this block.
        QVERIFY(window.close());
    }
    // The fallback 9 is neither on nor off, so a key that was never written cannot pass for a
    // stored value.
    QCOMPARE(SettingsFile::ReadInt("TERMINE", "UEBERSICHT", 9), std::int16_t{0});
    QCOMPARE(SettingsFile::ReadInt("TERMINE", "ERLEDIGTE", 9), std::int16_t{1});
    QCOMPARE(SettingsFile::ReadInt("TERMINE", "PERTERMINE", 9), std::int16_t{1});
    // The warning was not touched here and is still written, with its default of 1.
    QCOMPARE(SettingsFile::ReadInt("TERMINE", "WARNUNG", 9), std::int16_t{1});
}

// The dialog for a new appointment takes its date from the day on show, not from today, and its
// time from the clock: 14:30 gives 14:45. Rejecting it must leave the table empty.
void AppointmentWindowTest::newAppointmentWithNothingSelected() {
    auto window = dayView();
    window->ShowDay(DateToDayNumber(24, 12, 2026));
    QCOMPARE(window->selection(), 0);
    QString date, time;
    // The script stands in for the user while the dialog runs inside handleCommand, so it has to
    // exist before the command. It copies the texts out because the dialog's fields are not at
    // hand afterwards.
    ScopedDialogScript script([&](QDialog& dialog) {
        date = findControl<DateField>(dialog, 113)->fieldText();
        time = findControl<TimeField>(dialog, 111)->editor()->text();
        return int(QDialog::Rejected);
    });
    window->handleCommand(Command::New);
    QCOMPARE(date, QStringLiteral("24.12.2026"));
    QCOMPARE(time, QStringLiteral("14:45"));
    QCOMPARE(db_->table().RecordCount(), 0);
}

// Storing an appointment for another day takes the selected day, the calendar and the list there.
// The window starts on 22 December, so without the move the new record 1 would not be in the list.
void AppointmentWindowTest::newAppointmentMovesTheListToItsDay() {
    auto window = dayView();
    ScopedDialogScript script([&](QDialog& dialog) {
        findControl<DateField>(dialog, 113)->editor()->setText(QStringLiteral("30.12.2026"));
        findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Jahresabschluss"));
        // The button is really clicked and the dialog's own result handed back, so the input
        // passes through the dialog's usual handling instead of being accepted by the script.
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    window->handleCommand(Command::New);
    QCOMPARE(window->SelectedDay(), DateToDayNumber(30, 12, 2026));
    QCOMPARE(window->calendar().date(), DateToDayNumber(30, 12, 2026));
    QCOMPARE(window->listView().shownCodes(), (std::vector<std::int32_t>{1}));
}

// Rows are counted from 1 and sorted by time: row 1 is the periodic appointment (8:00), row 2
// record 1 (9:00), row 3 record 2 (10:00).
void AppointmentWindowTest::deletingAsksOnlyWithTheWarning() {
    const std::int32_t first = AppendAppointment(db_->table(), "2612220900", "Neun");
    const std::int32_t second = AppendAppointment(db_->table(), "2612221000", "Zehn");
    db_->periodic().Insert(DailyAppointment(800, "T\xE4glich"));
    auto window = dayView();
    AppointmentListView& list = window->listView();
    // A periodic row: nothing deleted, nothing asked.
    list.highlightRow(1);
    // The test reports the new row itself, so that the window takes it over as its selection
    // before the next command.
    window->selectionChanged();
    QCOMPARE(window->selection(), -1);
    window->handleCommand(Command::Delete);
    QVERIFY(db_->env->ui.Messages().empty());
    list.highlightRow(2);
    window->selectionChanged();
    // The first answer leaves the record and the selection as they are, so the second Delete below
    // meets the same appointment without highlighting it again.
    db_->env->ui.AnswerNext(MessageAnswer::No);
    window->handleCommand(Command::Delete);
    // Exactly one text also proves that the periodic row raised no question.
    QCOMPARE(db_->env->messageTexts(), std::vector<std::string>{"Termin wirklich l\xF6schen?"});
    // IsDeleted speaks of the record the table stands on, so GoToRecord has to come first, and &&
    // keeps that order.
    QVERIFY(db_->table().GoToRecord(first) && !db_->table().IsDeleted());
    db_->env->ui.AnswerNext(MessageAnswer::Yes);
    window->handleCommand(Command::Delete);
    // Deleting only marks the record. It can still be reached by its number, and the second
    // appointment keeps the number 2.
    QVERIFY(db_->table().GoToRecord(first) && db_->table().IsDeleted());
    QCOMPARE(list.shownCodes(), (std::vector<std::int32_t>{-1, second}));
    // Closing a window stores the warning setting too, so the old window goes before the 0 is
    // written, and the next one is built after it.
    window.reset();

    // "WARNUNG" off: deleted without a question.
    SettingsFile::WriteInt("TERMINE", "WARNUNG", 0);
    // Drops the questions recorded so far; otherwise the check for no messages below would fail on
    // them.
    db_->env->ui.Clear();
    window = dayView();
    // With the first appointment gone, row 2 is now record 2.
    window->listView().highlightRow(2);
    window->selectionChanged();
    QCOMPARE(window->selection(), second);
    window->handleCommand(Command::Delete);
    QVERIFY(db_->env->ui.Messages().empty());
    QVERIFY(db_->table().GoToRecord(second) && db_->table().IsDeleted());
}

// Each of the three ways to leave an appointment must write its notes into the record they were
// typed for, not into the one selected next. So every step checks the record that was just left.
void AppointmentWindowTest::notesAreSavedOnRowChangeDayChangeAndClose() {
    const std::int32_t first = AppendAppointment(db_->table(), "2612220900", "Neun");
    const std::int32_t second = AppendAppointment(db_->table(), "2612221000", "Zehn");
    const std::int32_t third = AppendAppointment(db_->table(), "2612230900", "Morgen");
    // Replacing the whole text by setPlainText resets Qt's modified mark. It is set afterwards by
    // hand, so that the text counts as typed; the other order would lose the mark.
    auto type = [](AppointmentWindow& window, const QString& text) {
        window.notesField().setPlainText(text);
        window.notesField().setModified(true);
    };
    // Reads the notes straight from the table, where they are field 5. If the record cannot be
    // reached, the "?" turns up in the failed comparison instead of the text of some other record.
    auto info = [&](std::int32_t record) {
        return db_->table().GoToRecord(record) ? db_->table().FieldText(5) : std::string("?");
    };
    auto window = dayView();
    window->listView().highlightRow(1);
    window->selectionChanged();
    QVERIFY(window->notesField().isEnabled());
    type(*window, QStringLiteral("Zeile 1\nZeile 2"));
    window->listView().highlightRow(2);
    window->selectionChanged();
    // The field separates lines by \n, the table stores \r\n.
    QCOMPARE(info(first), std::string("Zeile 1\r\nZeile 2"));
    type(*window, QStringLiteral("Zehn Uhr"));
    window->ShowDay(TestToday + 1);
    QCOMPARE(info(second), std::string("Zehn Uhr"));
    // Nobody highlighted a row on the new day: the window selects its first appointment by itself,
    // which is what the next notes belong to.
    QCOMPARE(window->selection(), third);
    type(*window, QStringLiteral("Morgen fr\u00FCh"));
    QVERIFY(window->close());
    // The one character U+00FC is stored as the single byte FC.
    QCOMPARE(info(third), std::string("Morgen fr\xFCh"));
}

// Walks through a row without document, one with a document, and the same row once its file is
// gone. The list of opened documents must grow only in the second case.
void AppointmentWindowTest::openingTheLinkedDocument() {
    const std::string document = db_->env->root + "brief.txt";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the window looks for it.
    std::ofstream(document) << "Brief";
    AppendAppointment(db_->table(), "2612220900", "Mit Brief", StatusOpen, "", document);
    AppendAppointment(db_->table(), "2612221000", "Ohne");
    auto window = dayView();
    window->listView().highlightRow(2);
    window->selectionChanged();
    window->openDocument();
    // An appointment without document opens nothing.
    QVERIFY(db_->env->ui.OpenedDocuments().empty());
    window->listView().highlightRow(1);
    window->selectionChanged();
    window->openDocument();
    QCOMPARE(db_->env->ui.OpenedDocuments(), std::vector<std::string>{document});
    std::remove(document.c_str());
    window->openDocument();
    // Still one: the missing file was not handed on, the user got a message instead.
    QCOMPARE(db_->env->ui.OpenedDocuments().size(), std::size_t{1});
    QCOMPARE(db_->env->messageTexts().back(), "Das Dokument \"" + document + "\" ist nicht vorhanden!");
}

// The message column holds only what follows the path; an empty one means that nothing may be
// said. In the row "missing" the desktop would open documents, so the refusal there can only come
// from the absent file.
void AppointmentWindowTest::documentMessagesNameThePath_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("desktopOpens");
    QTest::addColumn<bool>("handedOn");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << false << true << false << QStringLiteral("\" ist nicht vorhanden!");
    QTest::newRow("no program for it") << true << false << false
                                       << QStringLiteral("\" kann nicht ge\u00F6ffnet werden: Es ist kein Programm "
                                                         "eingerichtet, das Dokumente \u00F6ffnet (xdg-open).");
    QTest::newRow("opened") << true << true << true << QString();
}

// The path is the file system's bytes (UTF-8 here); messages show it as
// the user named the file.
void AppointmentWindowTest::documentMessagesNameThePath() {
    QFETCH(bool, exists);
    QFETCH(bool, desktopOpens);
    QFETCH(bool, handedOn);
    QFETCH(QString, message);
    const std::string document = db_->env->root + "Brief f\xC3\xBCr Anna.txt";
    if (exists)
        std::ofstream(document) << "Brief";
    // Lets the environment's user interface refuse documents as a desktop without a suitable
    // program does. This has to be set before the call.
    db_->env->ui.RefuseDocuments(!desktopOpens);
    QCOMPARE(OpenLinkedDocument(nullptr, document), handedOn);
    if (message.isEmpty()) {
        QVERIFY(db_->env->messageTexts().empty());
        return;
    }
    QCOMPARE(db_->env->messageTexts().size(), std::size_t{1});
    // Both sides are compared as decoded text: uiText decodes the message, fromStdString reads the
    // path as UTF-8, so the two bytes C3 BC must come out as one letter.
    QCOMPARE(uiText(db_->env->messageTexts().back()),
             QStringLiteral("Das Dokument \"") + QString::fromStdString(document) + message);
}

// Covers what the window needs the frame for: the commands, the shared delete warning, and the
// timer tick that carries the present moment and a change of day into the window.
void AppointmentWindowTest::frameOpensTheWindowAndTicks() {
    // The environment has the tables open already; they are closed so that the frame can open them
    // itself.
    CloseDatabase();
    TestEnvironment& env = *db_->env;
    // RegisterFeatures makes the real windows known to the frame, so the command below creates an
    // AppointmentWindow.
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QVERIFY(frame.isCommandAvailable(Command::OpenAppointmentWindow));
    QVERIFY(frame.isCommandAvailable(Command::WarnBeforeDelete));
    // Dialing and appointment printing are part of the program (566 goes
    // on as 588, 587 as 727).
    QVERIFY(frame.isCommandAvailable(Command::Dial));
    QVERIFY(frame.isCommandAvailable(Command::PrintAppointments));
    AppendAppointment(*appointmentTable(), "2612221431", "Gleich");
    frame.sendCommand(Command::OpenAppointmentWindow);
    // The cast gives null if no child or one of another kind is open, which the next check catches
    // before the pointer is used.
    auto* window = dynamic_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment));
    QVERIFY(window);
    QCOMPARE(frame.activeChild(), window);
    QVERIFY(frame.warnBeforeDelete());
    QCOMPARE(frame.printHint(), std::string("Druckt eine Liste der Termine aus"));
    // The command toggles. The warning was on, so one call turns it off, and the value reaches the
    // settings when the children close below.
    frame.sendCommand(Command::WarnBeforeDelete);
    QVERIFY(!frame.warnBeforeDelete());
    // A minute later the tick renews the list's present moment.
    env.setNow(2026, 12, 22, 14, 32);
    // The tick is called directly instead of waiting for the timer. The clock stands still unless
    // setNow moves it, so the key is exact: year, month, day, hour and minute in two digits each.
    frame.timerTick();
    QCOMPARE(window->listView().nowKey(), std::string("2612221432"));
    // The next day arrives with the tick.
    env.setNow(2026, 12, 23, 0, 1);
    // The window was on the 22nd, which was today, and moves along to the 23rd.
    frame.timerTick();
    QCOMPARE(window->SelectedDay(), TestToday + 1);
    frame.closeAllChildWindows();
    QCOMPARE(SettingsFile::ReadInt("TERMINE", "WARNUNG", 9), std::int16_t{0});
}

// The command-line program and the day view must list the same appointments in the same order. The
// data is put in out of order and holds two entries at 11:00, so sorting and the handling of equal
// times are compared as well.
void AppointmentWindowTest::agendaListsWhatTheDayViewShows() {
    AppendAppointment(db_->table(), "5912221400", "Vierzehn");
    AppendAppointment(db_->table(), "5912220900", "Neun", StatusDone);
    AppendAppointment(db_->table(), "5912221100", "Elf");
    AppendAppointment(db_->table(), "5912230900", "Morgen");
    db_->periodic().Insert(DailyAppointment(1800, "Achtzehn"));
    db_->periodic().Insert(DailyAppointment(1100, "Elf periodisch"));
    db_->periodic().Insert(DailyAppointment(0, "Mitternacht"));
    // The agenda runs as a process of its own and reads the data directory, so the periodic
    // appointments, so far only in memory, must be on disk before it starts.
    QVERIFY(SavePeriodicAppointments(db_->periodic()));
    auto window = dayView();
    window->ShowDay(DateToDayNumber(22, 12, 2059));
    std::string shown;
    // Builds the expected lines from the codes: positive ones are looked up in the table, negative
    // ones are turned into an index of the periodic collection. Both give two spaces, the time,
    // two spaces and the title.
    for (std::int32_t code : window->listView().shownCodes()) {
        if (code > 0 && db_->table().GoToRecord(code))
            shown += "  " + AppointmentTimeText(db_->table()) + "  " + AppointmentRowText(db_->table()) + "\n";
        else if (code < 0)
            shown += "  " + FormatTime(db_->periodic().At(PeriodicIndexOfCode(code))->Time) + "  " +
                     db_->periodic().At(PeriodicIndexOfCode(code))->Title.Text() + "\n";
    }
    // The directory is quoted for the shell, so spaces in its path do not split the argument.
    const CommandResult run = RunCommand(std::string(ORVITA_CLI) + " agenda '" + db_->env->dataDir + "' 22.12.2059");
    QCOMPARE(run.status, 0);
    // The agenda's lines without the marks, after the day's heading.
    std::string listed;
    // Starts behind the first line break and so leaves out the heading.
    std::size_t line = run.output.find('\n') + 1;
    while (line < run.output.size()) {
        const std::size_t end = run.output.find('\n', line);
        std::string text = run.output.substr(line, end - line);
        // Cuts at the first double space followed by a parenthesis. A title with the same sequence
        // would be cut too, so the titles used here must not contain it.
        if (const std::size_t marks = text.find("  ("); marks != std::string::npos)
            text.erase(marks);
        listed += text + "\n";
        line = end + 1;
    }
    QCOMPARE(QString::fromStdString(listed), QString::fromStdString(shown));
    // Three records and three periodic appointments fall on the day; the one on the 23rd does not.
    // The count keeps two equally empty lists from passing.
    QCOMPARE(std::count(shown.begin(), shown.end(), '\n'), 6);
}

// Only the saving is checked; how the window looks is left to whoever opens the pictures.
void AppointmentWindowTest::picturesOfTheWindow() {
    ApplyLook(*qApp);
    AppendAppointment(db_->table(), "2612220900", "Zahnarzt Dr. Becker", StatusDone);
    AppendAppointment(db_->table(), "2612221100", "Besprechung Angebot Schneider GmbH", StatusOpen,
                      "Unterlagen mitbringen", "/tmp/angebot.odt");
    AppendAppointment(db_->table(), "2612221600", "Anruf M\xFCller", StatusReminderArmed);
    AppendAppointment(db_->table(), "2612231000", "Friseur");
    AppendAppointment(db_->table(), "2701081400", "Steuerberater");
    db_->periodic().Insert(DailyAppointment(1230, "Mittagspause"));
    db_->periodic().Insert(WeeklyAppointment(1800, "Chorprobe", 2));
    auto window = dayView();
    window->resize(800, 460);
    // By time, row 3 is the periodic entry at 12:30, after 9:00 and 11:00.
    window->listView().highlightRow(3);
    window->selectionChanged();
    // save returns false if the file cannot be written, so the directory has to exist.
    // ORVITA_PICTURE_DIR must be a string literal, as it is joined to the file name at compile
    // time.
    QVERIFY(window->grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/appointment-day.png")));
    // dayView left the overview off, so this click turns it on for the second picture.
    window->overviewBox().click();
    QVERIFY(window->grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/appointment-overview.png")));
}

namespace {

// The widget a user would say has the focus.
QString focusName(QWidget* window) {
    // Names the focus in a form that can be compared: a check box by its caption, another control
    // by its id, and what has no id by its object name.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("none");
    // The focus may lie on a widget inside a combo box. Climbing the parents up to the window
    // replaces it by the combo box, which carries the id.
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w))
            focus = w;
    // Comes before the id, so that a check box that has one still shows its caption.
    if (auto* box = qobject_cast<QCheckBox*>(focus))
        return box->text();
    if (const QVariant id = focus->property("controlId"); id.isValid())
        return QString::number(id.toInt());
    return focus->objectName();
}

} // namespace

// In the program's frame, as a user meets it: Tab and Shift+Tab run from the
// list through the calendar's lists and grid to the notes and on through
// the check boxes back to the list.
void AppointmentWindowTest::tabRunsThroughListCalendarAndNotes() {
    AppendAppointment(db_->table(), "2612220900", "Heute");
    // The appointment is stored while the tables are still open; then the frame takes them over.
    CloseDatabase();
    SettingsFile::WriteInt("TERMINE", "UEBERSICHT", 0);
    StartedFrame started(*db_->env, {.testChildren = false, .registerWindows = RegisterFeatures});
    started.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&started.frame));
    started.frame.sendCommand(Command::OpenAppointmentWindow);
    auto* window = dynamic_cast<AppointmentWindow*>(started.frame.childWindow(ChildKind::Appointment));
    QVERIFY(window);
    // Qt reports a focus widget only in the active window, so the frame is activated before the
    // focus is set.
    QApplication::setActiveWindow(&started.frame);
    window->listView().setFocus();
    // The focus may arrive only with later events, so the comparison is repeated until it holds or
    // time runs out.
    QTRY_COMPARE(QApplication::focusWidget(), &window->listView());
    // A highlighted row lets the notes take the focus too.
    QCOMPARE(window->listView().shownCodes().size(), std::size_t{1});
    window->listView().highlightRow(1);
    window->selectionChanged();
    // Tab passes over disabled widgets, so without a selected row "Notes" would be missing from
    // the sequence.
    QVERIFY(window->notesField().isEnabled());
    // The literal is split behind \x9C because the b and e that follow are hexadecimal digits and
    // would be read as part of the escape. The last entry, 69, is the list again: eight Tabs make
    // one full round.
    const QStringList forward{"71",
                              "72",
                              "DayGrid",
                              "Notes",
                              QString::fromUtf8("&\xC3\x9C"
                                                "bersicht"),
                              "&Erledigte Termine",
                              "&Periodische Termine",
                              "69"};
    QStringList seen;
    for (int i = 0; i < forward.size(); ++i) {
        // The key goes to whatever has the focus now, so each step continues from the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusName(window);
    }
    QCOMPARE(seen, forward);
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. Starting at the list, four
        // steps give the last four stops before it in reverse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        seen << focusName(window);
    }
    QCOMPARE(seen, (QStringList{"&Periodische Termine", "&Erledigte Termine",
                                QString::fromUtf8("&\xC3\x9C"
                                                  "bersicht"),
                                "Notes"}));
    started.frame.closeAllChildWindows();
}

// Key and modifiers travel as int and are cast back in the test. The expected text has the short
// weekday and no leading zeros, as the date field shows it.
void AppointmentWindowTest::theCalendarByKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    // From Thursday, 31 December 2026.
    QTest::newRow("right into the next year") << int(Qt::Key_Right) << 0 << "Fr, 1.1.2027";
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << "Mi, 30.12.2026";
    QTest::newRow("down a week") << int(Qt::Key_Down) << 0 << "Do, 7.1.2027";
    QTest::newRow("up a week") << int(Qt::Key_Up) << 0 << "Do, 24.12.2026";
    QTest::newRow("page down to a shorter month") << int(Qt::Key_PageDown) << 0 << "So, 31.1.2027";
    // November has no 31st, so the day falls back to the 30th.
    QTest::newRow("page up to November's last day") << int(Qt::Key_PageUp) << 0 << "Mo, 30.11.2026";
    QTest::newRow("ctrl page down a year") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << "Fr, 31.12.2027";
    QTest::newRow("ctrl page up a year") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << "Mi, 31.12.2025";
    // Home goes to the first of the month, not to the start of the week.
    QTest::newRow("home") << int(Qt::Key_Home) << 0 << "Di, 1.12.2026";
}

// The grid moves the day; the list and the date field follow at once.
void AppointmentWindowTest::theCalendarByKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    auto window = dayView();
    window->ShowDay(DateToDayNumber(31, 12, 2026));
    DayGrid& grid = window->calendar().grid();
    // Sent straight to the grid, so the result does not depend on the focus.
    QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The date field, the window's day, the calendar's day and the framed cell must all name the
    // same day. The tables are empty, so the field can only show the day itself.
    QCOMPARE(window->dateField().text(), shown);
    QCOMPARE(uiText(FormatDateWithWeekDay(window->SelectedDay())), shown);
    QCOMPARE(uiText(FormatDateWithWeekDay(window->calendar().date())), shown);
    QCOMPARE(grid.framedDay(), DayNumberToDate(window->SelectedDay()).Day);
}

// 31 January, then February in the month list: 28 February is framed, shown
// and listed; March brings back the 31st.
void AppointmentWindowTest::aMonthWithoutThePickedDayFramesItsLastDay() {
    AppendAppointment(db_->table(), "2702281000", "Ende Februar");
    auto window = dayView();
    window->ShowDay(DateToDayNumber(31, 1, 2027));
    // The month list counts from 0, so 1 is February and 2 is March.
    window->calendar().monthList().setCurrentIndex(1);
    QCOMPARE(window->SelectedDay(), DateToDayNumber(28, 2, 2027));
    QCOMPARE(window->calendar().grid().framedDay(), 28);
    QCOMPARE(window->listView().shownCodes(), (std::vector<std::int32_t>{1}));
    QCOMPARE(window->dateField().text(), QStringLiteral("So, 28.2.2027"));
    window->calendar().monthList().setCurrentIndex(2);
    // The calendar keeps the picked 31 while February shows 28. Had it taken over the 28, this
    // would be 28 March.
    QCOMPARE(window->SelectedDay(), DateToDayNumber(31, 3, 2027));
    // Nothing on the day: the field names the day on show.
    QCOMPARE(window->selection(), 0);
    QCOMPARE(window->dateField().text(), QStringLiteral("Mi, 31.3.2027"));
}

// The keys are unsorted on purpose of the check: the order must come from the table. "first" is
// the key of the top row in view and "rows" the number of rows from there on.
void AppointmentWindowTest::theOverviewOpensAtToday_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("rows");
    // The day counts, not the hour: at 14:30 the top row is still 9:00. 9:00, 17:00 and January
    // make 3 rows; the 1st and 20th lie scrolled out above.
    QTest::newRow("today's first") << QStringList{"2612011000", "2612221700", "2612220900", "2701051000", "2612200800"}
                                   << "2612220900" << 3;
    QTest::newRow("the first after today")
        << QStringList{"2612011000", "2701051000", "2612231400"} << "2612231400" << 2;
    // None to come: the last page, ending with the latest.
    QTest::newRow("all passed") << QStringList{"2612011000", "2612051000", "2612101000"} << "2612011000" << 3;
}

// Builds the window itself because dayView would switch the overview off.
void AppointmentWindowTest::theOverviewOpensAtToday() {
    QFETCH(QStringList, keys);
    QFETCH(QString, first);
    QFETCH(int, rows);
    for (const QString& key : keys)
        AppendAppointment(db_->table(), key.toStdString(), "Termin " + key.toStdString());
    SettingsFile::WriteInt("TERMINE", "UEBERSICHT", 1);
    AppointmentWindow window(db_->table(), db_->periodic());
    window.resize(760, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets events that are still queued run, so that the list is read in its final position.
    QTest::qWait(0);
    const std::vector<std::int32_t> shown = window.listView().shownCodes();
    // front() needs at least one element.
    QVERIFY(!shown.empty());
    QVERIFY(db_->table().GoToRecord(shown.front()));
    QCOMPARE(QString::fromStdString(LoadAppointment(db_->table()).Termin), first);
    QCOMPARE(int(shown.size()), rows);
}

// QTEST_MAIN supplies main with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AppointmentWindowTest)
#include "AppointmentWindowTest.moc"
