#pragma once

// Input limits shared by the form windows and their dialogs: every text the
// user types ends up as Windows-1252 in a table field of fixed width, so a
// field takes at most its number of characters and refuses, key by key,
// any character Windows-1252 cannot hold (the key simply does nothing;
// nothing is replaced behind the user's back).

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

// Sets the line edit's maximum length and the Windows-1252 validator.
void limitInput(QLineEdit& edit, int maxLength);
// The same for the edit part of an editable combo box.
void limitInput(QComboBox& combo, int maxLength);

// The text of a line edit in Windows-1252 (it holds nothing else).
std::string win1252Text(const QLineEdit& edit);
// The current text of a combo box in Windows-1252, at most 39 characters
// (the width of every list text the forms store).
std::string win1252Text(const QComboBox& combo);

// A multi-line field: Enter starts a new line; at most maxLength characters
// as stored, where a line break is stored as CR LF (two characters). Typing
// or pasting beyond the limit or a character Windows-1252 cannot hold is
// refused whole.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

    // Stored form: line breaks as CR LF, Windows-1252.
    std::string storedText() const;
    void setStoredText(const std::string& win1252);
    bool isModified() const;
    void setModified(bool modified);
    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether inserting text in place of the selection keeps the limits.
    bool accepts(const QString& text) const;

    int maxLength_;
};

} // namespace orvita
