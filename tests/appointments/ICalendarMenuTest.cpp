// "iCalendar-Export…" and "iCalendar-Import…" of the "&Termine" menu in the
// running frame: the backup question, the file dialogs, what is stored, what
// the window then shows and what the user is told.

#include "app/Features.h"
#include "appointments/AppointmentListView.h"
#include "appointments/AppointmentWindow.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"

#include <QAction>

#include <cstdlib>
#include <fstream>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Runs calendar import and export through the frame's menu commands, with the user's answers and
// file choices queued beforehand. Each test gets a fresh environment, whose tables are closed
// again so that the StartedFrame opens them; only from then on can appointments be added or
// counted. The import tests write a file, send the command and compare messages, tables and
// window; the export test goes the other way and reads the written file. The text below holds one
// appointment at 15:00 UTC and one weekly series.
const char* const Calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fremd//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261222T150000Z\r\n"
                             "SUMMARY:Aus dem Telefon\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20260105T080000\r\n"
                             "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Montags\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

// Binary mode keeps the bytes as given, and the temporary stream closes with the statement, so the
// file is complete before the import reads it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

} // namespace

class ICalendarMenuTest : public QObject {
    Q_OBJECT
private slots:
    // The expected times depend on the zone, so it is set for the whole process before any test
    // runs, replacing a value already there. In December Berlin is one hour ahead of UTC: 15:00
    // becomes 16:00.
    void initTestCase() { setenv("TZ", "Europe/Berlin", 1); }
    void init() {
        db_ = std::make_unique<OpenAppointments>();
        QVERIFY(db_->opened);
        CloseDatabase(); // the frame opens it
    }
    void cleanup() { db_.reset(); }

    void importAfterTheBackupQuestion();
    void importRefusedOrUnreadableStoresNothing();
    void exportWritesTheCalendar();

private:
    std::unique_ptr<OpenAppointments> db_;
};

// A confirmed import must reach the table, the periodic file and a window that is already open.
// The window is therefore opened first and shown to be empty.
void ICalendarMenuTest::importAfterTheBackupQuestion() {
    TestEnvironment& env = *db_->env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QAction* action = frame.commandAction(Command::ICalendarImport);
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->text(), QString::fromUtf8("iCalendar-&Import\xE2\x80\xA6"));
    frame.sendCommand(Command::OpenAppointmentWindow);
    auto* window = dynamic_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment));
    QVERIFY(window);
    window->ShowDay(TestToday);
    QVERIFY(window->listView().shownCodes().empty());

    const std::string file = env.root + "/telefon.ics";
    writeFile(file, Calendar);
    // Removes what starting the frame may have recorded, so that the messages can be counted from
    // here.
    env.ui.Clear();
    // The replies follow the course of the command: Yes to the backup question, then the file,
    // then Ok to the closing report.
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextFile(file);
    env.ui.AnswerNext(MessageAnswer::Ok);
    frame.sendCommand(Command::ICalendarImport);

    const auto& messages = env.ui.Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[0].text, std::string("Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?"));
    QCOMPARE(messages[0].caption, std::string("Warnung!"));
    QCOMPARE(messages[1].caption, std::string("iCalendar-Import"));
    // A position of 0 means the text starts with these words; the third argument prints the real
    // text on failure.
    QVERIFY2(messages[1].text.find("Import beendet!") == 0, messages[1].text.c_str());
    QVERIFY(messages[1].text.find("1 Termin und 1 periodischer Termin") != std::string::npos);
    // One event goes to each store: the single one becomes a record, the one with RRULE a periodic
    // appointment. The series falls on Mondays, and 22 December 2026 is a Tuesday.
    QCOMPARE(appointmentTable()->RecordCount(), 1);
    QCOMPARE(periodicAppointments().Count(), 1);
    // The day in the window shows the new appointment at once (16:00 in Berlin).
    QCOMPARE(window->listView().shownCodes().size(), std::size_t{1});
    // LoadAppointment reads the record the table stands on, so the table is moved there first.
    appointmentTable()->GoToRecord(1);
    QCOMPARE(LoadAppointment(*appointmentTable()).Termin, std::string("2612221600"));
    // The periodic appointments are on disk already.
    PeriodicCollection stored;
    // Loaded into a collection of its own, so that the entries in memory cannot make the check
    // pass.
    LoadPeriodicAppointments(env.dataDir + PeriodicFileName, stored);
    QCOMPARE(stored.Count(), 1);
    frame.closeAllChildWindows();
}

// Covers two ways to end without data: the user says No, or the file is not text. The counts at
// the end hold for both attempts.
void ICalendarMenuTest::importRefusedOrUnreadableStoresNothing() {
    TestEnvironment& env = *db_->env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    const std::string file = env.root + "/kaputt.ics";
    // The length is given because the data contains zero bytes, at which a string made from the
    // bare literal would end.
    writeFile(file, std::string("\x89PNG\r\n\x1A\n\0\0", 10));

    env.ui.Clear();
    env.ui.AnswerNext(MessageAnswer::No);
    frame.sendCommand(Command::ICalendarImport);
    // A single message means that No ended the command at the question; no file was queued for it
    // either.
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});

    env.ui.Clear();
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextFile(file);
    env.ui.AnswerNext(MessageAnswer::Ok);
    frame.sendCommand(Command::ICalendarImport);
    const auto& messages = env.ui.Messages();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[1].caption, std::string("iCalendar-Import"));
    // The failure is reported under the same caption as a success, so the icon is what sets it
    // apart.
    QCOMPARE(messages[1].icon, MessageIcon::Stop);
    QVERIFY2(messages[1].text.find("(sie enth\xE4lt Bin\xE4rdaten).\r\nEs wurde nichts importiert.") !=
                 std::string::npos,
             messages[1].text.c_str());
    QCOMPARE(appointmentTable()->RecordCount(), 0);
    QCOMPARE(periodicAppointments().Count(), 0);
}

void ICalendarMenuTest::exportWritesTheCalendar() {
    TestEnvironment& env = *db_->env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QVERIFY(frame.commandAction(Command::ICalendarExport)->isEnabled());
    // Added only now because the frame has opened the tables by this point.
    AppendAppointment(*appointmentTable(), "2612221700", "Zahnarzt");
    // The test does not save this entry, so the export has to take it from the collection in
    // memory.
    periodicAppointments().Insert(DailyAppointment(800, "T\xE4glich"));
    const std::string file = env.root + "/aus.ics";
    env.ui.Clear();
    // Unlike the import, the export asks nothing beforehand: a file and one Ok are enough, and the
    // report is the only message.
    env.ui.ChooseNextFile(file);
    env.ui.AnswerNext(MessageAnswer::Ok);
    frame.sendCommand(Command::ICalendarExport);
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages()[0].text, std::string("1 Termin und 1 periodischer Termin exportiert."));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stored 17:00 is written as local time with the name of its zone, not converted to UTC.
    QVERIFY(text.find("DTSTART;TZID=Europe/Berlin:20261222T170000\r\n") != std::string::npos);
    // The byte E4 of the title becomes C3 A4, as the file is written in UTF-8. Reading it in
    // binary mode keeps the \r\n line ends that are compared here.
    QVERIFY(text.find("SUMMARY:T\xC3\xA4glich\r\n") != std::string::npos);
    QVERIFY(text.find("RRULE:FREQ=DAILY\r\n") != std::string::npos);
}

QTEST_MAIN(ICalendarMenuTest)
#include "ICalendarMenuTest.moc"
