/*
 * Keeps at most one help window and steers it to a page of the manual. showIndex and showTopic
 * both end in showPage, which creates the window if needed, loads the page, attaches the window to
 * an open modal dialog and brings it to the front. The static functions share the pointer
 * helpWindow, which turns null once the window is deleted, so the next request builds a new one.
 * While a modal dialog is open the window is its child, and the dialog's finished signal releases
 * it.
 */
#include "frame/HelpWindow.h"

#include "frame/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace orvita {
namespace {
QPointer<HelpWindow> helpWindow;

// Dialog resource name -> page#anchor of the manual.
const std::pair<const char*, const char*> Topics[] = {
    {"DIRDLG", "start.html#datenverzeichnis"},
    {"OPTIONDLG", "einstellungen.html#bildschirm"},
    {"IDLETEXTDLG", "einstellungen.html#fusszeile"},
    {"ADRESSFIELDDLG", "adressen.html#feldbezeichnungen"},
    {"ANREDENDLG", "adressen.html#anreden"},
    {"ADRESSSORTDLG", "adressen.html#sortierkriterien"},
    {"TEXTSEARCHDLG", "adressen.html#textsuche"},
    {"KATEGORIEDLG", "adressen.html#kategorien"},
    {"CLIPBOARDDLG", "adressen.html#zwischenablage"},
    {"DeletedAddressesDialog", "adressen.html#zurueck"},
    {"DOUBLEDLG", "adressen.html#doubletten"},
    {"FILTER2DLG", "austausch.html#markieren"},
    {"SERIENBRIEFDLG", "austausch.html#serienbrief"},
    {"IMPORTDLG", "austausch.html#import"},
    {"PISELECT", "drucken.html#drucker"},
    {"PRINTLISTDLG", "drucken.html#listendruck"},
    {"LISTSETUPDLG", "drucken.html#listeneinstellungen"},
    {"RAHMENDLG", "drucken.html#listeneinstellungen"},
    {"UMSCHLAGDLG", "drucken.html#umschlag"},
    {"UMSCHLAGOPTIONDLG", "drucken.html#umschlageinstellungen"},
    {"UMFORMATDLG", "drucken.html#umschlageinstellungen"},
    {"UMFIELDDLG", "drucken.html#umschlagfelder"},
    {"TERMINDLG", "termine.html#termin"},
    {"PERTERDLG", "termine.html#periodisch"},
    {"EDITPERTERDLG", "termine.html#zeitperiode"},
    {"PERTERLISTDLG", "termine.html#periodischeliste"},
    {"TERMINWARNDLG", "termine.html#erinnerung"},
    {"PERTERWARNDLG", "termine.html#erinnerung"},
    {"DIALDLG", "waehlen.html#waehlen"},
    {"MODEMDLG", "waehlen.html#modem"},
    {"ABGLEICHDLG", "abgleich.html#einrichten"},
};
} // namespace

// The window deletes itself on close, so it must be created with new, as showPage does.
HelpWindow::HelpWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ORVITA V2.0 - Hilfe"));
    setOpenLinks(true);
    resize(640, 520);
}

void HelpWindow::showPage(const QString& page) {
    InitResources();
    // A window of its own, like a separate help program: it stays open when
    // the dialog that asked for it closes.
    if (!helpWindow)
        helpWindow = new HelpWindow();
    helpWindow->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    // Must come before show(): changing the parent hides a window, and the show() below makes it
    // visible again.
    attendModalDialog();
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

// A modal dialog blocks every window but its own: while one is open the
// help window becomes one of its windows, in front of it and usable, and is
// a window of its own again when the dialog closes.
void HelpWindow::attendModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == helpWindow || helpWindow->parentWidget() == modal)
        return;
    // Read before setParent, which hides the window and would make this false every time.
    const bool wasVisible = helpWindow->isVisible();
    helpWindow->setParent(modal, Qt::Window);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        // With helpWindow as context the connection ends when the help window is deleted. The
        // parent test covers a window that has since moved to another dialog, and a second
        // connection left by attaching to the same dialog twice: the first call frees the window,
        // the next finds another parent and returns.
        connect(dialog, &QDialog::finished, helpWindow, [dialog] {
            if (!helpWindow || helpWindow->parentWidget() != dialog)
                return;
            const bool visible = helpWindow->isVisible();
            const QRect place = helpWindow->geometry();
            helpWindow->setParent(nullptr, Qt::Window);
            helpWindow->setGeometry(place);
            if (visible)
                helpWindow->show();
        });
    }
    // A window that was already open stays where the user has it.
    if (!wasVisible)
        placeBeside(modal);
}

// Beside the dialog where the screen has room, never past the screen's edge.
void HelpWindow::placeBeside(const QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect owner = dialog->frameGeometry();
    QRect place(QPoint(0, 0), helpWindow->size().boundedTo(room.size()));
    const int right = owner.right() + 8;
    // With a screen 0..1919 and a window 640 wide, a dialog ending at x = 1000 gives 1008 + 640 =
    // 1648, so the window goes to the right. A dialog spanning 700..1500 would need 2148, so it
    // goes to the left, at 700 - 8 - 640 = 52.
    place.moveTopLeft(
        QPoint(right + place.width() <= room.right() ? right : owner.left() - 8 - place.width(), owner.top()));
    // Neither side has room: the window goes to the right edge and may cover part of the dialog.
    if (place.left() < room.left())
        place.moveLeft(room.right() - place.width());
    if (place.bottom() > room.bottom())
        place.moveBottom(room.bottom());
    place.moveTop(std::max(place.top(), room.top()));
    // Needed when the window is as wide as the screen: for 640 pixels from 0, the step above gives
    // 639 - 640 = -1, and this brings it back to 0.
    place.moveLeft(std::max(place.left(), room.left()));
    helpWindow->setGeometry(place);
}

void HelpWindow::showIndex(QWidget*) { showPage(QStringLiteral("index.html")); }

void HelpWindow::showTopic(QWidget*, const QString& topic) {
    const QString page = topicPage(topic);
    showPage(page.isEmpty() ? QStringLiteral("index.html") : page);
}

// The comparison is exact and case-sensitive; showTopic turns the empty result into the index
// page.
QString HelpWindow::topicPage(const QString& topic) {
    for (const auto& [name, page] : Topics)
        if (topic == QLatin1String(name))
            return QLatin1String(page);
    return {};
}

QStringList HelpWindow::topics() {
    QStringList names;
    for (const auto& entry : Topics)
        names << QLatin1String(entry.first);
    return names;
}

HelpWindow* HelpWindow::instance() { return helpWindow.data(); }

void HelpWindow::closeWindow() {
    if (helpWindow)
        helpWindow->close();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

} // namespace orvita
