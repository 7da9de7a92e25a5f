/*
 * Keeps a TableView fitted inside margins and passes commands, focus and notices between the
 * window and its grid. Until setView is called there is no view, and the methods that use it check
 * for that. Changes of size or margins go through layoutView, while the grid's notices come back
 * through viewNotice into virtual methods, where derived windows take over.
 */
#include "frame/TableWindow.h"

#include "frame/Commands.h"
#include "widgets/TableView.h"

#include <QResizeEvent>

namespace orvita {

TableWindow::TableWindow(ChildKind kind, QWidget* parent) : MdiChild(kind, parent) {
    // Focus given to the window goes on to its grid (focusInEvent). The grid
    // is no focus proxy: Tab would reach it a second time as the window, out
    // of its place among the window's controls.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
}

void TableWindow::setView(TableView* view) {
    // The view must not be null: connect needs it. It is laid out at once, since no resize event
    // need follow.
    view_ = view;
    connect(view_, &TableView::noticePosted, this, &TableWindow::viewNotice);
    layoutView(size());
}

void TableWindow::setViewMargins(const QMargins& margins) {
    margins_ = margins;
    layoutView(size());
}

void TableWindow::layoutView(const QSize& client) {
    if (!view_)
        return;
    // With the default margins, a client of 400 x 300 puts the view at (10, 0) with 380 x 270.
    view_->setGeometry(margins_.left(), margins_.top(), client.width() - margins_.left() - margins_.right(),
                       client.height() - margins_.top() - margins_.bottom());
}

void TableWindow::resizeEvent(QResizeEvent* event) {
    MdiChild::resizeEvent(event);
    layoutView(event->size());
}

void TableWindow::focusInEvent(QFocusEvent* event) {
    MdiChild::focusInEvent(event);
    if (view_)
        view_->setFocus();
}

bool TableWindow::handleCommand(int command) {
    if (!view_)
        return false;
    // True means the command was used up. Show and Delete are not among the cases, so a derived
    // window that wants the grid's Open and Delete notices must override this method and pass the
    // other commands on to it.
    switch (command) {
    case Command::First: view_->moveBy(TableView::First); return true;
    case Command::Previous: view_->moveBy(TableView::PageBack); return true;
    case Command::Next: view_->moveBy(TableView::PageForward); return true;
    case Command::Last: view_->moveBy(TableView::Last); return true;
    case Command::SortOrder: chooseSortOrder(); return true;
    default: return false;
    }
}

void TableWindow::activated(MainFrame& frame) {
    // Runs even without a view, so the bars follow the window that becomes active.
    updateBars(frame);
    if (view_) {
        view_->invalidateAll();
        view_->setFocus();
    }
}

void TableWindow::viewNotice(TableView::Notice notice) {
    switch (notice) {
    case TableView::Notice::HighlightMayHaveChanged: highlightChanged(); break;
    case TableView::Notice::Open: handleCommand(Command::Show); break;
    case TableView::Notice::Delete: handleCommand(Command::Delete); break;
    }
}

void TableWindow::refresh() {
    if (view_)
        view_->invalidateAll();
}

// The hooks do nothing by default; a derived window overrides those it needs.
void TableWindow::updateBars(MainFrame&) {}
void TableWindow::setColumnTitles() {}
void TableWindow::chooseSortOrder() {}
void TableWindow::highlightChanged() {}

} // namespace orvita
