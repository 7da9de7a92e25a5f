// "TERMINPRINTDLG" and the frame's appointment print command in the running
// program: the controls built for "Tag" and "Übersicht" at their places, the
// choice taken on "&Ok" and kept on "&Abbrechen"; the command starting from
// the appointment window's day (else today), the print button of the window
// reaching it, the dialog on "Tag" again each time, and printing to the
// "PDF-Datei" printer, or nothing when no file is chosen.

#include "printing/AppointmentPrintDialog.h"
#include "app/Features.h"
#include "appointments/AppointmentWindow.h"
#include "database/TableSet.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/SpeedBar.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/printing/PdfPages.h"
#include "tests/printing/PreviewScript.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The list that chooses the printout: index 0 is "Tag", index 1 is "Übersicht".
QComboBox* kindList(const QWidget& dialog) { return findControl<QComboBox>(dialog, 101); }

// Looks the control up afresh by object name and gives null if it is not there. Changing the
// printout replaces the controls, so a pointer fetched before the change must not be used after
// it.
template <typename T> T* named(const QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// The button's handlers have run when click() returns, so the result is already that of the closed
// dialog. The tests use id 1 for "&Ok" and 2 for "&Abbrechen".
int click(QDialog& dialog, int id) {
    findControl<QPushButton>(dialog, id)->click();
    return dialog.result();
}

} // namespace

class AppointmentPrintDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, even one that failed early,
    // so no open database reaches the next.
    void cleanup() { CloseDatabase(); }
    void controlsOfEachPrintout_data();
    void controlsOfEachPrintout();
    void okTakesTheControlsCancelKeepsTheChoice();
    void commandStartsFromTheWindowsDay();
    void noFileChosenPrintsNothing();
};

void AppointmentPrintDialogTest::controlsOfEachPrintout_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("boxes"); // object name:text:y
    QTest::newRow("Tag") << 0
                         << QStringList{"doneBox:&Erledigte Termine:135", "periodicBox:&Periodische Termine:165",
                                        "notesBox:&Notizen:195"};
    // The overview has a second date field at y = 135, which pushes the boxes down by 30 to 165
    // and 195. It offers no box for notes.
    QTest::newRow("Übersicht") << 1
                               << QStringList{"doneBox:&Erledigte Termine:165", "periodicBox:&Periodische Termine:195"};
}

void AppointmentPrintDialogTest::controlsOfEachPrintout() {
    QFETCH(int, kind);
    QFETCH(QStringList, boxes);
    TestEnvironment env;
    AppointmentPrintChoice choice;
    choice.mode = AppointmentPrintChoice::Overview; // opens on "Tag" all the same
    choice.firstDay = DateToDayNumber(5, 3, 2003);
    choice.lastDay = DateToDayNumber(9, 3, 2003);
    // All set, yet the boxes are expected unchecked further down: the dialog does not take these
    // flags over when it opens.
    choice.withDone = choice.withPeriodic = choice.withNotes = true;
    AppointmentPrintDialog dialog(choice);
    QCOMPARE(dialog.objectName(), QStringLiteral("TERMINPRINTDLG"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Termine drucken"));
    QComboBox* list = kindList(dialog);
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(1), QString::fromUtf8("Übersicht"));
    QCOMPARE(list->currentIndex(), 0);
    // Going to the overview first makes "Tag" a rebuilt set of controls too, not just the one the
    // dialog opened with. For kind 1 the second call changes nothing.
    list->setCurrentIndex(1);
    list->setCurrentIndex(kind);

    auto* first = named<DateField>(dialog, "firstDayField");
    QVERIFY(first);
    QCOMPARE(first->fieldText(), QStringLiteral("05.03.2003"));
    QCOMPARE(first->geometry(), QRect(90, 105, 100, 25));
    auto* last = named<DateField>(dialog, "lastDayField");
    // The field for the last day must exist for the overview and must be missing for the single
    // day.
    QCOMPARE(last != nullptr, kind == 1);
    if (last) {
        QCOMPARE(last->fieldText(), QStringLiteral("09.03.2003"));
        QCOMPARE(last->geometry(), QRect(90, 135, 100, 25));
    }
    // Only the chosen printout's controls: the others are gone.
    QCOMPARE(dialog.findChildren<QCheckBox*>().size(), boxes.size());
    // One date field for "Tag", two for the overview. findChildren also returns children still
    // waiting for deletion, so the replaced controls must have left the dialog at once.
    QCOMPARE(dialog.findChildren<DateField*>().size(), kind + 1);
    for (const QString& entry : boxes) {
        // Splits into object name, label and y; the labels therefore must not contain a colon.
        const QStringList parts = entry.split(':');
        auto* box = dialog.findChild<QCheckBox*>(parts[0]);
        QVERIFY2(box, qPrintable(parts[0]));
        QCOMPARE(box->text(), parts[1]);
        QCOMPARE(box->geometry(), QRect(30, parts[2].toInt(), 200, 25));
        QVERIFY(!box->isChecked());
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // One picture per printout, with the kind in its name, so the rows do not overwrite each
    // other.
    QVERIFY(dialog.grab().save(QStringLiteral(ORVITA_PICTURE_DIR "/TERMINPRINTDLG-%1.png").arg(kind)));
}

void AppointmentPrintDialogTest::okTakesTheControlsCancelKeepsTheChoice() {
    TestEnvironment env;
    AppointmentPrintChoice choice;
    choice.firstDay = choice.lastDay = TestToday;
    // The script reads this by reference each time it runs: the first run presses "&Abbrechen",
    // and after the change below the same steps end with "&Ok".
    int answer = QDialog::Rejected;
    QString carried;
    ScopedDialogScript script([&](QDialog& dialog) {
        kindList(dialog)->setCurrentIndex(0);
        // Ticked on "Tag" only. The switch to the overview removes the box, and the tick must not
        // turn up in the choice taken at the end.
        named<QCheckBox>(dialog, "notesBox")->setChecked(true);
        kindList(dialog)->setCurrentIndex(1);
        named<DateField>(dialog, "firstDayField")->setDate(TestToday - 3);
        // There and back again, so the date is read from a newly built field and not from the one
        // it was set in.
        kindList(dialog)->setCurrentIndex(0);
        kindList(dialog)->setCurrentIndex(1);
        carried = named<DateField>(dialog, "firstDayField")->fieldText();
        // Goes through the text editor, unlike setDate above, so the day taken on "&Ok" has to be
        // worked out from typed text.
        named<DateField>(dialog, "lastDayField")->editor()->setText(QStringLiteral("31.12.2026"));
        named<QCheckBox>(dialog, "periodicBox")->setChecked(true);
        return click(dialog, answer == QDialog::Accepted ? 1 : 2);
    });
    QVERIFY(!AppointmentPrintDialog::run(nullptr, choice));
    // The day typed stays across a change of printout.
    QCOMPARE(carried, QStringLiteral("19.12.2026"));
    // After cancelling, the choice still has its initial printout and day although the dialog
    // showed others. The cast gives both sides of the comparison the same type.
    QCOMPARE(choice.mode, std::int16_t(AppointmentPrintChoice::Day));
    QCOMPARE(choice.firstDay, TestToday);
    answer = QDialog::Accepted;
    // A new dialog from the unchanged choice; the script repeats every step, this time with "&Ok".
    QVERIFY(AppointmentPrintDialog::run(nullptr, choice));
    QCOMPARE(choice.mode, std::int16_t(AppointmentPrintChoice::Overview));
    QCOMPARE(choice.firstDay, TestToday - 3);
    QCOMPARE(choice.lastDay, DateToDayNumber(31, 12, 2026));
    QVERIFY(choice.withPeriodic);
    QVERIFY(!choice.withDone);
    QVERIFY(!choice.withNotes); // the overview prints none
}

void AppointmentPrintDialogTest::commandStartsFromTheWindowsDay() {
    TestEnvironment env;
    env.createDatabase();
    // Registers the program's real windows, so the command further down opens a true
    // AppointmentWindow.
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QVERIFY(frame.commandAction(Command::PrintAppointments)->isEnabled());
    // The time is given as year, month, day, hour and minute with two digits each: 2612241000 is
    // 24.12.2026 at 10:00.
    AppendAppointment(*appointmentTable(), "2612241000", "Bescherung");
    // One day after the end of the overview printed below, so it must not appear there.
    AppendAppointment(*appointmentTable(), "2612281000", "Nachher");
    periodicAppointments().Insert(DailyAppointment(800, "Jeden Tag"));

    // Without the window the dialog starts from today.
    QStringList firstDays;
    const std::string file = env.root + "/termine.pdf";
    int printKind = -1;
    // Serves every dialog the command opens. A preview is dealt with by PrintFromPreview; any
    // other is the print dialog, whose opening day and printout are noted before the script
    // changes them.
    ScopedDialogScript script([&](QDialog& dialog) {
        if (PrintFromPreview(dialog))
            return dialog.result();
        firstDays << named<DateField>(dialog, "firstDayField")->fieldText() + "/" +
                         QString::number(kindList(dialog)->currentIndex());
        // The starting value of -1 stands for cancelling; 0 and 1 are the printouts to choose.
        if (printKind < 0)
            return click(dialog, 2);
        kindList(dialog)->setCurrentIndex(printKind);
        if (printKind == 1)
            named<DateField>(dialog, "lastDayField")->setDate(DateToDayNumber(27, 12, 2026));
        named<QCheckBox>(dialog, "periodicBox")->setChecked(true);
        // The file must be lined up before "&Ok", because the question for it comes while the
        // command goes on from there.
        env.ui.ChooseNextFile(file);
        return click(dialog, 1);
    });
    frame.commandAction(Command::PrintAppointments)->trigger();
    // The first command was cancelled, so no PDF may exist yet.
    QVERIFY(!std::filesystem::exists(file));

    frame.sendCommand(Command::OpenAppointmentWindow);
    auto* window = dynamic_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment));
    QVERIFY(window);
    window->ShowDay(DateToDayNumber(24, 12, 2026));
    // The window's print button goes on to the command: the overview.
    printKind = 1;
    // The dialogs are answered by the script within this click, so the finished file can be read
    // straight afterwards.
    QTest::mouseClick(frame.topBar()->button(Command::Print), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(PdfInfo(file, "Title")),
             QString::fromUtf8("Terminübersicht - Do, 24.12.2026 bis So, 27.12.2026"));
    QVERIFY(ReadPdfText(file).pageText(0).find("24.12.2026 10:00 Bescherung") != std::string::npos);
    QVERIFY(ReadPdfText(file).pageText(0).find("Nachher") == std::string::npos);
    // The next command opens on "Tag" again, on the window's day.
    printKind = 0;
    // Prints to the same path again; the title checked next shows that the overview's file was
    // replaced.
    frame.commandAction(Command::PrintAppointments)->trigger();
    QCOMPARE(PdfInfo(file, "Title"), std::string("Termine - Donnerstag 24.12.2026"));
    // The daily appointment at 08:00 comes before the single one at 10:00, so both kinds are
    // merged by time.
    QCOMPARE(ReadPdfText(file).pageText(0),
             std::string("Termine - Donnerstag 24.12.2026 08:00 Jeden Tag 10:00 Bescherung"));
    // One entry for each print dialog: today for the cancelled one, the window's day for the other
    // two. The last still opens with index 0 although the overview was printed just before.
    QCOMPARE(firstDays, (QStringList{"22.12.2026/0", "24.12.2026/0", "24.12.2026/0"}));
    QVERIFY(env.ui.Messages().empty());
    // The window keeps its place.
    QCOMPARE(window->SelectedDay(), DateToDayNumber(24, 12, 2026));
}

void AppointmentPrintDialogTest::noFileChosenPrintsNothing() {
    TestEnvironment env;
    env.createDatabase();
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    // An appointment for today, so the missing PDF cannot be put down to an empty day.
    AppendAppointment(*appointmentTable(), "2612221000", "Heute");
    // "&Ok" is pressed without a file lined up beforehand, which counts as choosing none.
    ScopedDialogScript script([&](QDialog& dialog) { return click(dialog, 1); });
    frame.commandAction(Command::PrintAppointments)->trigger();
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Keine PDF-Datei gew\xE4hlt: Es wird nichts gedruckt."});
    // Searches the whole environment, as a PDF could also have been written under another name or
    // in a subdirectory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(env.root))
        QVERIFY2(entry.path().extension() != ".pdf", entry.path().c_str());
}

QTEST_MAIN(AppointmentPrintDialogTest)
#include "AppointmentPrintDialogTest.moc"
