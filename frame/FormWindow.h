#pragma once

// The base of the child windows that are forms (address entry, notes): a
// caption made of a fixed prefix and a text of the shown record, the light
// grey background, and the close protocol. Command::New asks canClose()
// and then startNew(); closing the window (its close button, the frame's close
// of all windows or of the program) asks canClose() and refuses when it says
// no. Derived windows override the hooks they need.
//
// Keyboard: Qt sends Tab and the Alt+letter mnemonics to the controls of the
// active window itself, so claiming the keyboard here only means bringing
// the focus into the form when it is elsewhere.

#include "frame/MdiChild.h"

#include <string>

namespace orvita {

class FormWindow : public MdiChild {
    Q_OBJECT
public:
    // captionPrefix in Windows-1252, e.g. "Adresse - ".
    FormWindow(ChildKind kind, std::string captionPrefix, QWidget* parent = nullptr);

    const std::string& captionPrefix() const { return captionPrefix_; }
    // The caption: prefix + text (Windows-1252), also on the MDI sub-window.
    void setCaptionText(const std::string& text);
    std::string caption() const { return captionPrefix_ + captionText_; }

    bool handleCommand(int command) override;

    // Re-reads what the form shows apart from the record (labels).
    virtual void refresh();
    // Brings the keyboard focus into the form when it is not there.
    virtual void claimKeyboard();
    // Asked before the shown record is replaced and before the window closes.
    virtual bool canClose();
    // Command::New once canClose() agreed.
    virtual void startNew();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyCaption();

    std::string captionPrefix_;
    std::string captionText_;
};

} // namespace orvita
