// The frame's start-up, database handling, clock and command dispatch,
// driven offscreen with every question answered through the seam.

#include "frame/MainFrame.h"
#include "app/Features.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "engine/DbfIndex.h"
#include "frame/BarButton.h"
#include "frame/Commands.h"
#include "frame/DataDirectoryCheck.h"
#include "frame/EngineErrorBox.h"
#include "frame/HelpWindow.h"
#include "frame/Messages.h"
#include "frame/SpeedBar.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/Fifo.h"
#include "util/SettingsFile.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>

#include <unistd.h>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Drives a whole MainFrame without a user: a TestEnvironment supplies settings, data directory,
// clock and scripted answers, the frame is started on it, commands are sent, and the tests read
// back messages, tables, files and child windows. Answers and directories must be queued before
// the step that asks for them, because the questions come up inside that step. Where the windows'
// content does not matter, TestChild objects stand in for them and log the commands, ticks and
// close requests they receive. The open tables are reached through global accessors such as
// addressTable(), which give null while no database is open.
const char* const FirstCreate = "Zuerst die Datenbank anlegen!";
// Both texts are compared in full, line breaks included, so a change of the program's wording has
// to be made here as well.
const char* const NoData = "In diesem Verzeichnis existieren keine passenden Daten!\r\nNeue Datenbank erzeugen?";

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Clears the buffer first so that nothing of the record before is carried over, then numbers the
// record by the count: the first in an empty table gets 1, the fourth gets 4. A failing QVERIFY
// leaves only this helper; the calling test runs on but is marked as failed.
void appendAddress(const std::string& name) {
    AddressTable& table = *addressTable();
    table.ClearBuffer();
    table.SetFieldString(table.FieldNumber("NAME1"), name);
    table.SetFieldString(table.FieldNumber("NUMMER"), std::to_string(table.RecordCount() + 1));
    QVERIFY(table.Append());
}

} // namespace

// Each _data slot fills a table, and Qt Test runs the slot of the same name once per row; QFETCH
// finds a value by the column's name and type, so both must agree with addColumn. Every test
// builds its own environment, directly or through StartedFrame, and so does not depend on the
// files another one left.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartInAnEmptyDirectoryOpensNothingAndAsksNothing();
    void firstStartAsksOnceWhereTheDataGo_data();
    void firstStartAsksOnceWhereTheDataGo();
    void dataDirectoryWithoutData_data();
    void dataDirectoryWithoutData();
    void dataDirectoryCancelledChangesNothing();
    void missingDataDirectoryIsNamedAndTheDialogOffered_data();
    void missingDataDirectoryIsNamedAndTheDialogOffered();
    void readOnlyDataDirectoryIsNotOpened();
    void aFifoInPlaceOfATableIsRefusedAtStart_data();
    void aFifoInPlaceOfATableIsRefusedAtStart();
    void readOnlyDataDirectoryIsSaidAtStart();
    void dataDirectoryTooLongForTheSettingsIsRefused();
    void keysReachTheirCommands_data();
    void keysReachTheirCommands();
    void menusNameTheKeys();
    void warnBeforeDeleteToggles();
    void startWithDatabaseSetsOrdersAndOpensTheList();
    void theProgramsOwnWindowsJoinTheFrame();
    void backupReminder_data();
    void backupReminder();
    void fullScreenModeAndMaximize();
    void childWindowsAreSingleInstances();
    void recordCommandsGoToTheActiveChildOnly();
    void barCommandsPassWindowCommandsOnToTheFrame();
    void internalCommandsReachTheAddressWindows();
    void dayChangeAtTheFirstTickAfterMidnight();
    void dateDisplayShowsDateTwoBlanksAndTime();
    void packingThroughTheCommand_data();
    void packingThroughTheCommand();
    void tilingFollowsTheArrangement_data();
    void tilingFollowsTheArrangement();
    void closingAsksTheChildrenAndDestroyingClosesTheDatabase();
    void aRefusedCloseLeavesEveryWindowAsItWas();
    void everyChildKeepsAUsableRestoredSize_data();
    void everyChildKeepsAUsableRestoredSize();
    void messageHelpers();
    void engineMessagesBecomeMessageBoxes();
};

// No database is created beforehand, yet the start stays silent. The difference from FreshStart is
// the settings file, which is left alone here; without it the start asks where the data should go.
void MainFrameTest::firstStartInAnEmptyDirectoryOpensNothingAndAsksNothing() {
    TestEnvironment env;
    StartedFrame started(env);
    MainFrame& frame = started.frame;

    QVERIFY(!frame.databaseOpen());
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    QVERIFY(env.ui.Messages().empty());
    QCOMPARE(started.created(ChildKind::AddressList), 0);

    // "&Adressen" / "&Liste" and packing both answer with the same warning.
    frame.commandAction(Command::OpenAddressList)->trigger();
    frame.sendCommand(Command::PackTables);
    // One warning comes from the menu action and one from sendCommand(), so both routes meet the
    // same check.
    QCOMPARE(env.ui.Messages().size(), std::size_t{2});
    for (const MessageRequest& request : env.ui.Messages()) {
        QCOMPARE(request.text, std::string(FirstCreate));
        QCOMPARE(request.caption, std::string("Warnung!"));
        QCOMPARE(request.icon, MessageIcon::Stop);
        QCOMPARE(request.buttons, MessageButtons::Ok);
    }
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    // A refused command must not create tables as a side effect.
    QVERIFY(!exists(env.dataDir + "ADRESSEN.DBF"));
}

namespace {
// No settings file and the per-user data directory not there yet: the
// program's very first start.
class FreshStart {
public:
    // Points XDG_DATA_HOME at a directory that is not created and removes the settings file. The
    // environment must be built first, since its root is used, and the frame must start afterwards
    // to see the change. The old value is copied into a string because the pointer from getenv()
    // may not outlive the setenv() call.
    explicit FreshStart(TestEnvironment& env) : xdgData_(env.root + "xdg-data") {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        ::setenv("XDG_DATA_HOME", xdgData_.c_str(), 1);
        std::filesystem::remove(SettingsFile::SettingsFilePath());
    }
    // Puts the variable back as it was. An unset variable is unset again instead of being left
    // empty, which hadOld_ tells apart; otherwise later tests in the same process would see the
    // changed value.
    ~FreshStart() {
        if (hadOld_)
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // With a root of "/tmp/x/" this gives "/tmp/x/xdg-data/orvita/". It only names the place;
    // whether the program creates it is for the test to check.
    std::string dataDir() const { return xdgData_ + "/orvita/"; }

private:
    std::string xdgData_;
    std::string old_;
    bool hadOld_ = false;
};
} // namespace

void MainFrameTest::firstStartAsksOnceWhereTheDataGo_data() {
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("otherChosen");
    QTest::newRow("Anlegen: tables in the default directory") << true << false;
    QTest::newRow("Anderes Verzeichnis, chosen: tables there, no second question") << false << true;
    QTest::newRow("Anderes Verzeichnis, cancelled: nothing created") << false << false;
}

void MainFrameTest::firstStartAsksOnceWhereTheDataGo() {
    QFETCH(bool, create);
    QFETCH(bool, otherChosen);
    TestEnvironment env;
    FreshStart fresh(env);
    const std::string other = env.root + "anderswo/";
    // The welcome question is asked while StartedFrame is being built, so its answer and the
    // chosen directory are queued before that.
    env.ui.AnswerNext(create ? MessageAnswer::Yes : MessageAnswer::No);
    if (otherChosen) {
        std::filesystem::create_directories(other);
        env.ui.ChooseNextDirectory(other);
    }
    StartedFrame started(env);

    // One message in all three rows: after another directory is chosen, the tables are made there
    // without the "Neue Datenbank erzeugen?" question.
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    const MessageRequest& welcome = env.ui.Messages().front();
    QCOMPARE(welcome.text,
             "Willkommen bei ORVITA. Die Adressen und Termine werden in " + fresh.dataDir() + " angelegt.");
    QCOMPARE(welcome.caption, std::string("ORVITA V2.0"));
    QCOMPARE(welcome.icon, MessageIcon::Information);
    QCOMPARE(welcome.buttons, MessageButtons::YesNo);
    QCOMPARE(welcome.yesText, std::string("&Anlegen"));
    // \x85 is the ellipsis in Windows-1252, the encoding in which these message texts are held.
    QCOMPARE(welcome.noText, std::string("Anderes &Verzeichnis\x85"));
    QCOMPARE(env.ui.DirectoryRequests(), create ? 0 : 1);

    // The database opens by either way, but the tables lie in only one place: "Anlegen" fills the
    // default directory, a chosen one gets its own, and a cancelled dialog leaves both without
    // tables.
    const bool opened = create || otherChosen;
    QCOMPARE(started.frame.databaseOpen(), opened);
    QCOMPARE(started.frame.childWindow(ChildKind::AddressList) != nullptr, opened);
    QCOMPARE(exists(fresh.dataDir() + "ADRESSEN.DBF"), create);
    QCOMPARE(exists(other + "ADRESSEN.DBF"), otherChosen);
    QCOMPARE(exists(fresh.dataDir()), create);
    // Only a directory the user chose is stored. After "Anlegen" the key reads back empty, just as
    // after a cancelled dialog.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "DATENPFAD", "", DataPathLimit + 1),
             otherChosen ? other : std::string());
}

void MainFrameTest::dataDirectoryWithoutData_data() {
    QTest::addColumn<bool>("create");
    QTest::newRow("answered Ja: tables created and opened") << true;
    QTest::newRow("answered Nein: no database") << false;
}

void MainFrameTest::dataDirectoryWithoutData() {
    QFETCH(bool, create);
    // Start on a working database, so the change must close it.
    StartedFrame started;
    TestEnvironment& env = started.env;
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    QVERIFY(frame.childWindow(ChildKind::AddressList));
    // Without this, front() further down could be a message from the start instead of the question
    // about the new directory.
    env.ui.Clear();

    const std::string empty = env.root + "neu/";
    std::filesystem::create_directories(empty);
    env.ui.ChooseNextDirectory(empty);
    env.ui.AnswerNext(create ? MessageAnswer::Yes : MessageAnswer::No);
    frame.commandAction(Command::DataDirectory)->trigger();

    // The new path is stored whatever the answer is: after "Nein" the setting names a directory
    // that holds no database.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "DATENPFAD", "", DataPathLimit + 1), empty);
    QVERIFY(!env.ui.Messages().empty());
    const MessageRequest& question = env.ui.Messages().front();
    QCOMPARE(question.text, std::string(NoData));
    QCOMPARE(question.caption, std::string("Warnung!"));
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButtons::YesNo);

    QCOMPARE(frame.databaseOpen(), create);
    QCOMPARE(exists(empty + "ADRESSEN.DBF"), create);
    QCOMPARE(exists(empty + "KATGORI.DBF"), create);
    QCOMPARE(exists(empty + "TERMINE.DBF"), create);
    if (create) {
        QVERIFY(addressTable() && categoryTable() && appointmentTable());
        // rfind(empty, 0) looks for the text at position 0 only, so this is a test for the prefix:
        // the open table lies in the new directory and not in the old one.
        QVERIFY(addressTable()->FileName().rfind(empty, 0) == 0);
        QVERIFY(addressTable()->ControllingIndex());
        QCOMPARE(env.ui.Messages().size(), std::size_t{1});
        // The list opens again on the new database.
        QVERIFY(frame.childWindow(ChildKind::AddressList));
        // The first list was made at the start, the second after the change; a list kept open over
        // the closed tables would leave the count at 1.
        QCOMPARE(started.created(ChildKind::AddressList), 2);
    } else {
        // The old database is closed and the list answers the warning.
        QVERIFY(!addressTable());
        // The question comes first, then the warning the list gives when it is to open again
        // without a database.
        QCOMPARE(env.ui.Messages().size(), std::size_t{2});
        QCOMPARE(env.ui.Messages().back().text, std::string(FirstCreate));
        QVERIFY(!frame.childWindow(ChildKind::AddressList));
        frame.sendCommand(Command::OpenAddressList);
        QCOMPARE(env.ui.Messages().back().text, std::string(FirstCreate));
        QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    }
}

void MainFrameTest::dataDirectoryCancelledChangesNothing() {
    TestEnvironment env;
    env.createDatabase();
    // A bare MainFrame does nothing with the database until setUp() is called; StartedFrame is not
    // used here.
    MainFrame frame;
    frame.setUp();
    QVERIFY(frame.databaseOpen());
    frame.sendCommand(Command::DataDirectory); // no directory scripted: cancelled
    QCOMPARE(env.ui.DirectoryRequests(), 1);
    QVERIFY(frame.databaseOpen());
    QVERIFY(addressTable());
    // The cancelled dialog leaves three things as they were: the stored path, the open tables and
    // the empty list of messages.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "DATENPFAD", "", DataPathLimit + 1), env.dataDir);
    QVERIFY(env.ui.Messages().empty());
}

void MainFrameTest::missingDataDirectoryIsNamedAndTheDialogOffered_data() {
    QTest::addColumn<bool>("offerTaken");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Nein: nothing created") << false << false;
    QTest::newRow("Ja, the dialog cancelled: nothing created") << true << false;
    QTest::newRow("Ja, chosen and created: a new database") << true << true;
}

void MainFrameTest::missingDataDirectoryIsNamedAndTheDialogOffered() {
    QFETCH(bool, offerTaken);
    QFETCH(bool, chosen);
    TestEnvironment env;
    const std::string missing = env.root + "gibt-es-nicht/";
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", missing);
    // Answers are used up in the order they are queued: this one goes to the offer of the dialog,
    // and the one queued below to the question about a new database.
    env.ui.AnswerNext(offerTaken ? MessageAnswer::Yes : MessageAnswer::No);
    if (chosen) {
        // What the directory dialog returns once it created the directory.
        env.ui.ChooseNextDirectory(missing);
        env.ui.AnswerNext(MessageAnswer::Yes); // "Neue Datenbank erzeugen?"
    }
    StartedFrame started(env);
    MainFrame& frame = started.frame;

    QVERIFY(!env.ui.Messages().empty());
    const MessageRequest& offer = env.ui.Messages().front();
    QVERIFY2(offer.text.find(missing) != std::string::npos, offer.text.c_str());
    QVERIFY(offer.text.find("existiert nicht") != std::string::npos);
    QCOMPARE(offer.buttons, MessageButtons::YesNo);
    // "Nein" must not bring up the dialog at all, while "Ja" brings it up once even if it is then
    // cancelled.
    QCOMPARE(env.ui.DirectoryRequests(), offerTaken ? 1 : 0);
    QCOMPARE(frame.databaseOpen(), chosen);
    QCOMPARE(exists(missing + "ADRESSEN.DBF"), chosen);
    if (!chosen) {
        // Looking for the directory or offering the dialog must not create it; a path on a drive
        // that is not mounted would otherwise turn into an empty local directory.
        QVERIFY(!exists(missing));
        QCOMPARE(env.ui.Messages().size(), std::size_t{1});
        QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
    } else {
        QVERIFY(frame.childWindow(ChildKind::AddressList));
    }
}

namespace {
// The replacement for the write test is an ordinary function and cannot capture anything, so the
// root it compares with lies here. Set it before handing the function to SetWriteAccessTest().
std::string writableRoot;
// True only if the path begins with the root: with "/t/anderes/" as root,
// "/t/anderes/ADRESSEN.DBF" passes and "/t/daten/ADRESSEN.DBF" does not.
bool writableOnlyBelowTheRoot(const std::string& path) { return path.rfind(writableRoot, 0) == 0; }
} // namespace

// Root passes every permission; this checks the real refusal where the
// tests run as another user.
void MainFrameTest::readOnlyDataDirectoryIsNotOpened() {
    if (::geteuid() == 0)
        QSKIP("running as root, whom no permission refuses: the refusal is seen in readOnlyDataDirectoryIsSaidAtStart");
    TestEnvironment env;
    env.createDatabase();
    const std::string before = ReadBytes(env.dataDir + "ADRESSEN.DBF");
    // Two cases follow each other: first the directory itself loses its write permission and is
    // checked directly, then only the address table does and a whole start is tried.
    std::filesystem::permissions(env.dataDir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    QCOMPARE(CheckDataDirectory(env.dataDir), DataDirectoryState::ReadOnly);
    // The directory gets its permission back so that the second case rests on the file alone. It
    // is also needed to remove the files later, as deleting an entry takes write permission on the
    // directory, not on the file.
    std::filesystem::permissions(env.dataDir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::filesystem::permissions(env.dataDir + "ADRESSEN.DBF", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    {
        StartedFrame started(env);
        QVERIFY(!started.frame.databaseOpen());
        QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    }
    // Read after the frame is gone, so that anything written while closing would show too.
    QCOMPARE(ReadBytes(env.dataDir + "ADRESSEN.DBF"), before);
}

void MainFrameTest::aFifoInPlaceOfATableIsRefusedAtStart_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("the address table") << QStringLiteral("ADRESSEN.DBF");
    QTest::newRow("the appointment table") << QStringLiteral("TERMINE.DBF");
}

void MainFrameTest::aFifoInPlaceOfATableIsRefusedAtStart() {
    QFETCH(QString, file);
    TestEnvironment env;
    env.createDatabase();
    const std::string fifo = env.dataDir + file.toStdString();
    // The FIFO takes the table's own name. Opening a FIFO for reading normally blocks until a
    // writer comes, which is how a start could hang here.
    std::filesystem::remove(fifo);
    QVERIFY(MakeFifo(fifo));
    // Should the start wait on the FIFO, writers that write nothing come
    // after a few seconds, so the test fails instead of hanging.
    std::atomic<bool> started{false}, hung{false};
    // Waits up to 100 x 50 ms = 5 seconds for the start to finish. If it has not, the watchdog
    // notes that and goes on opening the FIFO for writing until the start gets through. The flags
    // are atomic because both threads use them.
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !started; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hung = !started;
        while (!started) {
            // With O_NONBLOCK the open fails at once while nobody reads, so the watchdog cannot
            // get stuck itself. If the start is waiting on the FIFO, the open succeeds and
            // releases it, and the close that follows gives it an end of file.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    {
        StartedFrame frame(env, {.show = false});
        started = true;
        // The join has to stand before the QVERIFY lines: a failing one returns at once, and
        // destroying a thread that is still joinable ends the process. It also makes sure hung has
        // its final value before it is read.
        watchdog.join();
        QVERIFY(!hung);
        QVERIFY(!frame.frame.databaseOpen());
        // The refusal is looked for among the messages of the engine's sink, not among the message
        // boxes. \xF6 is the Windows-1252 byte for the umlaut in the text.
        const auto& shown = env.engineMessages.Messages();
        QVERIFY(std::any_of(shown.begin(), shown.end(), [&](const RecordingEngineErrorSink::Message& m) {
            return m.text.find(fifo + " ist keine gew\xF6hnliche Datei") != std::string::npos;
        }));
    }
    CloseDatabase(); // the tables opened before the refused one
}

void MainFrameTest::readOnlyDataDirectoryIsSaidAtStart() {
    TestEnvironment env;
    env.createDatabase();
    const std::string before = ReadBytes(env.dataDir + "ADRESSEN.DBF");
    const std::string other = env.root + "anderes/";
    std::filesystem::create_directories(other);
    // Every path in the data directory is refused, as for a user without
    // write permission there.
    writableRoot = other;
    // Replacing the test makes the refusal work for root as well, whom file permissions would not
    // stop. The replacement stays in force until it is taken off with nullptr, so that has to
    // happen before the next test.
    SetWriteAccessTest(writableOnlyBelowTheRoot);
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextDirectory(env.dataDir); // the same one again: refused too
    {
        StartedFrame started(env);
        MainFrame& frame = started.frame;
        QVERIFY(!frame.databaseOpen());
        QVERIFY(!addressTable());
        QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
        // The first message names the directory and offers the dialog; the second follows when the
        // dialog returns the same directory and it is refused again. Only the first is checked for
        // Ja and Nein.
        QCOMPARE(env.ui.Messages().size(), std::size_t{2});
        for (const MessageRequest& request : env.ui.Messages()) {
            QVERIFY2(request.text.find(env.dataDir) != std::string::npos, request.text.c_str());
            QVERIFY(request.text.find("kann nicht gespeichert werden") != std::string::npos);
        }
        QCOMPARE(env.ui.Messages().front().buttons, MessageButtons::YesNo);
        QCOMPARE(SettingsFile::ReadString("OPTIONEN", "DATENPFAD", "", DataPathLimit + 1), env.dataDir);

        // A directory that can be written is taken.
        env.ui.ChooseNextDirectory(other);
        env.ui.AnswerNext(MessageAnswer::Yes); // "Neue Datenbank erzeugen?"
        frame.sendCommand(Command::DataDirectory);
        QVERIFY(frame.databaseOpen());
        QVERIFY(exists(other + "ADRESSEN.DBF"));
    }
    SetWriteAccessTest(nullptr);
    // Neither the refused starts nor the move to the other directory may have touched the old
    // table.
    QCOMPARE(ReadBytes(env.dataDir + "ADRESSEN.DBF"), before);
}

void MainFrameTest::dataDirectoryTooLongForTheSettingsIsRefused() {
    TestEnvironment env;
    env.createDatabase();
    MainFrame frame;
    frame.setUp();
    // Stored, it would be read back cut to 139 characters: another directory.
    env.ui.ChooseNextDirectory(env.root + std::string(DataPathLimit + 1, 'd') + "/");
    frame.sendCommand(Command::DataDirectory);
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().caption, std::string("Warnung!"));
    // The old path is still stored and the old database still open: the refusal comes before
    // either is changed.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "DATENPFAD", "", DataPathLimit + 1), env.dataDir);
    QVERIFY(frame.databaseOpen());
}

void MainFrameTest::keysReachTheirCommands_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("command");
    QTest::newRow("Strg+N: Neu") << QKeySequence(Qt::CTRL | Qt::Key_N) << int(Command::New);
    QTest::newRow("Strg+S: Speichern") << QKeySequence(Qt::CTRL | Qt::Key_S) << int(Command::Save);
    QTest::newRow("Strg+P: the print button, which has no menu item")
        << QKeySequence(Qt::CTRL | Qt::Key_P) << int(Command::Print);
    QTest::newRow("Strg+Umschalt+F: Text suchen")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) << int(Command::TextSearch);
    QTest::newRow("F1: the manual, opened by the frame") << QKeySequence(Qt::Key_F1) << int(Command::Help);
}

// Presses the real key on the frame and looks at what arrives at the active child. F1 is the
// exception, since the frame answers it itself.
void MainFrameTest::keysReachTheirCommands() {
    QFETCH(QKeySequence, key);
    QFETCH(int, command);
    StartedFrame started;
    MainFrame& frame = started.frame;
    frame.activateWindow();
    // Shortcuts work only in the active window, so the key must not be pressed before the window
    // system has made the frame active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    TestChild* list = started.child(ChildKind::AddressList);
    QVERIFY(list);
    QCOMPARE(frame.activeChild(), list);
    // Commands the list received during the start are dropped, so the log holds only what the key
    // causes.
    list->commands.clear();
    QTest::keySequence(&frame, key);
    if (command == Command::Help) {
        QVERIFY(HelpWindow::instance());
        QVERIFY(HelpWindow::instance()->isVisible());
        // The window is reached through a static instance and not through the frame, so it is
        // closed here instead of being left to the frame's destruction.
        HelpWindow::closeWindow();
        return;
    }
    // The whole log is compared: a key delivered twice, say by a menu item and a button together,
    // would give two entries and fail.
    QCOMPARE(list->commands, std::vector<int>{command});
}

void MainFrameTest::menusNameTheKeys() {
    TestEnvironment env;
    // No setUp() is needed here, because the actions and their keys exist as soon as the frame is
    // constructed.
    MainFrame frame;
    QCOMPARE(frame.commandAction(Command::New)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(frame.commandAction(Command::Save)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(frame.commandAction(Command::SearchField)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(frame.commandAction(Command::TextSearch)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QCOMPARE(frame.commandAction(Command::Help)->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(frame.commandAction(Command::Undo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Del belongs to the control with the focus (a text field deletes a
    // character with it); the menu only names it.
    QAction* remove = frame.commandAction(Command::Delete);
    QVERIFY(remove->shortcut().isEmpty());
    QCOMPARE(remove->text(),
             QStringLiteral("&L\u00F6schen\t") + QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText));
    // No key of a command is used twice, and none is an Alt combination
    // the mnemonics might need.
    QSet<QKeySequence> seen;
    // Goes through the actions below the frame, whatever menu they are in. Actions without a key
    // are skipped first, because shortcut()[0] further down needs at least one key.
    for (QAction* action : frame.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty())
            continue;
        QVERIFY2(!seen.contains(action->shortcut()), qPrintable(action->shortcut().toString()));
        seen.insert(action->shortcut());
        QVERIFY(!(action->shortcut()[0].keyboardModifiers() & Qt::AltModifier));
    }
    // Six of the keys are compared by name above; the count also notices one that is added or lost
    // elsewhere.
    QCOMPARE(seen.size(), 8);
}

// The state and the check mark have to change together, so both are looked at after the triggers.
// The two triggers leave the option off again, which is why the posted command at the end must
// turn it on.
void MainFrameTest::warnBeforeDeleteToggles() {
    TestEnvironment env;
    MainFrame frame;
    QAction* item = frame.commandAction(Command::WarnBeforeDelete);
    QVERIFY(item->isEnabled());
    QVERIFY(!frame.warnBeforeDelete());
    item->trigger();
    QVERIFY(frame.warnBeforeDelete());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!frame.warnBeforeDelete());
    QVERIFY(!item->isChecked());
    // A posted command runs from the event loop, after the present one.
    frame.postCommand(Command::WarnBeforeDelete);
    QVERIFY(!frame.warnBeforeDelete());
    QTRY_VERIFY(frame.warnBeforeDelete());
}

void MainFrameTest::startWithDatabaseSetsOrdersAndOpensTheList() {
    TestEnvironment env;
    env.createDatabase();
    // The setting is a field number: with 12 stored, the list's order must be the index whose
    // expression is the name of field 12. The other two tables do not follow this setting and are
    // ordered by field 1.
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 12);
    StartedFrame started(env, {.show = false});
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    QVERIFY(env.ui.Messages().empty());
    QCOMPARE(addressTable()->ControllingIndex()->Expression(), addressTable()->FieldName(12));
    QCOMPARE(categoryTable()->ControllingIndex()->Expression(), categoryTable()->FieldName(1));
    QCOMPARE(appointmentTable()->ControllingIndex()->Expression(), appointmentTable()->FieldName(1));
    QCOMPARE(started.created(ChildKind::AddressList), 1);
    QCOMPARE(frame.mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Adressenliste"));
    // The start already notes the day, so the first tick on the same day is not taken for a change
    // of day.
    QCOMPARE(frame.lastTickDay(), Today());
}

void MainFrameTest::theProgramsOwnWindowsJoinTheFrame() {
    // RegisterFeatures puts the program's real windows in place of the test children, so this
    // covers the registration that the other tests mostly go around.
    StartedFrame started({.testChildren = false, .registerWindows = RegisterFeatures});
    TestEnvironment& env = started.env;
    MainFrame& frame = started.frame;
    MdiChild* list = frame.childWindow(ChildKind::AddressList);
    QVERIFY(list);
    QCOMPARE(list->objectName(), QStringLiteral("AddressListWindow"));
    QCOMPARE(frame.activeChild(), list);
    // The address entry window has joined: its button and command are on.
    QVERIFY(frame.isCommandAvailable(Command::OpenAddressWindow));
    QVERIFY(frame.sideBar()->button(Command::OpenAddressWindow)->isEnabled());
    QVERIFY(env.ui.Messages().empty());
}

void MainFrameTest::backupReminder_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("reminded");
    // The limit lies between the first two rows: four days are not enough, five are. A negative
    // number puts the stored day into the future, as after a clock set back.
    QTest::newRow("five days ago: reminder") << true << 5 << true;
    QTest::newRow("four days ago: none") << true << 4 << false;
    QTest::newRow("a day in the future: none") << true << -3 << false;
    QTest::newRow("missing key: none, stays missing") << false << 0 << false;
}

void MainFrameTest::backupReminder() {
    QFETCH(bool, stored);
    QFETCH(int, daysAgo);
    QFETCH(bool, reminded);
    TestEnvironment env;
    const DayNumber today = Today();
    // The key holds a day number: with today = 1000, five days ago stores 995 and -3 stores 1003.
    if (stored)
        SettingsFile::WriteLong("OPTIONEN", "BACKUP", today - daysAgo);
    MainFrame frame;
    frame.setUp();

    QCOMPARE(env.ui.Messages().size(), std::size_t{reminded ? 1u : 0u});
    if (reminded) {
        const MessageRequest& request = env.ui.Messages().front();
        QCOMPARE(request.text, std::string("Sie sollten Ihre Daten wieder einmal sichern!"));
        QCOMPARE(request.caption, std::string("Warnung!"));
        QCOMPARE(request.icon, MessageIcon::Information);
    }
    // With today = 1000, the reminder moves the stored 995 up to 1000, so the count begins again
    // and the next start does not repeat it. Without a reminder 996 or 1003 stays. For the missing
    // key -1 is the default of the read, which shows that nothing was written.
    const std::int32_t expected = !stored ? -1 : (reminded ? today : today - daysAgo);
    QCOMPARE(SettingsFile::ReadLong("OPTIONEN", "BACKUP", -1), expected);
}

void MainFrameTest::fullScreenModeAndMaximize() {
    TestEnvironment env;
    env.createDatabase();
    // Written before the start, because the mode is on by default and the list would then open
    // maximized already.
    SettingsFile::WriteInt("OPTIONEN", "VOLLBILDMODUS", 0);
    StartedFrame started(env, {.size = {800, 600}});
    MainFrame& frame = started.frame;
    QAction* mode = frame.commandAction(Command::FullScreenMode);
    QVERIFY(mode->isCheckable());
    QVERIFY(!mode->isChecked());
    QMdiSubWindow* list = frame.mdiArea()->activeSubWindow();
    QVERIFY(list);
    QVERIFY(!list->isMaximized());

    // 601 maximizes the active window whatever the mode is.
    frame.commandAction(Command::Maximize)->trigger();
    QVERIFY(list->isMaximized());

    // 607 turns the mode on, writes it, and sets the check mark; windows
    // opened afterwards open maximized.
    mode->trigger();
    QVERIFY(frame.fullScreenMode());
    QVERIFY(mode->isChecked());
    // Read as a string, so the test sees the exact characters in the file; the setting is written
    // at the toggle and not only at the end of the program.
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "VOLLBILDMODUS", "", 10), std::string("1"));
    frame.sendCommand(Command::OpenAppointmentWindow);
    QMdiSubWindow* appointments = frame.mdiArea()->activeSubWindow();
    QCOMPARE(appointments->windowTitle(), QStringLiteral("Termine"));
    QVERIFY(appointments->isMaximized());

    mode->trigger();
    QVERIFY(!mode->isChecked());
    QCOMPARE(SettingsFile::ReadString("OPTIONEN", "VOLLBILDMODUS", "", 10), std::string("0"));
}

void MainFrameTest::childWindowsAreSingleInstances() {
    TestEnvironment env;
    env.createDatabase();
    SettingsFile::WriteInt("OPTIONEN", "VOLLBILDMODUS", 0);
    StartedFrame started(env);
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAppointmentWindow);
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
    // childWindow() returns the widget inside; the sub-window with its geometry and maximized
    // state is that widget's parent.
    QMdiSubWindow* list = qobject_cast<QMdiSubWindow*>(frame.childWindow(ChildKind::AddressList)->parentWidget());
    QVERIFY(!list->isMaximized());

    // Asking for the open list again shows it maximized and active.
    frame.sendCommand(Command::OpenAddressList);
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(started.created(ChildKind::AddressList), 1);
    QVERIFY(list->isMaximized());
    QCOMPARE(frame.mdiArea()->activeSubWindow(), list);

    // A window that is gone leaves no reference behind.
    delete list;
    QVERIFY(!frame.childWindow(ChildKind::AddressList));
    frame.closeAllChildWindows();
    QVERIFY(!frame.childWindow(ChildKind::Appointment));
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
}

void MainFrameTest::recordCommandsGoToTheActiveChildOnly() {
    // No child kinds are registered at first, so the start opens no list although the database is
    // there. That gives the state without an active child.
    StartedFrame started({.testChildren = false});
    TestEnvironment& env = started.env;
    MainFrame& frame = started.frame;
    // No child: record commands from the menu and the bars do nothing.
    for (int command : {Command::New, Command::Save, Command::Delete, Command::First, Command::Dial}) {
        frame.commandAction(command)->trigger();
        frame.barCommand(command);
    }
    frame.barCommand(Command::Print);
    frame.barCommand(Command::SortByTown);
    QVERIFY(env.ui.Messages().empty());
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());

    // Registers the test children with the running frame. From here on the open commands work, and
    // the window opened last is the active one.
    TestChildren children(frame);
    frame.sendCommand(Command::OpenAddressList);
    frame.sendCommand(Command::OpenAppointmentWindow);
    TestChild* list = children.made[static_cast<int>(ChildKind::AddressList)];
    TestChild* appointments = children.made[static_cast<int>(ChildKind::Appointment)];
    // One command comes through the menu and one through the bar; both arrive at the appointments
    // window, which is active, and the list behind it sees neither.
    frame.commandAction(Command::Save)->trigger();
    frame.barCommand(Command::SortByName1);
    QCOMPARE(appointments->commands, (std::vector<int>{Command::Save, Command::SortByName1}));
    QVERIFY(list->commands.empty());
}

void MainFrameTest::barCommandsPassWindowCommandsOnToTheFrame() {
    StartedFrame started;
    MainFrame& frame = started.frame;
    TestChild* list = started.child(ChildKind::AddressList);
    QVERIFY(list);
    // The list gives 402 a meaning of its own; 591 it passes on.
    list->handled = {Command::OpenAddressWindow};
    frame.barCommand(Command::OpenAppointmentWindow);
    QCOMPARE(started.created(ChildKind::Appointment), 1);
    // The appointments window has become active, so the list is brought back first. sendCommand()
    // goes to the frame directly, which is why this command is not in the list's log below.
    frame.sendCommand(Command::OpenAddressList);
    frame.barCommand(Command::OpenAddressWindow);
    QCOMPARE(list->commands, (std::vector<int>{Command::OpenAppointmentWindow, Command::OpenAddressWindow}));
    // Had the frame seen 402 as well, an address window would have been made.
    QCOMPARE(started.created(ChildKind::Address), 0);
}

// These two commands do not follow the active child: the list lies behind the address window and
// still receives them. Both address windows get them in the order sent, and the open appointments
// window gets none.
void MainFrameTest::internalCommandsReachTheAddressWindows() {
    StartedFrame started;
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAppointmentWindow);
    frame.openChildWindow(ChildKind::Address);
    frame.sendCommand(Command::RefreshCategories);
    frame.sendCommand(Command::RereadRecords);
    const std::vector<int> both{Command::RefreshCategories, Command::RereadRecords};
    QCOMPARE(started.child(ChildKind::AddressList)->commands, both);
    QCOMPARE(started.child(ChildKind::Address)->commands, both);
    QVERIFY(started.child(ChildKind::Appointment)->commands.empty());
}

void MainFrameTest::dayChangeAtTheFirstTickAfterMidnight() {
    TestEnvironment env;
    env.createDatabase();
    env.setNow(2026, 12, 22, 23, 59, 10);
    // The clock is set before the start, so the frame notes 22 December as its day. The ticks are
    // called by hand and see only the time set in the environment.
    StartedFrame started(env, {.show = false});
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    frame.sendCommand(Command::OpenAppointmentWindow);
    TestChild* appointments = started.child(ChildKind::Appointment);

    PeriodicAppointment item;
    // The reminder time differs from the appointment's time and the flag is set, so the change of
    // day has something to reset: 915 must go back to 900 and the flag from 1 to 0.
    item.Time = 900;
    item.ReminderTime = 915;
    item.RemindedToday = 1;
    const int index = periodicAppointments().Insert(item);
    QVERIFY(index >= 0);

    frame.timerTick(); // still the same day
    QCOMPARE(periodicAppointments().At(index)->RemindedToday, std::uint8_t{1});
    QCOMPARE(appointments->ticks, 1);
    // A tick on the same day reaches the child as a tick but not as a new day.
    QVERIFY(appointments->days.empty());

    env.setNow(2026, 12, 23, 0, 0, 0);
    frame.timerTick();
    QCOMPARE(periodicAppointments().At(index)->RemindedToday, std::uint8_t{0});
    QCOMPARE(periodicAppointments().At(index)->ReminderTime, ClockTime{900});
    // The child is told the new day once, as a day number. Note the order of the arguments:
    // DateToDayNumber() takes day, month, year, while setNow() begins with the year.
    QCOMPARE(appointments->days, (std::vector<DayNumber>{DateToDayNumber(23, 12, 2026)}));
    QCOMPARE(frame.lastTickDay(), DateToDayNumber(23, 12, 2026));

    // Reminded again later that day: the next tick leaves it alone.
    periodicAppointments().At(index)->RemindedToday = 1;
    env.setNow(2026, 12, 23, 0, 0, 50);
    frame.timerTick();
    QCOMPARE(periodicAppointments().At(index)->RemindedToday, std::uint8_t{1});
    QCOMPARE(appointments->days.size(), std::size_t{1});
}

void MainFrameTest::dateDisplayShowsDateTwoBlanksAndTime() {
    TestEnvironment env;
    env.setNow(1995, 12, 12, 20, 22);
    MainFrame frame;
    frame.setUp();
    QVERIFY(frame.topBar());
    // setUp() fills the display before the first tick; afterwards it follows the clock only when a
    // tick comes, so the test has to call timerTick() after moving the time.
    QCOMPARE(frame.topBar()->findChild<QLineEdit*>()->text(), QStringLiteral("Di, 12.12.1995  20:22"));
    env.setNow(1995, 12, 12, 20, 23);
    frame.timerTick();
    QCOMPARE(frame.topBar()->findChild<QLineEdit*>()->text(), QStringLiteral("Di, 12.12.1995  20:23"));
}

void MainFrameTest::packingThroughTheCommand_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed: packed and ordered") << true;
    QTest::newRow("declined: nothing packed") << false;
}

void MainFrameTest::packingThroughTheCommand() {
    QFETCH(bool, confirm);
    StartedFrame started({.show = false});
    TestEnvironment& env = started.env;
    MainFrame& frame = started.frame;
    // The names get the record numbers 1 to 4 in this order, so deleting records 1 and 3 removes
    // Zander and Meier.
    for (const char* name : {"Zander", "Albers", "Meier", "Berger"})
        appendAddress(name);
    AddressTable& table = *addressTable();
    QVERIFY(table.GoToRecord(1));
    QVERIFY(table.Delete());
    QVERIFY(table.GoToRecord(3));
    QVERIFY(table.Delete());

    env.ui.AnswerNext(confirm ? MessageAnswer::Yes : MessageAnswer::No);
    frame.commandAction(Command::PackTables)->trigger();
    // The one message is the question itself; packing adds no further message, whichever answer is
    // given.
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    // The question names the addresses that go for good.
    QCOMPARE(env.ui.Messages().front().text,
             std::string(
                 "Sichern Sie vorher alle Daten!\r\n2 gel\xF6schte Adressen werden endg\xFCltig entfernt.\r\nWeiter?"));
    QCOMPARE(env.ui.Messages().front().icon, MessageIcon::Question);

    // The table is asked for again instead of using the reference from above, which may no longer
    // be valid after the command. Deleting only marks a record, so after "Nein" the count is still
    // 4; packing brings it down to 2.
    AddressTable& after = *addressTable();
    QCOMPARE(after.RecordCount(), confirm ? 2 : 4);
    // Packing closes the list and opens it again, so a second one is made; declining leaves the
    // first one alone.
    QCOMPARE(started.created(ChildKind::AddressList), confirm ? 2 : 1);
    if (confirm) {
        // In the order of the sort field NAME1, deleted ones gone.
        QVERIFY(after.ControllingIndex());
        std::vector<std::string> names;
        // First() and Next() follow the controlling index and return false at the end, so the loop
        // also ends at once on an empty table.
        for (bool on = after.First(); on; on = after.Next())
            names.push_back(after.FieldText(after.FieldNumber("NAME1")));
        QCOMPARE(names, (std::vector<std::string>{"Albers", "Berger"}));
        QVERIFY(categoryTable()->ControllingIndex());
        QVERIFY(appointmentTable()->ControllingIndex());
    }
}

void MainFrameTest::tilingFollowsTheArrangement_data() {
    QTest::addColumn<int>("arrangement");
    QTest::newRow("vertical: side by side") << 0;
    QTest::newRow("horizontal: one above the other") << 1;
}

void MainFrameTest::tilingFollowsTheArrangement() {
    QFETCH(int, arrangement);
    TestEnvironment env;
    env.createDatabase();
    // The arrangement is read from the settings, so it has to be written before the command that
    // tiles. The cast is there because the value is stored as a 16-bit number.
    SettingsFile::WriteInt("OPTIONEN", "FENSTERANORDNUNG", static_cast<std::int16_t>(arrangement));
    StartedFrame started(env, {.size = {900, 700}});
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAppointmentWindow);
    frame.commandAction(Command::Tile)->trigger();
    const QList<QMdiSubWindow*> windows = frame.mdiArea()->subWindowList();
    QCOMPARE(windows.size(), 2);
    const QRect a = windows[0]->geometry();
    const QRect b = windows[1]->geometry();
    const QSize area = frame.mdiArea()->viewport()->size();
    if (arrangement == 0) {
        QCOMPARE(a.top(), b.top());
        QCOMPARE(a.height(), area.height());
        // Together with the check for overlap this leaves no gap: in an area 880 wide the two
        // widths must add up to exactly 880, for example 440 and 440.
        QCOMPARE(a.width() + b.width(), area.width());
    } else {
        QCOMPARE(a.left(), b.left());
        QCOMPARE(a.width(), area.width());
        QCOMPARE(a.height() + b.height(), area.height());
    }
    QVERIFY(!a.intersects(b));
    frame.commandAction(Command::Cascade)->trigger();
    // Cascading must move the windows apart; two windows on the same corner would hide one
    // another.
    QVERIFY(windows[0]->geometry().topLeft() != windows[1]->geometry().topLeft());
}

void MainFrameTest::closingAsksTheChildrenAndDestroyingClosesTheDatabase() {
    TestEnvironment env;
    env.createDatabase();
    {
        StartedFrame started(env);
        MainFrame& frame = started.frame;
        frame.sendCommand(Command::OpenAppointmentWindow);
        TestChild* list = started.child(ChildKind::AddressList);
        // A window with unsaved changes it keeps refuses, and the program runs on.
        list->refuseClose = true;
        // Exit asks the children before the frame closes. One refusal is enough to keep the frame
        // visible and the list in place, and the list is asked only once.
        frame.commandAction(Command::Exit)->trigger();
        QVERIFY(frame.isVisible());
        QVERIFY(frame.childWindow(ChildKind::AddressList));
        QCOMPARE(list->closeRequests, 1);
        list->refuseClose = false;
        frame.commandAction(Command::Exit)->trigger();
        QVERIFY(!frame.isVisible());
        // A closed child may be deleted only when the event loop runs again, so the check is
        // repeated until the frame's reference is gone.
        QTRY_VERIFY(!frame.childWindow(ChildKind::AddressList));
        QTRY_VERIFY(!frame.childWindow(ChildKind::Appointment));
        // Closing the frame leaves the tables open; they are closed by its destructor. The inner
        // braces end the frame's life while the environment still exists, so the checks below see
        // the result.
        QVERIFY(addressTable());
    }
    QVERIFY(!addressTable());
    QVERIFY(!categoryTable());
    QVERIFY(!appointmentTable());
}

void MainFrameTest::aRefusedCloseLeavesEveryWindowAsItWas() {
    StartedFrame started({.size = {800, 600}});
    MainFrame& frame = started.frame;
    frame.sendCommand(Command::OpenAppointmentWindow);
    frame.openChildWindow(ChildKind::Address);
    frame.openChildWindow(ChildKind::Notes);
    const std::vector<ChildKind> all{ChildKind::AddressList, ChildKind::Address, ChildKind::Appointment,
                                     ChildKind::Notes};
    std::vector<ChildKind> asked;
    // All four children write into the same list, which therefore shows the order across windows
    // and not just a count for each.
    for (ChildKind kind : all)
        started.child(kind)->closeLog = &asked;
    started.child(ChildKind::Address)->refuseClose = true;

    frame.sendCommand(Command::Exit);
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 4);
    for (ChildKind kind : all) {
        QVERIFY(frame.childWindow(kind));
        QVERIFY(frame.childWindow(kind)->isVisible());
    }
    // The one that may refuse is asked first; its refusal ends the asking.
    QCOMPARE(asked, std::vector<ChildKind>{ChildKind::Address});

    // Once every child agrees, each is asked once and all go.
    asked.clear();
    started.child(ChildKind::Address)->refuseClose = false;
    frame.sendCommand(Command::Exit);
    QVERIFY(!frame.isVisible());
    // The size and the single counts together prove that each of the four was asked exactly once;
    // the order does not matter in this case.
    QCOMPARE(asked.size(), all.size());
    for (ChildKind kind : all)
        QCOMPARE(std::count(asked.begin(), asked.end(), kind), 1);
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
}

void MainFrameTest::everyChildKeepsAUsableRestoredSize_data() {
    QTest::addColumn<int>("arrangement");
    QTest::newRow("cascaded") << static_cast<int>(Command::Cascade);
    QTest::newRow("tiled") << static_cast<int>(Command::Tile);
    // 0 is no command here but marks the third way: the maximized notes window is deleted and the
    // one that becomes active is restored.
    QTest::newRow("notes closed while maximized") << 0;
}

void MainFrameTest::everyChildKeepsAUsableRestoredSize() {
    QFETCH(int, arrangement);
    // Full-screen mode (the default) opens every window maximized, so a
    // window may never have had a size of its own before it is restored.
    StartedFrame started({.testChildren = false, .registerWindows = RegisterFeatures, .size = {1000, 740}});
    MainFrame& frame = started.frame;
    QVERIFY(frame.fullScreenMode());
    frame.openChildWindow(ChildKind::Address);
    frame.openChildWindow(ChildKind::Notes);
    // Creation order makes back() the notes window, opened last. The default order is not relied
    // on, since the wrong window would be deleted below.
    const QList<QMdiSubWindow*> windows = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), 3);
    QVERIFY(windows.back()->isMaximized());
    if (arrangement != 0) {
        frame.sendCommand(arrangement);
    } else {
        delete windows.back();
        frame.mdiArea()->activeSubWindow()->showNormal();
    }
    const QSize area = frame.mdiArea()->viewport()->size();
    for (QMdiSubWindow* window : frame.mdiArea()->subWindowList()) {
        const QString title = window->windowTitle();
        QVERIFY2(!window->isMaximized() && !window->isMinimized(), qPrintable(title));
        const QSize shown = window->widget()->size();
        if (arrangement == Command::Tile) {
            // Three columns share the area; each shows its content.
            QVERIFY2(shown.height() > area.height() / 2 && shown.width() > area.width() / 4, qPrintable(title));
        } else {
            // The size the window gave itself.
            QCOMPARE(shown, window->widget()->sizeHint());
            QVERIFY2(shown.width() >= 500 && shown.height() >= 330, qPrintable(title));
        }
    }
}

// The answers are used in the order queued: Yes and No for the two plain questions, Cancel for the
// third. warn() takes none, so three answers cover four messages. The second message is not
// checked, being the same call as the first.
void MainFrameTest::messageHelpers() {
    TestEnvironment env;
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.AnswerNext(MessageAnswer::No);
    env.ui.AnswerNext(MessageAnswer::Cancel);
    QVERIFY(askYesNo(nullptr, "Frage?"));
    QVERIFY(!askYesNo(nullptr, "Frage?"));
    QCOMPARE(askYesNoCancel(nullptr, "Noch eine?"), MessageAnswer::Cancel);
    warn(nullptr, "Achtung");
    const auto& m = env.ui.Messages();
    QCOMPARE(m.size(), std::size_t{4});
    QCOMPARE(m[0].caption, std::string("ORVITA V2.0"));
    QCOMPARE(m[0].buttons, MessageButtons::YesNo);
    QCOMPARE(m[0].icon, MessageIcon::Question);
    QCOMPARE(m[2].caption, std::string("ORVITA V2.0"));
    QCOMPARE(m[2].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(m[3].caption, std::string("Warnung!"));
    QCOMPARE(m[3].icon, MessageIcon::Stop);
    QCOMPARE(m[3].buttons, MessageButtons::Ok);
}

void MainFrameTest::engineMessagesBecomeMessageBoxes() {
    TestEnvironment env;
    EngineErrorBox box;
    // The sink is a pointer to a local object, so it has to be set back to null before box goes
    // out of scope, or a later message would go to a destroyed object.
    SetEngineErrorSink(&box);
    ReportEngineMessage("ADRESSEN.DBF\r\nexistiert bereits!", "Warnung!");
    SetEngineErrorSink(nullptr);
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    QCOMPARE(env.ui.Messages().front().text, std::string("ADRESSEN.DBF\r\nexistiert bereits!"));
    QCOMPARE(env.ui.Messages().front().caption, std::string("Warnung!"));
    QCOMPARE(env.ui.Messages().front().buttons, MessageButtons::Ok);

    // A path in an engine message is the file system's bytes (UTF-8), the
    // rest Windows-1252: the box shows both as the user typed them.
    env.ui.Clear();
    SetEngineErrorSink(&box);
    // The path holds the two UTF-8 bytes C3 BC for one letter, the rest the single Windows-1252
    // byte E4. That one is written in octal because a hex escape would take the "d" that follows
    // as a further digit, while an octal escape ends after three.
    ReportEngineMessage("/home/j\xC3\xBCrgen/Daten/ADRESSEN.DBF ist besch\344digt", "Warnung!");
    SetEngineErrorSink(nullptr);
    QCOMPARE(env.ui.Messages().size(), std::size_t{1});
    // The UTF-8 pair has become the one byte FC and \344 is unchanged: converting the whole text
    // in one go would have spoiled one of the two parts.
    QCOMPARE(env.ui.Messages().front().text, std::string("/home/j\xFCrgen/Daten/ADRESSEN.DBF ist besch\344digt"));
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
