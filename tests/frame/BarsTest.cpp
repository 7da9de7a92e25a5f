// Speed bars, status line and the look of the frame, offscreen.

#include "addresses/AddressBook.h"
#include "app/Features.h"
#include "database/TableSet.h"
#include "frame/BarButton.h"
#include "frame/CommandHints.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "frame/SpeedBar.h"
#include "frame/StatusWindow.h"
#include "tests/frame/FrameTestSupport.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <algorithm>

using namespace orvita;
using namespace orvita::testing;

namespace {

const char* const FooterPrefix = "ORVITA V 2.0";

// Returns what the status line displays at the moment, be it a hint or the idle footer, so a test
// can tell a restored footer by its prefix.
QString shown(MainFrame& frame) { return frame.statusWindow()->shownText(); }

} // namespace

// The slots share no frame or settings object: each one makes its own, so they can run singly or
// in another order. Qt Test finds them as private slots through the meta-object, hence Q_OBJECT
// here and the moc include at the end.
class BarsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The look applies to the whole application,
    // and the pixel and size checks below are made under it.
    void initTestCase() { ApplyLook(*qApp); }
    void barsHoldTheirButtonsInOrder();
    void menuHasEveryItemWithHint();
    void menuItemHintInTheStatusLine();
    void pressedButtonShowsItsHintUntilReleased();
    void everyButtonTellsItsHintWithoutBeingPressed();
    void printHintComesFromTheActiveWindow();
    void windowListEntriesUnderFenster();
    void footerTextIsCutAfterEightyCharacters();
    void buttonStatesFollowTheActiveWindow();
    void dateDisplayHidesWhenTheBarIsNarrow();
    void topBarOffAndSwitchedOnInTheDialog();
    void sideBarSwitchedOffAndOn();
    void frameWithBothBarsLooksTidy();
    void commandsWithoutTheirPartsAreDisabled();
    void disabledButtonsDrawTheirPictureGreyed();
};

void BarsTest::barsHoldTheirButtonsInOrder() {
    // Declared before the frame so that it outlives it: locals are destroyed in reverse order. The
    // other tests keep the same order.
    TestEnvironment env;
    MainFrame frame;
    // Collects the command numbers in the order the bar returns its buttons. Comparing whole
    // vectors makes a missing, extra or swapped button fail alike.
    auto commands = [](SpeedBar* bar) {
        std::vector<int> list;
        for (BarButton* b : bar->buttons())
            list.push_back(b->command());
        return list;
    };
    QCOMPARE(commands(frame.topBar()),
             (std::vector<int>{704, 587, 694, 562, 564, 561, 722, 566, 747, 557, 558, 597, 559, 560}));
    QCOMPARE(commands(frame.sideBar()), (std::vector<int>{403, 402, 591, 684, 690, 695, 696, 697, 698, 699}));
    // Positions as the bars lay them out: 3 pixels apart across, 2 down,
    // spaces of 20 (and 60 at the top of the side bar).
    QCOMPARE(frame.topBar()->button(704)->pos(), QPoint(2, 4));
    // The first button starts at 2 and takes 35 pixels plus the 3 between buttons, so the second
    // starts at 2 + 38 = 40.
    QCOMPARE(frame.topBar()->button(587)->pos(), QPoint(40, 4));
    QCOMPARE(frame.topBar()->button(587)->size(), QSize(40, 35));
    // Fourth button: 38 for 704, 43 for the wider 587 (40 + 3), 38 for 694, then a space of 20,
    // which puts it at x = 141.
    QCOMPARE(frame.topBar()->button(562)->pos(), QPoint(2 + 38 + 43 + 38 + 20, 4));
    QCOMPARE(frame.sideBar()->button(403)->pos(), QPoint(4, 60));
    QCOMPARE(frame.sideBar()->button(402)->pos(), QPoint(4, 97));
    // Three buttons of 35 pixels with 2 below each make 3 * 37 = 111; with the 60 at the top and a
    // space of 20 the fourth starts at y = 191.
    QCOMPARE(frame.sideBar()->button(684)->pos(), QPoint(4, 60 + 3 * 37 + 20));
    // 4 pixels above the button, 35 for the button and 2 below it give 41. The test that switches
    // the top bar on relies on the same height.
    QCOMPARE(frame.topBar()->sizeHint().height(), 41);
    QCOMPARE(frame.sideBar()->sizeHint().width(), 41);
    // Every button has a picture of its own.
    QImage first = frame.topBar()->button(557)->grab().toImage();
    // One pair stands for the rest here: the pictures of 557 and 560 are compared, so two other
    // buttons sharing a picture would not be noticed.
    QImage last = frame.topBar()->button(560)->grab().toImage();
    QVERIFY(first != last);
    QVERIFY(frame.rightStrip());
    // The strip's first action carries a widget, and its width of 20 is what keeps the MDI area
    // off the right edge.
    QCOMPARE(frame.rightStrip()->widgetForAction(frame.rightStrip()->actions().front())->width(), 20);
}

void BarsTest::menuHasEveryItemWithHint() {
    TestEnvironment env;
    MainFrame frame;
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{"&Datensatz", "&Adressen", "&Termine", "&Optionen", "&Fenster", "&Hilfe"}));
    // One expected menu entry. The text keeps its ampersand but leaves out the key, and both
    // strings are UTF-8, converted when compared.
    struct Expect {
        int command;
        const char* text;
        const char* hint;
    };
    // Entries checked word for word. The blank at the end of the hint for 684 and the double blank
    // in the one for 690 belong to the expected text, so tidying them up makes the comparison
    // fail.
    const Expect items[] = {
        {561, "&Neu", "Erstellt einen neuen Datensatz"},
        {562, "&L\u00f6schen", "L\u00f6scht den aktuellen Datensatz"},
        {559, "N\u00e4chs&ter", "Bl\u00e4ttert in der Liste vorw\u00e4rts"},
        {24340, "Programm &beenden", "Beendet das Programm"},
        {684, "Aus&w\u00e4hlen", "Kennzeichnet Adressen nach verschiedenen Kriterien als markiert "},
        {690, "Serienbr&iefsteuerdatei erstellen", "Erstellt eine Steuerdatei  f\u00fcr Serienbriefe"},
        {726, "&Warnung vor L\u00f6schen", "Warnt, bevor ein Termin gel\u00f6scht wird"},
        {703, "&Fusszeilentext", "Legt den Standardtext f\u00fcr die Fusszeile fest"},
        {24337, "&\u00dcberlappend", "Ordnet alle Fenster \u00fcberlappend an"},
        {301, "&\u00dcber ORVITA", "Informationen \u00fcber das Programm"},
    };
    for (const Expect& e : items) {
        QAction* action = frame.commandAction(e.command);
        // Stops with the command's number before the pointer is used, so a missing entry is named
        // instead of crashing the test.
        QVERIFY2(action, qPrintable(QString::number(e.command)));
        // After a tab the key that reaches it, if any.
        QCOMPARE(action->text().section(u'\t', 0, 0), QString::fromUtf8(e.text));
        QCOMPARE(action->statusTip(), QString::fromUtf8(e.hint));
    }
    // The wider, looser check: for these commands the wording is not compared, but each must have
    // a menu action with some hint. A command added to the menu has to be added here by hand to be
    // covered.
    const std::vector<int> all = {561, 576, 694, 564, 562, 585, 586, 557, 558, 559,   560,   24340, 403, 720, 713,
                                  612, 684, 691, 722, 690, 685, 677, 693, 717, 718,   569,   566,   591, 724, 725,
                                  726, 727, 203, 712, 703, 689, 681, 700, 601, 24336, 24337, 24335, 607, 704, 301};
    for (int command : all) {
        QAction* action = frame.commandAction(command);
        QVERIFY2(action && !action->statusTip().isEmpty(), qPrintable(QString::number(command)));
        // For a command in this set the action must be off; the comparison after it then demands
        // that isCommandAvailable() says the same. For the others that comparison ties the menu's
        // state to the frame's answer, whichever it is.
        if (MainFrame::unavailableCommands().count(command))
            QVERIFY(!action->isEnabled());
        QCOMPARE(action->isEnabled(), frame.isCommandAvailable(command));
    }
    // These two are switches, so their entries must be able to carry a check mark.
    QVERIFY(frame.commandAction(607)->isCheckable());
    QVERIFY(frame.commandAction(726)->isCheckable());
}

void BarsTest::menuItemHintInTheStatusLine() {
    TestEnvironment env;
    MainFrame frame;
    frame.show();
    // The popup is opened from a real window, so the test waits until the window system has
    // exposed it.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(shown(frame).startsWith(FooterPrefix));
    QAction* action = frame.commandAction(Command::DataDirectory);
    // Opened from the menu bar, as the user does, so the hint reaches the frame.
    auto* menu = qobject_cast<QMenu*>(action->parent());
    // The action's parent is expected to be the popup holding it. Were it something else, the cast
    // would give null and the test would end here, not in the calls below.
    QVERIFY(menu);
    frame.menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    // Highlights the entry without triggering it: the hint must appear while the user is still
    // choosing, and no dialog opens.
    menu->setActiveAction(action);
    QTRY_COMPARE(shown(frame), QStringLiteral("Legt das Verzeichnis fest, in dem sich Ihre Daten befinden"));
    menu->hide();
    // Closing the popup with nothing chosen has to bring the footer back; a hint left standing
    // would fail here.
    QTRY_VERIFY(shown(frame).startsWith(FooterPrefix));
}

void BarsTest::pressedButtonShowsItsHintUntilReleased() {
    TestEnvironment env;
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    BarButton* copy = frame.topBar()->button(Command::Copy);
    // Press and release are sent separately because the hint exists just between the two. The text
    // is compared without polling, so the hint has to be set during the press itself.
    QTest::mousePress(copy, Qt::LeftButton);
    QCOMPARE(shown(frame), QStringLiteral("Kopiert die aktuelle Adresse in die Zwischenablage"));
    QTest::mouseRelease(copy, Qt::LeftButton);
    QVERIFY(shown(frame).startsWith(FooterPrefix));
}

void BarsTest::everyButtonTellsItsHintWithoutBeingPressed() {
    TestEnvironment env;
    MainFrame frame;
    // Counted so that the loop cannot pass by visiting nothing: 14 buttons of the top bar and 10
    // of the side bar must add up to 24.
    int buttons = 0;
    for (SpeedBar* bar : {frame.topBar(), frame.sideBar()})
        for (BarButton* button : bar->buttons()) {
            ++buttons;
            // The hint is read from the accessible name, where it stands without a key, so it can
            // be compared exactly; the tooltip may go on after the hint.
            const QString hint = button->accessibleName();
            QVERIFY2(!hint.isEmpty(), qPrintable(QString::number(button->command())));
            // Print is left out because its hint depends on the active window, which
            // printHintComesFromTheActiveWindow() covers. The others take theirs from the fixed
            // table behind CommandHint().
            if (button->command() != Command::Print)
                QCOMPARE(hint, uiText(CommandHint(button->command())));
            QVERIFY(button->toolTip().startsWith(hint));
        }
    QCOMPARE(buttons, 24);
    // The native spelling of a key differs between platforms, so the expected text is built by Qt
    // instead of being written out.
    const QString ctrlN = QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
    QCOMPARE(frame.topBar()->button(Command::New)->toolTip(),
             QStringLiteral("Erstellt einen neuen Datensatz (") + ctrlN + u')');
    // A command without a key: the tooltip is the hint alone, with no empty parentheses after it.
    QCOMPARE(frame.topBar()->button(Command::Copy)->toolTip(),
             QStringLiteral("Kopiert die aktuelle Adresse in die Zwischenablage"));
}

void BarsTest::printHintComesFromTheActiveWindow() {
    StartedFrame started;
    MainFrame& frame = started.frame;
    TestChild* list = started.child(ChildKind::AddressList);
    QVERIFY(list);
    list->printHint = "Druckt einen Briefumschlag mit der hervorgehobenen Adresse";
    frame.sendCommand(Command::OpenAppointmentWindow);
    started.child(ChildKind::Appointment)->printHint = "Druckt eine Liste der Termine aus";
    // With two windows open, going back one and forward one ends at the appointment window again.
    // The detour matters: the window is activated anew after its hint was set.
    frame.mdiArea()->activatePreviousSubWindow();
    frame.mdiArea()->activateNextSubWindow();
    // The hint its press shows and the command it sends follow the active
    // window.
    BarButton* print = frame.topBar()->button(Command::Print);
    QVERIFY(print->isEnabled());
    // The bar's signals are emitted directly, which tests the hint apart from the command;
    // barCommand() below then tests the sending without a mouse.
    emit frame.topBar()->pressed(Command::Print);
    QCOMPARE(shown(frame), QStringLiteral("Druckt eine Liste der Termine aus"));
    emit frame.topBar()->released(Command::Print);
    frame.barCommand(Command::Print);
    QCOMPARE(started.child(ChildKind::Appointment)->commands, std::vector<int>{Command::Print});
    // The list is already open, so this command activates it instead of opening a second one, and
    // the same button must now speak for the list.
    frame.sendCommand(Command::OpenAddressList);
    emit frame.topBar()->pressed(Command::Print);
    QCOMPARE(shown(frame), QStringLiteral("Druckt einen Briefumschlag mit der hervorgehobenen Adresse"));
    emit frame.topBar()->released(Command::Print);
    QVERIFY(shown(frame).startsWith(FooterPrefix));
    QVERIFY(
        print->toolTip().startsWith(QStringLiteral("Druckt einen Briefumschlag mit der hervorgehobenen Adresse (")));
    // The tooltip adds the key in parentheses after the hint; the accessible name must stay the
    // bare hint, and both must have followed the change of window.
    QCOMPARE(print->accessibleName(), QStringLiteral("Druckt einen Briefumschlag mit der hervorgehobenen Adresse"));
}

void BarsTest::windowListEntriesUnderFenster() {
    StartedFrame started;
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAppointmentWindow);
    // Reaches the popup through one of its fixed entries, then confirms it is the fifth menu of
    // the bar, index 4, which is Fenster.
    QMenu* windows = qobject_cast<QMenu*>(frame.commandAction(Command::FullScreenMode)->parent());
    QCOMPARE(frame.menuBar()->actions().at(4)->menu(), windows);
    // A real opening emits this just before the popup appears. Emitting it by hand lets the
    // entries be read without showing the menu.
    emit windows->aboutToShow();
    QStringList entries;
    // Window entries are told from the fixed ones by the number in their data, which must lie
    // within the range, both ends included.
    for (QAction* action : windows->actions())
        if (action->data().toInt() >= Command::FirstWindowListEntry &&
            action->data().toInt() <= Command::LastWindowListEntry) {
            entries << action->text();
            QCOMPARE(action->statusTip(), QStringLiteral("Wechselt das aktive Fenster!"));
            // Only the active window carries a check mark; the others show
            // no empty box either.
            const bool active = action->text().endsWith(QStringLiteral("Termine"));
            QCOMPARE(action->isChecked(), active);
            QCOMPARE(action->isCheckable(), active);
        }
    // Entries are numbered from 1 in the order the windows were opened, the digit being the Alt
    // key of its entry.
    QCOMPARE(entries, (QStringList{"&1 Adressenliste", "&2 Termine"}));
    windows->grab().save(QStringLiteral(ORVITA_FRAME_PICTURE).replace(".png", "-window-menu.png"));
    // Choosing an entry activates its window.
    for (QAction* action : windows->actions())
        if (action->text() == QStringLiteral("&1 Adressenliste"))
            action->trigger();
    // The appointment window was opened last and was active, so the list can be active here just
    // because its entry was triggered.
    QCOMPARE(frame.activeChild(), started.child(ChildKind::AddressList));
}

void BarsTest::footerTextIsCutAfterEightyCharacters() {
    TestEnvironment env;
    const std::string longText(79, 'x');
    // Stores 79 + 2 = 81 characters, one over the limit, so the idle text must lose the z and keep
    // the y as its 80th. Written before the frame exists because the frame takes the footer over
    // when it is built.
    SettingsFile::WriteString("OPTIONEN", "FUSSZEILENTEXT", longText + "yz");
    MainFrame frame;
    QCOMPARE(frame.statusWindow()->idleText(), QString::fromStdString(longText + "y"));
    // A hint goes through the same limit as the footer: of 90 characters 80 remain.
    frame.statusWindow()->setHint(std::string(90, 'h'));
    QCOMPARE(shown(frame).size(), 80);
}

void BarsTest::buttonStatesFollowTheActiveWindow() {
    StartedFrame started;
    MainFrame& frame = started.frame;
    TestChild* list = started.child(ChildKind::AddressList);
    list->enable = {694, 722, 695, 696, 697, 698, 699};
    frame.sendCommand(Command::OpenAppointmentWindow);
    TestChild* appointments = started.child(ChildKind::Appointment);
    appointments->disable = {694, 722, 695, 696, 697, 698, 699};
    // The disable list was filled after the window had opened and activated, too late for that
    // first activation. Leaving and returning makes the frame apply it.
    frame.mdiArea()->activatePreviousSubWindow();
    frame.mdiArea()->activateNextSubWindow();
    QCOMPARE(frame.activeChild(), appointments);
    for (int command : {695, 699})
        QVERIFY(!frame.sideBar()->button(command)->isEnabled());
    QVERIFY(!frame.topBar()->button(694)->isEnabled());
    // A disabled button does not react.
    QTest::mouseClick(frame.sideBar()->button(697), Qt::LeftButton);
    QVERIFY(appointments->commands.empty());

    frame.sendCommand(Command::OpenAddressList);
    QCOMPARE(frame.activeChild(), list);
    QVERIFY(frame.sideBar()->button(697)->isEnabled());
    QTest::mouseClick(frame.sideBar()->button(697), Qt::LeftButton);
    // Exactly one entry: the click made while the button was disabled reached neither the
    // appointment window nor this list.
    QCOMPARE(list->commands, std::vector<int>{697});
    // Buttons of dialogs that are not built yet stay disabled.
    for (int command : MainFrame::unavailableCommands())
        for (SpeedBar* bar : {frame.sideBar(), frame.topBar()})
            if (bar->button(command)) {
                // Asks for the button to be switched on, as an active window would. For a command
                // in this set the frame must refuse, or the button would lead nowhere.
                frame.enableButton(command);
                QVERIFY2(!bar->button(command)->isEnabled(), qPrintable(QString::number(command)));
            }
}

void BarsTest::dateDisplayHidesWhenTheBarIsNarrow() {
    TestEnvironment env;
    MainFrame frame;
    // Starts wide enough for the date to fit, so that the hiding later is caused by the resize and
    // not by the starting size.
    frame.resize(1000, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    SpeedBar* bar = frame.topBar();
    QLineEdit* display = findControl<QLineEdit>(*bar, Command::DateDisplay);
    QVERIFY(display);
    QTRY_VERIFY(display->isVisible());
    // The display hangs on the right edge of the bar: it starts 175 before it and is 145 wide,
    // which leaves 30 pixels free.
    QCOMPARE(display->geometry(), QRect(bar->width() - 175, 10, 145, 25));
    // 150 pixels or less right of the last button: hidden.
    frame.resize(frame.width() - (bar->width() - bar->nextX()) + 150, 600);
    // The resize takes off the room now free to the right of the buttons and adds 150: with 400
    // free the frame shrinks by 250. The layout follows later, so this polls, and it proves the
    // bar is exactly at the limit before visibility is checked.
    QTRY_COMPARE(bar->width() - bar->nextX(), 150);
    QVERIFY(!display->isVisible());
    // One pixel more makes 151, the smallest room at which the date shows. Together with the check
    // above this pins the limit from both sides.
    frame.resize(frame.width() + 1, 600);
    QTRY_VERIFY(display->isVisible());
    // At the frame's smallest width the bars stay, their last buttons cut off.
    frame.resize(450, 300);
    QTRY_COMPARE(frame.width(), 450);
    QVERIFY(bar->isVisible());
    QVERIFY(frame.sideBar()->isVisible());
    QVERIFY(!display->isVisible());
}

void BarsTest::topBarOffAndSwitchedOnInTheDialog() {
    TestEnvironment env;
    // Has to be stored before the frame is built; a running frame rereads its bar settings when it
    // is told to, as sideBarSwitchedOffAndOn() shows.
    SettingsFile::WriteInt("OPTIONEN", "SPEEDBAR", 0);
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(!frame.topBar());
    // The MDI area starts right under the menu.
    QTRY_COMPARE(frame.mdiArea()->geometry().top(), frame.menuBar()->geometry().bottom() + 1);

    bool seen = false;
    // Must exist before the command is triggered, since the dialog is answered while trigger() is
    // still running. The value returned becomes the dialog's result, so no click on OK is needed.
    ScopedDialogScript script([&seen](QDialog& dialog) {
        auto* top = findControl<QCheckBox>(dialog, 109);
        auto* side = findControl<QCheckBox>(dialog, 101);
        seen = top && side && !top->isChecked() && side->isChecked();
        top->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
    frame.commandAction(Command::ScreenOptions)->trigger();
    QVERIFY(seen);
    // The default of -1 could not come from the dialog, so reading 1 proves that the key was
    // really written.
    QCOMPARE(SettingsFile::ReadInt("OPTIONEN", "SPEEDBAR", -1), std::int16_t{1});
    QCOMPARE(SettingsFile::ReadInt("OPTIONEN", "SIDEBAR", -1), std::int16_t{1});
    QVERIFY(frame.topBar());
    QTRY_VERIFY(frame.topBar()->isVisible());
    // The new bar shows the date at once, not only from the next tick.
    QCOMPARE(findControl<QLineEdit>(*frame.topBar(), Command::DateDisplay)->text(),
             QStringLiteral("Di, 22.12.2026  14:30"));
    // The MDI area must have made room for the bar, which is 41 pixels high. Polled because the
    // layout moves it later.
    QTRY_VERIFY(frame.mdiArea()->geometry().top() >= frame.menuBar()->geometry().bottom() + 41);
}

void BarsTest::sideBarSwitchedOffAndOn() {
    TestEnvironment env;
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    SettingsFile::WriteInt("OPTIONEN", "SIDEBAR", 0);
    // Writing the setting alone changes nothing on screen; this command makes the frame read it
    // and remove or rebuild the bar.
    frame.sendCommand(Command::BarSettingsChanged);
    QVERIFY(!frame.sideBar());
    // The strip on the right belongs to the side bar and has to come and go with it.
    QVERIFY(!frame.rightStrip());
    QTRY_COMPARE(frame.mdiArea()->geometry().left(), 0);
    SettingsFile::WriteInt("OPTIONEN", "SIDEBAR", 1);
    frame.sendCommand(Command::BarSettingsChanged);
    QVERIFY(frame.sideBar());
    QVERIFY(frame.rightStrip());
    QTRY_VERIFY(frame.sideBar()->isVisible());
    // Top bar, side bar and right strip. findChildren() also finds hidden toolbars, so a bar
    // merely hidden when switched off, and then built a second time, would raise the count.
    QCOMPARE(frame.findChildren<QToolBar*>().size(), 3);
}

void BarsTest::frameWithBothBarsLooksTidy() {
    TestEnvironment env;
    env.createDatabase();
    env.setNow(1995, 12, 12, 20, 22);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures, .size = {1000, 700}});
    MainFrame& frame = started.frame;
    AddressTable& table = *addressTable();
    // The umlauts are single bytes, FC and F6, not UTF-8 pairs, as the table's text fields hold
    // them.
    const char* names[][3] = {{"Albers", "Hamburg", "040 123456"},
                              {"Berger", "M\xFCnchen", "089 654321"},
                              {"Meier", "K\xF6ln", "0221 998877"}};
    for (const auto& name : names) {
        table.ClearBuffer();
        table.SetFieldString(table.FieldNumber("NAME1"), name[0]);
        table.SetFieldString(table.FieldNumber("ORT"), name[1]);
        table.SetFieldString(table.FieldNumber("TEL1"), name[2]);
        // The number follows the record count, which grows with each Append(), so the three
        // records get consecutive numbers.
        table.SetFieldString(table.FieldNumber("NUMMER"), std::to_string(table.RecordCount() + 1));
        QVERIFY(table.Append());
    }
    // The records went straight into the table, past the open list, so the windows are told to
    // read again before the picture is taken.
    frame.sendCommand(Command::RereadRecords);
    QVERIFY(frame.childWindow(ChildKind::AddressList));
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();
    const QImage picture = frame.grab().toImage();
    const QString path = QStringLiteral(ORVITA_FRAME_PICTURE);
    QVERIFY(picture.save(path));
    // The bars are light grey.
    const QPoint inBar = frame.topBar()->mapTo(&frame, QPoint(frame.topBar()->nextX() + 5, 2));
    // The point lies 5 pixels past the last button and 2 below the bar's top edge, above where the
    // buttons begin, so it hits bare background.
    QCOMPARE(picture.pixelColor(inBar), LightGrey);
}

// A frame without an appointment window keeps its command off until one is
// registered, and the commands of parts not in the program yet stay off,
// menu item and bar button alike.
void BarsTest::commandsWithoutTheirPartsAreDisabled() {
    // Just the address book is registered: the frame knows no window for the appointment kind,
    // which is the situation under test.
    StartedFrame started({.testChildren = false, .registerWindows = RegisterAddressBook});
    MainFrame& frame = started.frame;
    std::vector<int> commands(MainFrame::unavailableCommands().begin(), MainFrame::unavailableCommands().end());
    // Added by hand because this command is not unavailable for good: it is off for want of a
    // registered window and comes on further down.
    commands.push_back(Command::OpenAppointmentWindow);
    for (int command : commands) {
        QVERIFY2(!frame.isCommandAvailable(command), qPrintable(QString::number(command)));
        // Not each command has a menu entry or a button in both bars, so the checks apply where
        // one exists.
        if (QAction* action = frame.commandAction(command))
            QVERIFY2(!action->isEnabled(), qPrintable(QString::number(command)));
        for (SpeedBar* bar : {frame.sideBar(), frame.topBar()})
            if (bar->button(command))
                QVERIFY2(!bar->button(command)->isEnabled(), qPrintable(QString::number(command)));
    }
    // The active list turning its buttons on leaves it off.
    frame.enableButton(Command::OpenAppointmentWindow);
    QVERIFY(!frame.sideBar()->button(Command::OpenAppointmentWindow)->isEnabled());
    QTest::mouseClick(frame.sideBar()->button(Command::OpenAppointmentWindow), Qt::LeftButton);
    frame.sendCommand(Command::OpenAppointmentWindow);
    // Neither the click nor the command sent directly may open anything; the one window is the
    // address list.
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);

    // A window registered for the kind brings its command with it.
    TestChildren children(frame);
    // Registering the windows must update menu and bar by itself: nothing else is called on the
    // frame in between.
    QVERIFY(frame.commandAction(Command::OpenAppointmentWindow)->isEnabled());
    QVERIFY(frame.sideBar()->button(Command::OpenAppointmentWindow)->isEnabled());
    frame.sendCommand(Command::OpenAppointmentWindow);
    QVERIFY(frame.childWindow(ChildKind::Appointment));
}

void BarsTest::disabledButtonsDrawTheirPictureGreyed() {
    StartedFrame started({.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.sideBar()->grab().save(QStringLiteral(ORVITA_FRAME_PICTURE).replace(".png", "-sidebar.png"));
    frame.topBar()->grab().save(QStringLiteral(ORVITA_FRAME_PICTURE).replace(".png", "-topbar.png"));
    // Counts pixels whose largest and smallest colour channels differ by more than 24. Pure red
    // differs by 255 and counts; 200, 190, 180 differs by 20 and does not; a true grey differs by
    // 0.
    auto colourful = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
            }
        return count;
    };
    // Counts exact matches and skips 2 pixels along each edge. For the 27 by 27 cut used below,
    // that leaves 23 by 23, from 6 to 28 in the button's own coordinates, clear of its raised
    // border.
    auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    for (int command : {Command::OpenAppointmentWindow, Command::First, Command::Query, Command::SyncNow}) {
        // Takes the button from whichever bar has it, the side bar first.
        BarButton* button =
            frame.sideBar()->button(command) ? frame.sideBar()->button(command) : frame.topBar()->button(command);
        QVERIFY(button);
        // Set on the button itself, past the frame's rules, so both states can be drawn even for a
        // command the frame keeps off.
        button->setEnabled(true);
        const QImage enabled = button->grab().toImage();
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        const QString name = QString::number(command);
        // Makes sure the picture has colour to begin with; otherwise the check for grey below
        // would prove nothing.
        QVERIFY2(colourful(enabled) > 10, qPrintable(name));
        // Grey only, the pictogram embossed: white light below and right
        // of the dark grey shape inside the face.
        QVERIFY2(colourful(disabled) == 0, qPrintable(name));
        // White and dark grey are both demanded: a picture merely painted grey would pass the
        // colour check but lack the light edge.
        QVERIFY2(count(disabled.copy(4, 4, 27, 27), QColor(Qt::white)) > 10, qPrintable(name));
        QVERIFY2(count(disabled.copy(4, 4, 27, 27), QColor(128, 128, 128)) > 10, qPrintable(name));
    }
}

QTEST_MAIN(BarsTest)
#include "BarsTest.moc"
