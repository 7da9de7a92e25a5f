#include "frame/HelpWindow.h"

#include "frame/Resources.h"

#include <QKeyEvent>
#include <QPointer>

namespace orvita {
namespace {
QPointer<HelpWindow> helpWindow;
}

HelpWindow::HelpWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ORVITA V2.0 - Hilfe"));
    setOpenLinks(true);
    resize(640, 520);
}

void HelpWindow::showIndex(QWidget*) {
    InitResources();
    // A window of its own, like a separate help program: it stays open when
    // the dialog that asked for it closes.
    if (!helpWindow)
        helpWindow = new HelpWindow();
    helpWindow->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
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
