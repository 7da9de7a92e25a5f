// Dialing as the user reaches it in the whole program: the dial command of
// the address list and of the entry window opens the dial dialog on the
// current address, its number goes out on the configured device (a
// pseudo-terminal here), "Modem" in the settings menu runs "MODEMDLG", and
// without a database the dial dialog stays shut.

#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "app/Features.h"
#include "database/AddressTable.h"
#include "database/TableSet.h"
#include "dialing/DialDialog.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "frame/SpeedBar.h"
#include "tests/dialing/PseudoModem.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

QString field(const QWidget& dialog, int id) { return findControl<QLineEdit>(dialog, id)->text(); }

void activate(MainFrame& frame, MdiChild* child) {
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
}

// Adam has no telephone; Berta's number is typed the way people do.
void storeAddresses(TestEnvironment& env) {
    env.createDatabase();
    QVERIFY(OpenDatabase());
    for (const AddressRecord& address :
         {ListAddress(1, "Adam", "", "50667", "K\xF6ln", ""),
          ListAddress(2, "Berta", "Beispiel GmbH", "70173", "Stuttgart", "0711 / 12 34-56")}) {
        addressTable()->ClearBuffer();
        StoreAddress(address, *addressTable());
        QVERIFY(addressTable()->Append());
    }
    CloseDatabase();
}

} // namespace

class DialingFromAddressesTest : public QObject {
    Q_OBJECT
private slots:
    void listAndEntryWindowDialTheCurrentAddress();
    void dialDialogNeedsTheDatabase();
    void modemMenuItemRunsTheModemDialog();
    void everyPhoneFieldDialsWhatItShows();
};

void DialingFromAddressesTest::listAndEntryWindowDialTheCurrentAddress() {
    TestEnvironment env;
    storeAddresses(env);
    PseudoModem modem;
    modem.connectAs(3);
    SettingsFile::WriteString("MODEM", "Waehlverfahren", "ATDT");
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    QVERIFY(frame.commandAction(Command::Dial)->isEnabled());
    QVERIFY(frame.topBar()->button(Command::Dial)->isEnabled());

    // From the list: the highlighted address.
    list->listView().moveBy(TableView::First);
    list->listView().highlightRow(2);
    QCOMPARE(list->listView().highlightedNumber(), 2);
    frame.commandAction(Command::Dial)->trigger();
    DialDialog* dialog = DialDialog::instance();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(field(*dialog, 101), QStringLiteral("Berta"));
    QCOMPARE(field(*dialog, 102), QStringLiteral("Beispiel GmbH"));
    QCOMPARE(field(*dialog, 106), QStringLiteral("0711 / 12 34-56"));
    // Filling never dials.
    QCOMPARE(modem.received(), std::string());
    QTest::mouseClick(findControl<QPushButton>(*dialog, 566), Qt::LeftButton);
    QCOMPARE(modem.received(), "ATQ0V1E1S0=0\r\nATDT0711123456\r\n");

    // From the entry window, by its bar button: the address it shows; the
    // same dialog takes it, and the dial still active is hung up first.
    QVERIFY(list->handleCommand(Command::Show));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QTRY_COMPARE(window->record().Nummer, 2);
    list->listView().highlightRow(1);
    QVERIFY(list->handleCommand(Command::Show));
    QTRY_COMPARE(window->record().Nummer, 1);
    activate(frame, window);
    QCOMPARE(frame.activeChild(), window);
    QTest::mouseClick(frame.topBar()->button(Command::Dial), Qt::LeftButton);
    QCOMPARE(DialDialog::instance(), dialog);
    QCOMPARE(field(*dialog, 101), QStringLiteral("Adam"));
    QCOMPARE(field(*dialog, 102), QString());
    QCOMPARE(field(*dialog, 106), QString());
    // Adam has no telephone number: nothing is dialled, the dial before
    // stays, and the user is told.
    QTest::mouseClick(findControl<QPushButton>(*dialog, 566), Qt::LeftButton);
    QCOMPARE(modem.received(), std::string());
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Die Telefonnummer enth\xE4lt keine Ziffern!"});

    // A new address has no number to hand over: the fields stay.
    QVERIFY(window->handleCommand(Command::New));
    QTRY_VERIFY(window->isNew());
    QVERIFY(window->handleCommand(Command::Dial));
    QCOMPARE(field(*dialog, 101), QStringLiteral("Adam"));

    // The program ends: the line is hung up and the speed-dial list kept.
    frame.closeAllChildWindows();
    frame.close();
    delete dialog;
    QCOMPARE(modem.received(), std::string("ATH\r\n"));
    QCOMPARE(SettingsFile::ReadInt("KURZWAHL", "FELD", -1), 1);
    QCOMPARE(SettingsFile::ReadString("KURZWAHL", "FELD0", "", 100), std::string("Berta     0711 / 12 34-56"));
}

void DialingFromAddressesTest::dialDialogNeedsTheDatabase() {
    TestEnvironment env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    QVERIFY(!started.frame.databaseOpen());
    started.frame.sendCommand(Command::OpenDialDialog);
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Zuerst die Datenbank anlegen!"});
    QCOMPARE(DialDialog::instance(), nullptr);
    // An address number with no dialog open goes nowhere.
    started.frame.sendCommand(Command::HandOverAddress, 1);
    QCOMPARE(DialDialog::instance(), nullptr);
}

void DialingFromAddressesTest::modemMenuItemRunsTheModemDialog() {
    TestEnvironment env;
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    QAction* item = started.frame.commandAction(Command::ModemOptions);
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    QString title;
    ScopedDialogScript script([&](QDialog& dialog) {
        title = dialog.windowTitle();
        findControl<QComboBox>(dialog, 101)->setCurrentIndex(5);
        return static_cast<int>(QDialog::Accepted);
    });
    item->trigger();
    QCOMPARE(title, QStringLiteral("Modem Einstellungen"));
    QCOMPARE(SettingsFile::ReadInt("MODEM", "COMPORT", -1), 5);
    QCOMPARE(SettingsFile::ReadString("MODEM", "Waehlverfahren", "", 20), std::string("ATDP"));
}

// TEL1..TEL4 each offer the dial in their context menu; the dial dialog
// takes the number as the form shows it, saved or not.
void DialingFromAddressesTest::everyPhoneFieldDialsWhatItShows() {
    TestEnvironment env;
    storeAddresses(env);
    PseudoModem modem;
    modem.connectAs(1);
    SettingsFile::WriteString("MODEM", "INITSTRING", "");
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.openChildWindow(ChildKind::Address);
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("NAME1"));
    auto* tel3 = window->findChild<QLineEdit*>(QStringLiteral("TEL3"));
    QVERIFY(name && tel3);
    name->setText(QStringLiteral("Carla"));
    tel3->setText(QStringLiteral("+49 (0)89 / 55 66"));
    emit tel3->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* dial = menu->findChild<QAction*>(QStringLiteral("dialThisNumber"));
    QVERIFY(dial && dial->isEnabled());
    dial->trigger();
    menu->close();
    DialDialog* dialog = DialDialog::instance();
    QVERIFY(dialog);
    QCOMPARE(field(*dialog, 101), QStringLiteral("Carla"));
    QCOMPARE(field(*dialog, 106), QStringLiteral("+49 (0)89 / 55 66"));
    QTest::mouseClick(findControl<QPushButton>(*dialog, 566), Qt::LeftButton);
    QCOMPARE(modem.received(), std::string("ATDP0895566\r\n"));
    // An empty field offers nothing to dial.
    auto* tel4 = window->findChild<QLineEdit*>(QStringLiteral("TEL4"));
    emit tel4->customContextMenuRequested(QPoint(5, 5));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("dialThisNumber"))->isEnabled());
    menu->close();
    delete dialog;
}

QTEST_MAIN(DialingFromAddressesTest)
#include "DialingFromAddressesTest.moc"
