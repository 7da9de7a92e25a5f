#pragma once

// "Texte": the long note of one address, the memo field NOTIZ, read and
// edited in a text field of up to 31 999 characters (a line break counts
// two, as it is stored). It always shows the address of the address entry
// window and lives only while that window shows it:
//
//   entry window, Command::OpenNotesWindow
//   (address stored):                             OpenNotesWindow(frame, record)
//   before it shows another address, starts a new one, deletes its address
//   or closes:                                    CloseNotesWindow(frame)
//   connect noteStored() to keep the record's NotizBlock in step, since the
//   entry window's own save writes that block number.
//
// Saving (Command::Save, or yes to "Änderungen speichern?" when it closes)
// writes the text with WriteMemo and stores the new block in the address
// found by its number, re-read from the table so that nothing else stored
// in the meantime (a mark set in the list) is overwritten. Closing never
// refuses.

#include "database/AddressRecord.h"
#include "frame/FormWindow.h"

#include <cstdint>
#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvita {

class DbfTable;
class MainFrame;

class NotesWindow : public FormWindow {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 31999;

    explicit NotesWindow(DbfTable& addresses, QWidget* parent = nullptr);

    // The address handed over by the entry window: shows NAME1, NAME2 and
    // its note (a copy is kept); caption "Text - " + NAME1.
    void showAddress(const AddressRecord& address);
    const AddressRecord& address() const { return address_; }
    bool hasAddress() const { return attached_; }

    // Command::Save. False, with a message, when nothing could be written.
    bool save();
    bool isModified() const;
    // Asks "Änderungen speichern?" when the text was changed (yes saves),
    // then closes; the window is gone when this returns. Not for use from
    // inside the window's own handlers.
    void closeForAddressChange();

    // The text as it is stored (Windows-1252, lines ended by CR LF).
    std::string storedText() const;
    QPlainTextEdit& textField() const { return *text_; }
    QLineEdit& name1Field() const { return *name1_; }
    QLineEdit& name2Field() const { return *name2_; }

    bool handleCommand(int command) override;
    bool canClose() override;
    void claimKeyboard() override;

signals:
    // After a save: the note of the address with this number now starts at
    // block.
    void noteStored(std::int32_t nummer, std::int32_t block);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutText();

    DbfTable& addresses_;
    AddressRecord address_;
    bool attached_ = false;
    QFrame* nameFrame_ = nullptr;
    QLabel* name1Label_ = nullptr;
    QLabel* name2Label_ = nullptr;
    QLineEdit* name1_ = nullptr;
    QLineEdit* name2_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QGroupBox* textGroup_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// Makes Command::OpenNotesWindow of the frame open the notes window on the
// open database.
void RegisterNotesWindow(MainFrame& frame);

// What the entry window's Command::OpenNotesWindow does: the frame opens (or
// brings up) the notes window, which then shows the address. nullptr when it could not open.
NotesWindow* OpenNotesWindow(MainFrame& frame, const AddressRecord& address);

// Closes the notes window, if open, through closeForAddressChange.
void CloseNotesWindow(MainFrame& frame);

} // namespace orvita
