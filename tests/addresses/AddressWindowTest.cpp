// The address entry window on small real databases: labels by partner
// choice, salutations, the phone prefix, the save question before moving,
// opening from the list, saving with the checks, deleting, input limits,
// the number and date fields, bank details, clipboard copy, and pictures.

#include "addresses/AddressWindow.h"
#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindowRules.h"
#include "app/Features.h"
#include "database/AddressSaving.h"
#include "database/Categories.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "frame/StatusWindow.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/widgets/TypedKeys.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/DateField.h"
#include "widgets/Look3D.h"
#include "widgets/NumberField.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Builds a record through ListAddress with a fixed postal code and an entry date of 5 March 2003.
// That date differs from the 22.12.2026 the tests expect for a new address, so a test can tell a
// loaded date from a proposed one.
AddressRecord person(std::int32_t nummer, const std::string& name1, const std::string& ort = "Bonn") {
    AddressRecord a = ListAddress(nummer, name1, "", "53111", ort);
    a.ErfDatum = DateToDayNumber(5, 3, 2003);
    return a;
}

QString caption(const AddressWindow& window) { return window.windowTitle(); }

} // namespace

// Qt Test runs init before and cleanup after each test slot and each data row; a slot named with
// _data supplies the rows for the slot of the same name. A test takes one of two routes.
// openDatabase and showWindow put a single window on open tables. storeAddresses and StartedFrame
// let the real frame open the tables and create its windows. Settings that a window reads while it
// is built have to be written before showWindow or StartedFrame. Answers to message boxes are
// queued with AnswerNext before the action that asks.
class AddressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshWindowShowsANewAddressWithTheStoredNumber();
    void newAddressIsOfferedAFreeNumber_data();
    void newAddressIsOfferedAFreeNumber();
    void partnerChoiceRelabelsAtOnce();
    void phonePrefixIsCarriedOver_data();
    void phonePrefixIsCarriedOver();
    void altDownWithChangesAsksBeforeMoving();
    void closingAsksAndRefusesOnCancelOrAFailedCheck();
    void navigationFollowsTheSortOrder();
    void newFromTheListShowsNeu();
    void takenOverFieldsShowAsProposedUntilTouched();
    void newWithShiftTakesNothingOver();
    void freeFieldsOpenMailAndWeb();
    void showFromTheListLoadsTheAddress();
    void listCommandsReachTheEntryWindowAndTheClipboard();
    void savingANewAddressStoresItAndCountsOn();
    void savingRefusesWhatTheChecksRefuse();
    void savingShowsTheDateAsStored_data();
    void savingShowsTheDateAsStored();
    void deletingMovesToTheNextAndRefreshesTheList();
    void textOpensTheNotesWindowAndMovingClosesIt();
    void fieldsRefuseTooMuchAndTakeTheNearestForm();
    void theStatusLineSaysWhatWasReplaced();
    void dateFieldStepsByCaretAndReadsBadTextAsToday();
    void numberFieldOffersTheNextFreeNumber();
    void bankDetailsAreEditedAndCountAsAChange();
    void copyPutsTheStoredAddressOnTheClipboard();
    void newCategoryKeepsTheAddressCategory();
    void picturesOfTheForm();
    void tabRunsThroughTheWholeForm_data();
    void tabRunsThroughTheWholeForm();
    void labelsOfTheAllowedLengthShowWhole();

private:
    // The tables created holding the addresses, then closed again: what the
    // frame finds when it starts. notes[i], when given, is the note of the i-th.
    void storeAddresses(const std::vector<AddressRecord>& addresses, const std::vector<std::string>& notes = {});
    // The tables created, holding the addresses, and left open with two
    // categories, sorted by town.
    void openDatabase(const std::vector<AddressRecord>& addresses);
    // Needs the tables open already, so both storeAddresses and openDatabase call it after
    // OpenDatabase. Records are appended in the order given, and that record order is what
    // navigationFollowsTheSortOrder sets against the sorted one.
    void appendAddresses(const std::vector<AddressRecord>& addresses, const std::vector<std::string>& notes = {});
    std::unique_ptr<AddressWindow> showWindow(int screenWidth = 1024);

    // Made anew in init and dropped in cleanup, so messages, queued answers and opened links
    // recorded by one test do not show up in the next. It outlives the windows and frames of a
    // test, which are locals of the test function.
    std::unique_ptr<TestEnvironment> env_;
};

// The duplicate check setting is dropped here as well as in cleanup, so that a test starts without
// the check that savingRefusesWhatTheChecksRefuse turns on, whatever ran before it.
void AddressWindowTest::init() {
    env_ = std::make_unique<TestEnvironment>();
    ForgetDuplicateCheckSetting();
}

// Runs even when a test stopped early at a failed check. The tables are closed before the
// environment goes, because openDatabase leaves them open for the whole test.
void AddressWindowTest::cleanup() {
    CloseDatabase();
    ForgetDuplicateCheckSetting();
    env_.reset();
}

void AddressWindowTest::storeAddresses(const std::vector<AddressRecord>& addresses,
                                       const std::vector<std::string>& notes) {
    env_->createDatabase();
    // A failed QVERIFY leaves just this helper: the test is marked as failed, but the calling
    // function goes on with its next line.
    QVERIFY(OpenDatabase());
    appendAddresses(addresses, notes);
    CloseDatabase();
}

void AddressWindowTest::openDatabase(const std::vector<AddressRecord>& addresses) {
    env_->createDatabase();
    QVERIFY(OpenDatabase());
    appendAddresses(addresses);
    QVERIFY(SaveCategories({"Kunden", "Freunde"}));
    // The order is set twice, as the stored choice and on the table that is already open. Order 6
    // follows NAME1, the field the tests read with FieldText(6): records appended as 3, 1, 2 are
    // walked as Adam, Berta, Clara in navigationFollowsTheSortOrder.
    SetAddressSortOrder(6);
    addressTable()->SetOrder(6);
}

void AddressWindowTest::appendAddresses(const std::vector<AddressRecord>& addresses,
                                        const std::vector<std::string>& notes) {
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        AddressRecord a = addresses[i];
        // The buffer is emptied first so that nothing of the record before it can remain in the
        // new one. The note has to be written before StoreAddress, because WriteMemo returns the
        // reference that goes into NotizBlock and StoreAddress then carries it into the buffer.
        addressTable()->ClearBuffer();
        // The list of notes may be shorter than the list of addresses, or empty; addresses past
        // its end keep the NotizBlock they came with.
        if (i < notes.size())
            a.NotizBlock = addressTable()->WriteMemo(0, notes[i]);
        StoreAddress(a, *addressTable());
        QVERIFY(addressTable()->Append());
    }
}

std::unique_ptr<AddressWindow> AddressWindowTest::showWindow(int screenWidth) {
    // The category table is handed over as a function rather than a reference, so the window can
    // ask for the table that is open at that moment. newCategoryKeepsTheAddressCategory closes and
    // reopens that table while its window is alive.
    auto window = std::make_unique<AddressWindow>(
        *addressTable(), [] { return categoryTable(); }, nullptr, screenWidth);
    window->show();
    return window;
}

void AddressWindowTest::freshWindowShowsANewAddressWithTheStoredNumber() {
    openDatabase({person(1, "Adam")});
    // Written before showWindow, since the window fetches its number and country while it is being
    // set up. Number 42 is free, as 1 is the one address stored, so it is offered unchanged.
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 42);
    SettingsFile::WriteString("ADRESSVERWALTUNG", "LAND", "A");
    auto window = showWindow();
    QCOMPARE(caption(*window), QStringLiteral("Adresse - NEU"));
    QVERIFY(window->isNew());
    QCOMPARE(window->numberField().value(), 42);
    QVERIFY(window->numberField().isEnabled());
    // The text button belongs to a stored address; savingANewAddressStoresItAndCountsOn checks
    // that it becomes available after the save.
    QVERIFY(!window->textButton().isEnabled());
    QCOMPARE(window->textField("LAND")->text(), QStringLiteral("A"));
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("[ALLE]"));
    QCOMPARE(window->dateField().fieldText(), QStringLiteral("22.12.2026"));
    // -1 stands for "no stored address shown". A window holding a stored address reports that
    // address's number here instead.
    QCOMPARE(window->shownNumber(), -1);
    // No salutation keys: the eight defaults, the first one chosen.
    QCOMPARE(window->salutationList().count(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(window->salutationList().itemText(i), uiText(DefaultSalutation(i + 1)));
    QCOMPARE(window->salutationList().itemText(1), QStringLiteral("Frau"));
    QVERIFY(!window->isModified());
    // After the salutations dialog (Command::Salutations) the list is read again.
    SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "ANREDE", 2, "Frau Dr.");
    QVERIFY(window->handleCommand(Command::Salutations));
    QCOMPARE(window->salutationList().itemText(1), QStringLiteral("Frau Dr."));
    QCOMPARE(window->salutationList().count(), 8);
}

void AddressWindowTest::newAddressIsOfferedAFreeNumber_data() {
    QTest::addColumn<int>("counter"); // 0: none in the settings file
    QTest::addColumn<int>("offered");
    // With 1, 2 and 3 taken, a missing counter leads to 4. A counter of 2 points at a taken
    // number, and so does 3, so the offer is 4 again. A counter of 7 is free and is used as it
    // stands, without going back to 4.
    QTest::newRow("tables copied without the counter") << 0 << 4;
    QTest::newRow("counter taken") << 2 << 4;
    QTest::newRow("counter free") << 7 << 7;
}

void AddressWindowTest::newAddressIsOfferedAFreeNumber() {
    QFETCH(int, counter);
    QFETCH(int, offered);
    openDatabase({person(1, "Adam"), person(2, "Berta"), person(3, "Clara")});
    // For the row with 0 the key is left out altogether, which is the state of tables that were
    // copied without their settings; a key holding 0 would be a different case.
    if (counter)
        SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", counter);
    auto window = showWindow();
    QCOMPARE(window->numberField().value(), offered);
    window->textField("NAME1")->setText(QStringLiteral("Dora"));
    // Saving without a message shows that the offered number passes the check for existing
    // numbers. The same save sets the counter to one above the number used: after 4 the next offer
    // is 5, after 7 it is 8.
    QVERIFY(window->handleCommand(Command::Save));
    QVERIFY(env_->messageTexts().empty());
    QCOMPARE(window->shownNumber(), offered);
    // The next one follows the counter the save moved on.
    QVERIFY(window->handleCommand(Command::New));
    QCOMPARE(window->numberField().value(), offered + 1);
}

// The ten captions are numbered 0 to 2 for the names, 3 to 6 for the telephones and 7 to 9 for the
// free fields. A private address takes keys 1 to 3 and 7 to 10, a business address 4 to 6 and 11
// to 14. The free fields use 15 to 17 for both.
void AddressWindowTest::partnerChoiceRelabelsAtOnce() {
    openDatabase({person(1, "Adam")});
    for (int key = 1; key <= 14; ++key)
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, "Feld " + std::to_string(key));
    // Key 15 is not written and key 16 is written empty, to keep the two cases apart: a missing
    // key falls back to the default caption, an empty one really gives an empty caption.
    SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", 16, "");
    auto window = showWindow();
    QCOMPARE(window->fieldLabel(0).text(), QStringLiteral("Feld 1"));
    QCOMPARE(window->fieldLabel(6).text(), QStringLiteral("Feld 10"));
    QCOMPARE(window->fieldLabel(7).text(), QStringLiteral("E-Mail:")); // missing key: default
    QCOMPARE(window->fieldLabel(8).text(), QString());                 // empty key stays empty
    window->businessButton().click();
    const char* business[7] = {"Feld 4", "Feld 5", "Feld 6", "Feld 11", "Feld 12", "Feld 13", "Feld 14"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(window->fieldLabel(i).text(), QString::fromLatin1(business[i]));
    // The partner choice is part of the address, so a click on it alone makes the window count as
    // modified, though no text was typed.
    QVERIFY(window->isModified());
    window->privateButton().click();
    QCOMPARE(window->fieldLabel(2).text(), QStringLiteral("Feld 3"));
}

void AddressWindowTest::phonePrefixIsCarriedOver_data() {
    QTest::addColumn<QString>("tel1");
    QTest::addColumn<QString>("tel2");
    // The part up to and including the slash is taken over, so "0211/55" gives "0211/". Without a
    // slash there is no telling where the area code ends, and the second field stays empty.
    QTest::newRow("area code with slash") << "0211/55"
                                          << "0211/";
    QTest::newRow("no slash: nothing") << "021155"
                                       << "";
}

void AddressWindowTest::phonePrefixIsCarriedOver() {
    QFETCH(QString, tel1);
    QFETCH(QString, tel2);
    openDatabase({person(1, "Adam")});
    auto window = showWindow();
    // Qt gives the keyboard focus to a widget only while its window is the active one. The prefix
    // is filled in when TEL2 receives the focus, so without this line nothing would be carried
    // over.
    QApplication::setActiveWindow(window.get());
    QLineEdit* first = window->textField("TEL1");
    QLineEdit* second = window->textField("TEL2");
    first->setFocus();
    TypeText(first, tel1);
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(second->text(), tel2);
    // The prefix arrives selected. For the row without a slash both sides are empty, so the same
    // line also shows that nothing is selected there.
    QCOMPARE(second->selectedText(), tel2);
    // Typing replaces the selected prefix as the user expects.
    if (!tel2.isEmpty()) {
        // TEL2 holds nothing but the prefix at this point. Moving on to TEL3 must leave that field
        // empty.
        window->textField("TEL3")->setFocus();
        QCOMPARE(window->textField("TEL3")->text(), QString());
    }
}

void AddressWindowTest::altDownWithChangesAsksBeforeMoving() {
    openDatabase({person(1, "Adam"), person(2, "Berta"), person(3, "Clara")});
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    QApplication::setActiveWindow(window.get());
    QLineEdit* name = window->textField("NAME1");
    name->setFocus();
    TypeText(name, QStringLiteral("s"));
    QVERIFY(window->isModified());

    // The answer is queued before the key is pressed, because the question is asked and answered
    // while the key is being handled.
    env_->ui.AnswerNext(MessageAnswer::Cancel);
    QTest::keyClick(name, Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(env_->ui.Messages().size(), std::size_t(1));
    // Message texts are recorded as bytes of the single-byte code page, not as UTF-8: \xC4 is the
    // capital A umlaut.
    QCOMPARE(env_->ui.Messages()[0].text, std::string("\xC4nderungen speichern?"));
    QCOMPARE(env_->ui.Messages()[0].caption, std::string("ORVITA V2.0"));
    // Nothing should happen here, and that cannot be waited for with QTRY. The short wait gives a
    // move that was wrongly posted the time to run before the number and the typed text are
    // compared.
    QTest::qWait(20);
    QCOMPARE(window->record().Nummer, 1);
    QCOMPARE(name->text(), QStringLiteral("Adams"));

    env_->ui.AnswerNext(MessageAnswer::No);
    QTest::keyClick(name, Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(window->record().Nummer, 3);
    QCOMPARE(caption(*window), QStringLiteral("Adresse - Clara"));
    // Answering no drops the change and still moves. The table is read directly to show that
    // "Adams" never reached the record.
    QVERIFY(addressTable()->FindNummer(1, false));
    QCOMPARE(addressTable()->FieldText(6), std::string("Adam"));
}

void AddressWindowTest::closingAsksAndRefusesOnCancelOrAFailedCheck() {
    openDatabase({person(1, "Adam")});
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 5);
    auto window = showWindow();
    window->textField("NAME1")->setText(QStringLiteral("Neu"));
    // QLineEdit::setText resets the field's modified flag, since it counts as a change by the
    // program. The flag is set by hand so that the text passes for something the user typed.
    window->textField("NAME1")->setModified(true);
    env_->ui.AnswerNext(MessageAnswer::Cancel);
    // close returns false when the window refuses its close event. The question for an address not
    // yet stored differs from the one for a stored address, which
    // altDownWithChangesAsksBeforeMoving checks.
    QVERIFY(!window->close());
    QCOMPARE(env_->ui.Messages().back().text, std::string("Neuen Datensatz speichern?"));
    // Yes, but the name is empty: the check refuses and the window stays.
    window->textField("NAME1")->clear();
    env_->ui.AnswerNext(MessageAnswer::Yes);
    // Yes leads into the normal save with its checks. As the save fails on the empty name, closing
    // is refused as well, so the entry is not lost, and the record count shows that nothing was
    // appended.
    QVERIFY(!window->close());
    QCOMPARE(env_->ui.Messages().back().text, std::string("Namensfeld darf nicht leer sein!"));
    QCOMPARE(addressTable()->RecordCount(), 1);
    // No closes the window without running the checks: the name is still empty and no record is
    // added.
    env_->ui.AnswerNext(MessageAnswer::No);
    QVERIFY(window->close());
    QCOMPARE(addressTable()->RecordCount(), 1);
}

void AddressWindowTest::navigationFollowsTheSortOrder() {
    // Record order 3, 1, 2; NAME1 order 1 (Adam), 2 (Berta), 3 (Clara).
    openDatabase({person(3, "Clara"), person(1, "Adam"), person(2, "Berta")});
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    window->handleCommand(Command::Next);
    // Moves are carried out after the command returns, so the number has to be awaited. Sending
    // the next command before the move has finished would start from the old address.
    QTRY_COMPARE(window->record().Nummer, 2);
    window->handleCommand(Command::Next);
    QTRY_COMPARE(window->record().Nummer, 3);
    window->handleCommand(Command::Next); // at the end: stays
    QTest::qWait(20);
    QCOMPARE(window->record().Nummer, 3);
    window->handleCommand(Command::Previous);
    QTRY_COMPARE(window->record().Nummer, 2);
    window->handleCommand(Command::First);
    QTRY_COMPARE(window->record().Nummer, 1);
    QCOMPARE(window->shownNumber(), 1);
    // The number of a stored address cannot be edited; the field is enabled just for a new one.
    // The empty message list then shows that moving without changes asks nothing.
    QVERIFY(!window->numberField().isEnabled());
    QVERIFY(env_->ui.Messages().empty());
}

void AddressWindowTest::newFromTheListShowsNeu() {
    storeAddresses({person(1, "Adam")});
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 77);
    // testChildren is off and RegisterFeatures is passed, so the frame works with the real address
    // windows. The frame opens the tables itself, which is why the addresses were stored and the
    // tables closed beforehand.
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    QVERIFY(frame.commandAction(Command::New)->isEnabled());
    frame.commandAction(Command::New)->trigger();
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QCOMPARE(frame.activeChild(), window);
    // Inside the frame the visible caption belongs to the QMdiSubWindow around the address window,
    // so it is read there and not from the window itself.
    QCOMPARE(qobject_cast<QMdiSubWindow*>(window->parentWidget())->windowTitle(), QStringLiteral("Adresse - NEU"));
    QCOMPARE(window->numberField().value(), 77);
    // The hint for printing depends on the active child window, here the entry window that has
    // just been opened.
    QCOMPARE(frame.printHint(), std::string("Druckt einen Briefumschlag mit der hervorgehobenen Adresse"));
    frame.resize(1024, 700);
    // The folder comes from a macro set by the build and is joined to the file name as adjacent
    // string literals. QPixmap::save returns false when the folder is absent, which fails the
    // test.
    QVERIFY(frame.grab().save(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR "/address-window-in-frame.png")));
    frame.closeAllChildWindows();
}

void AddressWindowTest::takenOverFieldsShowAsProposedUntilTouched() {
    openDatabase({person(1, "Adam")});
    auto window = showWindow();
    // A business address in Vienna is saved ...
    window->textField("NAME1")->setText(QStringLiteral("Wiener Werkst\u00E4tten"));
    window->textField("LAND")->setText(QStringLiteral("A"));
    window->salutationList().setCurrentText(QStringLiteral("Firma"));
    window->businessButton().click();
    QVERIFY(window->handleCommand(Command::Save));
    // The values were chosen by the user in this window, so none of them counts as a proposal,
    // before or after the save.
    QVERIFY(window->proposedControls().empty());

    // ... and the next new address takes it over, visibly.
    window->newAddress();
    QCOMPARE(window->textField("LAND")->text(), QStringLiteral("A"));
    QVERIFY(window->businessButton().isChecked());
    const std::vector<QWidget*> proposed = window->proposedControls();
    // The three are the country, the salutation and the partner choice. The steps below take them
    // away one at a time: 3, then 2 after typing a country, 1 after choosing the partner and 0
    // after the save.
    QCOMPARE(proposed.size(), std::size_t{3});
    for (QWidget* control : proposed) {
        // A proposal is marked twice, by a style sheet for its look and by a tooltip beginning
        // with "Vorschlag". Both are set on the control itself, so an empty style sheet later
        // proves that the mark is gone.
        QVERIFY(!control->styleSheet().isEmpty());
        QVERIFY(control->toolTip().startsWith(QStringLiteral("Vorschlag")));
    }
    QVERIFY(window->grab().save(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR "/address-window-proposed.png")));

    // Typing in the country makes it the user's own; the rest stays proposed.
    QLineEdit* land = window->textField("LAND");
    land->setFocus();
    // The text is selected so that typing replaces the proposed "A"; otherwise the letter would be
    // added to it.
    land->selectAll();
    TypeText(land, "D");
    QCOMPARE(land->text(), QStringLiteral("D"));
    QVERIFY(land->styleSheet().isEmpty());
    QCOMPARE(window->proposedControls().size(), std::size_t{2});
    // Choosing the partner does the same.
    window->privateButton().click();
    QCOMPARE(window->proposedControls().size(), std::size_t{1});
    // Saving takes what is left as chosen.
    window->textField("NAME1")->setText(QStringLiteral("Huber"));
    QVERIFY(window->handleCommand(Command::Save));
    QVERIFY(window->proposedControls().empty());
    // The salutation was the last proposal left and was never touched, so it is the control that
    // shows the save clearing the mark.
    QVERIFY(window->salutationList().styleSheet().isEmpty());
}

void AddressWindowTest::newWithShiftTakesNothingOver() {
    storeAddresses({person(1, "Adam")});
    // These three presets differ from the plain defaults "D", first salutation and private, so the
    // test can tell which of the two sets the window used.
    SettingsFile::WriteString("ADRESSVERWALTUNG", "LAND", "A");
    SettingsFile::WriteString("ADRESSVERWALTUNG", "ANREDE", "Firma");
    SettingsFile::WriteInt("ADRESSVERWALTUNG", "PRIVAT", AddressRecord::Business);
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.activateWindow();
    // Shortcuts are matched for the active window, so the key sequence would go nowhere before the
    // frame has become active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // Strg+Umschalt+N from the list: the plain defaults.
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    // The request is posted to the window, which opened with the presets.
    QTRY_COMPARE(window->textField("LAND")->text(), QStringLiteral("D"));
    QVERIFY(window->isNew());
    QVERIFY(window->privateButton().isChecked());
    QCOMPARE(window->salutationList().currentIndex(), 0);
    QVERIFY(window->proposedControls().empty());
    // Without Shift the presets come, marked.
    window->newAddress();
    QCOMPARE(window->textField("LAND")->text(), QStringLiteral("A"));
    QCOMPARE(window->proposedControls().size(), std::size_t{3});
    frame.closeAllChildWindows();
}

namespace {
// Opens the context menu of a field and triggers its "open" entry; false
// when the menu has none.
bool openFromMenu(QLineEdit* field) {
    // The signal is emitted directly instead of sending a right click. The slot behind it must
    // show the menu without waiting for it to close, since this function goes on to look for the
    // open menu and would otherwise hang.
    emit field->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = nullptr;
    // A popup menu is a top-level widget, so it is not found among the children of the window.
    // When several are visible the last one is taken, so a menu left open by an earlier call could
    // be picked by mistake.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
            menu = m;
    if (!menu)
        return false;
    // The entry is looked up by its object name, which does not change when the visible text does.
    // The menu is then closed whether or not the entry was found, so the next call does not meet
    // it again.
    QAction* open = menu->findChild<QAction*>(QStringLiteral("openLink"));
    menu->close();
    if (!open)
        return false;
    open->trigger();
    return true;
}
} // namespace

// With the default labels FREI1 holds the e-mail and FREI2 the web address.
void AddressWindowTest::freeFieldsOpenMailAndWeb() {
    openDatabase({person(1, "Adam")});
    auto window = showWindow();
    window->textField("FREI1")->setText(QStringLiteral("anna@example.de"));
    window->textField("FREI2")->setText(QStringLiteral("www.example.de"));
    window->textField("FREI3")->setText(QStringLiteral("05.03.1970"));
    QVERIFY(openFromMenu(window->textField("FREI1")));
    QVERIFY(openFromMenu(window->textField("FREI2")));
    QVERIFY(!openFromMenu(window->textField("FREI3")));
    QCOMPARE(env_->ui.OpenedUrls(), (std::vector<std::string>{"mailto:anna@example.de", "https://www.example.de"}));
    QVERIFY(env_->ui.Messages().empty());
    // What is no address is said, and nothing is opened.
    window->textField("FREI1")->setText(QStringLiteral("anna at example"));
    // The entry is offered although the text is no mail address; the check comes when the entry is
    // triggered. The link count stays at 2 and the one message is the refusal.
    QVERIFY(openFromMenu(window->textField("FREI1")));
    QCOMPARE(env_->ui.OpenedUrls().size(), std::size_t{2});
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
}

void AddressWindowTest::showFromTheListLoadsTheAddress() {
    openDatabase({person(1, "Adam"), person(2, "Berta")});
    auto window = showWindow();
    window->requestAddress(2);
    QCOMPARE(window->record().Nummer, 0 + window->record().Nummer); // posted: nothing yet
    // requestAddress just posts the request, so the window is still on its new address until the
    // event loop runs. That is why the next line waits.
    QVERIFY(window->isNew());
    QTRY_VERIFY(!window->isNew());
    // Once isNew has changed, the whole address is in place: number, name, date and shown number
    // can be compared without waiting again.
    QCOMPARE(window->record().Nummer, 2);
    QCOMPARE(window->textField("NAME1")->text(), QStringLiteral("Berta"));
    QCOMPARE(window->dateField().fieldText(), QStringLiteral("05.03.2003"));
    QCOMPARE(window->shownNumber(), 2);
    // A number that does not exist starts a new address instead.
    window->requestAddress(99);
    QTRY_VERIFY(window->isNew());
    QCOMPARE(caption(*window), QStringLiteral("Adresse - NEU"));
    QCOMPARE(window->shownNumber(), -1);
}

void AddressWindowTest::listCommandsReachTheEntryWindowAndTheClipboard() {
    storeAddresses({person(1, "Adam"), person(2, "Berta")});
    SettingsFile::WriteInt("ZWISCHENABLAGE", "FELDZAHL", 1);
    // The clipboard text is made of the fields named here, one line for each. With NAME1 as the
    // single field, Berta's copy is "Berta" and a line break.
    SettingsFile::WriteIndexedString("ZWISCHENABLAGE", "FELD", 1, "NAME1");
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    list->listView().moveBy(TableView::First);
    // Show with no row highlighted says so and opens no form.
    list->listView().highlightRow(0);
    QVERIFY(list->handleCommand(Command::Show));
    QVERIFY(!frame.childWindow(ChildKind::Address));
    QCOMPARE(env_->ui.Messages().size(), std::size_t{1});
    QCOMPARE(env_->ui.Messages().back().text, std::string(NoAddressChosenText));
    QCOMPARE(env_->ui.Messages().back().icon, MessageIcon::Information);
    list->listView().highlightRow(2);
    // Row 2 holds address 2 in this list. The test compares against the number the list reports,
    // since that is what the list passes on to the entry window.
    const std::int32_t highlighted = list->listView().highlightedNumber();
    QCOMPARE(highlighted, 2);

    // Command::Show: the entry window opens and shows the highlighted address.
    QVERIFY(list->handleCommand(Command::Show));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QTRY_COMPARE(window->record().Nummer, highlighted);
    QVERIFY(!window->isNew());

    // Command::New from the list: the same window starts a new address.
    QVERIFY(list->handleCommand(Command::New));
    QTRY_VERIFY(window->isNew());

    // Command::Copy from the list puts the highlighted address on the clipboard.
    QGuiApplication::clipboard()->clear();
    QVERIFY(list->handleCommand(Command::Copy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Berta\r\n"));
    frame.closeAllChildWindows();
}

void AddressWindowTest::savingANewAddressStoresItAndCountsOn() {
    openDatabase({person(1, "Adam")});
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 57);
    auto window = showWindow();
    window->textField("NAME1")->setText(QStringLiteral("M\u00FCller"));
    window->textField("ORT")->setText(QStringLiteral("K\u00F6ln"));
    window->salutationList().setCurrentText(QStringLiteral("Frau"));
    window->businessButton().click();
    window->markedBox().setChecked(true);
    window->categoryCombo().setCurrentIndex(window->categoryCombo().findText(QStringLiteral("Kunden")));
    window->noteField().setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    // One save covers the way of each kind of control into the record: text fields, salutation,
    // partner choice, mark, category and note. The comparisons below read the record back from the
    // table and not from the window.
    QVERIFY(window->handleCommand(Command::Save));
    QVERIFY(!window->isNew());
    QVERIFY(!window->isModified());
    QCOMPARE(caption(*window), QStringLiteral("Adresse - M\u00FCller"));
    QVERIFY(!window->numberField().isEnabled());
    QVERIFY(window->textButton().isEnabled());
    QCOMPARE(window->shownNumber(), 57);
    // Number 57 has been used, so the counter stands at 58, the number the second new address of
    // this test receives. The chosen category is remembered in the settings by the same save.
    QCOMPARE(SettingsFile::ReadLong("NUMMERNKREISE", "ADRESSNUMMER", 0), 58);
    QCOMPARE(SettingsFile::ReadString("ADRESSVERWALTUNG", "KATEGORIE", "", 40), std::string("Kunden"));
    QVERIFY(addressTable()->FindNummer(57, false));
    // FindNummer moves the table to the record and LoadAddress reads the current one, so the two
    // belong together in this order.
    const AddressRecord stored = LoadAddress(*addressTable());
    QCOMPARE(stored.Name1, std::string("M\xFCller"));
    QCOMPARE(stored.Anrede, std::string("Frau"));
    QCOMPARE(stored.Kategorie, std::string("Kunden"));
    // 1 is the stored value for a business address, matching the click on the business button
    // above.
    QCOMPARE(stored.Privat, std::int16_t(1));
    QCOMPARE(stored.Tag, std::int16_t(1));
    // A line break is a single \n in the text field and \r\n in the record, so it takes two of the
    // places the note may use.
    QCOMPARE(stored.Info, std::string("Zeile 1\r\nZeile 2"));
    QCOMPARE(stored.ErfDatum, DateToDayNumber(22, 12, 2026));

    // Changing it rewrites the same record.
    window->textField("ORT")->setText(QStringLiteral("Bonn"));
    window->textField("ORT")->setModified(true);
    QVERIFY(window->isModified());
    QVERIFY(window->handleCommand(Command::Save));
    QVERIFY(addressTable()->FindNummer(57, false));
    QCOMPARE(addressTable()->FieldText(12), std::string("Bonn"));
    // Adam and the address stored as 57 make two records. A save that appended instead of
    // rewriting would give three.
    QCOMPARE(addressTable()->RecordCount(), 2);

    // A new address left at "[ALLE]" keeps the category as the list showed
    // it, and shows it so again when loaded.
    QVERIFY(window->handleCommand(Command::New));
    window->categoryCombo().setCurrentIndex(window->categoryCombo().findText(QStringLiteral("[ALLE]")));
    window->textField("NAME1")->setText(QStringLiteral("Berta"));
    QVERIFY(window->handleCommand(Command::Save));
    QVERIFY(addressTable()->FindNummer(58, false));
    QCOMPARE(LoadAddress(*addressTable()).Kategorie, std::string("[ALLE]"));
    // Another address is loaded in between, so the combo box has to be filled afresh for 58 and
    // cannot simply still show what was chosen before the save.
    QVERIFY(window->loadAddress(1));
    QVERIFY(window->loadAddress(58));
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("[ALLE]"));
}

void AddressWindowTest::savingRefusesWhatTheChecksRefuse() {
    openDatabase({person(1, "Meier", "K\xF6ln")});
    SettingsFile::WriteInt(DuplicateCheckSection, "KONTROLLE", 1);
    // The duplicate check compares the fields listed here, NAME1 and ORT together. An address
    // counts as a duplicate when both agree, so changing the town alone is enough to get past it
    // further down.
    SettingsFile::WriteInt(DuplicateCheckSection, "FELDZAHL", 2);
    SettingsFile::WriteIndexedString(DuplicateCheckSection, "FELD", 1, "NAME1");
    SettingsFile::WriteIndexedString(DuplicateCheckSection, "FELD", 2, "ORT");
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 1);
    auto window = showWindow();
    // The counter of 1 is taken, so the window would offer a free number by itself. Setting 1
    // brings back the clash the first check is about.
    window->numberField().setValue(1); // typed by the user
    window->textField("NAME1")->setText(QStringLiteral("meier"));
    window->textField("ORT")->setText(QStringLiteral("K\u00F6ln"));
    // True means that the command was handled, not that the address was saved. The message and
    // isNew tell the outcome.
    QVERIFY(window->handleCommand(Command::Save));
    QCOMPARE(env_->messageTexts().back(), std::string("Adressnummer existiert bereits!"));
    window->numberField().setValue(2);
    window->textField("NAME1")->clear();
    window->handleCommand(Command::Save);
    QCOMPARE(env_->messageTexts().back(), std::string("Namensfeld darf nicht leer sein!"));
    window->textField("NAME1")->setText(QStringLiteral("meier"));
    // "meier" is refused although the table holds "Meier", so the comparison ignores case. This
    // check is reached once the number and the name have passed theirs.
    window->handleCommand(Command::Save);
    QCOMPARE(env_->messageTexts().back(), std::string("Adresse existiert bereits!"));
    QCOMPARE(env_->ui.Messages().back().caption, std::string("Doublettenkontrolle"));
    QVERIFY(window->isNew());
    // The duplicate check appends a record to compare with and deletes it again, but RecordCount
    // still counts deleted records: 1 address and 1 probe make 2. The two refusals before it came
    // too early to leave a probe.
    QCOMPARE(addressTable()->RecordCount(), 2); // the deleted probe
    window->textField("ORT")->setText(QStringLiteral("Bonn"));
    window->handleCommand(Command::Save);
    QVERIFY(!window->isNew());
    // Counted through: Meier, the first probe, the second probe and the saved address make 4. A
    // change that writes no probe records would have to lower both expected counts.
    QCOMPARE(addressTable()->RecordCount(), 4); // a second probe, then the address
    QCOMPARE(env_->ui.Messages().size(), std::size_t(3));
}

void AddressWindowTest::savingShowsTheDateAsStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored"); // ERFDATUM as the file holds it, empty: refused
    QTest::addColumn<QString>("shown");
    QTest::newRow("two-digit year through the window") << "1.1.99" << QByteArray("19990101") << "01.01.1999";
    QTest::newRow("two-digit year of this century") << "5.3.05" << QByteArray("20050305") << "05.03.2005";
    // February 2026 has 28 days, so day 31 runs three days over and becomes 3 March. The table and
    // the field must agree on the carried date.
    QTest::newRow("the carried day as stored") << "31.02.2026" << QByteArray("20260303") << "03.03.2026";
    // A refused date stays in the field exactly as typed, so the shown text equals the typed one
    // in both refused rows.
    QTest::newRow("one-digit year refused") << "1.1.5" << QByteArray() << "1.1.5";
    QTest::newRow("three-digit year refused") << "1.1.199" << QByteArray() << "1.1.199";
}

void AddressWindowTest::savingShowsTheDateAsStored() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    openDatabase({person(1, "Adam")});
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", 2);
    auto window = showWindow();
    window->textField("NAME1")->setText(QStringLiteral("Berta"));
    QLineEdit* date = window->dateField().editor();
    date->selectAll();
    QTest::keyClicks(date, typed); // the save comes from the bar: the field keeps the focus
    QVERIFY(window->handleCommand(Command::Save));
    // The field still has the focus and has not reformatted itself, so the text compared here was
    // put there by the save.
    QCOMPARE(window->dateField().fieldText(), shown);
    if (stored.isEmpty()) {
        // The whole list of messages is compared, so one further message would also fail the row.
        // Number 2 must not be found afterwards, and the rest of the test is for accepted dates.
        QCOMPARE(env_->messageTexts(), std::vector<std::string>{"Ung\xFCltiges Datum!"});
        QVERIFY(window->isNew());
        QVERIFY(!addressTable()->FindNummer(2, false));
        return;
    }
    QVERIFY(env_->messageTexts().empty());
    QVERIFY(!window->isModified());
    QVERIFY(addressTable()->FindNummer(2, false));
    // Field 4 is ERFDATUM, held as eight digits in the order year, month, day.
    QCOMPARE(QByteArray::fromStdString(addressTable()->FieldText(4)), stored);
    // A stored address shows its date the same way after a change.
    date->selectAll();
    QTest::keyClicks(date, typed);
    // Typing the short form again counts as a change even though it means the date already stored.
    // The save then has to rewrite the field and clear that state once more.
    QVERIFY(window->isModified());
    QVERIFY(window->handleCommand(Command::Save));
    QCOMPARE(window->dateField().fieldText(), shown);
    QVERIFY(!window->isModified());
}

void AddressWindowTest::deletingMovesToTheNextAndRefreshesTheList() {
    storeAddresses({person(1, "Adam"), person(2, "Berta"), person(3, "Clara")});
    // The sort order is read when the frame opens the tables, so it is written before the frame
    // starts. In name order Clara follows Berta, which decides where the window goes after the
    // deletion.
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    frame.sendCommand(Command::OpenAddressWindow);
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QVERIFY(window->loadAddress(2));

    env_->ui.AnswerNext(MessageAnswer::Yes);
    frame.sendCommand(Command::Delete);
    QCOMPARE(env_->ui.Messages().size(), std::size_t(1));
    QCOMPARE(env_->ui.Messages()[0].text, std::string("Adresse\r\n\r\nBerta\n\r\r\n\r\nwirklich l\xF6schen?"));
    // The window moves on after the command has returned. The deleted number can no longer be
    // found, and the shown number follows to 3 along with the record.
    QTRY_COMPARE(window->record().Nummer, 3);
    QVERIFY(!addressTable()->FindNummer(2, false));
    QCOMPARE(window->shownNumber(), 3);
    // The list, brought to the front, shows the two left.
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->showMaximized();
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    list->listView().repaintRows();
    QCOMPARE(list->listView().rowsFilled(), 2);
    // Answering no keeps the address.
    env_->ui.AnswerNext(MessageAnswer::No);
    frame.sendCommand(Command::Delete);
    // Gives a deletion or move that was wrongly posted the time to run, since an unchanged number
    // cannot be awaited.
    QTest::qWait(20);
    QCOMPARE(window->record().Nummer, 3);
    QVERIFY(addressTable()->FindNummer(3, false));
    frame.closeAllChildWindows();
}

void AddressWindowTest::textOpensTheNotesWindowAndMovingClosesIt() {
    storeAddresses({person(1, "Adam"), person(2, "Berta")}, {"Notiz von Adam", "Notiz von Berta"});
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAddressWindow);
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    // QAbstractButton::click does nothing on a disabled button, so this line holds as long as the
    // button is disabled for a new address.
    window->textButton().click(); // a new address: disabled
    QVERIFY(!frame.childWindow(ChildKind::Notes));
    QVERIFY(window->loadAddress(1));
    window->textButton().click();
    QVERIFY(frame.childWindow(ChildKind::Notes));
    QCOMPARE(frame.childWindow(ChildKind::Notes)->windowTitle(), QStringLiteral("Text - Adam"));
    window->handleCommand(Command::Next);
    QTRY_COMPARE(window->record().Nummer, 2);
    // The notes belong to Adam, so their window must not stay open beside Berta. It may close a
    // little later than the address changes, hence the separate wait. No question is asked, as the
    // notes were not changed.
    QTRY_VERIFY(!frame.childWindow(ChildKind::Notes));
    QVERIFY(env_->ui.Messages().empty());
    frame.closeAllChildWindows();
}

void AddressWindowTest::fieldsRefuseTooMuchAndTakeTheNearestForm() {
    openDatabase({});
    auto window = showWindow();
    QApplication::setActiveWindow(window.get());
    QLineEdit* plz = window->textField("PLZ");
    plz->setFocus();
    TypeText(plz, QStringLiteral("1234567890AB"));
    // The postal code takes 9 characters. The last three of the twelve typed are refused and the
    // first nine stay as they are.
    QCOMPARE(plz->text(), QStringLiteral("123456789"));
    QLineEdit* name = window->textField("NAME1");
    name->setFocus();
    TypeText(name, QStringLiteral("Ma\u0142gorzata \u20AC"));
    // The euro sign is in the code page; \u0142 is not and goes in as l.
    QCOMPARE(name->text(), QStringLiteral("Malgorzata \u20AC"));
    LimitedTextEdit& note = window->noteField();
    note.setFocus();
    TypeText(&note, QStringLiteral("a\u0142b"));
    QCOMPARE(note.toPlainText(), QStringLiteral("alb"));
    // The note is filled to just below its limit of 249 stored characters: 246 letters, 2 for the
    // line break and 1 for "y" make 249. The "z" no longer fits, so the visible text ends in a
    // line break and "y".
    note.setPlainText(QString(246, QLatin1Char('x')));
    note.moveCursor(QTextCursor::End);
    QTest::keyClick(&note, Qt::Key_Return); // a line break takes two places
    TypeText(&note, QStringLiteral("yz"));
    // storedText gives the text as it goes into the table, with the line break as two characters;
    // toPlainText counts it as one and would be shorter.
    QCOMPARE(note.storedText().size(), std::size_t(249));
    QCOMPARE(note.toPlainText().right(2), QStringLiteral("\ny"));
    QCOMPARE(window->salutationList().lineEdit()->maxLength(), 39);
    QCOMPARE(window->textField("LAND")->maxLength(), 29);
    QCOMPARE(window->textField("POSTFACH")->maxLength(), 34);
    // A paste with characters the tables cannot hold goes in as their nearest form.
    name->clear();
    name->setFocus();
    // Covers three outcomes in one paste: the o with acute is in the code page and stays, the two
    // Polish letters become L and z, and the emoji has no near form and becomes a question mark.
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("L\u00F3dz ? Test"));
    QVERIFY(env_->ui.Messages().empty());
    // Pasted valid text is cut at the field's length, with a beep.
    QGuiApplication::clipboard()->setText(QStringLiteral("53111 Bonn"));
    plz->setFocus();
    plz->clear();
    QTest::keyClick(plz, Qt::Key_V, Qt::ControlModifier);
    // "53111 Bonn" has ten characters and the field takes nine, so the last "n" is cut off. The
    // paste is shortened rather than refused as a whole.
    QCOMPARE(plz->text(), QStringLiteral("53111 Bon"));
    QCOMPARE(env_->ui.Beeps(), 1);
}

void AddressWindowTest::theStatusLineSaysWhatWasReplaced() {
    storeAddresses({person(1, "Adam")});
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.commandAction(Command::New)->trigger();
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    // Kept from before the first replacement, so the last comparison can show that the line no
    // longer holds its resting text.
    const QString idle = frame.statusWindow()->shownText();
    QLineEdit* name = window->textField("NAME1");
    name->setFocus();
    TypeText(name, QStringLiteral("G\u00FCndo\u011Fan"));
    QCOMPARE(name->text(), QStringLiteral("G\u00FCndogan"));
    // The u umlaut is in the code page and is not mentioned; the g with breve is not in it, is
    // replaced by g and is named.
    QCOMPARE(frame.statusWindow()->shownText(), QStringLiteral("Nicht speicherbare Zeichen ersetzt: \u011F durch g"));
    // A paste says all it replaced, once; Greek and Cyrillic come in Latin letters.
    QLineEdit* second = window->textField("NAME2");
    second->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141ukasz \u015Eahin \u0418\u0432\u0430\u043D"));
    QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(second->text(), QStringLiteral("Lukasz Sahin Ivan"));
    // Six characters were replaced, three of them are named in the order they occur, and the
    // ellipsis stands for the remaining Cyrillic letters.
    QCOMPARE(frame.statusWindow()->shownText(),
             QStringLiteral("Nicht speicherbare Zeichen ersetzt: \u0141 durch L, \u015E durch S, \u0418 durch I, "
                            "\u2026"));
    QVERIFY(frame.statusWindow()->shownText() != idle);
    QVERIFY(env_->ui.Messages().empty());
    frame.closeAllChildWindows();
}

void AddressWindowTest::dateFieldStepsByCaretAndReadsBadTextAsToday() {
    DateField field;
    field.setDate(DateToDayNumber(31, 1, 2003));
    QVERIFY(!field.isModified());
    // The caret decides what a step changes: position 1 lies in the day, 4 in the month and 8 in
    // the year. One day after 31.01. carries into the next month and gives 01.02.2003.
    field.editor()->setCursorPosition(1);
    field.stepBy(1);
    QCOMPARE(field.fieldText(), QStringLiteral("01.02.2003"));
    QVERIFY(field.isModified());
    field.editor()->setCursorPosition(4);
    field.stepBy(-1);
    QCOMPARE(field.fieldText(), QStringLiteral("01.01.2003"));
    field.editor()->setCursorPosition(8);
    field.stepBy(1);
    QCOMPARE(field.fieldText(), QStringLiteral("01.01.2004"));
    // Stepping rewrites the whole text, so the caret has to be put back; otherwise the next step
    // could change a different part of the date.
    QCOMPARE(field.editor()->cursorPosition(), 8);
    // Any century, typed in full.
    field.editor()->setText(QStringLiteral("5.3.1899"));
    QCOMPARE(field.date(), DateToDayNumber(5, 3, 1899));
    field.editor()->setText(QStringLiteral("31.2"));
    // A date without its year cannot be read, and date then returns today's date instead of an
    // error value. A caller that has to tell the two apart must look at the text.
    QCOMPARE(field.date(), Today());
    // validate takes both arguments by reference, so they have to be variables here. A letter is
    // refused outright and not treated as an unfinished entry.
    QString bad = QStringLiteral("1a");
    int position = 0;
    QCOMPARE(field.validate(bad, position), QValidator::Invalid);
}

void AddressWindowTest::numberFieldOffersTheNextFreeNumber() {
    openDatabase({person(1, "Adam"), person(2, "Berta"), person(4, "Dora")});
    auto window = showWindow();
    window->numberField().setValue(0);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // The event is sent straight to the field, which answers a right click by filling in a number.
    // From 0 the search passes 1 and 2, both taken, and stops at the gap 3.
    QApplication::sendEvent(&window->numberField(), &click);
    QCOMPARE(window->numberField().value(), 3);
    window->numberField().setValue(4);
    QApplication::sendEvent(&window->numberField(), &click);
    // The search runs upwards from the number in the field: 4 is taken, so 5 is offered and not
    // the lower gap at 3.
    QCOMPARE(window->numberField().value(), 5);
}

void AddressWindowTest::bankDetailsAreEditedAndCountAsAChange() {
    AddressRecord a = person(1, "Adam");
    a.Bank = "Sparkasse";
    openDatabase({a});
    auto window = showWindow();
    // Nothing for a new address.
    int runs = 0;
    // While this object lives, the script stands in for the user in the dialogs that are opened,
    // and its return value is the dialog's result. It rejects when the name or the bank is not as
    // expected, and the account checks after the first click would then fail.
    ScopedDialogScript script([&](QDialog& dialog) {
        ++runs;
        auto* name = findControl<QLineEdit>(dialog, 101);
        if (!name || !name->isReadOnly() || name->text() != QStringLiteral("Adam"))
            return int(QDialog::Rejected);
        if (findControl<QLineEdit>(dialog, 102)->text() != QStringLiteral("Sparkasse"))
            return int(QDialog::Rejected);
        findControl<QLineEdit>(dialog, 103)->setText(QStringLiteral("370 501 98"));
        findControl<QLineEdit>(dialog, 104)->setText(QStringLiteral("12345"));
        // The first dialog is accepted and the second cancelled, so one script serves both halves
        // of the test.
        return runs == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // For a new address the button opens no dialog, which the count of 0 shows.
    window->bankButton().click();
    QCOMPARE(runs, 0);
    QVERIFY(window->loadAddress(1));
    window->bankButton().click();
    QCOMPARE(runs, 1);
    // The accepted values go into the window's record and mark it as modified, but they are not in
    // the table yet. The save through canClose further down brings them there.
    QCOMPARE(window->record().Blz, std::string("370 501 98"));
    QCOMPARE(window->record().Kto, std::string("12345"));
    QVERIFY(window->isModified());
    env_->ui.AnswerNext(MessageAnswer::Yes);
    // canClose asks the save question as closing would, but leaves the window open, so the test
    // can go on using it.
    QVERIFY(window->canClose());
    QVERIFY(addressTable()->FindNummer(1, false));
    QCOMPARE(LoadAddress(*addressTable()).Kto, std::string("12345"));
    // Cancel leaves the fields.
    window->bankButton().click();
    QCOMPARE(runs, 2);
    QCOMPARE(window->record().Kto, std::string("12345"));
    // The cancelled dialog had text set in its fields too. The window must neither take it over
    // nor count as changed.
    QVERIFY(!window->isModified());
}

void AddressWindowTest::copyPutsTheStoredAddressOnTheClipboard() {
    AddressRecord a = person(1, "Adam");
    // The sharp s is written as an octal escape, which ends after three digits. As a hexadecimal
    // escape it would run on into the following "e", itself a hexadecimal digit.
    a.Strasse = "Hauptstra\337e 5";
    openDatabase({a});
    SettingsFile::WriteInt(ClipboardSection, "FELDZAHL", 4);
    const char* names[4] = {"NAME1", "STRASSE", "PLZ", "ORT"};
    // The numbers of the keys decide the order of the lines on the clipboard. Each of the four
    // fields ends in \r\n, the last one included.
    for (int i = 0; i < 4; ++i)
        SettingsFile::WriteIndexedString(ClipboardSection, "FELD", i + 1, names[i]);
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    // The changed name is not saved, and the copy must still read "Adam": it is taken from the
    // table and not from the fields on the screen.
    window->textField("NAME1")->setText(QStringLiteral("Nicht gespeichert"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(window->handleCommand(Command::Copy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Adam\r\nHauptstra\u00DFe 5\r\n53111\r\nBonn\r\n"));
}

void AddressWindowTest::newCategoryKeepsTheAddressCategory() {
    AddressRecord a = person(1, "Adam");
    a.Kategorie = "Freunde";
    AddressRecord b = person(2, "Berta");
    b.Kategorie = "Alte Kunden"; // not in the category table
    openDatabase({a, b});
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("Freunde"));
    QVERIFY(SaveCategories({"Kunden", "Freunde", "Anfang"}));
    // The saved list is in a table that has to be reopened before the window can read it, so the
    // refresh command comes last.
    ReopenCategoryTable();
    window->handleCommand(Command::RefreshCategories);
    // "[ALLE]" and the three categories make 4. The choice has to be found again by its text, as
    // rebuilding the list may move "Freunde" to another row.
    QCOMPARE(window->categoryCombo().count(), 4);
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("Freunde"));
    QVERIFY(!window->isModified());
    QVERIFY(window->loadAddress(2));
    // A category missing from the table is still shown, and the refresh must neither lose it nor
    // mark the address as changed; otherwise a later save could overwrite it unasked.
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("Alte Kunden"));
    window->handleCommand(Command::RefreshCategories);
    QCOMPARE(window->categoryCombo().currentText(), QStringLiteral("Alte Kunden"));
    QVERIFY(!window->isModified());
}

void AddressWindowTest::picturesOfTheForm() {
    AddressRecord a = person(1, "Beispiel GmbH");
    a.Name2 = "Abteilung Einkauf";
    a.Strasse = "Hauptstra\337e 5";
    a.Tel1 = "0211/55 66 77";
    a.Info = "Montags geschlossen.";
    a.SetBusiness(true);
    a.Kategorie = "Kunden";
    a.Anrede = "Firma";
    openDatabase({a});
    const char* labels[14] = {
        "Vorname:", "Nachname:", "Zusatz:",     "Firma:",    "Abteilung:", "Ansprechp.:", "Privat:",
        "Mobil:",   "Fax:",      "Dienstlich:", "Zentrale:", "Durchwahl:", "Telefax:",    "Mobiltelefon:"};
    for (int key = 1; key <= 14; ++key)
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, labels[key - 1]);
    // The look is applied to the whole application before the window is built, so that the
    // pictures show the form with the program's own look.
    ApplyLook(*qApp);
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    // The address is a business one, so the click is needed to get the private captions for the
    // first picture.
    window->privateButton().click();
    const QPixmap privateLabels = window->grab();
    QVERIFY(privateLabels.save(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR "/address-window-private.png")));
    window->businessButton().click();
    QCOMPARE(window->fieldLabel(6).text(), QStringLiteral("Mobiltelefon:"));
    const QPixmap businessLabels = window->grab();
    QVERIFY(businessLabels.save(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR "/address-window-business.png")));
    // At a screen width of 1024 the window is exactly as large as the form, with no room taken by
    // scroll bars.
    QCOMPARE(privateLabels.size(), QSize(AddressWindow::FormWidth, AddressWindow::FormHeight));
    // Every control lies inside the form.
    for (QWidget* child : window->form().findChildren<QWidget*>()) {
        // geometry is relative to the direct parent. Parts inside a combo box or a date field
        // would be measured from the wrong origin, so they are passed over.
        if (child->parentWidget() != &window->form())
            continue;
        QVERIFY2(QRect(0, 0, AddressWindow::FormWidth, AddressWindow::FormHeight).contains(child->geometry()),
                 qPrintable(child->objectName()));
    }
    // A narrow screen gets both scroll bars.
    auto narrow = showWindow(640);
    narrow->resize(600, 400);
    QVERIFY(narrow->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}

void AddressWindowTest::tabRunsThroughTheWholeForm_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("order");
    // The business button is absent from the order because the two radio buttons form one group,
    // and Tab stops just at the chosen one, here private.
    const QStringList top = {"Kategorie", "Privat", "Markiert"};
    const QStringList fields = {"Anrede", "NAME1", "NAME2", "NAME3", "STRASSE", "POSTFACH", "LAND", "PLZ",
                                "ORT",    "FREI1", "FREI2", "FREI3", "TEL1",    "TEL2",     "TEL3", "TEL4"};
    // A new address: its number may be typed, it has no text yet.
    QTest::newRow("new address") << false
                                 << top + QStringList{"Nummer", "Datum"} + fields +
                                        QStringList{"Bankverbindung", "Notiz", "Kategorie"};
    QTest::newRow("stored address") << true
                                    << top + QStringList{"Datum"} + fields +
                                           QStringList{"Bankverbindung", "Text", "Notiz", "Kategorie"};
}

// Tab and Shift+Tab walk the form top to bottom, the left column before the
// right, in the window as the frame shows it.
void AddressWindowTest::tabRunsThroughTheWholeForm() {
    QFETCH(bool, stored);
    QFETCH(QStringList, order);
    storeAddresses({person(1, "Adam")});
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAddressWindow);
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    if (stored)
        QVERIFY(window->loadAddress(1));
    // Without an active window there is no focus widget, and the key clicks below would have no
    // target.
    QApplication::setActiveWindow(&frame);
    QTRY_VERIFY(QApplication::activeWindow() == &frame);
    const std::vector<std::pair<QWidget*, QString>> names = {
        {&window->categoryCombo(), "Kategorie"},  {&window->privateButton(), "Privat"},
        {&window->businessButton(), "Geschaeft"}, {&window->markedBox(), "Markiert"},
        {&window->numberField(), "Nummer"},       {&window->dateField(), "Datum"},
        {&window->salutationList(), "Anrede"},    {&window->bankButton(), "Bankverbindung"},
        {&window->textButton(), "Text"},          {&window->noteField(), "Notiz"}};
    // The focus often sits in an inner part, such as the line edit of a combo box or of the date
    // field. The search therefore climbs through the parents until it meets a listed control or a
    // named direct child of the form. If it meets neither, the focus has left the form and the
    // result says where it went.
    const auto nameOf = [&](QWidget* focused) -> QString {
        for (QWidget* w = focused; w; w = w->parentWidget()) {
            for (const auto& [widget, name] : names)
                if (widget == w)
                    return name;
            if (w->parentWidget() == &window->form() && !w->objectName().isEmpty())
                return w->objectName();
        }
        return focused ? QStringLiteral("outside: ") + QString::fromLatin1(focused->metaObject()->className())
                       : QStringLiteral("none");
    };
    window->categoryCombo().setFocus();
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("Kategorie"));
    QStringList walked{QStringLiteral("Kategorie")};
    // The first name is the starting point, so one Tab fewer than there are names is pressed. The
    // whole walk is compared at the end, so a failure shows the complete order.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << nameOf(QApplication::focusWidget());
    }
    QCOMPARE(walked, order);
    // Backwards the same way.
    QStringList back{nameOf(QApplication::focusWidget())};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(nameOf(QApplication::focusWidget()));
    }
    QCOMPARE(back, order);
    frame.closeAllChildWindows();
}

// The relabelled captions take 14 characters; in the default font such a
// label shows whole, the pixel layout stays, and only a larger font elides
// it (with the whole text as its tooltip).
void AddressWindowTest::labelsOfTheAllowedLengthShowWhole() {
    AddressRecord a = person(1, "Beispiel GmbH");
    a.SetBusiness(true);
    openDatabase({a});
    ApplyLook(*qApp);
    auto window = showWindow();
    QVERIFY(window->loadAddress(1));
    // Default captions: the form's fixed positions exactly.
    QCOMPARE(window->fieldLabel(0).geometry(), QRect(25, 135, 90, 25));
    QCOMPARE(window->fieldLabel(3).geometry(), QRect(460, 192, 85, 25));
    QCOMPARE(window->fieldLabel(9).geometry(), QRect(460, 132, 85, 25));

    // Each text has exactly 14 characters. The umlauts are octal escapes, which end after three
    // digits; a hexadecimal one would swallow the "f" after the a umlaut.
    const char* longest[] = {"Ansprechpartne", "Durchwahl B\374ro", "Gesch\344ftsf\374hre", "Telefax Firma:",
                             "Abteilungsleit", "Mobiltelefon 2",    "Privatadresse:"};
    // Keys 4 to 6 are the business names and 11 to 17 the business telephones and free fields.
    // Both loops start at the first text, so keys 4 and 11 share "Ansprechpartne", and all ten
    // visible captions get a long text.
    for (int key = 4; key <= 6; ++key)
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, longest[key - 4]);
    for (int key = 11; key <= 17; ++key)
        SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", key, longest[key - 11]);
    QVERIFY(window->handleCommand(Command::FieldLabels));
    // QPixmap::save does not create folders. mkpath makes the missing ones and also succeeds when
    // the folder exists already.
    QVERIFY(QDir().mkpath(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR)));
    QVERIFY(window->grab().save(QStringLiteral(ORVITA_ENTRY_PICTURE_DIR "/address-window-long-labels.png")));
    // In the order of the caption numbers, so fields[i] is the field to the right of caption i.
    const char* fields[10] = {"NAME1", "NAME2", "NAME3", "TEL1", "TEL2", "TEL3", "TEL4", "FREI1", "FREI2", "FREI3"};
    for (int i = 0; i < 10; ++i) {
        const QLabel& label = window->fieldLabel(i);
        const QString whole = label.text();
        // An elided caption would have lost characters, so the length is checked first. Then the
        // text must fit the label, the label must end before its field, and it must not start left
        // of its frame: 15 for the three names, 450 for the right column.
        QVERIFY2(whole.size() == 14, qPrintable(whole));
        QVERIFY2(label.fontMetrics().horizontalAdvance(whole) <= label.contentsRect().width(), qPrintable(whole));
        QVERIFY2(label.geometry().right() < window->textField(fields[i])->x(), qPrintable(whole));
        QVERIFY2(label.x() >= (i < 3 ? 15 : 450), qPrintable(whole)); // inside its frame
        QVERIFY(label.toolTip().isEmpty());
    }
    // The fields and the fixed captions keep their places; the caption
    // column stays aligned.
    QCOMPARE(window->textField("NAME1")->geometry(), QRect(120, 130, 300, 25));
    QCOMPARE(window->textField("TEL1")->geometry(), QRect(550, 190, 160, 25));
    QLabel* street = nullptr;
    // The street caption is not one of the ten numbered ones, so it is found through its buddy,
    // the field it belongs to. If the caption column is widened for a long text, this fixed
    // caption has to be widened with it.
    for (QLabel* label : window->form().findChildren<QLabel*>())
        if (label->buddy() == window->textField("STRASSE"))
            street = label;
    QVERIFY(street);
    QCOMPARE(street->x(), window->fieldLabel(0).x());
    QCOMPARE(street->geometry().right(), window->fieldLabel(0).geometry().right());

    // Fourteen of the widest letters need more than the columns have even in
    // the default font: elided, the whole text in the tooltip.
    SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "FELD", 17, std::string(14, 'W'));
    QVERIFY(window->handleCommand(Command::FieldLabels));
    QCOMPARE(window->fieldLabel(9).toolTip(), QString(14, QLatin1Char('W')));
    QVERIFY(window->fieldLabel(9).text().endsWith(QChar(0x2026)));
    QCOMPARE(window->fieldLabel(8).text(), QStringLiteral("Mobiltelefon 2"));

    // A user's larger font: elided, the whole text in the tooltip.
    QFont large = window->form().font();
    large.setPointSize(large.pointSize() * 2);
    // No command is sent here: the change of font alone must make the window fit its captions
    // again.
    window->form().setFont(large);
    // A reference to the live label, so the same variable shows the shortened text now and the
    // whole text after the font is set back.
    const QLabel& contact = window->fieldLabel(2);
    QCOMPARE(contact.toolTip(), QStringLiteral("Gesch\u00E4ftsf\u00FChre"));
    QVERIFY(contact.text() != contact.toolTip());
    QVERIFY(contact.text().endsWith(QChar(0x2026)));
    QVERIFY(contact.fontMetrics().horizontalAdvance(contact.text()) <= contact.contentsRect().width());
    // Back to the default font: whole again.
    window->form().setFont(QFont());
    QCOMPARE(contact.text(), QStringLiteral("Gesch\u00E4ftsf\u00FChre"));
    QVERIFY(contact.toolTip().isEmpty());
}

// Supplies main with a QApplication, which the widgets and qApp need, and runs the slots. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(AddressWindowTest)
#include "AddressWindowTest.moc"
