#pragma once

// The base of the frame's child windows (address list, address entry,
// appointments, notes). How a child plugs in:
//
// - Register a factory with MainFrame::setChildFactory(kind, ...); the frame
//   then creates the window on its window command (Command::OpenAddressWindow,
//   OpenAddressList, OpenAppointmentWindow, OpenNotesWindow), puts it in an
//   MDI sub-window with its caption, maximizes it in full-screen mode, and
//   keeps at most one of each kind. Other windows find it through
//   MainFrame::childWindow(kind), which is empty once the window is gone.
// - Commands arrive in handleCommand(): record commands from the menu, every
//   button of the bars, and the internal commands Command::RefreshCategories
//   and Command::RereadRecords. Return true for a command the window
//   carried out or gives a meaning of its own; false sends a window or data
//   command from a bar on to the frame (record commands the window does not
//   support are then simply dropped).
// - activated() runs each time the window becomes the active child: set the
//   bar buttons with frame.enableButton()/disableButton() and the hint of
//   the print button (Command::Print) with frame.setPrintHint(). The default
//   changes nothing (as the notes window wants).
// - clockTick() and dayChanged() are the frame's clock: every 50 seconds
//   while a database is open, and once when the date moved on (the
//   appointment window refreshes and shows the new day).
// - Size: the size a window gives itself with resize() before it is shown
//   is its restored size (sizeHint()): what it has when it is neither
//   maximized nor minimized, also when it was opened maximized and when the
//   frame cascades the windows. A window without one takes its layout's.
// - Unsaved changes: override closeEvent() and ignore the event to refuse;
//   the frame asks every child before it closes.

#include "util/Dates.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

class MainFrame;

enum class ChildKind { AddressList, Address, Appointment, Notes };
inline constexpr int ChildKindCount = 4;

class MdiChild : public QWidget {
    Q_OBJECT
public:
    explicit MdiChild(ChildKind kind, QWidget* parent = nullptr);

    ChildKind kind() const { return kind_; }

    virtual bool handleCommand(int command);
    virtual void activated(MainFrame& frame);
    virtual void clockTick();
    virtual void dayChanged(DayNumber today);

    QSize sizeHint() const override;
    // Called by the frame as the window joins it: takes the size the window
    // gave itself as its restored size.
    void keepRestoredSize();

protected:
    // A command for the frame, carried out now or from the event loop;
    // nothing happens while there is no frame.
    void sendToFrame(int command) const;
    // A command with a number, for the handler a feature registered
    // (MainFrame::setNumberCommandHandler).
    void sendToFrame(int command, std::int32_t number) const;
    // A command with texts (MainFrame::setTextsCommandHandler).
    void sendToFrame(int command, const std::vector<std::string>& texts) const;
    void postToFrame(int command) const;

private:
    ChildKind kind_;
    QSize restoredSize_;
};

} // namespace orvita
