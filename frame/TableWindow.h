#pragma once

// The child window that hosts one TableView with fixed margins around it
// (left 10, top 0, right 10, bottom 30; derived windows raise the top for
// their own controls). It handles the record commands the grid answers
// itself (Command::First, Previous page back, Next page forward, Last;
// Command::SortOrder the window's own sort choice) and hands the grid's
// Open to handleCommand as Command::Show.
//
// The address list and the appointment window derive from it: they create
// the view in their constructor with setView() and override the hooks.

#include "frame/MdiChild.h"
#include "widgets/TableView.h"

#include <QMargins>

namespace orvita {

class TableWindow : public MdiChild {
    Q_OBJECT
public:
    explicit TableWindow(ChildKind kind, QWidget* parent = nullptr);

    TableView* view() const { return view_; }
    bool handleCommand(int command) override;
    void activated(MainFrame& frame) override;

    // Re-reads what the rows depend on and repaints (the filter controls
    // of the address list call it).
    virtual void refresh();
    // Sets the bar buttons and the print hint for this window.
    virtual void updateBars(MainFrame& frame);
    virtual void setColumnTitles();
    // Command::SortOrder.
    virtual void chooseSortOrder();
    // The grid's notice: the highlight may have changed.
    virtual void highlightChanged();

protected:
    // Takes the view (a child of this window) and lays it out.
    void setView(TableView* view);
    void setViewMargins(const QMargins& margins);
    const QMargins& viewMargins() const { return margins_; }
    // Puts the view inside the margins of the given client size.
    void layoutView(const QSize& client);

    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void viewNotice(TableView::Notice notice);

    TableView* view_ = nullptr;
    QMargins margins_{10, 0, 10, 30};
};

} // namespace orvita
