/*
 * Gives form windows their caption, background and close protocol. canClose() is the one gate for
 * both Command::New and closing, and the defaults here agree to everything and start nothing, so a
 * derived form overrides only what it needs.
 */
#include "frame/FormWindow.h"

#include "frame/Commands.h"
#include "widgets/Look3D.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>

namespace orvita {

FormWindow::FormWindow(ChildKind kind, std::string captionPrefix, QWidget* parent)
    : MdiChild(kind, parent), captionPrefix_(std::move(captionPrefix)) {
    QPalette grey = palette();
    grey.setColor(QPalette::Window, LightGrey);
    setPalette(grey);
    setAutoFillBackground(true);
    applyCaption();
}

void FormWindow::setCaptionText(const std::string& text) {
    captionText_ = text;
    applyCaption();
}

// The frame titles a new sub-window with the kind's name after creating the
// window; the form's own caption is put back when the window is shown.
void FormWindow::applyCaption() {
    const QString title = uiText(caption());
    setWindowTitle(title);
    // The parent is a sub-window only once the form sits in the MDI area; before that just the
    // form's own title is set.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->setWindowTitle(title);
}

void FormWindow::showEvent(QShowEvent* event) {
    MdiChild::showEvent(event);
    applyCaption();
}

bool FormWindow::handleCommand(int command) {
    if (command == Command::New) {
        if (canClose())
            startNew();
        // The command counts as handled even when canClose() refused, so it is not passed on to
        // MdiChild.
        return true;
    }
    return MdiChild::handleCommand(command);
}

void FormWindow::refresh() {}

void FormWindow::claimKeyboard() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        setFocus();
}

bool FormWindow::canClose() { return true; }

void FormWindow::startNew() {}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (canClose())
        event->accept();
    else
        event->ignore();
}

} // namespace orvita
