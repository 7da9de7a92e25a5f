// The whole address book as a user walks it, through the real frame and its
// real windows, offscreen: no database at first, the data directory chosen
// and the database created, five addresses typed in and saved, found, changed,
// marked, annotated, deleted and copied, the list following every step; in
// the end the frame closes and the files are read back with the engine.

#include "addresses/AddressListView.h"
#include "addresses/AddressListWindow.h"
#include "addresses/AddressWindow.h"
#include "addresses/DeletedAddressesDialog.h"
#include "addresses/NotesWindow.h"
#include "app/Features.h"
#include "database/AddressFields.h"
#include "database/AddressRecord.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "database/RecordUids.h"
#include "database/TableSet.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/EngineErrorBox.h"
#include "frame/MainFrame.h"
#include "frame/SpeedBar.h"
#include "tests/addresses/AddressListRows.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TemporaryDirectory.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/NumberField.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <map>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A data directory whose address table holds the numbered addresses 1..count.
void holdNumberedAddresses(TestEnvironment& env, int count) {
    env.createDatabase();
    std::filesystem::remove(env.dataDir + "ADRESSEN.DBF");
    std::filesystem::remove(env.dataDir + "ADRESSEN.DBT");
    WriteAddressTable(env.dataDir, NumberedAddresses(count));
}

// Replaces a field's text key by key, as the user does: select all, type.
void retype(QLineEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Clicks the bar button of a command, as the user does; false when the
// button is missing or disabled.
bool clickBar(MainFrame& frame, int command) {
    BarButton* button = nullptr;
    for (SpeedBar* bar : {frame.topBar(), frame.sideBar()})
        if (bar && !button)
            button = bar->button(command);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void activate(MainFrame& frame, MdiChild* child) {
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
}

} // namespace

class AddressBookJourneyTest : public QObject {
    Q_OBJECT
private slots:
    void aUserKeepsAnAddressBook();
    void aDamagedAddressTableIsToldOnceAndKeptBeforeTheFirstSave();
    void ctrlFTakesTheUserToTheListsSearchField();
    void ctrlZTakesBackADeleteAndASave();
    void deletedAddressesComeBackFromTheirDialog();
};

void AddressBookJourneyTest::aUserKeepsAnAddressBook() {
    TestEnvironment env;
    SettingsFile::WriteInt("ZWISCHENABLAGE", "FELDZAHL", 4);
    const char* clipboardFields[4] = {"NAME1", "STRASSE", "PLZ", "ORT"};
    for (int i = 0; i < 4; ++i)
        SettingsFile::WriteIndexedString("ZWISCHENABLAGE", "FELD", i + 1, clipboardFields[i]);

    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;

    // 1. An empty data directory: no database, data commands refuse.
    QVERIFY(!frame.databaseOpen());
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    QAction* listItem = frame.commandAction(Command::OpenAddressList);
    QVERIFY(listItem);
    listItem->trigger();
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Zuerst die Datenbank anlegen!"});
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());

    // 2. "Datenverzeichnis" (Command::DataDirectory): the directory chosen, the database created.
    env.ui.Clear();
    env.ui.ChooseNextDirectory(env.dataDir);
    env.ui.AnswerNext(MessageAnswer::Yes);
    QAction* directoryItem = frame.commandAction(Command::DataDirectory);
    QVERIFY(directoryItem);
    directoryItem->trigger();
    QCOMPARE(env.ui.DirectoryRequests(), 1);
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().buttons, MessageButtons::YesNo);
    QVERIFY(frame.databaseOpen());
    QVERIFY(std::filesystem::exists(env.dataDir + "ADRESSEN.DBF"));
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    AddressListView& view = list->listView();
    QVERIFY(ShownNumbers(view).empty());

    // 3. The entry window (402, the side bar's button) starts with a new address.
    QVERIFY(clickBar(frame, Command::OpenAddressWindow));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    QCOMPARE(frame.activeChild(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Adresse - NEU"));

    // 4. Five addresses typed in and saved with 564 (the bar); the list follows each save.
    struct Entry {
        const char* name;
        const char* street;
        const char* plz;
        const char* ort;
    };
    const Entry entries[5] = {{"Mueller", "Hauptstrasse 1", "53111", "Bonn"},
                              {"Becker", "Ringweg 7", "50667", "Koeln"},
                              {"Schmidt", "Am Markt 3", "80331", "Muenchen"},
                              {"Albers", "Gartenweg 12", "20095", "Hamburg"},
                              {"Fischer", "Seestrasse 5", "01067", "Dresden"}};
    std::map<std::string, int> numberOf;
    std::vector<int> saved;
    for (const Entry& e : entries) {
        if (!window->isNew())
            QVERIFY(clickBar(frame, Command::New));
        QTRY_VERIFY(window->isNew());
        QVERIFY(!window->isModified());
        const int number = window->numberField().value();
        QVERIFY(number > 0);
        QLineEdit* name1 = window->findChild<QLineEdit*>("NAME1");
        QVERIFY(name1);
        QCOMPARE(name1, window->textField("NAME1"));
        retype(name1, e.name);
        retype(window->textField("STRASSE"), e.street);
        retype(window->textField("PLZ"), e.plz);
        retype(window->textField("ORT"), e.ort);
        QVERIFY(window->isModified());
        QVERIFY(clickBar(frame, Command::Save));
        QVERIFY2(!window->isNew(), e.name);
        QVERIFY(!window->isModified());
        QCOMPARE(window->record().Nummer, number);
        QCOMPARE(window->windowTitle(), QStringLiteral("Adresse - ") + QString::fromLatin1(e.name));
        numberOf[e.name] = number;
        saved.push_back(number);
        // Looked at, the list shows them as entered (the default order is by number).
        activate(frame, list);
        QCOMPARE(frame.activeChild(), list);
        QTRY_COMPARE(ShownNumbers(view), saved);
        activate(frame, window);
        QCOMPARE(frame.activeChild(), window);
    }
    QCOMPARE(addressTable()->RecordCount(), 5);
    // Numbers are given one after the other.
    for (std::size_t i = 1; i < saved.size(); ++i)
        QCOMPARE(saved[i], saved[i - 1] + 1);

    // Sorted by name (Command::SortByName1) the list shows Albers, Becker, Fischer, Mueller, Schmidt.
    activate(frame, list);
    QCOMPARE(frame.activeChild(), list);
    QVERIFY(clickBar(frame, Command::SortByName1));
    const std::vector<int> byName = {numberOf["Albers"], numberOf["Becker"], numberOf["Fischer"], numberOf["Mueller"],
                                     numberOf["Schmidt"]};
    QCOMPARE(ShownNumbers(view), byName);

    // 5. Found by go-to: "f" highlights Fischer; the bar's 597 shows it in the entry window.
    list->goToField().setFocus();
    QTest::keyClicks(&list->goToField(), "f");
    QCOMPARE(view.highlightedNumber(), numberOf["Fischer"]);
    QVERIFY(clickBar(frame, Command::GoToCurrent));
    QTRY_COMPARE(window->record().Nummer, numberOf["Fischer"]);
    QCOMPARE(window->textField("ORT")->text(), QStringLiteral("Dresden"));

    //    ... and by number: the entry window asked for Becker's number.
    window->requestAddress(numberOf["Becker"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Becker"]);
    QCOMPARE(window->textField("NAME1")->text(), QStringLiteral("Becker"));
    QVERIFY(!window->numberField().isEnabled());

    // 6. Schmidt changed and saved: moves from Muenchen to Augsburg.
    window->requestAddress(numberOf["Schmidt"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Schmidt"]);
    activate(frame, window);
    QCOMPARE(frame.activeChild(), window);
    retype(window->textField("ORT"), "Augsburg");
    QVERIFY(window->isModified());
    QVERIFY(clickBar(frame, Command::Save));
    QVERIFY(!window->isModified());
    QVERIFY(addressTable()->FindNummer(numberOf["Schmidt"], false));
    QCOMPARE(LoadAddress(*addressTable()).Ort, std::string("Augsburg"));
    QCOMPARE(addressTable()->RecordCount(), 5);

    // 7. Albers marked with "&Markiert" and saved; "nur markierte" shows only her.
    window->requestAddress(numberOf["Albers"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Albers"]);
    QVERIFY(!window->markedBox().isChecked());
    QTest::mouseClick(&window->markedBox(), Qt::LeftButton);
    QVERIFY(window->markedBox().isChecked());
    QVERIFY(window->isModified());
    QVERIFY(clickBar(frame, Command::Save));
    QVERIFY(!window->isModified());
    QVERIFY(IsMarked(*addressTable(), numberOf["Albers"]));
    activate(frame, list);
    QCOMPARE(frame.activeChild(), list);
    QTest::mouseClick(&list->onlyMarkedBox(), Qt::LeftButton);
    QVERIFY(list->onlyMarkedBox().isChecked());
    // The grid started at Fischer, where go-to put it; Albers comes before
    // him and is shown all the same.
    QCOMPARE(ShownNumbers(view), std::vector<int>{numberOf["Albers"]});
    QTest::mouseClick(&list->onlyMarkedBox(), Qt::LeftButton);
    QVERIFY(!list->onlyMarkedBox().isChecked());
    QCOMPARE(ShownNumbers(view), byName);

    // 8. Fischer annotated: "Te&xt" opens the notes window; typed and saved.
    window->requestAddress(numberOf["Fischer"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Fischer"]);
    QVERIFY(window->textButton().isEnabled());
    QCOMPARE(findControl<QPushButton>(window->form(), Command::OpenNotesWindow), &window->textButton());
    QTest::mouseClick(&window->textButton(), Qt::LeftButton);
    auto* notes = qobject_cast<NotesWindow*>(frame.childWindow(ChildKind::Notes));
    QVERIFY(notes);
    QCOMPARE(notes->windowTitle(), QStringLiteral("Text - Fischer"));
    auto* noteText = findControl<QPlainTextEdit>(*notes, 100);
    QVERIFY(noteText);
    noteText->setFocus();
    QTest::keyClicks(noteText, "Rueckruf am Montag");
    QVERIFY(notes->isModified());
    activate(frame, notes);
    QCOMPARE(frame.activeChild(), notes);
    QVERIFY(clickBar(frame, Command::Save));
    QVERIFY(!notes->isModified());
    QVERIFY(addressTable()->FindNummer(numberOf["Fischer"], false));
    const AddressRecord annotated = LoadAddress(*addressTable());
    QVERIFY(annotated.NotizBlock > 0);
    QCOMPARE(addressTable()->ReadMemo(annotated.NotizBlock), std::string("Rueckruf am Montag"));
    // Closed by its button, the notes window hands back to the entry window
    // it came from; "Te&xt" opens it again with the saved note.
    QTest::mouseClick(findControl<QPushButton>(*notes, 1), Qt::LeftButton);
    QTRY_VERIFY(!frame.childWindow(ChildKind::Notes));
    QCOMPARE(frame.activeChild(), window);
    QTest::mouseClick(&window->textButton(), Qt::LeftButton);
    notes = qobject_cast<NotesWindow*>(frame.childWindow(ChildKind::Notes));
    QVERIFY(notes);
    QCOMPARE(findControl<QPlainTextEdit>(*notes, 100)->toPlainText(), QStringLiteral("Rueckruf am Montag"));

    // 9. Becker deleted from the entry window, the question answered Ja; the
    //    window moves on and the list shows the four left.
    window->requestAddress(numberOf["Becker"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Becker"]);
    QTRY_VERIFY(!frame.childWindow(ChildKind::Notes)); // the note goes with its address
    activate(frame, window);
    QCOMPARE(frame.activeChild(), window);
    env.ui.Clear();
    env.ui.AnswerNext(MessageAnswer::Yes);
    QVERIFY(clickBar(frame, Command::Delete));
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().buttons, MessageButtons::YesNo);
    QVERIFY(env.ui.Messages().front().text.find("Becker") != std::string::npos);
    QTRY_VERIFY(window->record().Nummer != numberOf["Becker"]);
    QVERIFY(!addressTable()->FindNummer(numberOf["Becker"], false));
    const std::vector<int> fourLeft = {numberOf["Albers"], numberOf["Fischer"], numberOf["Mueller"],
                                       numberOf["Schmidt"]};
    activate(frame, list);
    QCOMPARE(frame.activeChild(), list);
    // By now the frame has tiled four windows: the user enlarges the list to read it.
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->showMaximized();
    QTRY_COMPARE(ShownNumbers(view), fourLeft);
    activate(frame, window);

    // 10. Copy (Command::Copy): Schmidt's name and address on the clipboard, lines ended by CR LF.
    window->requestAddress(numberOf["Schmidt"]);
    QTRY_COMPARE(window->record().Nummer, numberOf["Schmidt"]);
    QGuiApplication::clipboard()->clear();
    QVERIFY(clickBar(frame, Command::Copy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Schmidt\r\nAm Markt 3\r\n80331\r\nAugsburg\r\n"));

    // 11. The frame closes; the files, read back, hold what the user did.
    frame.closeAllChildWindows();
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    CloseDatabase();
    QVERIFY(!addressTable());

    auto table = OpenAddressTable(env.dataDir);
    std::map<int, AddressRecord> onDisk;
    int deletedRecords = 0;
    for (std::int32_t r = 1; r <= table->RecordCount(); ++r) {
        QVERIFY(table->GoToRecord(r));
        if (table->IsDeleted()) {
            ++deletedRecords;
            continue;
        }
        const AddressRecord a = LoadAddress(*table);
        onDisk[a.Nummer] = a;
    }
    QCOMPARE(onDisk.size(), std::size_t{4});
    QVERIFY(!onDisk.count(numberOf["Becker"]));
    QCOMPARE(onDisk[numberOf["Mueller"]].Name1, std::string("Mueller"));
    QCOMPARE(onDisk[numberOf["Mueller"]].Strasse, std::string("Hauptstrasse 1"));
    QCOMPARE(onDisk[numberOf["Schmidt"]].Ort, std::string("Augsburg"));
    QCOMPARE(onDisk[numberOf["Schmidt"]].Plz, std::string("80331"));
    QVERIFY(IsMarked(*table, numberOf["Albers"]));
    QVERIFY(!IsMarked(*table, numberOf["Fischer"]));
    QVERIFY(table->FindNummer(numberOf["Fischer"], false));
    QCOMPARE(table->ReadMemo(LoadAddress(*table).NotizBlock), std::string("Rueckruf am Montag"));
    table->Close();
}

// A data file cut in the middle of its sixth record (a copy broken off, a
// full disk): the program opens it with the five whole addresses, says so
// once in a message box naming the file, and keeps a copy of the files as
// they were before its first save writes to them.
void AddressBookJourneyTest::aDamagedAddressTableIsToldOnceAndKeptBeforeTheFirstSave() {
    TestEnvironment env;
    EngineErrorBox box;
    SetEngineErrorSink(&box);
    holdNumberedAddresses(env, 8);
    const std::string dataFile = env.dataDir + "ADRESSEN.DBF";
    std::string bytes = ReadBytes(dataFile);
    const auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                        static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    bytes.resize(u16(8) + 5 * u16(10) + u16(10) / 2);
    WriteBytes(dataFile, bytes);
    const std::string kept = dataFile + ".2026-12-22.beschaedigt";

    {
        StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
        MainFrame& frame = started.frame;
        QVERIFY(frame.databaseOpen());
        const std::vector<std::string> told = env.messageTexts();
        QCOMPARE(told.size(), std::size_t{1});
        QVERIFY2(told[0].find(dataFile) != std::string::npos, told[0].c_str());
        QVERIFY2(told[0].find(kept) != std::string::npos, told[0].c_str());
        auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
        QVERIFY(list);
        QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 3, 4, 5}));
        // Looking writes nothing and keeps nothing.
        QCOMPARE(ReadBytes(dataFile), bytes);
        QVERIFY(!std::filesystem::exists(kept));

        QVERIFY(clickBar(frame, Command::OpenAddressWindow));
        auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
        QVERIFY(window);
        QTRY_VERIFY(window->isNew());
        retype(window->textField("NAME1"), "Neu");
        QVERIFY(clickBar(frame, Command::Save));
        QVERIFY(!window->isNew());
        QCOMPARE(env.messageTexts().size(), std::size_t{1});
        QVERIFY(std::filesystem::exists(kept));
        QCOMPARE(ReadBytes(kept), bytes);
    }
    SetEngineErrorSink(&env.engineMessages);
}

void AddressBookJourneyTest::ctrlFTakesTheUserToTheListsSearchField() {
    TestEnvironment env;
    holdNumberedAddresses(env, 8);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    // From the entry form, which the list then gives way to.
    QVERIFY(clickBar(frame, Command::OpenAddressWindow));
    QVERIFY(frame.activeChild() != list);
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(frame.activeChild(), list);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&list->searchField()));
    QTest::keyClicks(&list->searchField(), "5");
    QCOMPARE(ShownNumbers(list->listView()), std::vector<int>{5});
    QTest::keyClick(&list->searchField(), Qt::Key_Escape);
    QCOMPARE(ShownNumbers(list->listView()).size(), std::size_t{8});
}

void AddressBookJourneyTest::ctrlZTakesBackADeleteAndASave() {
    TestEnvironment env;
    holdNumberedAddresses(env, 5);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    AddressListView& view = list->listView();

    // Nothing done yet: Ctrl+Z says so and changes nothing.
    env.ui.Clear();
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().icon, MessageIcon::Information);

    // Del in the grid on the third row, answered Ja; Ctrl+Z brings it back.
    view.setFocus();
    view.highlightRow(3);
    env.ui.Clear();
    env.ui.AnswerNext(MessageAnswer::Yes);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTRY_COMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 4, 5}));
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(view.highlightedNumber(), 3);
    QVERIFY(addressTable()->FindNummer(3, false));

    // The first row: after the delete the grid starts below it, and the
    // address taken back comes into sight again, highlighted.
    view.highlightRow(1);
    env.ui.AnswerNext(MessageAnswer::Yes);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTRY_COMPARE(ShownNumbers(view), (std::vector<int>{2, 3, 4, 5}));
    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 3, 4, 5}));
    QCOMPARE(view.highlightedNumber(), 1);

    // A change saved with Ctrl+S in the entry form; Ctrl+Z gives the old
    // name back to the table, the list and the form.
    QVERIFY(clickBar(frame, Command::OpenAddressWindow));
    auto* window = qobject_cast<AddressWindow*>(frame.childWindow(ChildKind::Address));
    QVERIFY(window);
    window->requestAddress(2);
    QTRY_COMPARE(window->record().Nummer, 2);
    activate(frame, window);
    QLineEdit* name = window->textField("NAME1");
    retype(name, "Zacharias");
    // The keys go where the user types: into the field.
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(!window->isModified());
    QVERIFY(addressTable()->FindNummer(2, false));
    QCOMPARE(LoadAddress(*addressTable()).Name1, std::string("Zacharias"));
    // Typing not yet saved is the field's own to take back.
    name->setFocus();
    QTest::keyClicks(name, "x");
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(name->text(), QStringLiteral("Zacharias"));
    QVERIFY(!name->isUndoAvailable());
    // Then the save is taken back.
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(addressTable()->FindNummer(2, false));
    QCOMPARE(LoadAddress(*addressTable()).Name1, std::string("Name 02"));
    QTRY_COMPARE(window->textField("NAME1")->text(), QStringLiteral("Name 02"));
    QCOMPARE(ShownNumbers(view), (std::vector<int>{1, 2, 3, 4, 5}));
}

void AddressBookJourneyTest::deletedAddressesComeBackFromTheirDialog() {
    TestEnvironment env;
    holdNumberedAddresses(env, 6);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    const RecordUids uids = ReconciledAddressUids(*addressTable(), env.dataDir);
    for (std::int32_t number : {2, 4, 5})
        QVERIFY(DeleteAddressNumber(*addressTable(), number));
    frame.sendCommand(Command::RereadRecords);
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 3, 6}));

    // The pack question names the three.
    env.ui.Clear();
    env.ui.AnswerNext(MessageAnswer::No);
    frame.commandAction(Command::PackTables)->trigger();
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QVERIFY2(env.ui.Messages().front().text.find("3 gel\xF6schte Adressen werden endg\xFCltig entfernt") !=
                 std::string::npos,
             env.ui.Messages().front().text.c_str());

    // The dialog lists the three; the first and the last are chosen.
    QStringList shown;
    ScopedDialogScript script([&shown](QDialog& dialog) {
        auto& deleted = static_cast<DeletedAddressesDialog&>(dialog);
        QTreeWidget& rows = deleted.list();
        for (int i = 0; i < rows.topLevelItemCount(); ++i)
            shown << rows.topLevelItem(i)->text(0) + u' ' + rows.topLevelItem(i)->text(1);
        if (deleted.restoreButton().isEnabled())
            return static_cast<int>(QDialog::Rejected); // nothing chosen yet: nothing to restore
        rows.topLevelItem(0)->setSelected(true);
        rows.topLevelItem(2)->setSelected(true);
        if (!deleted.restoreButton().isEnabled())
            return static_cast<int>(QDialog::Rejected);
        QTest::mouseClick(&deleted.restoreButton(), Qt::LeftButton);
        return dialog.result();
    });
    frame.commandAction(Command::DeletedAddresses)->trigger();
    QCOMPARE(shown, (QStringList{"2 Name 02", "4 Name 04", "5 Name 05"}));
    QCOMPARE(ShownNumbers(list->listView()), (std::vector<int>{1, 2, 3, 5, 6}));
    QVERIFY(!addressTable()->FindNummer(4, false));
    // In the number order too, and with the UIDs they had.
    addressTable()->SetOrder(FieldNummer);
    std::vector<int> byNumber;
    for (bool on = addressTable()->First(); on; on = addressTable()->Next())
        byNumber.push_back(addressTable()->CurrentNummer());
    QCOMPARE(byNumber, (std::vector<int>{1, 2, 3, 5, 6}));
    const RecordUids after = ReconciledAddressUids(*addressTable(), env.dataDir);
    QCOMPARE(after.Uid(2), uids.Uid(2));
    QCOMPARE(after.Uid(5), uids.Uid(5));
}

QTEST_MAIN(AddressBookJourneyTest)
#include "AddressBookJourneyTest.moc"
