// Reminders on the frame's clock, with a fixed clock and scripted dialogs:
// one-off appointments at their lead moment, put off (also past midnight)
// and ended; periodic ones on the days they occur, put off, ended and
// restarted; linked documents opened instead; ticks inside an open
// reminder; pictures of both dialogs.

#include "app/Features.h"
#include "appointments/AppointmentDialog.h"
#include "appointments/AppointmentFields.h"
#include "appointments/ReminderDialog.h"
#include "database/AppointmentDay.h"
#include "database/PeriodicFile.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/SpeedBar.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"
#include "widgets/Look3D.h"
#include "widgets/TimeField.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <fstream>
#include <functional>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Every reminder dialog that opens: its kind, description and date, what
// STATUS the table held meanwhile; answered from a queue (none left: the
// preselected "Nicht mehr erinnern").
struct Reminders {
    // Values are copied out while the dialog is open, because the dialog is gone by the time a
    // test looks at the list.
    struct Shown {
        QString kind;
        QString text;
        QString date;
        QString time;
        // Stays -1 when no record in the table carries the dialog's text, as with a periodic
        // appointment. If several records share the text, the last one in the table's order wins.
        int status = -1;
        bool putOffChecked = true;
    };
    // A default-made answer ends the reminder. 0 minutes is a real put-off, since only negative
    // values count as ending.
    struct Answer {
        int minutes = -1; // -1: end it
        // Runs while the dialog is still open and before the answer is entered, so it can move the
        // clock or deliver ticks that open further reminders inside this one.
        std::function<void()> meanwhile;
    };

    // The script captures this, so the object has to stay where it was made. It reads the controls
    // by id: 101 description, 103 date, 104 time, 105 the put-off choice, 106 the minutes, 1 the
    // button that closes.
    Reminders()
        : script_([this](QDialog& dialog) {
              Shown shown;
              shown.kind = dialog.objectName();
              shown.text = findControl<QLineEdit>(dialog, 101)->text();
              shown.date = findControl<QLineEdit>(dialog, 103)->text();
              shown.time = findControl<QLineEdit>(dialog, 104)->text();
              shown.putOffChecked = findControl<QRadioButton>(dialog, 105)->isChecked();
              // The walk uses the program's own table and moves its current record. It happens
              // before the answer, so the status is the one held while the dialog is on show.
              if (AppointmentTable* table = appointmentTable()) {
                  for (bool on = table->First(); on; on = table->Next())
                      if (LoadAppointment(*table).Text == shown.text.toStdString())
                          shown.status = LoadAppointment(*table).Status;
              }
              // Recorded before meanwhile runs, so reminders opened inside this one follow it and
              // the list keeps the order of opening.
              shownList.push_back(shown);
              Answer answer;
              if (!answers.empty()) {
                  // Taken off the queue before meanwhile runs. Otherwise a reminder nested in this
                  // one would get the same answer again instead of the next.
                  answer = answers.front();
                  answers.pop_front();
              }
              if (answer.meanwhile)
                  answer.meanwhile();
              if (answer.minutes >= 0) {
                  findControl<LeadField>(dialog, 106)->setValue(answer.minutes);
                  findControl<QRadioButton>(dialog, 105)->setChecked(true);
              }
              findControl<QPushButton>(dialog, 1)->click();
              return dialog.result();
          }) {}

    QStringList texts() const {
        QStringList list;
        for (const Shown& shown : shownList)
            list << shown.text;
        return list;
    }

    std::vector<Shown> shownList;
    std::deque<Answer> answers;

private:
    // Declared last, so it is built after the list and the queue that its script uses, and
    // destroyed before them.
    ScopedDialogScript script_;
};

// Gives a copy of the first match in the table's current order, or an empty record if there is
// none. After a match the table stays on that record, which callers may build on.
AppointmentRecord appointmentNamed(const std::string& text) {
    AppointmentTable& table = *appointmentTable();
    for (bool on = table.First(); on; on = table.Next())
        if (LoadAppointment(table).Text == text)
            return LoadAppointment(table);
    return {};
}

// An armed one-off appointment: start and reminder as keys.
void armed(const std::string& start, const std::string& reminder, const std::string& text,
           const std::string& file = "") {
    AppointmentTable& table = *appointmentTable();
    // The reminder key is not among the arguments here, so the record is appended first and then
    // loaded, changed and stored again. Keys are year, month, day, hour and minute in two digits
    // each: 2612210945 is 21 December 2026, 9:45.
    const std::int32_t no = AppendAppointment(table, start, text, StatusReminderArmed, "", file);
    // StoreAppointment and Update work on the current record, so the table must stand on the new
    // one. A failed QVERIFY leaves only this helper; the calling test runs on.
    QVERIFY(table.GoToRecord(no));
    AppointmentRecord record = LoadAppointment(table);
    record.Mahner = reminder;
    StoreAppointment(record, table);
    QVERIFY(table.Update());
}

PeriodicAppointment reminding(PeriodicAppointment record) {
    record.Remind = 1;
    return record;
}

} // namespace

// Each test normally fills a closed database through prepare(), starts the program with start()
// and then drives it with tickAt(). Real time plays no part except in
// theClockGoesOnUnderAnOpenReminder, which lets the frame's timer run.
class ReminderTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test, so no test sees the appointments or the clock of
    // another.
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        env_->createDatabase();
    }
    void cleanup() {
        // The frame was built on the environment and works with the open database, so it goes
        // first, then the database, then the environment.
        frame_.reset();
        CloseDatabase();
        env_.reset();
    }

    void oneOffAtItsLeadMoment();
    void aStartAheadWithItsLeadPassedRemindsAtTheNextTick();
    void aMissedReminderPutOffComesOnceMore();
    void putOffPastMidnight();
    void endingDisarmsAndTheClockGoes();
    void linkedDocumentsOpenInstead();
    void periodicOnTheDaysItOccurs();
    void periodicStartedLateRemindsAtOnce();
    void periodicPutOffComesOnceMore();
    void periodicPutOffPastMidnightIsDropped();
    void restartOnTheSameDay();
    void ticksInsideAnOpenReminder();
    void theClockGoesOnUnderAnOpenReminder();
    void putOffMinutesPast500AreRefused();
    void picturesOfTheReminders();

private:
    // Tables and periodic appointments as the test needs them, then the
    // program started (its first tick included).
    void prepare(const std::function<void()>& fill) {
        // The database is open only while fill runs, so the records and periodic appointments must
        // be made inside it. If opening fails, fill is not called at all.
        QVERIFY(OpenDatabase());
        appointmentTable()->SetOrder(1);
        fill();
        // Closed again so that the program started next finds the appointments as stored data, as
        // after a real start.
        CloseDatabase();
    }
    void start() {
        // The new frame is built before the assignment drops an old one. A test that restarts the
        // program therefore resets frame_ itself first.
        frame_ = std::make_unique<StartedFrame>(
            *env_, FrameOptions{.testChildren = false, .registerWindows = RegisterFeatures});
    }
    // Moves the fixed clock within December 2026 and calls the frame's tick directly. Scripted
    // reminders are answered inside the call, so their results can be checked as soon as it
    // returns.
    void tickAt(int day, int hour, int minute, int second = 0) {
        env_->setNow(2026, 12, day, hour, minute, second);
        frame_->frame.timerTick();
    }

    // Declared before frame_, so that it also outlives the frame if the members are destroyed
    // without cleanup().
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<StartedFrame> frame_;
};

void ReminderTest::oneOffAtItsLeadMoment() {
    env_->setNow(2026, 12, 22, 9, 0);
    prepare([] {
        // Saved at 9:00 through the dialog: 10:00 with a lead of 15 minutes.
        AppointmentRecord record;
        // Controls by id: 113 date, 111 start time, 263 lead in minutes, 115 the reminder switch,
        // 110 text, 1 the button that saves.
        AppointmentDialog dialog(record, AppointmentDialog::Mode::New, *appointmentTable(), nullptr);
        findControl<DateField>(dialog, 113)->editor()->setText(QStringLiteral("22.12.2026"));
        findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("10:00"));
        findControl<LeadField>(dialog, 263)->setValue(15);
        findControl<QCheckBox>(dialog, 115)->setChecked(true);
        findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Zahnarzt"));
        findControl<QPushButton>(dialog, 1)->click();
        // 10:00 less 15 minutes is 9:45 on the same day, hence 2612220945.
        QCOMPARE(record.Mahner, std::string("2612220945"));
    });
    // Set before start(), so the script is also in place for the first tick. Tests that set it
    // afterwards start at a time when nothing is due.
    Reminders reminders;
    start();
    // Ten seconds early is still the minute 9:44, so nothing may show; the tick at 9:45:20 is the
    // first one in the due minute.
    tickAt(22, 9, 44, 50);
    QVERIFY(reminders.shownList.empty());
    tickAt(22, 9, 45, 20);
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Zahnarzt")});
    // The reference is good only until another reminder is appended to the list, so the checks
    // through it come before the later ticks.
    const Reminders::Shown& shown = reminders.shownList.front();
    QCOMPARE(shown.kind, QStringLiteral("TERMINWARNDLG"));
    QCOMPARE(shown.date, QStringLiteral("22.12.2026"));
    QCOMPARE(shown.time, QStringLiteral("10:00"));
    // Written before the dialog showed; "Nicht mehr erinnern" preselected.
    QCOMPARE(shown.status, int(StatusReminderShown));
    QVERIFY(!shown.putOffChecked);
    // Ended at 9:45, the reminder must stay away for the rest of the lead and also after the start
    // at 10:00.
    for (int minute : {46, 50, 59})
        tickAt(22, 9, minute);
    tickAt(22, 10, 30);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
}

void ReminderTest::aStartAheadWithItsLeadPassedRemindsAtTheNextTick() {
    env_->setNow(2026, 12, 22, 9, 54);
    // No prepare() here: the start itself opens the database, which the dialog below needs for its
    // table.
    start();
    Reminders reminders;
    // Saved at 9:55 through the dialog: 10:00, its lead of 15 minutes passed.
    env_->setNow(2026, 12, 22, 9, 55);
    {
        AppointmentRecord record;
        AppointmentDialog dialog(record, AppointmentDialog::Mode::New, *appointmentTable(), nullptr);
        findControl<DateField>(dialog, 113)->editor()->setText(QStringLiteral("22.12.2026"));
        findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("10:00"));
        findControl<QCheckBox>(dialog, 115)->setChecked(true);
        findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Gleich"));
        findControl<QPushButton>(dialog, 1)->click();
        // The reminder moment would be 9:45, ten minutes gone, but the start at 10:00 is still
        // ahead, so the appointment is armed all the same.
        QCOMPARE(record.Status, std::int16_t{StatusReminderArmed});
    }
    // Saving shows nothing by itself; the reminder comes from the tick, here still in the minute
    // of saving.
    QVERIFY(reminders.shownList.empty());
    tickAt(22, 9, 55, 50);
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Gleich")});
}

void ReminderTest::aMissedReminderPutOffComesOnceMore() {
    // Start and reminder both lie on the day before the program is started.
    prepare([] { armed("2612211000", "2612210945", "Verpasst"); });
    Reminders reminders;
    reminders.answers.push_back({15, {}});
    env_->setNow(2026, 12, 22, 9, 0);
    start();
    // At the first tick, which starting the program gives.
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Verpasst")});
    // The delay counts from the clock at the answer, not from the missed moment: 9:00 plus 15
    // minutes is 9:15 on the 22nd.
    QCOMPARE(appointmentNamed("Verpasst").Mahner, std::string("2612220915"));
    QCOMPARE(appointmentNamed("Verpasst").Status, std::int16_t{StatusReminderArmed});
    for (int minute : {1, 5, 10, 14})
        tickAt(22, 9, minute, 30);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    // The queue is empty by now, so this second showing is ended. The status goes back to
    // StatusOpen and the two ticks after it stay silent.
    tickAt(22, 9, 15, 10);
    tickAt(22, 9, 16);
    tickAt(22, 9, 17);
    QCOMPARE(reminders.texts(), (QStringList{QStringLiteral("Verpasst"), QStringLiteral("Verpasst")}));
    QCOMPARE(appointmentNamed("Verpasst").Status, std::int16_t{StatusOpen});
}

void ReminderTest::putOffPastMidnight() {
    env_->setNow(2026, 12, 22, 23, 40);
    prepare([] { armed("2612230000", "2612222350", "Silvesterplanung"); });
    start();
    Reminders reminders;
    reminders.answers.push_back({15, {}});
    tickAt(22, 23, 50);
    // 23:50 plus 15 minutes is 0:05, and the date part of the key moves on to the 23rd. That is
    // five minutes after the appointment's own start at 0:00.
    QCOMPARE(appointmentNamed("Silvesterplanung").Mahner, std::string("2612230005"));
    tickAt(22, 23, 59);
    tickAt(23, 0, 4, 50);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    tickAt(23, 0, 5, 10);
    QCOMPARE(reminders.shownList.size(), std::size_t{2});
}

void ReminderTest::endingDisarmsAndTheClockGoes() {
    env_->setNow(2026, 12, 22, 9, 0);
    prepare([] { armed("2612221000", "2612220945", "Zahnarzt"); });
    start();
    // The ticks below run with the appointment window open, as they would in daily use.
    frame_->frame.sendCommand(Command::OpenAppointmentWindow);
    const AppointmentRecord before = appointmentNamed("Zahnarzt");
    // AppointmentMarks gets only the table and the present moment, so the table has to stand on
    // the appointment in question.
    QVERIFY(appointmentTable()->GoToRecord(before.RecordNo));
    QVERIFY(AppointmentMarks(*appointmentTable(), "2612220900").status == RowStatus::ReminderArmed);
    Reminders reminders;
    tickAt(22, 9, 45);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    const AppointmentRecord ended = appointmentNamed("Zahnarzt");
    QCOMPARE(ended.Status, std::int16_t{StatusOpen});
    // No GoToRecord is needed this time, because appointmentNamed has just left the table on this
    // record.
    QVERIFY(AppointmentMarks(*appointmentTable(), "2612220945").status == RowStatus::None);
}

void ReminderTest::linkedDocumentsOpenInstead() {
    const std::string document = env_->root + "/Tagesordnung.odt";
    std::ofstream(document) << "Punkt 1";
    // Only the path is made up; no file is written there, so this link leads nowhere.
    const std::string missing = env_->root + "/weg.odt";
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([&] {
        armed("2612221000", "2612220945", "Mit Dokument", document);
        armed("2612221000", "2612220945", "Dokument fehlt", missing);
        PeriodicAppointment periodic = reminding(DailyAppointment(800, "Periodisch mit Dokument"));
        periodic.HasDocument = 1;
        periodic.DocumentPath.Set(document);
        periodicAppointments().Insert(periodic);
    });
    start();
    Reminders reminders;
    // Only the periodic appointment is due at 8:00. Its document opens in place of a dialog.
    tickAt(22, 8, 0);
    QCOMPARE(env_->ui.OpenedDocuments(), std::vector<std::string>{document});
    QVERIFY(reminders.shownList.empty());
    tickAt(22, 9, 45);
    // The same document a second time, now for the one-off appointment at 9:45.
    QCOMPARE(env_->ui.OpenedDocuments(), (std::vector<std::string>{document, document}));
    // With no dialog there is no answer either, so the status stays at shown. It does not return
    // to StatusOpen, and the later ticks do not open the document again.
    QCOMPARE(appointmentNamed("Mit Dokument").Status, std::int16_t{StatusReminderShown});
    // A document that is gone does not swallow the reminder.
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Dokument fehlt")});
    tickAt(22, 9, 50);
    tickAt(22, 10, 50);
    QCOMPARE(env_->ui.OpenedDocuments().size(), std::size_t{2});
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
}

void ReminderTest::periodicOnTheDaysItOccurs() {
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([] {
        PeriodicAppointment record = reminding(DailyAppointment(800, "Stehung"));
        // Kind 1 goes by the weekdays marked below. 22 December 2026 is a Tuesday, so the 22nd and
        // 23rd occur and the 24th does not.
        record.RuleKind = 1;
        record.WeekDays[2] = record.WeekDays[3] = 1; // Tuesday, Wednesday
        periodicAppointments().Insert(record);
    });
    start();
    Reminders reminders;
    tickAt(22, 7, 59, 50);
    QVERIFY(reminders.shownList.empty());
    tickAt(22, 8, 0, 40);
    // Once ended, the reminder is done for this day, in the next minute as well as four hours
    // later.
    tickAt(22, 8, 1, 30);
    tickAt(22, 12, 0);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    QCOMPARE(reminders.shownList[0].kind, QStringLiteral("PERTERWARNDLG"));
    QCOMPARE(reminders.shownList[0].date, QStringLiteral("22.12.2026"));
    QCOMPARE(reminders.shownList[0].time, QStringLiteral("8:00"));
    // Wednesday again, Thursday not.
    tickAt(23, 0, 0, 30);
    tickAt(23, 7, 59);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    tickAt(23, 8, 0, 20);
    QCOMPARE(reminders.shownList.size(), std::size_t{2});
    QCOMPARE(reminders.shownList[1].date, QStringLiteral("23.12.2026"));
    tickAt(24, 8, 0, 20);
    tickAt(24, 9, 0);
    QCOMPARE(reminders.shownList.size(), std::size_t{2});
}

void ReminderTest::periodicStartedLateRemindsAtOnce() {
    prepare([] { periodicAppointments().Insert(reminding(DailyAppointment(800, "Acht"))); });
    // The reminder comes during start(), so the script has to be there before it.
    Reminders reminders;
    env_->setNow(2026, 12, 22, 11, 0);
    start();
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Acht")});
}

void ReminderTest::periodicPutOffComesOnceMore() {
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([] { periodicAppointments().Insert(reminding(DailyAppointment(800, "Acht"))); });
    start();
    Reminders reminders;
    // The clock moves on while the reminder is open, and the delay counts from the moment of the
    // answer: 8:01 plus 30 minutes gives 8:31, not 8:30.
    reminders.answers.push_back({30, [this] { env_->setNow(2026, 12, 22, 8, 1, 10); }});
    tickAt(22, 8, 0, 30);
    // A clock time is hour times 100 plus minute, so 8:31 is 831.
    QCOMPARE(periodicAppointments().At(0)->ReminderTime, ClockTime{831});
    // The last of these ticks is at 8:30:40, still before the minute 8:31.
    for (int minute : {2, 10, 20, 30})
        tickAt(22, 8, minute, 40);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    tickAt(22, 8, 31, 5);
    tickAt(22, 8, 32);
    tickAt(22, 9, 32);
    QCOMPARE(reminders.shownList.size(), std::size_t{2});
}

void ReminderTest::periodicPutOffPastMidnightIsDropped() {
    env_->setNow(2026, 12, 22, 23, 0);
    prepare([] { periodicAppointments().Insert(reminding(DailyAppointment(2340, "Sp\xE4t"))); });
    start();
    Reminders reminders;
    reminders.answers.push_back({30, {}});
    // 23:50 plus 30 minutes would be 0:20 on the next day. The ticks at 0:20:30 and 0:30 show that
    // nothing comes then.
    tickAt(22, 23, 50);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    tickAt(23, 0, 20, 30);
    tickAt(23, 0, 30);
    QCOMPARE(reminders.shownList.size(), std::size_t{1});
    // The new day reminds at the appointment's own time.
    tickAt(23, 23, 40, 10);
    QCOMPARE(reminders.shownList.size(), std::size_t{2});
}

// An ended periodic reminder stays ended across a restart on the same day;
// one put off before the restart comes at the first tick.
void ReminderTest::restartOnTheSameDay() {
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([] {
        periodicAppointments().Insert(reminding(DailyAppointment(800, "Beendet")));
        periodicAppointments().Insert(reminding(DailyAppointment(900, "Aufgeschoben")));
    });
    start();
    {
        Reminders reminders;
        // The answers go out in the order of the reminders: the empty one ends Beendet, the 60
        // minutes put off Aufgeschoben.
        reminders.answers.push_back({});
        reminders.answers.push_back({60, {}});
        tickAt(22, 9, 0, 30);
        QCOMPARE(reminders.texts(), (QStringList{QStringLiteral("Beendet"), QStringLiteral("Aufgeschoben")}));
        // Ends the first run. The block then takes the first script away before the second is set
        // up for the next run.
        frame_.reset();
    }
    Reminders reminders;
    env_->setNow(2026, 12, 22, 9, 10);
    start();
    tickAt(22, 9, 11);
    // Put off at 9:00 by 60 minutes, it would be due at 10:00. The restart at 9:10 does not wait
    // for that, while the ended one stays silent.
    QCOMPARE(reminders.texts(), QStringList{QStringLiteral("Aufgeschoben")});
    frame_.reset();
    // The next day both remind again.
    env_->setNow(2026, 12, 23, 9, 30);
    start();
    // The first entry is still the one from the day before; the two after it come from this start,
    // when 8:00 and 9:00 have both passed.
    QCOMPARE(reminders.texts(),
             (QStringList{QStringLiteral("Aufgeschoben"), QStringLiteral("Beendet"), QStringLiteral("Aufgeschoben")}));
}

void ReminderTest::ticksInsideAnOpenReminder() {
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([] {
        periodicAppointments().Insert(reminding(DailyAppointment(800, "Periodisch")));
        armed("2612220900", "2612220800", "Erster");
        armed("2612220930", "2612220805", "Zweiter");
    });
    start();
    Reminders reminders;
    // While the first is open the clock runs on: each tick inside shows
    // what has become due, never one on show.
    reminders.answers.push_back({-1, [this] {
                                     // Opens Erster, due at 8:00, inside the periodic reminder.
                                     // Its own answer ticks at 8:06 and so opens Zweiter, due at
                                     // 8:05, a third level deep.
                                     tickAt(22, 8, 0, 50);
                                     // By now Zweiter has been shown and ended by the inner tick,
                                     // so this one must not bring it again.
                                     tickAt(22, 8, 5, 10);
                                 }});
    reminders.answers.push_back({-1, [this] { tickAt(22, 8, 6); }});
    tickAt(22, 8, 0, 10);
    QCOMPARE(reminders.texts(),
             (QStringList{QStringLiteral("Periodisch"), QStringLiteral("Erster"), QStringLiteral("Zweiter")}));
    tickAt(22, 8, 7);
    tickAt(22, 8, 8);
    QCOMPARE(reminders.shownList.size(), std::size_t{3});
    QCOMPARE(appointmentNamed("Erster").Status, std::int16_t{StatusOpen});
    QCOMPARE(appointmentNamed("Zweiter").Status, std::int16_t{StatusOpen});
}

namespace {

// Looks only at visible windows, since a closed dialog may still exist for a while. Gives null
// when no open reminder has this text.
ReminderDialog* openReminder(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ReminderDialog*>(window))
            if (dialog->isVisible() && findControl<QLineEdit>(*dialog, 101)->text() == text)
                return dialog;
    return nullptr;
}

} // namespace

// The frame's own timer (made fast) and the real dialogs, nothing scripted:
// while the first reminder is open its loop keeps receiving ticks, so the
// top bar's clock moves on and the second reminder opens over the first.
void ReminderTest::theClockGoesOnUnderAnOpenReminder() {
    env_->setNow(2026, 12, 22, 7, 0);
    prepare([] {
        armed("2612220900", "2612220800", "Erster");
        armed("2612220930", "2612220802", "Zweiter");
    });
    start();
    QTimer* clock = frame_->frame.findChild<QTimer*>(QStringLiteral("clockTimer"));
    QVERIFY(clock);
    QLineEdit* clockText = frame_->frame.topBar()->dateDisplay();
    // Past 8:00 but before 8:02, so the fast ticks can open only the first reminder for now.
    env_->setNow(2026, 12, 22, 8, 1);
    clock->setInterval(5);

    // What the user sees, looked at from a timer of its own.
    enum class Stage { FirstOpen, SecondOpen, Done } stage = Stage::FirstOpen;
    QString clockUnderFirst;
    bool secondOverFirst = false;
    int looks = 0;
    QTimer watcher;
    watcher.setInterval(5);
    // Called from whichever event loop is running, so also from inside the open reminders. It
    // holds references to the locals above and is stopped before the checks.
    connect(&watcher, &QTimer::timeout, [&] {
        ++looks;
        ReminderDialog* first = openReminder(QStringLiteral("Erster"));
        ReminderDialog* second = openReminder(QStringLiteral("Zweiter"));
        if (stage == Stage::FirstOpen && first) {
            // The clock passes 8:02 only once the first reminder is on show, so the second has to
            // come from a tick received underneath it.
            env_->setNow(2026, 12, 22, 8, 3, 22);
            stage = Stage::SecondOpen;
        } else if (stage == Stage::SecondOpen && first && second) {
            clockUnderFirst = clockText->text();
            secondOverFirst = true;
            // The upper dialog is closed first, because its loop runs inside that of the lower
            // one.
            findControl<QPushButton>(*second, 1)->click();
        } else if (stage == Stage::SecondOpen && first && secondOverFirst) {
            // Reached only after the second is gone: as long as both are open, the branch above
            // takes the call.
            findControl<QPushButton>(*first, 1)->click();
            stage = Stage::Done;
        } else if (looks > 1000) {
            // Nothing more comes: close what is open, so the test ends.
            for (ReminderDialog* open : {second, first})
                if (open)
                    findControl<QPushButton>(*open, 1)->click();
            stage = Stage::Done;
        }
    });
    watcher.start();
    // Waits by running events, which is what lets both timers fire. The watcher gives up after
    // 1000 looks of 5 ms, about 5 seconds, well before this limit.
    QTRY_VERIFY_WITH_TIMEOUT(stage == Stage::Done, 20000);
    watcher.stop();
    clock->stop();
    // Giving up also ends in Done, so this check is the one that tells a real pass from it.
    QVERIFY(secondOverFirst);
    QVERIFY2(clockUnderFirst.endsWith(QStringLiteral("8:03")), qPrintable(clockUnderFirst));
    QCOMPARE(appointmentNamed("Erster").Status, std::int16_t{StatusOpen});
    QCOMPARE(appointmentNamed("Zweiter").Status, std::int16_t{StatusOpen});
}

void ReminderTest::putOffMinutesPast500AreRefused() {
    AppointmentRecord record;
    record.Termin = "2612221000";
    record.Text = "Besprechung";
    ReminderDialog dialog(record, nullptr);
    // Typed into the inner edit line like a user would, because setValue would not show what
    // happens to keys.
    QLineEdit* minutes = findControl<LeadField>(dialog, 106)->findChild<QLineEdit*>();
    minutes->clear();
    QTest::keyClicks(minutes, QStringLiteral("9999"));
    // Typing minutes is enough to choose putting off; nothing clicked the button.
    QVERIFY(findControl<QRadioButton>(dialog, 105)->isChecked());
    findControl<QPushButton>(dialog, 1)->click();
    // Still 0, so the dialog was not accepted and the minutes can be corrected.
    QCOMPARE(dialog.result(), 0);
    // The literal is split after the escape because the c that follows is itself a hex digit and
    // would be read as part of it.
    QCOMPARE(env_->messageTexts(), std::vector<std::string>{"Bitte h\xF6"
                                                            "chstens 500 Minuten angeben!"});
    minutes->clear();
    // 500 is the highest value still accepted.
    QTest::keyClicks(minutes, QStringLiteral("500"));
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.answer().minutes, 500);
}

void ReminderTest::picturesOfTheReminders() {
    ApplyLook(*qApp);
    AppointmentRecord record;
    record.Termin = "2612221000";
    record.Text = "Besprechung mit M\xFCller";
    record.Info = "Unterlagen mitbringen\r\nRaum 3";
    {
        ReminderDialog dialog(record, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Termin - Erinnerung"));
        for (int id : {101, 102, 103, 104, 105, 106, 107, 1})
            QVERIFY2(findControl(dialog, id), qPrintable(QString::number(id)));
        // Shown in normal colours, not greyed as if disabled, and not editable.
        for (int id : {101, 103, 104}) {
            QVERIFY(findControl<QLineEdit>(dialog, id)->isEnabled());
            QVERIFY(findControl<QLineEdit>(dialog, id)->isReadOnly());
        }
        QVERIFY(findControl<QPlainTextEdit>(dialog, 102)->isEnabled());
        QVERIFY(findControl<QPlainTextEdit>(dialog, 102)->isReadOnly());
        // The record's CR LF line breaks come out of the text field as plain LF.
        QCOMPARE(findControl<QPlainTextEdit>(dialog, 102)->toPlainText(),
                 QStringLiteral("Unterlagen mitbringen\nRaum 3"));
        QCOMPARE(findControl<LeadField>(dialog, 106)->value(), 15);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/reminder-oneoff.png")));
        // Escape and the window's close do not end it; an empty field counts 0.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
        // Emptying the field counts as an edit and selects putting off, so the answer is a delay
        // of 0 minutes and not an end.
        findControl<LeadField>(dialog, 106)->findChild<QLineEdit*>()->clear();
        QVERIFY(findControl<QRadioButton>(dialog, 105)->isChecked());
        QCOMPARE(dialog.answer().minutes, 0);
        QVERIFY(dialog.answer().putOff);
    }
    PeriodicAppointment periodic = DailyAppointment(830, "Teamsitzung");
    periodic.Notes.Set("Protokoll reihum");
    // A periodic appointment has no single date of its own, so the day to show is handed in.
    ReminderDialog dialog(periodic, TestToday, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("PERTERWARNDLG"));
    QCOMPARE(findControl<QLineEdit>(dialog, 103)->text(), QStringLiteral("22.12.2026"));
    QCOMPARE(findControl<QLineEdit>(dialog, 104)->text(), QStringLiteral("8:30"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/reminder-periodic.png")));
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ReminderTest)
#include "ReminderTest.moc"
