#pragma once

// The MDI frame: menu "MAINMENU", top bar, side bar with its right strip,
// status line, the MDI area with at most one child of each kind, whether a
// database is open, and the 50-second clock. Every menu command and bar
// button arrives here and goes where it belongs:
//
// - record commands (Command::New, Save, First ..., Print, GoToCurrent) to
//   the active child's handleCommand(); with no child they do nothing;
// - the sort buttons Command::SortByName1 ... SortByPhone to the active
//   child only;
// - window and data commands are carried out here, whichever way they come
//   (a child that gets one from a bar and returns false passes it on).
//
// Construction reads the display settings and builds the bars; setUp() then
// opens the database of the data directory, gives the backup reminder and
// starts the clock. main() calls both; tests do the same with the clock,
// settings and user interaction replaced.
//
// MdiChild.h says how a child window plugs in.

#include "frame/DataDirectoryCheck.h"
#include "frame/MdiChild.h"
#include "frame/OptionDialog.h"
#include "util/Dates.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

namespace orvita {

class SpeedBar;
class StatusWindow;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    using ChildFactory = std::function<MdiChild*()>;
    using CommandHandler = std::function<void()>;
    using NumberCommandHandler = std::function<void(std::int32_t)>;
    using FileHandler = std::function<void(const std::string& path)>;
    using TextsCommandHandler = std::function<void(const std::vector<std::string>&)>;

    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    // The one frame while it exists (child windows reach it through this).
    static MainFrame* instance();

    // Set-up after the window exists: data directory, database and orders,
    // address list, backup reminder, clock.
    void setUp();

    // A command from the menu, or sent by a window: carried out at once.
    void sendCommand(int command);
    // A command from a bar button: to the active child first.
    void barCommand(int command);
    // A command sent later from the event loop.
    void postCommand(int command);

    // --- database -----------------------------------------------------------
    bool databaseOpen() const { return databaseOpen_; }
    // databaseOpen; when false it says "Zuerst die Datenbank anlegen!" first.
    bool requireOpenDatabase();

    // --- child windows -------------------------------------------------------
    void setChildFactory(ChildKind kind, ChildFactory factory);
    // A command the frame carries out for a feature, whichever way it comes
    // (menu, bar, sent): typically the feature's settings dialogs. The frame
    // names no feature; each registers its commands alongside its windows.
    void setCommandHandler(int command, CommandHandler handler);
    // A command that carries a number (an address number handed to a
    // feature's modeless dialog): sendCommand(command, number) calls the
    // handler registered for it, and does nothing without one.
    void setNumberCommandHandler(int command, NumberCommandHandler handler);
    void sendCommand(int command, std::int32_t number);
    // A feature that imports a kind of file, by the name's extension (lower
    // case, with its dot: ".vcf"); the handler asks before it imports.
    void setFileHandler(const std::vector<std::string>& extensions, FileHandler handler);
    // A file handed to the program (on its command line, or by a second
    // start): the handler for its extension, letter case aside; for any
    // other file a message says it cannot be imported.
    void openFile(const std::string& path);
    // Shown normal (not minimised) in front, with the keyboard focus.
    void bringToFront();
    // The same for a command that carries texts (Windows-1252): what a window
    // shows, saved or not, handed to a feature's modeless dialog.
    void setTextsCommandHandler(int command, TextsCommandHandler handler);
    void sendCommand(int command, const std::vector<std::string>& texts);
    // The window of that kind, nullptr while it does not exist.
    MdiChild* childWindow(ChildKind kind) const;
    MdiChild* activeChild() const;
    void openChildWindow(ChildKind kind);
    // Destroys notes, address list, address entry and appointment window, in
    // that order, without asking.
    void closeAllChildWindows();
    // Asks each child whether it may close (MdiChild.h), closing none; false
    // at the first refusal.
    bool childrenAgreeToClose();
    QMdiArea* mdiArea() const { return mdiArea_; }

    // --- bars and status line -------------------------------------------------
    void enableButton(int command);
    void disableButton(int command);
    // The hint of the print button (Command::Print), set by the active window
    // (Windows-1252).
    void setPrintHint(const std::string& hint);
    const std::string& printHint() const { return printHint_; }
    SpeedBar* topBar() const { return topBar_; }
    SpeedBar* sideBar() const { return sideBar_; }
    QToolBar* rightStrip() const { return rightStripHost_; }
    StatusWindow* statusWindow() const { return status_; }
    // Command::BarSettingsChanged: the bar settings have changed; applied at
    // once.
    void barSettingsChanged();

    // --- state the other windows read ----------------------------------------
    bool fullScreenMode() const { return fullScreenMode_; }
    TileArrangement tileArrangement() const { return tileArrangement_; }
    bool warnBeforeDelete() const { return warnBeforeDelete_; }
    void setWarnBeforeDelete(bool on);
    DayNumber lastTickDay() const { return lastTickDay_; }
    QAction* commandAction(int command) const;
    // Commands whose windows and dialogs are not part of the program yet;
    // their menu items and buttons stay disabled.
    static const std::set<int>& unavailableCommands();
    // Not in that list; for Command::OpenAddressWindow,
    // OpenAppointmentWindow and OpenNotesWindow: a window of that kind is
    // registered (until then its menu item and button stay disabled).
    bool isCommandAvailable(int command) const;

    // The clock tick (every 50 seconds and once at set-up).
    void timerTick();
    // What a feature does on every tick while a database is open, after the
    // appointment window and the change of date have had it (the reminders).
    // A modal dialog it opens lets later ticks run inside it (each tick runs
    // from a posted call, never inside the timer's delivery), so the handler
    // must cope with being entered again.
    void setClockTickHandler(CommandHandler handler) { clockTickHandler_ = std::move(handler); }
    // What a feature does once the program has started: posted to the event
    // loop at the end of setUp(), so the frame is drawn first.
    void setStartHandler(CommandHandler handler) { startHandler_ = std::move(handler); }
    // What a feature does when the user closes the frame, after the windows
    // agreed to close and before they are taken down (a sync at exit). It
    // must end in bounded time; the frame closes whatever it did. Ending
    // the program by a signal does not run it.
    void setClosingHandler(CommandHandler handler) { closingHandler_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void readDisplaySettings();
    void buildMenu();
    void addCommandKeys();
    void createTopBar();
    void createSideBar();
    void createRightStrip();
    void destroyTopBar();
    void destroySideBar();
    // spokenName: the bar's title, what screen readers call it (Windows-1252).
    QToolBar* hostBar(QWidget* bar, Qt::ToolBarArea area, const QString& name, const char* spokenName);
    void connectBar(SpeedBar* bar);
    void updateBarHints(SpeedBar& bar);
    void barPressed(int command);
    void showDateTime();
    void subWindowActivated(QMdiSubWindow* window);
    void updateWindowList();

    bool frameCommand(int command);
    void relayToAddressWindows(int command);
    void setOrders();
    void openDatabaseHere();
    void backupReminder();
    // Whether a chosen directory without data gets new tables at once or
    // after asking.
    enum class NewDatabase { Ask, Create };
    void changeDataDirectory(NewDatabase newDatabase = NewDatabase::Ask);
    void offerAnotherDataDirectory(DataDirectoryState state);
    void welcome();
    void packTables();
    void maximizeActive();
    void toggleFullScreenMode();
    void tile();
    void arrangeIcons();
    void runOptionDialog();
    void runIdleTextDialog();
    void runAboutDialog();
    void showStartPicture();
    void hideStartPicture();

    QMdiArea* mdiArea_ = nullptr;
    StatusWindow* status_ = nullptr;
    SpeedBar* topBar_ = nullptr;
    SpeedBar* sideBar_ = nullptr;
    QToolBar* topBarHost_ = nullptr;
    QToolBar* sideBarHost_ = nullptr;
    QToolBar* rightStripHost_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QPointer<QWidget> startPicture_;
    std::map<int, QAction*> actions_;
    std::map<ChildKind, ChildFactory> factories_;
    std::map<int, CommandHandler> commandHandlers_;
    std::map<std::string, FileHandler> fileHandlers_;
    std::map<int, NumberCommandHandler> numberCommandHandlers_;
    std::map<int, TextsCommandHandler> textsCommandHandlers_;
    CommandHandler clockTickHandler_;
    CommandHandler startHandler_;
    CommandHandler closingHandler_;
    bool closing_ = false;
    QPointer<MdiChild> children_[ChildKindCount];

    bool databaseOpen_ = false;
    bool showSideBar_ = true;
    bool showTopBar_ = true;
    bool fullScreenMode_ = true;
    bool warnBeforeDelete_ = false;
    TileArrangement tileArrangement_ = TileArrangement::Vertical;
    DayNumber lastTickDay_ = 0;
    std::string footerText_;
    std::string printHint_;
};

} // namespace orvita
