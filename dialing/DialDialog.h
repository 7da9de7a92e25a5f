#pragma once

// "DIALDLG" ("Automatisch wählen"): the modeless dial dialog, at most one.
// "Name 1:" (101), "Name 2:" (102) and "Telefonnummer:" (106) come from an
// address (showAddress) or are typed; "Schnellwahl:" (110) holds the
// speed-dial list. "&Wählen" (566) remembers the entry, hangs up a dial
// still active and dials again, so a second press redials (the button then
// reads "&Wahlwiederholung"); "Auf&legen" (589) hangs up; choosing a
// speed-dial entry hangs up and fills the fields from it; "&Bearbeiten"
// stores the fields into the chosen entry and "L&öschen" removes it.
// Closing it in any way (button 2, Escape, the window's close box, the frame
// going away) hangs up and saves the speed-dial list.
//
// The port ("MODEM", ModemSettings.h) is read at each dial: COM1..COM4 go
// through the ModemLine, "Telefonprogramm" hands a tel: URL to the desktop
// through the user-interaction seam, and any other index is refused with
// "Ungültige Modem-Schnittstelle!". A number that cannot be dialled, a
// device that cannot be used and a telephone program that cannot be
// started are told with their reason; such a dial takes no speed-dial slot.
// The modem's answers show in the status line under the fields.

#include "dialing/ModemLine.h"
#include "dialing/SpeedDialList.h"

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class DIALDLG;
}

namespace orvita {

class DialDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog while it is open, else nullptr.
    static DialDialog* instance();
    // Makes the dialog if there is none, shows it and gives it the focus.
    static DialDialog* open(QWidget* owner);

    explicit DialDialog(QWidget* owner);
    ~DialDialog() override;

    // Fills the fields with NAME1, NAME2 and TEL1 of the address with that
    // number; nothing happens when there is none. Nothing is dialled.
    void showAddress(std::int32_t number);
    // Fills the fields with what a window shows, saved or not.
    void showEntry(const std::string& name1, const std::string& name2, const std::string& number);

    bool dialActive() const { return dialActive_; }
    const SpeedDialList& speedDial() const { return speedDial_; }
    const ModemLine& line() const { return line_; }

    void dial();
    void hangUp();
    // A speed-dial entry chosen by the user.
    void chooseSpeedDial(int index);
    // The chosen speed-dial entry takes the name and number of the fields.
    void editSpeedDial();
    void deleteSpeedDial();

    // The status line's text.
    QString status() const;
    ModemLine& line() { return line_; }

    void done(int result) override;

private:
    // Hangs up when a dial is active and reports a failure.
    void endDial();
    void showDialButton(bool redial);
    void fillSpeedDialList();
    void reportModemResult(ModemResult result);
    void showAnswer(ModemAnswer answer, const QString& text);
    void setStatus(const std::string& text);
    void rememberDialled(const std::string& name, const std::string& number);
    // What closing does, once: hang up, save the list, hand the focus back.
    void finish(bool focusOwner);

    std::unique_ptr<Ui::DIALDLG> ui_;
    SpeedDialList speedDial_;
    ModemLine line_;
    bool dialActive_ = false;
    bool finished_ = false;
};

} // namespace orvita
