/*
 * Builds the main window round an MDI area: menu, button bars, status line and clock timer. Menu
 * items go through sendCommand and bar buttons through barCommand, while isCommandAvailable
 * decides at build time which of them start enabled. The settings are read first, because the
 * menu, the status line and the choice of bars depend on them. Bars can be removed and rebuilt
 * while the program runs, so their pointers are null when a bar is absent and are tested before
 * use. Activating a child window hands it the frame.
 */
#include "frame/MainFrame.h"

#include "database/TableSet.h"
#include "frame/AboutDialog.h"
#include "frame/BarButton.h"
#include "frame/CommandHints.h"
#include "frame/Commands.h"
#include "frame/MainMenu.h"
#include "frame/Resources.h"
#include "frame/SpeedBar.h"
#include "frame/StatusWindow.h"
#include "util/SettingsFile.h"
#include "widgets/InputNotices.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <vector>

namespace orvita {
namespace {

// Set by the constructor and cleared by the destructor; instance() returns null while no frame
// exists.
MainFrame* theFrame = nullptr;

// The footer text when the settings name none.
constexpr const char* DefaultFooterText = "ORVITA V 2.0 - Adressverwaltung mit Terminkalender";

constexpr int RightStripWidth = 20;

// Bar contents; 0 followed by a width is a space.
struct BarItem {
    int command;
    int space;
};
const std::vector<BarItem> topBarItems = {
    {Command::Help, 0},
    {Command::Print, 0},
    {Command::Copy, 0},
    {0, 20},
    {Command::Delete, 0},
    {Command::Save, 0},
    {Command::New, 0},
    {0, 20},
    {Command::TextSearch, 0},
    {0, 20},
    {Command::Dial, 0},
    {Command::SyncNow, 0},
    {0, 20},
    {Command::First, 0},
    {Command::Previous, 0},
    {Command::GoToCurrent, 0},
    {Command::Next, 0},
    {Command::Last, 0},
};
const std::vector<BarItem> sideBarItems = {
    {0, 60},
    {Command::OpenAddressList, 0},
    {Command::OpenAddressWindow, 0},
    {Command::OpenAppointmentWindow, 0},
    {0, 20},
    {Command::Query, 0},
    {Command::MailMerge, 0},
    {0, 20},
    {Command::SortByName1, 0},
    {Command::SortByName2, 0},
    {Command::SortByPostcode, 0},
    {Command::SortByTown, 0},
    {Command::SortByPhone, 0},
};

void fillBar(SpeedBar& bar, const std::vector<BarItem>& items) {
    for (const BarItem& item : items) {
        if (item.command == 0)
            bar.addSpace(item.space);
        else
            bar.addButton(item.command);
    }
}

} // namespace

MainFrame* MainFrame::instance() { return theFrame; }

const std::set<int>& MainFrame::unavailableCommands() {
    // Commands whose windows and dialogs are not part of the program yet;
    // every part is built now, so none waits.
    static const std::set<int> later = {};
    return later;
}

namespace {
// The command that opens a window of the kind.
int openCommandOf(ChildKind kind) {
    switch (kind) {
    case ChildKind::AddressList: return Command::OpenAddressList;
    case ChildKind::Address: return Command::OpenAddressWindow;
    case ChildKind::Appointment: return Command::OpenAppointmentWindow;
    case ChildKind::Notes: return Command::OpenNotesWindow;
    }
    return 0;
}
} // namespace

// The address, appointment and notes windows can be opened only when a factory for their kind is
// registered. Other commands, the address list among them, are available unless they are in
// unavailableCommands().
bool MainFrame::isCommandAvailable(int command) const {
    for (ChildKind kind : {ChildKind::Address, ChildKind::Appointment, ChildKind::Notes})
        if (command == openCommandOf(kind))
            return factories_.count(kind) > 0;
    return unavailableCommands().count(command) == 0;
}

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
    theFrame = this;
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("ORVITA V2.0"));
    setWindowIcon(ProgramIcon());
    setMinimumSize(450, 300);
    resize(800, 600);

    // Must run before the rest is built: buildMenu uses fullScreenMode_, the status line takes
    // footerText_, and the two show flags decide which bars are created.
    readDisplaySettings();

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiClient"));
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    // A child that closes hands over to the one active before it; the window
    // list and the arrangements keep the order of creation.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainFrame::subWindowActivated);

    buildMenu();

    status_ = new StatusWindow(footerText_, this);
    setStatusBar(status_);
    // What an entry field entered in place of a letter the tables cannot hold.
    connect(&InputNotices::Instance(), &InputNotices::notice, status_,
            [this](const QString& text) { status_->showMessage(text); });
    if (showSideBar_)
        createSideBar();
    createRightStrip();
    if (showTopBar_)
        createTopBar();

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("clockTimer"));
    // 50 seconds is less than a minute, so a timer running on time ticks at least once in every
    // clock minute. The timer is only set up here, not started.
    clockTimer_->setInterval(50000);
    // Queued: a tick that opens a modal dialog must not run inside the
    // timer's own delivery, which Qt never delivers again while it runs;
    // so the clock and further reminders go on under an open reminder.
    connect(clockTimer_, &QTimer::timeout, this, &MainFrame::timerTick, Qt::QueuedConnection);
}

// Children go first, then the clock, then the tables.
MainFrame::~MainFrame() {
    closeAllChildWindows();
    clockTimer_->stop();
    if (databaseOpen_)
        CloseDatabase();
    databaseOpen_ = false;
    // Cleared last, so children that are closing above still find the frame through instance().
    // The test keeps the pointer of another frame that was constructed after this one.
    if (theFrame == this)
        theFrame = nullptr;
}

void MainFrame::readDisplaySettings() {
    // Values above 1 count as 0, so 2 switches a bar off. A negative value passes through but then
    // fails the comparison with 1, so only exactly 1 means on.
    auto zeroOrOne = [](std::int16_t value) { return value > 1 ? 0 : value; };
    showSideBar_ = zeroOrOne(SettingsFile::ReadInt("OPTIONEN", "SIDEBAR", 1)) == 1;
    showTopBar_ = zeroOrOne(SettingsFile::ReadInt("OPTIONEN", "SPEEDBAR", 1)) == 1;
    fullScreenMode_ = SettingsFile::ReadInt("OPTIONEN", "VOLLBILDMODUS", 1) == 1;
    tileArrangement_ = zeroOrOne(SettingsFile::ReadInt("OPTIONEN", "FENSTERANORDNUNG", 0)) == 1
                           ? TileArrangement::Horizontal
                           : TileArrangement::Vertical;
    // The mask keeps the low byte: 257 becomes 1, and -1 becomes 255.
    SetAddressSortOrder(static_cast<std::uint8_t>(SettingsFile::ReadInt("OPTIONEN", "KUNDENSORTIERUNG", 1) & 0xFF));
    footerText_ = SettingsFile::ReadString("OPTIONEN", "FUSSZEILENTEXT", DefaultFooterText, 250);
}

// Turns the flat item list into nested menus. open is the stack of menus not yet ended: a Popup is
// added to the innermost one, or to the menu bar when the stack is empty, and EndPopup returns to
// the one outside it. Items and separators must therefore lie between a Popup and its EndPopup,
// since open.back() needs an entry.
void MainFrame::buildMenu() {
    std::vector<QMenu*> open;
    int popupCount = 0;
    for (const MainMenuItem& item : MainMenuItems()) {
        switch (item.kind) {
        case MainMenuItem::Popup: {
            QMenu* menu =
                open.empty() ? menuBar()->addMenu(uiText(item.text)) : open.back()->addMenu(uiText(item.text));
            // The count goes up only when the stack is empty, so nested menus do not shift the
            // position. It is compared before it is raised, so WindowMenuPosition counts from
            // zero.
            if (open.empty() && popupCount++ == WindowMenuPosition)
                windowMenu_ = menu;
            open.push_back(menu);
            break;
        }
        case MainMenuItem::EndPopup: open.pop_back(); break;
        case MainMenuItem::Separator: open.back()->addSeparator(); break;
        case MainMenuItem::Item: {
            QAction* action = open.back()->addAction(uiText(item.text));
            const int command = item.command;
            action->setData(command);
            action->setStatusTip(uiText(CommandHint(command)));
            action->setCheckable(item.checkable);
            action->setEnabled(isCommandAvailable(command));
            connect(action, &QAction::triggered, this, [this, command] { sendCommand(command); });
            // If a command appears in the menu twice, commandAction() finds the later item.
            actions_[command] = action;
            break;
        }
        }
    }
    // The item list must contain both commands, as the result is used without a null test.
    // setChecked does not emit triggered, so setting the initial marks sends no command.
    commandAction(Command::FullScreenMode)->setChecked(fullScreenMode_);
    commandAction(Command::WarnBeforeDelete)->setChecked(warnBeforeDelete_);
    addCommandKeys();
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainFrame::updateWindowList);
}

// Needs the actions buildMenu has stored. A key marked shownOnly is merely written beside its menu
// item, other keys become the item's shortcut, and a key without an item gets an invisible action
// on the frame. A shownOnly key without an item has no effect.
void MainFrame::addCommandKeys() {
    for (const CommandKey& key : CommandKeys()) {
        const QKeySequence sequence(QString::fromLatin1(key.key));
        QAction* action = commandAction(key.command);
        if (action && key.shownOnly) {
            // Qt shows the text after the tab in the shortcut column without registering a
            // shortcut, so the key press itself is left to other code.
            action->setText(action->text() + u'\t' + sequence.toString(QKeySequence::NativeText));
        } else if (action) {
            action->setShortcut(sequence);
        } else if (!key.shownOnly) {
            // No menu item: the key does what the bar button would.
            auto* hidden = new QAction(this);
            hidden->setShortcut(sequence);
            const int command = key.command;
            connect(hidden, &QAction::triggered, this, [this, command] { barCommand(command); });
            addAction(hidden);
        }
    }
}

QAction* MainFrame::commandAction(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

// The open child windows under "&Fenster", as the window list entries
// Command::FirstWindowListEntry ... with their hint.
void MainFrame::updateWindowList() {
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // it. Fixed menu items lack the property, which then reads as false, and they stay.
    for (QAction* action : windowMenu_->actions())
        if (action->property("windowListEntry").toBool())
            windowMenu_->removeAction(action), action->deleteLater();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction* separator = windowMenu_->addSeparator();
    separator->setProperty("windowListEntry", true);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        // Windows beyond the reserved range of command numbers are left out of the menu.
        if (Command::FirstWindowListEntry + number > Command::LastWindowListEntry)
            break;
        // The first window reads "&1 " followed by its title. The title is filled in last, so a
        // "%1" inside it is not taken for a placeholder.
        QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number + 1).arg(window->windowTitle()));
        entry->setProperty("windowListEntry", true);
        entry->setData(Command::FirstWindowListEntry + number);
        entry->setStatusTip(uiText(WindowListHint));
        // Only the active window's entry is checkable: an unchecked
        // checkable item draws an empty box in front of every other one.
        const bool active = window == mdiArea_->activeSubWindow();
        entry->setCheckable(active);
        entry->setChecked(active);
        connect(entry, &QAction::triggered, this, [this, window] { mdiArea_->setActiveSubWindow(window); });
        ++number;
    }
}

// Wraps a widget in a fixed tool bar without margins, so that the main window lays it out at the
// given edge. The tool bar takes ownership of the widget: deleting the host also deletes the bar
// in it, which the destroy functions rely on.
QToolBar* MainFrame::hostBar(QWidget* bar, Qt::ToolBarArea area, const QString& name, const char* spokenName) {
    // The title is the bar's name for screen readers.
    auto* host = new QToolBar(uiText(spokenName), this);
    host->setObjectName(name);
    host->setMovable(false);
    host->setFloatable(false);
    host->setFocusPolicy(Qt::NoFocus);
    // Keeps the main window's own context menu, which could hide the bars, from opening here.
    host->setContextMenuPolicy(Qt::PreventContextMenu);
    host->setContentsMargins(0, 0, 0, 0);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    host->layout()->setSpacing(0);
    host->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    host->addWidget(bar);
    addToolBar(area, host);
    return host;
}

// Pressing a button shows its hint in the status line and releasing it clears the hint.
// Unavailable commands are disabled here because a bar may be created long after the menu was
// built.
void MainFrame::connectBar(SpeedBar* bar) {
    connect(bar, &SpeedBar::clicked, this, &MainFrame::barCommand);
    connect(bar, &SpeedBar::pressed, this, &MainFrame::barPressed);
    connect(bar, &SpeedBar::released, this, [this](int) { status_->setHint(std::string()); });
    for (BarButton* button : bar->buttons())
        if (!isCommandAvailable(button->command()))
            button->setEnabled(false);
    updateBarHints(*bar);
}

// The status-line hint is also the button's tooltip and its name for a
// screen reader; the tooltip names the key too.
void MainFrame::updateBarHints(SpeedBar& bar) {
    for (BarButton* button : bar.buttons()) {
        const int command = button->command();
        QString hint = uiText(command == Command::Print ? printHint_ : CommandHint(command));
        // The Print hint is set from outside and may be empty; the fallback keeps the tooltip and
        // the spoken name from being blank.
        if (hint.isEmpty())
            hint = QStringLiteral("Drucken");
        const char* key = CommandKeyOf(command);
        button->setToolTip(key ? hint + QStringLiteral(" (") +
                                     QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText) + u')'
                               : hint);
        button->setAccessibleName(hint);
    }
}

void MainFrame::createTopBar() {
    topBar_ = new SpeedBar(Qt::Horizontal, true);
    fillBar(*topBar_, topBarItems);
    connectBar(topBar_);
    topBarHost_ = hostBar(topBar_, Qt::TopToolBarArea, QStringLiteral("TopBar"), "Kopfleiste");
}

void MainFrame::createSideBar() {
    sideBar_ = new SpeedBar(Qt::Vertical, false);
    fillBar(*sideBar_, sideBarItems);
    connectBar(sideBar_);
    sideBarHost_ = hostBar(sideBar_, Qt::LeftToolBarArea, QStringLiteral("SideBar"), "Seitenleiste");
}

void MainFrame::createRightStrip() {
    // The constructor creates the strip even when the side bar is switched off, so it may already
    // exist when barSettingsChanged() adds the side bar later.
    if (rightStripHost_)
        return;
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("RightStrip"));
    strip->setFixedWidth(RightStripWidth);
    strip->setAutoFillBackground(true);
    rightStripHost_ = hostBar(strip, Qt::RightToolBarArea, QStringLiteral("RightStrip"), "Randleiste");
}

void MainFrame::destroyTopBar() {
    removeToolBar(topBarHost_);
    delete topBarHost_;
    topBarHost_ = nullptr;
    // The bar was deleted together with its host. The pointer must be cleared as well, because
    // enableButton, disableButton and setPrintHint use any bar that is not null.
    topBar_ = nullptr;
}

void MainFrame::destroySideBar() {
    removeToolBar(sideBarHost_);
    delete sideBarHost_;
    sideBarHost_ = nullptr;
    sideBar_ = nullptr;
    // The right strip goes together with the side bar, and barSettingsChanged() brings both back.
    removeToolBar(rightStripHost_);
    delete rightStripHost_;
    rightStripHost_ = nullptr;
}

// Compares the settings with the bars that exist, so a bar whose setting did not change is left
// alone. The frame may already be on screen, so new bars are shown explicitly, whereas those from
// the constructor appear with the frame.
void MainFrame::barSettingsChanged() {
    const bool top = SettingsFile::ReadInt("OPTIONEN", "SPEEDBAR", 1) == 1;
    const bool side = SettingsFile::ReadInt("OPTIONEN", "SIDEBAR", 1) == 1;
    showTopBar_ = top;
    showSideBar_ = side;
    if (top && !topBar_) {
        createTopBar();
        topBarHost_->show();
        showDateTime();
    } else if (!top && topBar_) {
        destroyTopBar();
    }
    if (side && !sideBar_) {
        createSideBar();
        createRightStrip();
        sideBarHost_->show();
        rightStripHost_->show();
    } else if (!side && sideBar_) {
        destroySideBar();
    }
    // New bars carry none of the button states set on earlier ones, so the active child gets the
    // same call as on a real activation.
    if (MdiChild* child = activeChild())
        child->activated(*this);
}

// Ignores unavailable commands, so a caller cannot undo the disabling done in connectBar(). Only
// the bars change; the menu item keeps its state.
void MainFrame::enableButton(int command) {
    if (!isCommandAvailable(command))
        return;
    for (SpeedBar* bar : {topBar_, sideBar_})
        if (bar)
            bar->enableButton(command);
}

void MainFrame::disableButton(int command) {
    for (SpeedBar* bar : {topBar_, sideBar_})
        if (bar)
            bar->disableButton(command);
}

// The hint is kept as well as shown, so a bar created later picks it up through connectBar().
void MainFrame::setPrintHint(const std::string& hint) {
    printHint_ = hint;
    for (SpeedBar* bar : {topBar_, sideBar_})
        if (bar)
            updateBarHints(*bar);
}

void MainFrame::barPressed(int command) {
    status_->setHint(command == Command::Print ? printHint_ : CommandHint(command));
}

void MainFrame::subWindowActivated(QMdiSubWindow* window) {
    // Qt passes null when no sub-window is active any more; there is then no child to notify.
    if (!window)
        return;
    if (auto* child = qobject_cast<MdiChild*>(window->widget()))
        child->activated(*this);
}

} // namespace orvita
