#include "frame/HelpWindow.h"

#include "frame/Resources.h"

#include <QKeyEvent>
#include <QPointer>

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
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

void HelpWindow::showIndex(QWidget*) { showPage(QStringLiteral("index.html")); }

void HelpWindow::showTopic(QWidget*, const QString& topic) {
    const QString page = topicPage(topic);
    showPage(page.isEmpty() ? QStringLiteral("index.html") : page);
}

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
