/*
 * Shows one address's note for editing and writes it back to the memo store and the address
 * record. showAddress() loads the text, storedText() turns it back into stored form, and save()
 * writes the memo and then the record pointing to it. The document's modified flag drives the save
 * question: loading and saving clear it, and canClose() asks only when it is set. The free
 * functions at the end connect the window to the main frame and make sure that question comes
 * before another address replaces the current one.
 */
#include "addresses/NotesWindow.h"

#include "database/AddressTable.h"
#include "database/TableSet.h"
#include "engine/DbfFormat.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "platform/UserInteraction.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvita {
namespace {

constexpr int TextControlId = 100;
constexpr int CloseControlId = 1;

// The "&Text" group around the text field, which is not its child: its
// mnemonic leads into the field. A focus proxy would do that too, but would
// make the group count as focused and draw its title as a focus frame.
class TextGroup : public QGroupBox {
public:
    TextGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}
    QWidget* field = nullptr;

protected:
    // Taking the Shortcut event here keeps QGroupBox from handling the mnemonic itself. Until
    // field is set, events go to the base class as usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut && field) {
            field->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return QGroupBox::event(event);
    }
};

// CR LF has to be replaced before the single CR; the other way round, each stored line end would
// become two line breaks.
QString shownText(const std::string& stored) {
    QString text = uiText(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text;
}

} // namespace

NotesWindow::NotesWindow(DbfTable& addresses, QWidget* parent)
    : FormWindow(ChildKind::Notes, "", parent), addresses_(addresses) {
    setObjectName(QStringLiteral("NotesWindow"));
    setCaptionText("Texte");

    nameFrame_ = new QFrame(this);
    nameFrame_->setFrameShape(QFrame::StyledPanel);
    nameFrame_->setFrameShadow(QFrame::Raised);
    nameFrame_->setGeometry(20, 20, 390, 75);
    name1Label_ = new QLabel(uiText("Name 1:"), this);
    name1Label_->setGeometry(30, 30, 60, 25);
    name1_ = new QLineEdit(this);
    name1_->setGeometry(90, 30, 300, 25);
    name1_->setMaxLength(39);
    // The names are for display only; save() does not read them back.
    name1_->setEnabled(false);
    name2Label_ = new QLabel(uiText("Name 2:"), this);
    name2Label_->setGeometry(30, 60, 60, 25);
    name2_ = new QLineEdit(this);
    name2_->setGeometry(90, 60, 300, 25);
    name2_->setMaxLength(39);
    name2_->setEnabled(false);

    closeButton_ = new QPushButton(uiText("&Schlie\337en"), this);
    closeButton_->setProperty("controlId", CloseControlId);
    closeButton_->setGeometry(440, 40, 100, 30);
    closeButton_->setAutoDefault(false);
    // Inside the frame this widget sits in a QMdiSubWindow, which is what has to close; closing
    // only the inner widget would leave its frame window behind. Without such a parent the window
    // closes itself.
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
            window->close();
        else
            close();
    });

    auto* group = new TextGroup(uiText("&Text"), this);
    textGroup_ = group;
    textGroup_->setGeometry(20, 120, 400, 200);
    // Beyond the note's limit a key or a paste does nothing but beep.
    text_ = new LimitedTextEdit(MaxTextLength, this, TextOverflow::Refuse);
    text_->setProperty("controlId", TextControlId);
    text_->setAccessibleName(uiText("Text"));
    text_->setGeometry(30, 130, 400, 200);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setTabChangesFocus(false);
    group->field = text_;
    setFocusProxy(text_);
    resize(560, 360);
}

// Replaces the text without asking, so a caller that may have unsaved typing has to call
// canClose() first, as OpenNotesWindow does.
void NotesWindow::showAddress(const AddressRecord& address) {
    address_ = address;
    attached_ = true;
    name1_->setText(uiText(address.Name1));
    name2_->setText(uiText(address.Name2));
    setCaptionText("Text - " + address.Name1);
    // A block number of 0 or less means the address has no note yet, and the field starts empty.
    text_->setPlainText(address.NotizBlock > 0 ? shownText(addresses_.ReadMemo(address.NotizBlock)) : QString());
    // Filling the field must not count as a user's change, or closing would ask about an untouched
    // note.
    text_->document()->setModified(false);
    text_->moveCursor(QTextCursor::Start);
}

// Each line break grows from one character to two, so "a", a break and "b" are three characters on
// screen and four bytes stored. save() measures its limit on this result.
std::string NotesWindow::storedText() const {
    std::string bytes;
    QString text = text_->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    fromUiText(text, bytes);
    return bytes;
}

bool NotesWindow::isModified() const { return text_->document()->isModified(); }

// Returns false without a message when no address has been shown yet; the other failures are
// reported here.
bool NotesWindow::save() {
    if (!attached_)
        return false;
    const std::string text = storedText();
    if (text.size() > dbf::MemoTextLimit) {
        // Refused as a whole: the window keeps the text, the user can shorten it.
        messageBox(this, "Der Text ist l\xE4nger als 16 MB und kann so nicht gespeichert werden. Bitte k\xFCrzen.",
                   ErrorCaption, MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    // The memo goes first because the record needs the block number it returns. The record is
    // touched only if that write left status 0 and the address is still found by its number.
    const std::int32_t block = addresses_.WriteMemo(address_.NotizBlock, text);
    if (addresses_.LastWriteStatus() == 0 && addresses_.FindNummer(address_.Nummer, false)) {
        // Starts from the record as it is in the table now and changes only the block; storing the
        // copy in address_ would bring back old values of other fields.
        AddressRecord stored = LoadAddress(addresses_);
        stored.NotizBlock = block;
        StoreAddress(stored, addresses_);
        ok = addresses_.Update() && addresses_.Sync();
    }
    // Restored before the message box below, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // Status 0 means there is no system error to name, for instance when the address was no
        // longer found, so the reason is left out.
        const int error = addresses_.LastWriteStatus();
        messageBox(this,
                   std::string("Der Text konnte nicht gespeichert werden!") +
                       (error != 0 ? "\r\nGrund: " + SystemErrorText(error) + "." : ""),
                   ErrorCaption, MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    // Kept in step so that the next save hands WriteMemo the current block instead of the former
    // one.
    address_.NotizBlock = block;
    text_->document()->setModified(false);
    emit noteStored(address_.Nummer, block);
    return true;
}

// Returns true on every path, even if saving fails, so its result cannot be used to stop a close.
bool NotesWindow::canClose() {
    if (!isModified())
        return true;
    text_->setFocus();
    if (messageBox(this, "\xC4nderungen speichern?", NoticeCaption, MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        save();
    // Asked once: whatever the answer, the typing is dealt with.
    text_->document()->setModified(false);
    return true;
}

// Deletes this object, either directly or along with the sub window that owns it. Nothing may use
// the window afterwards, and a caller must not be one of its own handlers.
void NotesWindow::closeForAddressChange() {
    canClose();
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        delete window;
    else
        delete this;
}

// Save counts as handled even when it fails, since save() has already told the user.
bool NotesWindow::handleCommand(int command) {
    switch (command) {
    case Command::Save: save(); return true;
    case Command::Show: sendToFrame(Command::OpenAddressWindow); return true;
    case Command::Help: showHelpIndex(this); return true;
    default: return FormWindow::handleCommand(command);
    }
}

void NotesWindow::claimKeyboard() { text_->setFocus(); }

// Replaces the constructor's fixed sizes. At 560 by 360 the group gets 520 by 230 and the text 500
// by 200, which keeps the text inside the group's border; max() stops a tiny window from giving
// negative sizes.
void NotesWindow::layoutText() {
    textGroup_->setGeometry(20, 110, std::max(0, width() - 40), std::max(0, height() - 130));
    text_->setGeometry(30, 130, std::max(0, width() - 60), std::max(0, height() - 160));
}

void NotesWindow::resizeEvent(QResizeEvent* event) {
    FormWindow::resizeEvent(event);
    layoutText();
}

void NotesWindow::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    claimKeyboard();
}

// The factory asks for the table each time a window is created, and returns nullptr when there is
// none.
void RegisterNotesWindow(MainFrame& frame) {
    frame.setChildFactory(ChildKind::Notes, []() -> MdiChild* {
        AddressTable* table = addressTable();
        return table ? new NotesWindow(*table) : nullptr;
    });
}

NotesWindow* OpenNotesWindow(MainFrame& frame, const AddressRecord& address) {
    // The window is looked up right after the command, so it has to have been created by the time
    // sendCommand returns; if not, the result is nullptr.
    frame.sendCommand(Command::OpenNotesWindow);
    auto* notes = qobject_cast<NotesWindow*>(frame.childWindow(ChildKind::Notes));
    // Another address replaces the shown one only after the save question.
    if (notes && !(notes->hasAddress() && notes->address().Nummer == address.Nummer)) {
        // The answer does not matter here, as canClose() lets every case through. If the same
        // address is already shown, this is skipped and unsaved typing stays.
        notes->canClose();
        notes->showAddress(address);
    }
    return notes;
}

void CloseNotesWindow(MainFrame& frame) {
    if (auto* notes = qobject_cast<NotesWindow*>(frame.childWindow(ChildKind::Notes)))
        notes->closeForAddressChange();
}

} // namespace orvita
