// The periodic appointment dialogs on the open database: the new
// appointment and its checks, the rule dialog keeping each kind's settings,
// the list dialog with new, edit and delete, the reminder state an edit
// carries, the frame's commands and the window's row, and pictures.

#include "appointments/PeriodicDialog.h"
#include "app/Features.h"
#include "appointments/AppointmentListView.h"
#include "appointments/AppointmentWindow.h"
#include "appointments/PeriodicListDialog.h"
#include "appointments/PeriodicRuleDialog.h"
#include "database/PeriodicFile.h"
#include "database/PeriodicRules.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/frame/Mnemonics.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <sys/stat.h>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Presses a button by its control number. A failed QVERIFY2 returns only from this helper: the
// test is marked failed but runs on with its next line. QPushButton::click does nothing on a
// disabled button, so a greyed-out control shows up in the checks after it, not here.
void click(QWidget& dialog, int id) {
    QPushButton* button = findControl<QPushButton>(dialog, id);
    QVERIFY2(button, qPrintable(QString::number(id)));
    button->click();
}

// Finds a control by object name, which is how the rule dialog's parts for each kind are reached.
// The result is null when the kind on show has no such control, and the tests use that as a check.
// Fetch the pointer again after each pickKind, since the controls of the kind left behind are gone
// from the dialog.
template <typename T> T* built(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// The rule dialog clicked through like a user: a kind radio by its number.
void pickKind(QDialog& dialog, int id) { findControl<QRadioButton>(dialog, id)->click(); }

// The rule in words, as the appointment dialog shows it in label 171. The rule dialog has no part
// in this; its result is read with RuleText on copy().
QString ruleLine(QDialog& dialog) { return findControl<QLabel>(dialog, 171)->text(); }

// Asks the file system, not the open collection, so a record that has not reached the file is not
// counted. A missing file gives -1, which can match none of the sizes expected here.
long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

} // namespace

// Each test drives the dialogs through control numbers and object names, then checks three places:
// the record in the collection, the messages collected by the test environment, and the dialog's
// result. Qt Test runs the private slots in the order declared here, with the _data slots
// supplying the rows of the test they are named after.
class PeriodicDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each data row, so no test sees records or messages left by
    // another. If the check fails here, Qt Test skips the test body, which may therefore use db_
    // without testing it.
    void init() {
        db_ = std::make_unique<OpenAppointments>();
        QVERIFY(db_->opened);
    }
    // Drops the database before the next init builds a new one, so that two never exist side by
    // side.
    void cleanup() { db_.reset(); }

    void aNewAppointmentNeedsTwoDays();
    void theDescriptionIsRequiredAndHoldsForty();
    void cancelLeavesTheCollectionAlone();
    void weekDaysSurviveSwitchingKinds();
    void eachKindKeepsItsOwnChoice();
    void eachSetOfRadiosSwitchesOnlyItsOwn();
    void aYearlyRule();
    void workingDaysCanLeaveOutHolidays();
    void tabOrderAndLettersOfTheRuleDialog_data();
    void tabOrderAndLettersOfTheRuleDialog();
    void lettersOfTheAppointmentDialogs();
    void anImpossibleTimeIsRefused_data();
    void anImpossibleTimeIsRefused();
    void ruleLineAfterChangingTheRule_data();
    void ruleLineAfterChangingTheRule();
    void listDialogNewEditDelete();
    void editingTheTimeMovesTheLine();
    void editingKeepsAReminderEndedToday();
    void frameCommandsAndTheWindowRow();
    void picturesOfTheDialogs();

private:
    // A pointer, because the database is built and torn down around each test while the test
    // object itself lives for the whole run.
    std::unique_ptr<OpenAppointments> db_;
};

void PeriodicDialogTest::aNewAppointmentNeedsTwoDays() {
    // The second argument is the record's position in the collection; -1 stands for a new
    // appointment, which joins the collection only when it is saved.
    PeriodicDialog dialog(db_->periodic(), -1, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Periodischer Termin"));
    for (int id : {113, 170, 111, 341, 725, 171, 110, 74, 150, 565, 562, 567, 1, 2, 704, 115})
        QVERIFY2(findControl(dialog, id), qPrintable(QString::number(id)));
    // Start (113) and end (170) both come up as the test's today. That makes an untouched new
    // appointment fail the first date check below.
    QCOMPARE(findControl<DateField>(dialog, 113)->fieldText(), QStringLiteral("22.12.2026"));
    QCOMPARE(findControl<DateField>(dialog, 170)->fieldText(), QStringLiteral("22.12.2026"));
    QCOMPARE(findControl<TimeField>(dialog, 111)->editor()->text(), QStringLiteral("14:30"));
    QCOMPARE(ruleLine(dialog), QStringLiteral("Jeden Tag"));
    QVERIFY(!findControl<QCheckBox>(dialog, 341)->isChecked());
    QVERIFY(!findControl<QLineEdit>(dialog, 150)->isEnabled());
    // The description is filled in first because an empty one also stops the save, and the date
    // messages would not be reached.
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Teamsitzung"));

    // Saved unchanged: both dates today.
    click(dialog, 1);
    // Comparing the whole list also proves that exactly one message came up.
    QCOMPARE(db_->env->messageTexts(),
             std::vector<std::string>{"Das Startdatum sollte nicht gleich dem Enddatum sein!"});
    QCOMPARE(db_->env->ui.Messages().back().caption, std::string("ORVITA V2.0"));
    QVERIFY(db_->env->ui.Messages().back().icon == MessageIcon::Exclamation);
    // QDialog::Rejected is 0 as well, so this shows only that the dialog was not accepted; the
    // empty collection is the second half of the proof.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(db_->periodic().Count(), 0);

    // An end before the start.
    findControl<DateField>(dialog, 170)->editor()->setText(QStringLiteral("21.12.2026"));
    click(dialog, 1);
    // The earlier message is still in the list, so only the last one is compared.
    QCOMPARE(db_->env->messageTexts().back(), std::string("Das Enddatum sollte nicht vor dem Startdatum liegen!"));
    QCOMPARE(db_->periodic().Count(), 0);

    findControl<DateField>(dialog, 170)->editor()->setText(QStringLiteral("31.12.2027"));
    findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("9:15"));
    findControl<QCheckBox>(dialog, 341)->setChecked(true);
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Still the two messages from the refused attempts: the third save asked nothing.
    QCOMPARE(db_->env->ui.Messages().size(), std::size_t{2});
    QCOMPARE(db_->periodic().Count(), 1);
    const PeriodicAppointment& saved = *db_->periodic().At(0);
    QCOMPARE(saved.StartDate, TestToday);
    QCOMPARE(saved.EndDate, DateToDayNumber(31, 12, 2027));
    // A ClockTime holds hours times 100 plus minutes: 9:15 is 9 * 100 + 15 = 915, and 23:59 is
    // 2359. It is not a count of minutes.
    QCOMPARE(saved.Time, ClockTime{915});
    QCOMPARE(saved.Title.Text(), std::string("Teamsitzung"));
    QCOMPARE(saved.Remind, std::uint8_t{1});
    // The kinds are numbered in the order of the rule dialog's radios: 0 daily (101), 1 weekly
    // (102), 2 monthly (103), 3 yearly (104).
    QCOMPARE(saved.RuleKind, std::int16_t{0});
    // Today's reminder waits for the appointment's own time, not for 0:00.
    QCOMPARE(saved.ReminderTime, ClockTime{915});
}

void PeriodicDialogTest::theDescriptionIsRequiredAndHoldsForty() {
    PeriodicDialog dialog(db_->periodic(), -1, nullptr);
    // The dialog has to be on screen, because the focus check below finds no focus widget in a
    // window that was never shown.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A valid end date takes the date checks out of the way, so the missing description is the one
    // thing that can stop the save.
    findControl<DateField>(dialog, 170)->editor()->setText(QStringLiteral("1.1.2027"));
    click(dialog, 1);
    // No message, the focus in the description, nothing saved.
    QVERIFY(db_->env->ui.Messages().empty());
    QCOMPARE(QApplication::focusWidget(), findControl<QWidget>(dialog, 110));
    QCOMPARE(db_->periodic().Count(), 0);

    auto* description = findControl<QLineEdit>(dialog, 110);
    const QString forty = QStringLiteral("Vierzig Zeichen lang ist diese Zeile ja!");
    // Guards the sample text itself: with any other length the limit would not be tested at its
    // edge.
    QCOMPARE(forty.size(), 40);
    // Typed key by key as a user would. The 41st character, the X, must be dropped while the first
    // forty stay.
    QTest::keyClicks(description, forty + QStringLiteral("X"));
    QCOMPARE(description->text(), forty);
    auto* notes = findControl<LimitedTextEdit>(dialog, 74);
    QCOMPARE(notes->maxLength(), 80);
    // The end date set above still stands, so this second attempt goes through with the
    // description alone added.
    click(dialog, 1);
    QCOMPARE(db_->periodic().At(0)->Title.Text(), forty.toStdString());
}

void PeriodicDialogTest::cancelLeavesTheCollectionAlone() {
    db_->periodic().Insert(DailyAppointment(900, "Neun"));
    // A copy, not a reference, so that a change to the stored record would show in the comparison
    // after the cancel.
    const PeriodicAppointment before = *db_->periodic().At(0);
    {
        PeriodicDialog dialog(db_->periodic(), 0, nullptr);
        QCOMPARE(findControl<QLineEdit>(dialog, 110)->text(), QStringLiteral("Neun"));
        findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Anders"));
        findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("7:00"));
        click(dialog, 2);
    }
    // Compares the complete record, so a changed field other than the description or the time
    // would be noticed too.
    QCOMPARE(*db_->periodic().At(0), before);
    PeriodicDialog dialog(db_->periodic(), -1, nullptr);
    // Cancelling a new appointment must not leave an empty record behind; the count stays at the
    // one inserted above.
    click(dialog, 2);
    QCOMPARE(db_->periodic().Count(), 1);
}

void PeriodicDialogTest::weekDaysSurviveSwitchingKinds() {
    // The rule dialog gets a record to start from and hands its result back through copy().
    // Nothing is written to the collection here.
    PeriodicRuleDialog dialog(NewPeriodicAppointment(), nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zeitperiode"));
    for (int id : {101, 102, 103, 1, 2, 704})
        QVERIFY2(findControl(dialog, id), qPrintable(QString::number(id)));
    QVERIFY(findControl<QRadioButton>(dialog, 101)->isChecked());
    QVERIFY(built<QRadioButton>(dialog, "everyDay")->isChecked());
    // The exact rectangles pin the layout: a control that moves or changes size fails the test.
    QCOMPARE(built<QRadioButton>(dialog, "everyDay")->geometry(), QRect(185, 25, 100, 25));

    pickKind(dialog, 102);
    // The daily controls are absent once the weekly ones are on show, not merely hidden.
    QVERIFY(!built<QRadioButton>(dialog, "everyDay"));
    QCOMPARE(built<QCheckBox>(dialog, "weekDay4")->text(), QStringLiteral("Donn&erstag"));
    QCOMPARE(built<QCheckBox>(dialog, "weekDay4")->geometry(), QRect(305, 25, 120, 25));
    // The weekday numbers start with Sunday as 0, so 1 is Monday and 4 is Thursday, as the rule
    // text at the end confirms.
    built<QCheckBox>(dialog, "weekDay1")->click();
    built<QCheckBox>(dialog, "weekDay4")->click();
    pickKind(dialog, 101);
    QVERIFY(!built<QCheckBox>(dialog, "weekDay1"));
    pickKind(dialog, 102);
    // These boxes were built anew on the way back to weekly, so their ticks can come only from
    // what the dialog remembered. All seven are checked, to catch a tick on the wrong day as well
    // as a lost one.
    for (int day = 0; day < 7; ++day)
        QCOMPARE(built<QCheckBox>(dialog, ("weekDay" + std::to_string(day)).c_str())->isChecked(),
                 day == 1 || day == 4);
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.copy().RuleKind, std::int16_t{1});
    QCOMPARE(RuleText(dialog.copy()).value_or(""), std::string("Jeden Montag, Donnerstag"));
}

// Daily and monthly rules share one field in the record; switching between
// them must not turn "den 15." into "Jeden Werktag" or back.
void PeriodicDialogTest::eachKindKeepsItsOwnChoice() {
    PeriodicRuleDialog dialog(NewPeriodicAppointment(), nullptr);
    // Daily gets a choice other than its default first; otherwise a reset to the default would
    // look like a kept choice.
    built<QRadioButton>(dialog, "workingDays")->click();
    pickKind(dialog, 103);
    QVERIFY(built<QRadioButton>(dialog, "onWeekDay")->isChecked());
    // The lists are set while "onWeekDay" is checked, and "onDay" is picked only afterwards. Both
    // the chosen radio and the lists of the other choice must survive. Index 14 is the 15th, since
    // the lists count from 0.
    built<QComboBox>(dialog, "ordinalList")->setCurrentIndex(2);
    built<QComboBox>(dialog, "weekDayList")->setCurrentIndex(5);
    built<QComboBox>(dialog, "monthDayList")->setCurrentIndex(14);
    built<QRadioButton>(dialog, "onDay")->click();
    pickKind(dialog, 101);
    QVERIFY(built<QRadioButton>(dialog, "workingDays")->isChecked());
    pickKind(dialog, 103);
    QVERIFY(built<QRadioButton>(dialog, "onDay")->isChecked());
    QCOMPARE(built<QComboBox>(dialog, "ordinalList")->currentIndex(), 2);
    QCOMPARE(built<QComboBox>(dialog, "weekDayList")->currentIndex(), 5);
    QCOMPARE(built<QComboBox>(dialog, "monthDayList")->currentIndex(), 14);
    click(dialog, 2);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// The kind radios and the radios of the kind on show are separate sets: a
// click in one never leaves two of a set checked or unchecks the other.
void PeriodicDialogTest::eachSetOfRadiosSwitchesOnlyItsOwn() {
    PeriodicRuleDialog dialog(NewPeriodicAppointment(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Sends real mouse events instead of calling click(), so the button must be on screen. The
    // point lies near the left edge, where the circle is, because a radio button can ignore clicks
    // on the blank space beside its text.
    auto userClick = [&](QAbstractButton* button) {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    // Returns the checked names in the order given. It looks up each name without a null test, so
    // pass only radios of the kind on show.
    auto checkedOf = [&](std::initializer_list<const char*> names) {
        QStringList checked;
        for (const char* name : names)
            if (built<QRadioButton>(dialog, name)->isChecked())
                checked << QString::fromLatin1(name);
        return checked;
    };
    userClick(built<QRadioButton>(dialog, "workingDays"));
    userClick(built<QRadioButton>(dialog, "everyDay"));
    QCOMPARE(checkedOf({"everyDay", "workingDays"}), QStringList{"everyDay"});
    QVERIFY(findControl<QRadioButton>(dialog, 101)->isChecked());

    userClick(findControl<QRadioButton>(dialog, 103));
    userClick(built<QRadioButton>(dialog, "onDay"));
    // Picks the 31st and then goes back to "onWeekDay". The 30 must not leak into the saved rule,
    // which is read from the other lists: ordinal 0 and weekday 0 give "ersten Sonntag".
    built<QComboBox>(dialog, "monthDayList")->setCurrentIndex(30);
    userClick(built<QRadioButton>(dialog, "onWeekDay"));
    QCOMPARE(checkedOf({"onWeekDay", "onDay"}), QStringList{"onWeekDay"});
    QStringList kinds;
    for (int id : {101, 102, 103})
        if (findControl<QRadioButton>(dialog, id)->isChecked())
            kinds << QString::number(id);
    // The clicks among the monthly radios must leave the kind at 103, with neither of the other
    // two checked beside it.
    QCOMPARE(kinds, QStringList{"103"});
    click(dialog, 1);
    QCOMPARE(dialog.copy().RuleKind, std::int16_t{2});
    QCOMPARE(dialog.copy().Variant, std::int16_t{0});
    QCOMPARE(RuleText(dialog.copy()).value_or(""), std::string("Jeden ersten Sonntag im Monat"));
}

// "an Feiertagen nicht" belongs to "Jeden Werktag": usable only with it,
// and read back into the rule's Variant.
void PeriodicDialogTest::workingDaysCanLeaveOutHolidays() {
    PeriodicAppointment work = NewPeriodicAppointment();
    work.Variant = WorkingDaysButHolidays;
    PeriodicRuleDialog dialog(work, nullptr);
    // The pointer may be kept here because the test never leaves the daily kind, so the controls
    // are not rebuilt.
    auto* notOnHolidays = built<QCheckBox>(dialog, "notOnHolidays");
    QVERIFY(built<QRadioButton>(dialog, "workingDays")->isChecked());
    QVERIFY(notOnHolidays->isChecked() && notOnHolidays->isEnabled());
    built<QRadioButton>(dialog, "everyDay")->click();
    QVERIFY(!notOnHolidays->isEnabled());
    built<QRadioButton>(dialog, "workingDays")->click();
    QVERIFY(notOnHolidays->isEnabled());
    click(dialog, 1);
    // The tick outlived the time the box was greyed out: "everyDay" only disables it and does not
    // clear it.
    QCOMPARE(dialog.copy().Variant, WorkingDaysButHolidays);
    QCOMPARE(RuleText(dialog.copy()).value_or(""), std::string("Jeden Werktag, an Feiertagen nicht"));

    PeriodicRuleDialog plain(work, nullptr);
    // The box starts ticked from the same record, so one click clears it. What is left is Variant
    // 1, the plain working-day rule.
    built<QCheckBox>(plain, "notOnHolidays")->click();
    click(plain, 1);
    QCOMPARE(plain.copy().Variant, std::int16_t{1});
}

void PeriodicDialogTest::aYearlyRule() {
    PeriodicAppointment work = NewPeriodicAppointment();
    work.StartDate = DateToDayNumber(12, 5, 2027);
    // Starts as the monthly rule "the 15th": Variant 1 is the day of the month and Ordinal 14
    // counts from 0. The start date is the 12th, so the two sources of a day can be told apart.
    work.RuleKind = 2;
    work.Variant = 1;
    work.Ordinal = 14;
    PeriodicRuleDialog dialog(work, nullptr);
    QVERIFY(findControl<QRadioButton>(dialog, 104));
    pickKind(dialog, 104);
    // A rule made yearly starts on the validity's first day.
    QCOMPARE(built<QComboBox>(dialog, "yearDayList")->currentText(), QStringLiteral("12"));
    // Day and month come from the start date, 12 May. Had the monthly Ordinal been carried over,
    // the day would read 15.
    QCOMPARE(built<QComboBox>(dialog, "yearMonthList")->currentText(), QStringLiteral("Mai"));
    QVERIFY(!built<QComboBox>(dialog, "monthDayList"));

    // A day the month never has is refused; the dialog stays open.
    built<QComboBox>(dialog, "yearDayList")->setCurrentIndex(30);
    // The lists count from 0: index 30 is the 31st and index 3 is April.
    built<QComboBox>(dialog, "yearMonthList")->setCurrentIndex(3);
    click(dialog, 1);
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(db_->env->messageTexts(), std::vector<std::string>{"Den 31. April gibt es nicht!"});

    // The monthly choice survives a visit to the yearly rule, and back.
    built<QComboBox>(dialog, "yearDayList")->setCurrentIndex(28);
    // Now 29 February. It is accepted, unlike 31 April, because the day exists in leap years; the
    // rule text names the 28th for the others.
    built<QComboBox>(dialog, "yearMonthList")->setCurrentIndex(1);
    pickKind(dialog, 103);
    // Still the 15th from the record passed in, although the yearly lists were changed in between.
    QCOMPARE(built<QComboBox>(dialog, "monthDayList")->currentIndex(), 14);
    pickKind(dialog, 104);
    QCOMPARE(built<QComboBox>(dialog, "yearDayList")->currentIndex(), 28);
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.copy().RuleKind, std::int16_t{3});
    // A yearly rule keeps its day in Ordinal and its month in MonthWeekDay, both counted from 0:
    // 28 and 1 mean the 29th of February. The same two fields mean something else under other
    // kinds, so read RuleKind first.
    QCOMPARE(dialog.copy().Ordinal, std::int16_t{28});
    QCOMPARE(dialog.copy().MonthWeekDay, std::int16_t{1});
    QCOMPARE(RuleText(dialog.copy()).value_or(""), std::string("Jedes Jahr am 29. Februar, sonst am 28. Februar"));

    // Opened again on the yearly rule, the dialog shows it.
    PeriodicRuleDialog again(dialog.copy(), nullptr);
    QVERIFY(findControl<QRadioButton>(again, 104)->isChecked());
    QCOMPARE(built<QComboBox>(again, "yearMonthList")->currentText(), QStringLiteral("Februar"));
}

void PeriodicDialogTest::tabOrderAndLettersOfTheRuleDialog_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("tabs");
    // A set of radios is one stop, at its checked radio; the arrow keys move within.
    QTest::newRow("daily") << 101 << QStringList{"everyDay", "okButton"};
    // Check boxes are not a set like radios, so each of the seven days is a stop of its own.
    QTest::newRow("weekly") << 102 << QStringList{"weekDay0", "weekDay1", "weekDay2", "weekDay3",
                                                  "weekDay4", "weekDay5", "weekDay6", "okButton"};
    QTest::newRow("monthly") << 103
                             << QStringList{"onWeekDay", "ordinalList", "weekDayList", "monthDayList", "okButton"};
    QTest::newRow("yearly") << 104 << QStringList{"yearDayList", "yearMonthList", "okButton"};
}

// From the kinds Tab runs through the controls of the kind on show, then to
// the buttons; no letter is taken twice with any kind on show.
void PeriodicDialogTest::tabOrderAndLettersOfTheRuleDialog() {
    QFETCH(int, kind);
    QFETCH(QStringList, tabs);
    PeriodicRuleDialog dialog(NewPeriodicAppointment(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Keyboard focus exists only in the active window, so the dialog is made active before focus
    // is set or read.
    QApplication::setActiveWindow(&dialog);
    pickKind(dialog, kind);
    // Each row starts from the last kind radio. Setting the focus does not check it, so the kind
    // picked above stays on show.
    findControl<QRadioButton>(dialog, 104)->setFocus();
    // Activation arrives through the event loop, so the check is repeated until the focus is
    // there.
    QTRY_COMPARE(QApplication::focusWidget(), findControl<QWidget>(dialog, 104));
    QStringList seen;
    for (int i = 0; i < tabs.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each round moves one stop
        // further.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The focus can sit on an unnamed inner widget, so the search climbs to the nearest named
        // parent. If there is none, "none" goes into the list and the comparison fails with a
        // readable name.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        seen << (focus ? focus->objectName() : QStringLiteral("none"));
    }
    QCOMPARE(seen, tabs);
    QCOMPARE(MnemonicClashes(WidgetMnemonics(dialog)), QStringList());
    // Covers push buttons, radios and check boxes alike, but skips those not on show for this
    // kind.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog))
            QVERIFY2(button->text().contains(QLatin1Char('&')),
                     qPrintable(button->objectName() + " has no Alt letter"));
}

// The dialogs of this folder as they stand at run time.
void PeriodicDialogTest::lettersOfTheAppointmentDialogs() {
    PeriodicDialog periodic(db_->periodic(), -1, nullptr);
    QCOMPARE(MnemonicClashes(WidgetMnemonics(periodic)), QStringList());
    PeriodicListDialog list(db_->periodic(), nullptr);
    QCOMPARE(MnemonicClashes(WidgetMnemonics(list)), QStringList());
}

void PeriodicDialogTest::anImpossibleTimeIsRefused_data() {
    QTest::addColumn<QString>("time");
    QTest::newRow("25 o'clock") << "25:00";
    QTest::newRow("minute 75") << "9:75";
}

void PeriodicDialogTest::anImpossibleTimeIsRefused() {
    QFETCH(QString, time);
    PeriodicDialog dialog(db_->periodic(), -1, nullptr);
    // Description and end date are valid, so the time is the one thing left to refuse.
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Teamsitzung"));
    findControl<DateField>(dialog, 170)->editor()->setText(QStringLiteral("31.12.2027"));
    findControl<TimeField>(dialog, 111)->editor()->setText(time);
    click(dialog, 1);
    // The program's texts hold one byte per character, so the umlaut is written as \xFC; a UTF-8
    // literal would not compare equal.
    QCOMPARE(db_->env->messageTexts(), std::vector<std::string>{"Die Uhrzeit ist ung\xFCltig!"});
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(db_->periodic().Count(), 0);
    // The refused text stays in the field as typed, so the user can mend it.
    QCOMPARE(findControl<TimeField>(dialog, 111)->editor()->text(), time);
    // The rule dialog in between asks nothing and the mended time is saved.
    ScopedDialogScript script([](QDialog& rules) {
        // The script answers the dialog that button 725 opens, in the user's place, and its result
        // goes back to the appointment dialog.
        click(rules, 1);
        return rules.result();
    });
    click(dialog, 725);
    QCOMPARE(db_->env->messageTexts().size(), std::size_t{1});
    // A trip to the rule dialog must neither complain about the bad time nor replace it.
    QCOMPARE(findControl<TimeField>(dialog, 111)->editor()->text(), time);
    findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("23:59"));
    click(dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(db_->periodic().At(0)->Time, ClockTime{2359});
}

void PeriodicDialogTest::ruleLineAfterChangingTheRule_data() {
    // In the rows, an empty control name or a -1 tells the script to leave that control alone.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<QString>("line");
    QTest::newRow("the 15th of each month") << 103 << "onDay" << 14 << -1 << "Jeden 15. Tag im Monat";
    QTest::newRow("first Monday of each month") << 103 << "onWeekDay" << 0 << 1 << "Jeden ersten Montag im Monat";
    QTest::newRow("working days") << 101 << "workingDays" << -1 << -1 << "Jeden Werktag";
    QTest::newRow("a weekly rule without days") << 102 << "" << -1 << -1 << "Jeden ";
}

void PeriodicDialogTest::ruleLineAfterChangingTheRule() {
    QFETCH(int, kind);
    QFETCH(QString, control);
    QFETCH(int, ordinal);
    QFETCH(int, weekDay);
    QFETCH(QString, line);
    PeriodicDialog dialog(db_->periodic(), -1, nullptr);
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Getipptes bleibt"));
    ScopedDialogScript script([&](QDialog& rules) {
        // The kind comes first, because the radios and lists named in the row exist only while
        // their kind is on show.
        pickKind(rules, kind);
        if (!control.isEmpty())
            rules.findChild<QRadioButton*>(control)->click();
        if (ordinal >= 0)
            rules.findChild<QComboBox*>(control == "onDay" ? "monthDayList" : "ordinalList")->setCurrentIndex(ordinal);
        if (weekDay >= 0)
            rules.findChild<QComboBox*>("weekDayList")->setCurrentIndex(weekDay);
        click(rules, 1);
        return rules.result();
    });
    click(dialog, 725);
    // The line changes as soon as the rule dialog is accepted; the appointment itself has not been
    // saved.
    QCOMPARE(ruleLine(dialog), line);
    // Reading the controls for the rule dialog asks nothing and keeps what was typed.
    QVERIFY(db_->env->ui.Messages().empty());
    QCOMPARE(findControl<QLineEdit>(dialog, 110)->text(), QStringLiteral("Getipptes bleibt"));
}

void PeriodicDialogTest::listDialogNewEditDelete() {
    db_->periodic().Insert(DailyAppointment(800, "Acht"));
    db_->periodic().Insert(DailyAppointment(1200, "Zw\xF6lf"));
    // Switched off so that the question before deleting, further down, is shown not to depend on
    // this setting.
    SettingsFile::WriteInt("TERMINE", "WARNUNG", 0);
    PeriodicListDialog dialog(db_->periodic(), nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Periodische Termine"));
    for (int id : {101, 565, 561, 562, 2})
        QVERIFY2(findControl(dialog, id), qPrintable(QString::number(id)));
    auto* list = findControl<QListWidget>(dialog, 101);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), uiText("12:00  Zw\xF6lf"));

    // Without a selection nothing opens and nothing is asked.
    int opened = 0;
    ScopedDialogScript refuse([&](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    // 565 edits, 562 deletes and 561 adds. The script counts the dialogs opened, so the first two
    // are proven to do nothing without a selection.
    click(dialog, 565);
    click(dialog, 562);
    QCOMPARE(opened, 0);
    QVERIFY(db_->env->ui.Messages().empty());

    // New: saved to the file at once and its line selected.
    {
        // This script takes over from the refusing one until the block ends.
        ScopedDialogScript script([&](QDialog& edit) {
            findControl<DateField>(edit, 170)->editor()->setText(QStringLiteral("1.1.2027"));
            findControl<TimeField>(edit, 111)->editor()->setText(QStringLiteral("10:00"));
            findControl<QLineEdit>(edit, 110)->setText(QStringLiteral("Zehn"));
            click(edit, 1);
            return edit.result();
        });
        click(dialog, 561);
    }
    QCOMPARE(list->count(), 3);
    // The list is ordered by time, so 10:00 lands between 8:00 and 12:00, in row 1, and the
    // selection follows the new record.
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->item(1)->text(), QStringLiteral("10:00  Zehn"));
    // Each record takes 418 bytes and the rest of the file 7, so three records make 1261. A size
    // taken right after the save shows that nothing waits for the program to close.
    QCOMPARE(fileSize(db_->periodic().FileName()), 6 + 3 * 418 + 1);

    // Delete asks even with the warning off; No keeps it.
    db_->env->ui.AnswerNext(MessageAnswer::No);
    click(dialog, 562);
    QCOMPARE(db_->env->messageTexts().back(), std::string("Termin wirklich l\xF6schen?"));
    QVERIFY(db_->env->ui.Messages().back().buttons == MessageButtons::YesNo);
    QCOMPARE(list->count(), 3);
    // The answer is queued before the click, because the question is put and answered while
    // click() runs.
    db_->env->ui.AnswerNext(MessageAnswer::Yes);
    click(dialog, 562);
    QCOMPARE(db_->periodic().Count(), 2);
    QCOMPARE(list->count(), 2);
    // Row 1 is gone and the selection moves to the row above it.
    QCOMPARE(list->currentRow(), 0);
    // The 12:00 record moved up into place 1, so it was the selected 10:00 record that went, not a
    // neighbour.
    QCOMPARE(db_->periodic().At(1)->Title.Text(), std::string("Zw\xF6lf"));
    // Deleting the first line leaves no line selected.
    db_->env->ui.AnswerNext(MessageAnswer::Yes);
    click(dialog, 562);
    QCOMPARE(list->count(), 1);
    QVERIFY(list->selectedItems().isEmpty());
}

void PeriodicDialogTest::editingTheTimeMovesTheLine() {
    db_->periodic().Insert(DailyAppointment(900, "Neun"));
    db_->periodic().Insert(DailyAppointment(1200, "Mittag"));
    PeriodicListDialog dialog(db_->periodic(), nullptr);
    auto* list = findControl<QListWidget>(dialog, 101);
    list->setCurrentRow(0);
    ScopedDialogScript script([&](QDialog& edit) {
        findControl<TimeField>(edit, 111)->editor()->setText(QStringLiteral("18:00"));
        click(edit, 1);
        return edit.result();
    });
    // A double click opens it as "&Bearbeiten" does.
    emit list->itemDoubleClicked(list->item(0));
    // Moving "Neun" from 9:00 to 18:00 puts it behind "Mittag": saving sorts the list again.
    QCOMPARE(list->item(0)->text(), QStringLiteral("12:00  Mittag"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("18:00  Neun"));
    // The selection keeps its row number and does not follow the moved record, so it now stands on
    // "Mittag".
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(db_->periodic().At(1)->Time, ClockTime{1800});
}

// A reminder ended today stays ended when the texts are edited; moving the
// appointment to another time reminds again at the new time.
void PeriodicDialogTest::editingKeepsAReminderEndedToday() {
    PeriodicAppointment record = DailyAppointment(900, "Neun");
    // The three fields together describe a reminder that was armed and ended today; the day is
    // stored as well as the flag, so that RemindedOnDay can tell today from another day.
    record.Remind = 1;
    record.RemindedToday = 1;
    record.LastReminderDay = NarrowDay(TestToday);
    db_->periodic().Insert(record);
    {
        PeriodicDialog dialog(db_->periodic(), 0, nullptr);
        findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Neun, Raum 2"));
        click(dialog, 1);
    }
    const PeriodicAppointment& edited = *db_->periodic().At(0);
    QCOMPARE(edited.Title.Text(), std::string("Neun, Raum 2"));
    QCOMPARE(edited.RemindedToday, std::uint8_t{1});
    QVERIFY(RemindedOnDay(edited, TestToday));
    {
        PeriodicDialog dialog(db_->periodic(), 0, nullptr);
        findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("16:00"));
        click(dialog, 1);
    }
    // Fetched again after the save rather than reusing the earlier reference, since saving may put
    // the record elsewhere in the collection.
    const PeriodicAppointment& moved = *db_->periodic().At(0);
    // A new time sets the reminder to 16:00 and clears the flag; the change of text before it left
    // both alone.
    QCOMPARE(moved.ReminderTime, ClockTime{1600});
    QCOMPARE(moved.RemindedToday, std::uint8_t{0});
    QVERIFY(!RemindedOnDay(moved, TestToday));
}

void PeriodicDialogTest::frameCommandsAndTheWindowRow() {
    // init left the database open; it is closed so that the frame starts without one. From here on
    // the records are read through periodicAppointments().
    CloseDatabase();
    TestEnvironment& env = *db_->env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QVERIFY(frame.isCommandAvailable(Command::NewPeriodic));
    QVERIFY(frame.isCommandAvailable(Command::EditPeriodic));
    QVERIFY(frame.commandAction(Command::NewPeriodic)->isEnabled());
    frame.sendCommand(Command::OpenAppointmentWindow);
    auto* window = dynamic_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment));
    QVERIFY(window);
    // The day view with its periodic appointments.
    window->overviewBox().click();
    window->periodicBox().click();
    QVERIFY(window->periodicBox().isChecked());
    // Lets the events already queued by the two clicks run before the commands are sent.
    QTest::qWait(0);

    // Collects the title of each dialog in the order opened, which tells afterwards which dialog a
    // command led to.
    std::vector<QString> titles;
    ScopedDialogScript script([&](QDialog& dialog) {
        titles.push_back(dialog.windowTitle());
        if (dialog.windowTitle() == QStringLiteral("Periodischer Termin")) {
            findControl<DateField>(dialog, 170)->editor()->setText(QStringLiteral("1.1.2027"));
            findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("16:00"));
            findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Kaffee"));
            click(dialog, 1);
            return dialog.result();
        }
        // Any other dialog, here the list, is only noted and cancelled.
        return int(QDialog::Rejected);
    });
    frame.sendCommand(Command::NewPeriodic);
    QCOMPARE(periodicAppointments().Count(), 1);
    // One record: 6 + 418 + 1 = 425 bytes, written by the time the command returns.
    QCOMPARE(fileSize(periodicAppointments().FileName()), 6 + 418 + 1);
    // The day view shows it at once.
    QCOMPARE(window->listView().shownCodes(), (std::vector<std::int32_t>{-1}));
    frame.sendCommand(Command::EditPeriodic);
    QCOMPARE(titles.back(), QStringLiteral("Periodische Termine"));

    // "Show" on the periodic row opens its dialog.
    window->listView().highlightRow(1);
    window->selectionChanged();
    // Periodic rows carry negative codes, which is how the window tells them from ordinary
    // appointments.
    QVERIFY(window->selection() < 0);
    frame.sendCommand(Command::Show);
    QCOMPARE(titles.back(), QStringLiteral("Periodischer Termin"));
    // Three commands, three dialogs: new, list and show. None opened a second one.
    QCOMPARE(titles.size(), std::size_t{3});
}

void PeriodicDialogTest::picturesOfTheDialogs() {
    // Changes the look of the whole application and is not undone. This test is declared last, so
    // the geometry checks above have already run.
    ApplyLook(*qApp);
    // The text is split after \xDF because a hex escape takes in all hex digits that follow, and
    // the "e" of "en" is one.
    PeriodicAppointment record = DailyAppointment(830, "Teamsitzung im gro\xDF"
                                                       "en Raum");
    record.RuleKind = 1;
    record.WeekDays[1] = record.WeekDays[4] = 1;
    record.Remind = 1;
    record.Notes.Set("Protokoll reihum\r\nKaffee mitbringen");
    record.HasDocument = 1;
    record.DocumentPath.Set("/home/nutzer/Dokumente/Tagesordnung.odt");
    db_->periodic().Insert(record);
    db_->periodic().Insert(DailyAppointment(1230, "Mittagspause"));
    {
        PeriodicDialog dialog(db_->periodic(), 0, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // save() returns false when the file cannot be written, so a missing picture folder fails
        // the test.
        QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/periodic-dialog.png")));
    }
    for (int kind : {0, 1, 2}) {
        // A copy for each kind, so the record used for the other pictures keeps its weekly rule.
        PeriodicAppointment rule = record;
        rule.RuleKind = static_cast<std::int16_t>(kind);
        rule.Ordinal = 2;
        rule.MonthWeekDay = 3;
        PeriodicRuleDialog dialog(rule, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The kind's number goes into the name, giving periodic-rule-0.png to periodic-rule-2.png;
        // without it each picture would overwrite the last.
        QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/periodic-rule-%1.png").arg(kind)));
    }
    PeriodicListDialog list(db_->periodic(), nullptr);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/periodic-list.png")));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PeriodicDialogTest)
#include "PeriodicDialogTest.moc"
