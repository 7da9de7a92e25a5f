// MainFrame: where each command goes, the window commands and the frame's
// own dialogs.

#include "database/HolidayCalendar.h"
#include "frame/AboutDialog.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/IdleTextDialog.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/OptionDialog.h"
#include "util/SettingsFile.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

namespace orvita {
namespace {

// Decides for each command whether the active child, the frame or a registered handler carries it
// out, and runs the frame's own window commands and dialogs. Menu and sent commands enter through
// sendCommand(), bar buttons through barCommand(); both end in frameCommand() when the command is
// neither a record command nor a sort button. Handlers and child factories sit in maps filled by
// the set... methods, and a command without an entry there does nothing. The array children_
// remembers the open window of each kind, and opening, relaying and closing all work through it. A
// child is opened only while a database is open.
bool isRecordCommand(int command) {
    switch (command) {
    case Command::First:
    case Command::Previous:
    case Command::Next:
    case Command::Last:
    case Command::New:
    case Command::NewWithDefaults:
    case Command::Delete:
    case Command::Save:
    case Command::Dial:
    case Command::NewCategory:
    case Command::Show:
    case Command::SortOrder:
    case Command::Copy:
    case Command::Envelope:
    case Command::TextSearch:
    case Command::Print:
    case Command::GoToCurrent: return true;
    default: return false;
    }
}

// A range test: it relies on the sort commands being numbered in one unbroken run, so a command
// placed between the two ends counts as a sort button too.
bool isSortButton(int command) { return command >= Command::SortByName1 && command <= Command::SortByPhone; }

// No default branch, so a compiler can warn when a new ChildKind has no caption here.
const char* childCaption(ChildKind kind) {
    switch (kind) {
    case ChildKind::AddressList: return "Adressenliste";
    case ChildKind::Address: return "Adresse";
    case ChildKind::Appointment: return "Termine";
    case ChildKind::Notes: return "Texte";
    }
    return "";
}

// Once addSubWindow() has taken a child in, its parent is the QMdiSubWindow. For a child not
// placed in the MDI area, or for nullptr, the answer is nullptr.
QMdiSubWindow* subWindowOf(QWidget* child) {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

} // namespace

void MainFrame::sendCommand(int command) {
    if (!isCommandAvailable(command))
        return;
    // Record and sort commands stop here even without a child or when the child returns false, so
    // they never reach the frame's handlers.
    if (isRecordCommand(command) || isSortButton(command)) {
        if (MdiChild* child = activeChild())
            child->handleCommand(command);
        return;
    }
    frameCommand(command);
}

void MainFrame::barCommand(int command) {
    if (MdiChild* child = activeChild()) {
        // The child is asked before the availability check, so it may carry out a command that the
        // frame itself would turn down. Only false passes the command on.
        if (child->handleCommand(command))
            return;
    }
    if (isRecordCommand(command) || isSortButton(command) || !isCommandAvailable(command))
        return;
    frameCommand(command);
}

// The active child and the availability are looked up when the call runs, not when it is posted.
// With the frame as context object, Qt drops the call if the frame is destroyed first.
void MainFrame::postCommand(int command) {
    QMetaObject::invokeMethod(
        this, [this, command] { sendCommand(command); }, Qt::QueuedConnection);
}

bool MainFrame::frameCommand(int command) {
    switch (command) {
    case Command::OpenAddressList: openChildWindow(ChildKind::AddressList); return true;
    case Command::OpenAddressWindow: openChildWindow(ChildKind::Address); return true;
    case Command::OpenAppointmentWindow: openChildWindow(ChildKind::Appointment); return true;
    case Command::OpenNotesWindow: openChildWindow(ChildKind::Notes); return true;
    case Command::About: runAboutDialog(); return true;
    case Command::Help: showHelpIndex(this); return true;
    // close() goes through closeEvent(), where a child may still refuse; the command counts as
    // carried out either way.
    case Command::Exit: close(); return true;
    case Command::ScreenOptions: runOptionDialog(); return true;
    case Command::FooterText: runIdleTextDialog(); return true;
    case Command::DataDirectory: changeDataDirectory(); return true;
    case Command::PackTables: packTables(); return true;
    case Command::Maximize: maximizeActive(); return true;
    case Command::Tile: tile(); return true;
    case Command::Cascade: mdiArea_->cascadeSubWindows(); return true;
    case Command::ArrangeIcons: arrangeIcons(); return true;
    case Command::FullScreenMode: toggleFullScreenMode(); return true;
    case Command::WarnBeforeDelete: setWarnBeforeDelete(!warnBeforeDelete_); return true;
    case Command::RefreshCategories:
    case Command::RereadRecords: relayToAddressWindows(command); return true;
    case Command::BarSettingsChanged: barSettingsChanged(); return true;
    default: break;
    }
    // Looked up after the switch, so a handler registered for one of the frame's own commands
    // above is never called.
    const auto handler = commandHandlers_.find(command);
    if (handler == commandHandlers_.end() || !handler->second)
        return false;
    handler->second();
    return true;
}

// Each extension gets its own copy of the handler, and a later registration replaces an earlier
// one. The keys are stored as given: openFile() lowers only the path's letters, so an extension
// registered in capitals would never be found.
void MainFrame::setFileHandler(const std::vector<std::string>& extensions, FileHandler handler) {
    for (const std::string& extension : extensions)
        fileHandlers_[extension] = handler;
}

void MainFrame::openFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/data/old.d/list" has no extension, while
    // "/data/old.d/List.VCF" gives ".VCF", which the loop below turns into ".vcf".
    std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto handler = fileHandlers_.find(extension);
    if (handler == fileHandlers_.end() || !handler->second) {
        messageBox(this,
                   "Die Datei\r\n" + ShownPath(path) +
                       "\r\nkann nicht importiert werden: ORVITA importiert vCard-Dateien (.vcf) und "
                       "iCalendar-Dateien (.ics).",
                   "Warnung!", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    handler->second(path);
}

void MainFrame::bringToFront() {
    // Only a minimized frame is restored; calling showNormal() in every case would take a
    // maximized frame out of that state.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainFrame::setCommandHandler(int command, CommandHandler handler) {
    commandHandlers_[command] = std::move(handler);
}

void MainFrame::setNumberCommandHandler(int command, NumberCommandHandler handler) {
    numberCommandHandlers_[command] = std::move(handler);
}

// Looks only in its own map, past isCommandAvailable() and frameCommand(). The same command number
// may therefore also have a plain handler and one for texts, independent of this one.
void MainFrame::sendCommand(int command, std::int32_t number) {
    const auto handler = numberCommandHandlers_.find(command);
    if (handler != numberCommandHandlers_.end() && handler->second)
        handler->second(number);
}

void MainFrame::setTextsCommandHandler(int command, TextsCommandHandler handler) {
    textsCommandHandlers_[command] = std::move(handler);
}

void MainFrame::sendCommand(int command, const std::vector<std::string>& texts) {
    const auto handler = textsCommandHandlers_.find(command);
    if (handler != textsCommandHandlers_.end() && handler->second)
        handler->second(texts);
}

bool MainFrame::requireOpenDatabase() {
    if (!databaseOpen_)
        warn(this, "Zuerst die Datenbank anlegen!");
    return databaseOpen_;
}

void MainFrame::setChildFactory(ChildKind kind, ChildFactory factory) {
    // All three commands are gone through, whichever kind was registered, and those still without
    // a factory are skipped.
    factories_[kind] = std::move(factory);
    // A window's menu item and button wait for its window.
    for (int command : {Command::OpenAddressWindow, Command::OpenAppointmentWindow, Command::OpenNotesWindow}) {
        if (!isCommandAvailable(command))
            continue;
        enableButton(command);
        if (QAction* action = commandAction(command))
            action->setEnabled(true);
    }
}

// The QPointer clears itself when the window is destroyed, so a window the user closed reads as
// nullptr here without any bookkeeping.
MdiChild* MainFrame::childWindow(ChildKind kind) const { return children_[static_cast<int>(kind)].data(); }

MdiChild* MainFrame::activeChild() const {
    QMdiSubWindow* window = mdiArea_->activeSubWindow();
    return window ? qobject_cast<MdiChild*>(window->widget()) : nullptr;
}

void MainFrame::openChildWindow(ChildKind kind) {
    if (!requireOpenDatabase())
        return;
    // A reference into the array, so the assignment further down registers the new window for
    // childWindow().
    QPointer<MdiChild>& reference = children_[static_cast<int>(kind)];
    if (reference) {
        QMdiSubWindow* window = subWindowOf(reference);
        // An open window comes back maximized whatever fullScreenMode_ says, except the notes,
        // which keep their present size.
        if (kind != ChildKind::Notes)
            window->showMaximized();
        mdiArea_->setActiveSubWindow(window);
        reference->setFocus();
        return;
    }
    const auto factory = factories_.find(kind);
    if (factory == factories_.end() || !factory->second)
        return;
    MdiChild* child = factory->second();
    if (!child)
        return;
    // Registered before it is added and shown, so childWindow() already finds it during any event
    // these steps set off.
    reference = child;
    child->keepRestoredSize();
    QMdiSubWindow* window = mdiArea_->addSubWindow(child);
    // Closing the subwindow destroys it together with the child. That empties the QPointer, and
    // the next open builds a new window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(uiText(childCaption(kind)));
    // Its restored size before it is maximized, or restoring, cascading or
    // closing another maximized window would leave it a bare title bar.
    window->resize(window->sizeHint());
    if (fullScreenMode_)
        window->showMaximized();
    else
        window->show();
    mdiArea_->setActiveSubWindow(window);
    child->setFocus();
}

// Deleting sends no close event, so no child is asked; callers that need consent use
// childrenAgreeToClose() first. Kinds that are not open are skipped, so a second call in a row
// does no harm.
void MainFrame::closeAllChildWindows() {
    for (ChildKind kind : {ChildKind::Notes, ChildKind::AddressList, ChildKind::Address, ChildKind::Appointment}) {
        QPointer<MdiChild>& reference = children_[static_cast<int>(kind)];
        if (!reference)
            continue;
        QMdiSubWindow* window = subWindowOf(reference);
        // The subwindow owns the child and takes it along; deleting only the child would leave an
        // empty subwindow behind.
        if (window)
            delete window;
        else
            delete reference.data();
        reference = nullptr;
    }
}

// Both windows get the command whether active or not, and their answers are ignored.
void MainFrame::relayToAddressWindows(int command) {
    for (ChildKind kind : {ChildKind::AddressList, ChildKind::Address})
        if (MdiChild* child = childWindow(kind))
            child->handleCommand(command);
}

void MainFrame::maximizeActive() {
    if (QMdiSubWindow* window = mdiArea_->activeSubWindow())
        window->showMaximized();
}

// The choice is stored at once but leaves the open windows as they are; openChildWindow() reads it
// for the next new window.
void MainFrame::toggleFullScreenMode() {
    fullScreenMode_ = !fullScreenMode_;
    SettingsFile::WriteBool("OPTIONEN", "VOLLBILDMODUS", fullScreenMode_);
    commandAction(Command::FullScreenMode)->setChecked(fullScreenMode_);
}

void MainFrame::setWarnBeforeDelete(bool on) {
    warnBeforeDelete_ = on;
    commandAction(Command::WarnBeforeDelete)->setChecked(on);
}

// Vertical tiling puts the windows side by side in columns, horizontal
// tiling stacks them in rows; minimized windows keep their places.
void MainFrame::tile() {
    std::vector<QMdiSubWindow*> windows;
    // Creation order keeps each window's place the same from one tiling to the next, whichever
    // window is active.
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (!window->isMinimized() && !window->isHidden())
            windows.push_back(window);
    if (windows.empty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
        // A maximized window has to leave that state first, so that the geometry set below applies
        // to it.
        window->showNormal();
        if (tileArrangement_ == TileArrangement::Vertical) {
            // Multiplying before dividing spreads the rounding, and each right edge is the next
            // left one. A width of 1000 with three windows gives the edges 0, 333, 666 and 1000,
            // so the columns are 333, 333 and 334 wide with no gap.
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / count;
            const int bottom = area.height() * (i + 1) / count;
            window->setGeometry(0, top, area.width(), bottom - top);
        }
    }
}

// Minimized windows in a row along the bottom edge, left to right.
void MainFrame::arrangeIcons() {
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, area.height() - size.height());
        // The next window starts where this one ends: three windows 160 wide stand at 0, 160 and
        // 320.
        x += size.width();
    }
}

void MainFrame::runOptionDialog() {
    // Kept from before the dialog, both to fill it and to tell afterwards whether the region
    // changed.
    const std::string holidays = ConfiguredHolidayRegion();
    OptionDialog dialog({showSideBar_, showTopBar_, tileArrangement_, holidays}, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const DisplayOptions options = dialog.options();
    WriteDisplayOptions(options);
    tileArrangement_ = options.arrangement;
    // Sent as a command, it passes through frameCommand() to barSettingsChanged(); only the tile
    // arrangement is taken over directly here.
    sendCommand(Command::BarSettingsChanged);
    // Calendars paint the holidays afresh.
    if (options.holidayRegion != holidays)
        for (QWidget* widget : findChildren<QWidget*>())
            widget->update();
}

void MainFrame::runIdleTextDialog() {
    // The stored text comes first and footerText_ is only the fallback, so a text changed earlier
    // in this run is shown again although footerText_ still holds the old one.
    IdleTextDialog dialog(SettingsFile::ReadString("OPTIONEN", "FUSSZEILENTEXT", footerText_, 80), this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    std::string text;
    // False means the text has characters that cannot be stored; the setting then keeps its old
    // value and the entry is dropped with the dialog.
    if (!dialog.text(text)) {
        warn(this, "Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!");
        return;
    }
    SettingsFile::WriteString("OPTIONEN", "FUSSZEILENTEXT", text);
    messageBox(this, "Starten Sie das Programm neu,\r\num diese Funktion wirksam zu machen!", ProgramCaption,
               MessageIcon::Information, MessageButtons::Ok);
}

void MainFrame::runAboutDialog() {
    AboutDialog dialog(this);
    RunDialog(dialog);
}

} // namespace orvita
