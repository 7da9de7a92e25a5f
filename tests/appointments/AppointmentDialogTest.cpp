// The appointment dialog on a real table: filling from a record, the save
// example, the done mark, refused reminders, bad dates and times, the lead
// of stored and snoozed appointments, and the document link.

#include "appointments/AppointmentDialog.h"
#include "appointments/AppointmentFields.h"
#include "engine/BufferedFile.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"
#include "widgets/Look3D.h"
#include "widgets/TimeField.h"
#include "widgets/UiText.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

using namespace orvita;
using namespace orvita::testing;

namespace {

// What a user enters, as typed text for date and time. The tests fill it by position, so the order
// of the members matters.
struct Entry {
    QString date;
    QString time;
    int lead = 15;
    bool remind = false;
    bool done = false;
    QString text = QStringLiteral("Zahnarzt");
};

// Sets the controls by their numbers. "Done" comes after "remind" because ticking one clears the
// other; with both true, done would win. Date and time go straight into the editors, so even
// invalid text reaches the checks made on saving.
void enter(AppointmentDialog& dialog, const Entry& entry) {
    findControl<DateField>(dialog, 113)->editor()->setText(entry.date);
    findControl<TimeField>(dialog, 111)->editor()->setText(entry.time);
    findControl<LeadField>(dialog, 263)->setValue(entry.lead);
    findControl<QCheckBox>(dialog, 115)->setChecked(entry.remind);
    findControl<QCheckBox>(dialog, 120)->setChecked(entry.done);
    findControl<QLineEdit>(dialog, 110)->setText(entry.text);
}

// Clicks the button directly, without a running exec(), so the tests read the outcome from
// result(). That starts as Rejected, which therefore also means that the dialog was not accepted
// yet.
void save(AppointmentDialog& dialog) { findControl<QPushButton>(dialog, 1)->click(); }

} // namespace

class AppointmentDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A fresh table for each test and each data row, so record counts start from zero.
        db_ = std::make_unique<OpenAppointments>();
        QVERIFY(db_->opened);
    }
    void cleanup() { db_.reset(); }

    void everyNumberedControlIsThere();
    void screenReadersReadEveryFieldByItsOwnName();
    void theSaveExample();
    void doneStillComputesTheReminder();
    void aPassedReminderIsRefusedOnce();
    void thePresentMinuteMayRemind();
    void badInputIsRefusedWithAMessage_data();
    void badInputIsRefusedWithAMessage();
    void theLongestLeadIsSaved();
    void emptyDescriptionKeepsTheDialogOpen();
    void aFailedSaveIsToldWithItsReasonAndKeepsTheDialogOpen();
    void leadOfStoredAppointments_data();
    void leadOfStoredAppointments();
    void existingAppointmentIsRewrittenInPlace();
    void documentLink();
    void choosingStartsAtTheLinkedDocument();
    void pictureOfTheDialog();

private:
    std::unique_ptr<OpenAppointments> db_;
};

void AppointmentDialogTest::everyNumberedControlIsThere() {
    AppointmentRecord record;
    // The key is ten digits, year to minute with two each: 2612221445 is 22.12.2026, 14:45.
    record.Termin = "2612221445";
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Termin"));
    for (int id : {113, 111, 115, 263, 110, 120, 74, 150, 565, 562, 567, 1, 2, 704})
        QVERIFY2(findControl(dialog, id), qPrintable(QString::number(id)));
    QCOMPARE(findControl<DateField>(dialog, 113)->fieldText(), QStringLiteral("22.12.2026"));
    QCOMPARE(findControl<TimeField>(dialog, 111)->editor()->text(), QStringLiteral("14:45"));
    // The record has no reminder yet, so the lead shows its default of 15 minutes.
    QCOMPARE(findControl<LeadField>(dialog, 263)->value(), 15);
    // The link is shown here but changed through the buttons, so the field takes no typing.
    QVERIFY(!findControl<QLineEdit>(dialog, 150)->isEnabled());
}

void AppointmentDialogTest::screenReadersReadEveryFieldByItsOwnName() {
    AppointmentRecord record;
    record.Termin = "2612221445";
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    const std::pair<int, const char*> fields[] = {
        {113, "Datum:"},       {111, "Uhrzeit:"}, {263, "Minuten vor Terminbeginn"},
        {110, "Beschreibung"}, {74, "Notiz"},     {150, "Verknüpfung"}};
    // Queries the name by the accessibility interface, as a screen reader does. The names are
    // UTF-8 in the source, hence fromUtf8.
    for (const auto& [id, name] : fields) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(findControl(dialog, id));
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), QString::fromUtf8(name));
    }
}

void AppointmentDialogTest::theSaveExample() {
    // Sets the clock before the appointment, because a reminder for a time already past would be
    // refused.
    db_->env->setNow(1995, 3, 1, 12, 0);
    AppointmentRecord record;
    record.Termin = "9503011215";
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    enter(dialog, {"5.3.1995", "8:05", 15, true, false, "Zahnarzt"});
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Typed without leading zeros, stored with them: "5.3.1995" and "8:05" give 9503050805. The
    // reminder is 15 minutes earlier, at 7:50.
    QCOMPARE(record.Termin, std::string("9503050805"));
    QCOMPARE(record.Mahner, std::string("9503050750"));
    QCOMPARE(record.Status, std::int16_t{StatusReminderArmed});
    QCOMPARE(record.Text, std::string("Zahnarzt"));
    // Saving has put the number of the new record into RecordNo. Reading that record back and
    // comparing it whole shows that the table and the caller's record agree.
    QVERIFY(db_->table().GoToRecord(record.RecordNo));
    QCOMPARE(LoadAppointment(db_->table()), record);
    QVERIFY(db_->env->ui.Messages().empty());
}

void AppointmentDialogTest::doneStillComputesTheReminder() {
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    // Checking "Erledigt" unchecks "Mahnen".
    findControl<QCheckBox>(dialog, 115)->setChecked(true);
    // The two boxes exclude each other, and both directions are tried: first done clears remind,
    // then remind clears done.
    findControl<QCheckBox>(dialog, 120)->setChecked(true);
    QVERIFY(!findControl<QCheckBox>(dialog, 115)->isChecked());
    findControl<QCheckBox>(dialog, 115)->setChecked(true);
    QVERIFY(!findControl<QCheckBox>(dialog, 120)->isChecked());
    // A lead past midnight carries the reminder into the previous day.
    enter(dialog, {"6.3.2027", "0:10", 15, false, true, "Fr\xC3\xBCh"});
    save(dialog);
    QCOMPARE(record.Status, std::int16_t{StatusDone});
    QCOMPARE(record.Termin, std::string("2703060010"));
    // 0:10 less 15 minutes is 23:55 on the day before, so the day changes from 06 to 05. The
    // reminder time is stored although the reminder is not armed.
    QCOMPARE(record.Mahner, std::string("2703052355"));
}

void AppointmentDialogTest::aPassedReminderIsRefusedOnce() {
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    // The environment's clock stands at 22.12.2026, 14:30, so this appointment is one minute past.
    enter(dialog, {"22.12.2026", "14:29", 15, true, false, "Gerade vorbei"});
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(db_->table().RecordCount(), 0);
    // The literal is split because the "b" would otherwise be read as part of the hex escape.
    QCOMPARE(db_->env->messageTexts(), std::vector<std::string>{"Zeitpunkt ist schon vor\xFC"
                                                                "ber!"});
    QCOMPARE(db_->env->ui.Messages()[0].caption, std::string("ORVITA V2.0"));
    // The refusal has cleared the box, and this is why the second save below goes through: without
    // a reminder a past time is accepted.
    QVERIFY(!findControl<QCheckBox>(dialog, 115)->isChecked());
    QVERIFY(record.Termin.empty()); // the record is not touched while the dialog stays
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Open, not armed, since the box was cleared by the first attempt.
    QCOMPARE(record.Status, std::int16_t{StatusOpen});
    QCOMPARE(db_->table().RecordCount(), 1);
}

void AppointmentDialogTest::thePresentMinuteMayRemind() {
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    enter(dialog, {"22.12.2026", "14:30", 15, true, false, "Jetzt"});
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.Status, std::int16_t{StatusReminderArmed});
    // The reminder time, 14:15, is already past at 14:30, yet the save is accepted. What counts is
    // the start of the appointment: 14:29 is refused in the test before, 14:30 is not.
    QCOMPARE(record.Mahner, std::string("2612221415"));
}

void AppointmentDialogTest::badInputIsRefusedWithAMessage_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("message");
    // In a QString literal the escape is the Unicode character ü, while the messages hold it as a
    // single byte. The test therefore converts the message before comparing.
    const QString badDate = QStringLiteral("Das Datum ist ung\xFCltig!");
    QTest::newRow("month 13") << "31.13.2026"
                              << "10:00"
                              << "15" << badDate;
    QTest::newRow("31 February") << "31.2.2027"
                                 << "10:00"
                                 << "15" << badDate;
    // A valid date, but the key has two digits for the year. They cover 1960 to 2059, so 2100
    // would be stored as 00 and read back as 2000.
    QTest::newRow("year the key cannot hold")
        << "1.1.2100"
        << "10:00"
        << "15" << QStringLiteral("Termine sind nur von 1960 bis 2059 m\xF6glich!");
    QTest::newRow("25 o'clock") << "1.1.2027"
                                << "25:00"
                                << "15" << QStringLiteral("Die Uhrzeit ist ung\xFCltig!");
    // Typed, not stepped: the range holds for the keyboard too.
    QTest::newRow("a lead of 9999 minutes typed") << "1.1.2027"
                                                  << "10:00"
                                                  << "9999"
                                                  << QStringLiteral("Bitte h\xF6"
                                                                    "chstens 500 Minuten angeben!");
    // The first value above the limit; theLongestLeadIsSaved covers 500 itself.
    QTest::newRow("a lead of 501 minutes typed") << "1.1.2027"
                                                 << "10:00"
                                                 << "501"
                                                 << QStringLiteral("Bitte h\xF6"
                                                                   "chstens 500 Minuten angeben!");
}

void AppointmentDialogTest::badInputIsRefusedWithAMessage() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, lead);
    QFETCH(QString, message);
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    // Fills in a valid lead first; the row's own value is then typed over it with real keys, as
    // setValue would not test the keyboard path.
    enter(dialog, {date, time, 15, false, false, "Termin"});
    QLineEdit* leadEditor = findControl<LeadField>(dialog, 263)->findChild<QLineEdit*>();
    leadEditor->clear();
    QTest::keyClicks(leadEditor, lead);
    // The editor has to take the keys as typed. If it dropped a digit, the save would check
    // another number than the row names.
    QCOMPARE(leadEditor->text(), lead);
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(db_->table().RecordCount(), 0);
    // Exactly one message: a bad entry must not set off further complaints about the other fields.
    QCOMPARE(db_->env->messageTexts().size(), std::size_t{1});
    QCOMPARE(uiText(db_->env->messageTexts()[0]), message);
    // What was typed stays for mending.
    QCOMPARE(findControl<DateField>(dialog, 113)->fieldText(), date);
    QCOMPARE(leadEditor->text(), lead);
}

void AppointmentDialogTest::theLongestLeadIsSaved() {
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    enter(dialog, {"1.1.2027", "10:00", 15, false, false, "Termin"});
    QLineEdit* leadEditor = findControl<LeadField>(dialog, 263)->findChild<QLineEdit*>();
    leadEditor->clear();
    QTest::keyClicks(leadEditor, QStringLiteral("500"));
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // 500 minutes are 8 hours 20, so 10:00 gives a reminder at 1:40 on the same day.
    QCOMPARE(record.Mahner, std::string("2701010140"));
}

void AppointmentDialogTest::aFailedSaveIsToldWithItsReasonAndKeepsTheDialogOpen() {
    db_->env->setNow(1995, 3, 1, 12, 0);
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    enter(dialog, {"5.3.1995", "8:05", 15, false, false, "Zahnarzt"});
    // Taken before the fault, so that a half-made record left behind by the failed append would be
    // noticed.
    const std::int32_t before = db_->table().RecordCount();
    WriteFaults::Arm(1); // a full disk
    save(dialog);
    // Switched off before the checks, because a failing QCOMPARE returns at once and would leave
    // the fault armed for later tests.
    WriteFaults::Disarm();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(db_->table().RecordCount(), before);
    const auto& shown = db_->env->ui.Messages();
    QCOMPARE(shown.size(), std::size_t{1});
    // The reason follows the general sentence after CR LF, so the user learns that the disk is
    // full and not just that the save failed.
    QCOMPARE(shown[0].text, std::string("Der Termin konnte nicht gespeichert werden!\r\nGrund: kein Platz mehr auf "
                                        "dem Datentr\xE4ger."));
    QCOMPARE(shown[0].caption, std::string("Warnung!"));
    QCOMPARE(findControl<QLineEdit>(dialog, 110)->text(), QStringLiteral("Zahnarzt"));
    // The second attempt goes through the same dialog, so the failure must leave no state behind
    // that blocks or doubles the record.
    save(dialog); // with room again the same input is saved
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(db_->table().RecordCount(), before + 1);
}

void AppointmentDialogTest::emptyDescriptionKeepsTheDialogOpen() {
    AppointmentRecord record;
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    enter(dialog, {"", "", 15, false, false, ""});
    // The missing description alone stops this save: with the text filled in, the same empty date
    // and time are accepted below.
    save(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(db_->env->ui.Messages().empty());
    // Empty date and time: today at 0:00.
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Ohne Zeit"));
    save(dialog);
    // The date comes from the environment's clock, 22.12.2026, and the time is 0000 rather than
    // the present hour.
    QCOMPARE(record.Termin, std::string("2612220000"));
}

void AppointmentDialogTest::leadOfStoredAppointments_data() {
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("mahner");
    QTest::addColumn<int>("lead");
    QTest::newRow("10:00 reminded at 9:45") << "2701051000"
                                            << "2701050945" << 15;
    // The reminder was put off to 10:20, after the start at 10:00. The difference would be -20,
    // and the field shows 0 instead.
    QTest::newRow("snoozed past the start") << "2701051000"
                                            << "2701051020" << 0;
    // From 23:55 to 0:10 on the next day are 15 minutes, so the lead must be counted over the
    // change of date.
    QTest::newRow("reminded the evening before") << "2701050010"
                                                 << "2701042355" << 15;
}

void AppointmentDialogTest::leadOfStoredAppointments() {
    QFETCH(QString, termin);
    QFETCH(QString, mahner);
    QFETCH(int, lead);
    AppointmentRecord record;
    // The table is empty and has no such record; the dialog fills its fields from the record
    // handed in.
    record.RecordNo = 1;
    record.Termin = termin.toStdString();
    record.Mahner = mahner.toStdString();
    AppointmentDialog dialog(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    QCOMPARE(findControl<LeadField>(dialog, 263)->value(), lead);
}

void AppointmentDialogTest::existingAppointmentIsRewrittenInPlace() {
    // A first record in front of the edited one, so that a save to the wrong place would not go
    // unnoticed.
    AppendAppointment(db_->table(), "2612230900", "Erster");
    const std::int32_t second = AppendAppointment(db_->table(), "2612231000", "Zweiter", StatusDone, "Notiz");
    QVERIFY(db_->table().GoToRecord(second));
    AppointmentRecord record = LoadAppointment(db_->table());
    AppointmentDialog dialog(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    QVERIFY(findControl<QCheckBox>(dialog, 120)->isChecked());
    QCOMPARE(findControl<NotesEdit>(dialog, 74)->storedText(), std::string("Notiz"));
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Zweiter, verlegt"));
    findControl<TimeField>(dialog, 111)->editor()->setText(QStringLiteral("11:30"));
    save(dialog);
    // Still two records: in Existing mode the save overwrites the record named by RecordNo instead
    // of appending one.
    QCOMPARE(db_->table().RecordCount(), 2);
    QVERIFY(db_->table().GoToRecord(second));
    // Read from the table by field number, not from the caller's record, so this shows what was
    // stored.
    QCOMPARE(db_->table().FieldText(1), std::string("2612231130"));
    QCOMPARE(db_->table().FieldText(4), std::string("Zweiter, verlegt"));
    QCOMPARE(db_->table().FieldInteger(3), 1);
}

void AppointmentDialogTest::documentLink() {
    const std::string document = db_->env->root + "brief.txt";
    // The temporary stream is closed at the end of the statement, so the file exists in full
    // before the dialog looks for it.
    std::ofstream(document) << "Brief";
    AppointmentRecord record;
    record.Termin = "2701051000";
    AppointmentDialog dialog(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    // Unlinking without a document asks nothing; opening does nothing.
    findControl<QPushButton>(dialog, 562)->click();
    findControl<QPushButton>(dialog, 567)->click();
    QVERIFY(db_->env->ui.Messages().empty());
    QVERIFY(db_->env->ui.OpenedDocuments().empty());
    // A cancelled file dialog changes nothing; a chosen file is shown.
    findControl<QPushButton>(dialog, 565)->click();
    // No file was prepared for the chooser, which the test environment answers like a cancelled
    // dialog.
    QVERIFY(findControl<QLineEdit>(dialog, 150)->text().isEmpty());
    db_->env->ui.ChooseNextFile(document);
    findControl<QPushButton>(dialog, 565)->click();
    QCOMPARE(findControl<QLineEdit>(dialog, 150)->text(), QString::fromStdString(document));
    findControl<QPushButton>(dialog, 567)->click();
    // Holds just one entry, so the earlier click without a link opened nothing.
    QCOMPARE(db_->env->ui.OpenedDocuments(), std::vector<std::string>{document});
    // "No" keeps the link, "Yes" unlinks; the table sees it only by saving.
    db_->env->ui.AnswerNext(MessageAnswer::No);
    findControl<QPushButton>(dialog, 562)->click();
    QCOMPARE(findControl<QLineEdit>(dialog, 150)->text(), QString::fromStdString(document));
    QCOMPARE(db_->env->messageTexts().back(), std::string("Verkn\xFCpfung wirklich l\xF6sen?"));
    db_->env->ui.AnswerNext(MessageAnswer::Yes);
    findControl<QPushButton>(dialog, 562)->click();
    QVERIFY(findControl<QLineEdit>(dialog, 150)->text().isEmpty());
    // Linking and unlinking change the dialog alone; until the save there is no record at all.
    QCOMPARE(db_->table().RecordCount(), 0);
    // A description is needed here, since an empty one would keep the dialog open.
    findControl<QLineEdit>(dialog, 110)->setText(QStringLiteral("Brief"));
    save(dialog);
    // WithFile alone decides whether there is a link, so code that reads the record must look at
    // it before using File.
    QCOMPARE(record.WithFile, std::int16_t{0});
    QCOMPARE(record.File, document); // kept, but meaningless without WITHFILE

    // A linked file that has gone is named in a message, not handed on.
    record.WithFile = 1;
    record.File = db_->env->root + "fehlt.txt";
    AppointmentDialog again(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    findControl<QPushButton>(again, 567)->click();
    // Still the one document opened earlier, so the missing file was not passed on.
    QCOMPARE(db_->env->ui.OpenedDocuments().size(), std::size_t{1});
    QCOMPARE(db_->env->messageTexts().back(), "Das Dokument \"" + record.File + "\" ist nicht vorhanden!");
}

// The program's own directory holds no documents: the chooser starts in the
// linked document's directory, else in the home directory.
void AppointmentDialogTest::choosingStartsAtTheLinkedDocument() {
    // Both paths end with a slash because the directories asked for are compared as plain text.
    const std::string home = db_->env->root + "heim/";
    const std::string folder = db_->env->root + "Briefe/";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(folder);
    // HOME belongs to the whole process, so its value is kept and put back after the last chooser.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
    AppointmentRecord record;
    record.Termin = "2701051000";
    AppointmentDialog unlinked(record, AppointmentDialog::Mode::New, db_->table(), nullptr);
    // Each chooser is cancelled, as no file is prepared; the test is about the directory it would
    // start in.
    findControl<QPushButton>(unlinked, 565)->click();
    record.WithFile = 1;
    // The folder exists but the letter in it does not. The directory alone is enough to start
    // there.
    record.File = folder + "brief.txt";
    AppointmentDialog linked(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    findControl<QPushButton>(linked, 565)->click();
    record.File = db_->env->root + "weg/brief.txt"; // its directory has gone
    AppointmentDialog gone(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    findControl<QPushButton>(gone, 565)->click();
    // Restored before the comparison, which returns at once on a failure and would leave later
    // tests with the test's directory.
    qputenv("HOME", previousHome);
    // In order of the three dialogs: home without a link, the folder of the linked file, and home
    // again where that folder is gone.
    QCOMPARE(db_->env->ui.FileStartDirectories(), (std::vector<std::string>{home, folder, home}));
}

void AppointmentDialogTest::pictureOfTheDialog() {
    // Done only in this test, the one that makes a picture; the others do not depend on the look.
    ApplyLook(*qApp);
    AppointmentRecord record;
    record.Termin = "2612231000";
    // 9:45 for a start at 10:00, so the picture shows a lead of 15 minutes.
    record.Mahner = "2612230945";
    record.Status = StatusReminderArmed;
    record.Text = "Besprechung mit M\xFCller";
    record.Info = "Unterlagen mitbringen\r\nRaum 3";
    record.WithFile = 1;
    record.File = "/home/nutzer/Dokumente/Angebot.odt";
    AppointmentDialog dialog(record, AppointmentDialog::Mode::Existing, db_->table(), nullptr);
    dialog.show();
    // Waits until the window is on screen, so that the layout is finished when the picture is
    // taken.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/appointment-dialog.png")));
}

QTEST_MAIN(AppointmentDialogTest)
#include "AppointmentDialogTest.moc"
