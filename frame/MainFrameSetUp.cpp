// MainFrame: set-up, the clock, the data directory, packing and closing.

#include "database/AddressFields.h"
#include "database/DataDirectory.h"
#include "database/DataFiles.h"
#include "database/DeletedAddresses.h"
#include "database/RecordUids.h"
#include "database/TableSet.h"
#include "engine/EngineErrors.h"
#include "frame/AboutDialog.h"
#include "frame/Commands.h"
#include "frame/DataDirectoryCheck.h"
#include "frame/FramePlacement.h"
#include "frame/HelpWindow.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/SpeedBar.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"
#include "util/Times.h"
#include "widgets/SortProgress.h"
#include "widgets/UiText.h"
#include "widgets/WaitCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <QWindow>

namespace orvita {

namespace {
// How long the start picture waits for the window system to show it.
constexpr int ExposeWaitMs = 300;
} // namespace

void MainFrame::showStartPicture() {
    if (startPicture_)
        return;
    auto* picture = new QLabel(this, Qt::SplashScreen | Qt::FramelessWindowHint);
    picture->setObjectName(QStringLiteral("StartPicture"));
    picture->setPixmap(ProgramPicture(320, 140));
    picture->adjustSize();
    picture->move(geometry().center() - picture->rect().center());
    picture->show();
    startPicture_ = picture;
    // The work that follows does not return to the event loop: the picture
    // is painted now, once the window system shows it, or it would stand
    // there unpainted until the work is done.
    QElapsedTimer waited;
    waited.start();
    while (picture->windowHandle() && !picture->windowHandle()->isExposed() && waited.elapsed() < ExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 20);
    picture->repaint();
}

void MainFrame::hideStartPicture() { delete startPicture_.data(); }

void MainFrame::setOrders() {
    SortProgress progress(*addressTable(), this);
    addressTable()->SetOrder(AddressSortOrder(), progress.callback());
    // Addresses are found by number everywhere (entry window, dialling,
    // envelopes): an index kept on NUMMER answers without a walk.
    addressTable()->KeepOrder(FieldNummer, progress.callback());
    categoryTable()->SetOrder(1);
    appointmentTable()->SetOrder(1);
}

void MainFrame::openDatabaseHere() {
    databaseOpen_ = OpenDatabase();
    if (databaseOpen_)
        setOrders();
}

void MainFrame::setUp() {
    // The printer object joins here with printing.
    DataDirectoryState state;
    {
        WaitCursor wait;
        showStartPicture();
        commandAction(Command::FullScreenMode)->setChecked(fullScreenMode_);
        state = CheckDataDirectory(DataDirectory());
        if (state == DataDirectoryState::Usable)
            openDatabaseHere();
        if (databaseOpen_)
            sendCommand(Command::OpenAddressList);
        hideStartPicture();
    }
    if (state == DataDirectoryState::Missing && DataDirectory() == DefaultDataDirectory())
        welcome();
    else if (state != DataDirectoryState::Usable)
        offerAnotherDataDirectory(state);
    backupReminder();
    clockTimer_->start();
    timerTick();
    lastTickDay_ = Today();
    if (startHandler_)
        QTimer::singleShot(0, this, [this] {
            if (const CommandHandler handler = startHandler_)
                handler();
        });
}

// Only this step writes "BACKUP", so a missing key never reminds and stays
// missing. The difference is taken in 64 bits: a stored day far in the past
// or future must not wrap round into a reminder or out of one.
void MainFrame::backupReminder() {
    const DayNumber today = Today();
    const std::int64_t lastBackup = SettingsFile::ReadLong("OPTIONEN", "BACKUP", today);
    if (static_cast<std::int64_t>(today) - lastBackup <= 4)
        return;
    messageBox(this, "Sie sollten Ihre Daten wieder einmal sichern!", WarningCaption, MessageIcon::Information,
               MessageButtons::Ok);
    SettingsFile::WriteLong("OPTIONEN", "BACKUP", today);
}

void MainFrame::showDateTime() {
    if (topBar_)
        topBar_->setDateText(uiText(TodayText() + "  " + NowText()));
}

void MainFrame::timerTick() {
    showDateTime();
    if (!databaseOpen_)
        return;
    MdiChild* appointments = childWindow(ChildKind::Appointment);
    if (appointments)
        appointments->clockTick();
    const DayNumber today = Today();
    if (today > lastTickDay_) {
        periodicAppointments().ResetDailyReminders();
        if (appointments)
            appointments->dayChanged(today);
        lastTickDay_ = today;
    }
    // A copy: the handler may run for long (a modal dialog) and be replaced meanwhile.
    if (const CommandHandler handler = clockTickHandler_)
        handler();
}

namespace {
std::string readOnlyText(const std::string& directory) {
    return "Im Datenverzeichnis\r\n" + ShownPath(directory) +
           "\r\nkann nicht gespeichert werden (keine Schreibrechte)!\r\nDie Daten werden nicht ge\xF6"
           "ffnet.";
}
} // namespace

// The first start: the default data directory does not exist yet. One
// question says where the data go and lets the user put them elsewhere; a
// directory the user chose that has gone missing is warned about instead.
void MainFrame::welcome() {
    const std::string directory = DataDirectory();
    MessageRequest request{"Willkommen bei ORVITA. Die Adressen und Termine werden in " + ShownPath(directory) +
                               " angelegt.",
                           ProgramCaption, MessageIcon::Information, MessageButtons::YesNo, this};
    request.yesText = "&Anlegen";
    request.noText = "Anderes &Verzeichnis\x85";
    if (CurrentUserInteraction().ShowMessage(request) != MessageAnswer::Yes) {
        changeDataDirectory(NewDatabase::Create);
        return;
    }
    {
        WaitCursor wait;
        CreateDatabase();
        databaseOpen_ = OpenDatabase();
        if (databaseOpen_)
            setOrders();
    }
    sendCommand(Command::OpenAddressList);
}

// The data directory is missing or cannot be written: the user hears which
// and may choose (or create) another; nothing is created without asking.
void MainFrame::offerAnotherDataDirectory(DataDirectoryState state) {
    const std::string directory = DataDirectory();
    const std::string text = state == DataDirectoryState::Missing
                                 ? "Das Datenverzeichnis\r\n" + ShownPath(directory) +
                                       "\r\nexistiert nicht!\r\n\r\nVerzeichnis ausw\xE4hlen oder anlegen?"
                                 : readOnlyText(directory) + "\r\n\r\nEin anderes Verzeichnis ausw\xE4hlen?";
    if (messageBox(this, text, WarningCaption, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        changeDataDirectory();
}

void MainFrame::changeDataDirectory(NewDatabase newDatabase) {
    const std::string chosen =
        CurrentUserInteraction().ChooseDirectory("Datenverzeichnis ausw\xE4hlen", DataDirectory(), this);
    if (chosen.empty())
        return;
    if (chosen.size() > DataPathLimit) {
        // A longer path would be stored cut and name another directory.
        warn(this, "Der Pfad des Datenverzeichnisses ist zu lang (h\366chstens 139 Zeichen)!");
        return;
    }
    if (CheckDataDirectory(chosen) == DataDirectoryState::ReadOnly) {
        warn(this, readOnlyText(chosen));
        return;
    }
    closeAllChildWindows();
    SettingsFile::WriteString("OPTIONEN", "DATENPFAD", chosen);
    {
        WaitCursor wait;
        showStartPicture();
        closeAllChildWindows();
        if (databaseOpen_)
            CloseDatabase();
        LastAddressStep().Forget();
        bool open = OpenDatabase();
        // A directory another program holds has data; it was said so already.
        if (!open && !DatabaseRefusedInUse() &&
            (newDatabase == NewDatabase::Create ||
             messageBox(this, "In diesem Verzeichnis existieren keine passenden Daten!\r\nNeue Datenbank erzeugen?",
                        WarningCaption, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)) {
            CreateDatabase();
            open = OpenDatabase();
        }
        databaseOpen_ = open;
        if (databaseOpen_)
            setOrders();
        hideStartPicture();
    }
    sendCommand(Command::OpenAddressList);
}

void MainFrame::packTables() {
    if (!requireOpenDatabase())
        return;
    // The question names how many deleted addresses go for good: until
    // now they could be restored.
    std::size_t deleted = 0;
    {
        WaitCursor wait;
        deleted = ListDeletedAddresses(*addressTable()).size();
    }
    if (messageBox(this, PackQuestion(deleted), WarningCaption, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    closeAllChildWindows();
    // Record numbers change: the last step can no longer be found.
    LastAddressStep().Forget();
    {
        WaitCursor wait;
        showStartPicture();
        // The records' UIDs follow them to their new numbers.
        KeepRecordUids(*addressTable());
        KeepRecordUids(*appointmentTable());
        addressTable()->Pack();
        categoryTable()->Pack();
        appointmentTable()->Pack();
        KeepRecordUids(*addressTable());
        KeepRecordUids(*appointmentTable());
        setOrders();
        hideStartPicture();
    }
    sendCommand(Command::OpenAddressList);
}

// Each child may refuse (unsaved changes it was told to keep); the program
// then goes on running with every window as it was. So all are asked before
// any closes: a close event sent to the child asks it without closing it.
// The forms that may refuse come before the notes, whose answer cannot be
// taken back, and the first refusal ends the asking.
bool MainFrame::childrenAgreeToClose() {
    for (ChildKind kind : {ChildKind::Address, ChildKind::Appointment, ChildKind::AddressList, ChildKind::Notes}) {
        MdiChild* child = childWindow(kind);
        if (!child)
            continue;
        QCloseEvent question;
        QCoreApplication::sendEvent(child, &question);
        if (!question.isAccepted())
            return false;
    }
    return true;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // A close asked for while the closing handler runs (it may wait on the
    // network in a local event loop) is the same close.
    if (closing_) {
        event->ignore();
        return;
    }
    if (!childrenAgreeToClose()) {
        event->ignore();
        return;
    }
    if (const CommandHandler handler = closingHandler_) {
        closing_ = true;
        handler();
        closing_ = false;
    }
    KeepFramePlacement(*this);
    closeAllChildWindows();
    HelpWindow::closeWindow();
    event->accept();
}

} // namespace orvita
