#pragma once

// Input limits shared by the form windows and their dialogs: every text the
// user types ends up as Windows-1252 in a table field of fixed width, so a
// field takes at most its number of characters, and a letter Windows-1252
// cannot hold is entered as its nearest form (Ş as S, ł as l, Greek and
// Cyrillic in Latin letters; platform/NearestText.h), the status line
// saying once what was replaced (InputNotices.h). This holds for keys,
// input methods and pastes (keys, context menu, middle click, drop) alike.
//
// A paste is guarded visibly besides: text with control characters the
// tables cannot hold is refused whole with a message naming them, and text
// longer than the room left is cut at the field's length with a beep.

#include <QPlainTextEdit>
#include <QValidator>

#include <string>

class QComboBox;
class QLineEdit;

namespace orvita {

// Acceptable exactly when the whole text converts to Windows-1252.
class Win1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// Sets the line edit's maximum length and the Windows-1252 validator, and
// guards its pastes. The undo key takes back typing in the field; with
// nothing to take back it goes on to the window's shortcut. In a one-line field a pasted line break or tab becomes
// a blank (a line break at the end is dropped).
void LimitInput(QLineEdit& edit, int maxLength);
// The same for the edit part of an editable combo box.
void LimitInput(QComboBox& combo, int maxLength);

// The text of a line edit in Windows-1252 (it holds nothing else).
std::string Win1252Text(const QLineEdit& edit);
// The current text of a combo box in Windows-1252, at most 39 characters
// (the width of every list text the forms store).
std::string Win1252Text(const QComboBox& combo);

// The text with each character Windows-1252 lacks as its nearest form;
// replaced lists what was replaced ("Ş durch S, ł durch l"), empty when
// nothing was.
QString StorableText(const QString& text, QString& replaced);
// Tells the status line what StorableText replaced (nothing when empty).
void TellReplaced(const QString& replaced);

// When text holds control characters the tables cannot hold (all but tab
// and line breaks), tells the user which (as U+XXXX) and that nothing was
// pasted, and returns true.
bool RefuseUnstorablePaste(QWidget& owner, const QString& text);

// What a multi-line field does with a key or paste beyond its limit.
enum class TextOverflow {
    Cut,    // a key does nothing; a paste is cut at the limit, with a beep
    Refuse, // a key or a paste does nothing but beep
};

// A multi-line field: Enter starts a new line; at most maxLength characters
// as stored, where a line break is stored as CR LF (two characters). Keys
// and pastes are guarded as above.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextEdit(int maxLength, QWidget* parent = nullptr, TextOverflow overflow = TextOverflow::Cut);

    // Stored form: line breaks as CR LF, Windows-1252.
    std::string storedText() const;
    void setStoredText(const std::string& win1252);
    bool isModified() const;
    void setModified(bool modified);
    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether inserting text in place of the selection keeps the limits.
    bool accepts(const QString& text) const;
    // Typed text (a key or an input method's commit) that Windows-1252 lacks, as its nearest form.
    void typeNearest(const QString& text);

    int maxLength_;
    TextOverflow overflow_;
};

} // namespace orvita
