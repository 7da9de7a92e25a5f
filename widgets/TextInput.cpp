/*
 * Keeps what users enter within the characters Windows-1252 can store and within a maximum length.
 * One-line fields get a validator and an event filter from LimitInput; LimitedTextEdit overrides
 * its own input handlers for the same purpose. On both paths control characters refuse a paste
 * outright, other unstorable characters are swapped for their nearest form, and the length is
 * checked after that swap, because a replacement may be longer or shorter than its original. The
 * user is told about replacements once the text has gone in.
 */
#include "widgets/TextInput.h"

#include "widgets/InputNotices.h"
#include "widgets/UiText.h"

#include "engine/EngineErrors.h"
#include "platform/NearestText.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orvita {
namespace {

// Characters as stored: each line break counts twice (CR LF).
int storedLength(const QString& text) { return static_cast<int>(text.size() + text.count(QLatin1Char('\n'))); }

// Control characters the tables cannot hold: all but tab and line breaks
// (0x1A would end a memo early).
bool unstorableControl(char32_t c) { return c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r'; }

// The conversion used for storing is itself the test, so this answer cannot differ from what a
// later conversion of the same text reports.
bool holdsAll(const QString& text) {
    std::string ignored;
    return fromUiText(text, ignored);
}

// Typed text that inserts something: printable, without Ctrl or Alt.
bool typedText(const QKeyEvent& event) {
    return !event.text().isEmpty() && event.text().at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// A one-line field holds one line: the clipboard's line ends and tabs
// become blanks, a final line end goes.
QString oneLine(QString text) {
    // Trailing line ends go first, or they would turn into trailing blanks. CR LF is replaced
    // before the single characters so that a pair gives one blank: "a\r\nb\n" becomes "a b".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// The pasted text, cut to the room the field has left (with a beep).
QString fitted(QString text, int room) {
    if (text.size() <= room)
        return text;
    CurrentUserInteraction().Beep();
    // The room is negative when the field already holds more than its limit; the paste is then cut
    // to nothing.
    text.truncate(std::max(room, 0));
    return text;
}

// How typed and pasted text meets the room left: a key goes in whole or,
// as at a full field, not at all; a paste is cut with a beep.
enum class Arrival { Typed, Pasted };

// Inserts in place of the selection the nearest form of what Windows-1252 lacks.
void insertInto(QLineEdit& edit, const QString& text, Arrival arrival) {
    QString replaced;
    const QString storable = StorableText(text, replaced);
    // Selected text is about to be replaced, so its length counts as free. With a limit of 10, 9
    // characters in the field and 2 of them selected, the room is 10 - (9 - 2) = 3.
    const auto room = edit.maxLength() - (edit.text().size() - edit.selectedText().size());
    if (arrival == Arrival::Typed && storable.size() > room)
        return;
    const QString fitting = fitted(storable, static_cast<int>(room));
    // Inserting an empty text still removes the selection, so the call is made for that case too.
    if (!fitting.isEmpty() || edit.hasSelectedText())
        edit.insert(fitting);
    if (!fitting.isEmpty())
        TellReplaced(replaced);
}

// Line ends and tabs are already blanks when the control characters are checked, so they never
// cause a refusal here.
void pasteInto(QLineEdit& edit, const QString& clipboard) {
    const QString text = oneLine(clipboard);
    if (RefuseUnstorablePaste(edit, text))
        return;
    insertInto(edit, text, Arrival::Pasted);
}

// Takes every way a line edit pastes: the paste keys, the context menu's
// entry, the middle click of the X selection and a drop.
class PasteGuard : public QObject {
public:
    static constexpr const char* Name = "PasteGuard";

    // The guard is a child of the edit it filters. It is deleted with it, and the reference edit_
    // stays valid for as long as events arrive.
    explicit PasteGuard(QLineEdit& edit) : QObject(&edit), edit_(edit) {
        setObjectName(QLatin1String(Name));
        edit.installEventFilter(this);
    }

protected:
    // Returning true ends the event here; false passes it on to the line edit. A read-only field
    // is left to Qt's own handling, which changes nothing in it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &edit_ || edit_.isReadOnly())
            return false;
        switch (event->type()) {
        // Returning true keeps the line edit from claiming the key, so Qt offers it to the
        // window's shortcuts. Once there is something to undo, the line edit claims it as usual.
        case QEvent::ShortcutOverride:
            // With nothing typed to take back, the undo key is the window's
            // (the last save or delete), not the field's.
            return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && !edit_.isUndoAvailable();
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                pasteInto(edit_, QGuiApplication::clipboard()->text());
                return true;
            }
            // A letter the validator would refuse goes in as its nearest form.
            if (!typedText(*key) || holdsAll(key->text()))
                return false;
            insertInto(edit_, key->text(), Arrival::Typed);
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (input->commitString().isEmpty() || holdsAll(input->commitString()))
                return false;
            // What is being composed stays shown; the commit goes in as its nearest form.
            QInputMethodEvent rest(input->preeditString(), input->attributes());
            // This event comes back through the filter. Its commit string is empty, so the check
            // above lets it pass to the line edit instead of handling it again.
            QCoreApplication::sendEvent(&edit_, &rest);
            insertInto(edit_, oneLine(input->commitString()), Arrival::Typed);
            return true;
        }
        case QEvent::ContextMenu: showMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            // The selection is dropped first because insertInto() would replace it; a middle click
            // inserts at the clicked position and leaves the existing text alone.
            edit_.deselect();
            edit_.setCursorPosition(edit_.cursorPositionAt(mouse->position().toPoint()));
            pasteInto(edit_, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasText())
                return false;
            const QString text = oneLine(drop->mimeData()->text());
            if (RefuseUnstorablePaste(edit_, text)) {
                // IgnoreAction tells the source of the drag that nothing was taken, so a move does
                // not delete the text there.
                drop->setDropAction(Qt::IgnoreAction);
                drop->accept();
                return true;
            }
            // Only text that needs replacing is inserted here; the validator would reject it if
            // the line edit inserted it unchanged.
            if (!holdsAll(text)) {
                edit_.deselect();
                edit_.setCursorPosition(edit_.cursorPositionAt(drop->position().toPoint()));
                insertInto(edit_, text, Arrival::Pasted);
                // Reported as a copy, so the source keeps its text even when a move was offered.
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                return true;
            }
            if (edit_.text().size() + text.size() > edit_.maxLength())
                CurrentUserInteraction().Beep();
            return false; // the line edit inserts and cuts it
        }
        default: return false;
        }
    }

private:
    // The line edit's own menu, its paste entry led through the guard.
    void showMenu(const QPoint& where) {
        QMenu* menu = edit_.createStandardContextMenu();
        const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            // The entry is recognised by the shortcut after the tab in its text, since the label
            // before it depends on the language.
            if (!action->text().endsWith(QLatin1Char('\t') + pasteKeys))
                continue;
            // The edit's own paste slot must be disconnected first, or one click would paste both
            // directly and through the guard.
            disconnect(action, &QAction::triggered, &edit_, nullptr);
            connect(action, &QAction::triggered, &edit_,
                    [this] { pasteInto(edit_, QGuiApplication::clipboard()->text()); });
        }
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(where);
    }

    QLineEdit& edit_;
};

} // namespace

// Returns text unchanged, with replaced empty, when all of it can be stored. Otherwise replaced
// lists the first three substitutions for TellReplaced(), with "nichts" where a character is
// dropped without a substitute. Five substitutions give three entries and an ellipsis.
QString StorableText(const QString& text, QString& replaced) {
    replaced.clear();
    if (holdsAll(text))
        return text;
    const NearestText nearest = NearestWin1252(text.toStdString());
    // Three fit the status line with its lead-in.
    constexpr std::size_t Listed = 3;
    for (std::size_t i = 0; i < nearest.replaced.size() && i < Listed; ++i) {
        const auto& [from, to] = nearest.replaced[i];
        replaced += (replaced.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(from) +
                    QStringLiteral(" durch ") + (to.empty() ? QStringLiteral("nichts") : uiText(to));
    }
    if (nearest.replaced.size() > Listed)
        replaced += QStringLiteral(", \u2026");
    return uiText(nearest.text);
}

void TellReplaced(const QString& replaced) {
    if (!replaced.isEmpty())
        InputNotices::Instance().Tell(uiText("Nicht speicherbare Zeichen ersetzt: ") + replaced);
}

// True means the user has seen the message and the caller must insert nothing. Refused characters
// are named once, in the order they first occur; a text with two 0x1A characters lists U+001A a
// single time.
bool RefuseUnstorablePaste(QWidget& owner, const QString& text) {
    std::vector<char32_t> refused;
    for (const char32_t c : text.toUcs4())
        if (unstorableControl(c) && std::find(refused.begin(), refused.end(), c) == refused.end())
            refused.push_back(c);
    if (refused.empty())
        return false;
    std::string names;
    for (const char32_t c : refused) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    const std::string message = "Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen:\r\n" + names +
                                "\r\n\r\nEs wurde nichts eingef\xFCgt.";
    CurrentUserInteraction().ShowMessage(
        MessageRequest{message, WarningCaption, MessageIcon::Exclamation, MessageButtons::Ok, &owner});
    return true;
}

// There is no Intermediate state: a character is storable or not, whatever follows it. QLineEdit
// takes back an edit that leaves the text Invalid, which is why PasteGuard swaps characters before
// they reach it.
QValidator::State Win1252Validator::validate(QString& input, int&) const {
    std::string ignored;
    return fromUiText(input, ignored) ? Acceptable : Invalid;
}

// May be called again for the same edit, for instance to change the limit: the guard is looked up
// by its name among the direct children and created only when absent. Validator and guard belong
// to the edit.
void LimitInput(QLineEdit& edit, int maxLength) {
    edit.setMaxLength(maxLength);
    edit.setValidator(new Win1252Validator(&edit));
    if (!edit.findChild<QObject*>(PasteGuard::Name, Qt::FindDirectChildrenOnly))
        new PasteGuard(edit);
}

void LimitInput(QComboBox& combo, int maxLength) {
    // A combo box that is not editable has no line edit, and there is nothing to limit.
    if (QLineEdit* edit = combo.lineEdit())
        LimitInput(*edit, maxLength);
}

std::string Win1252Text(const QLineEdit& edit) {
    std::string text;
    fromUiText(edit.text(), text);
    return text;
}

std::string Win1252Text(const QComboBox& combo) {
    std::string text;
    fromUiText(combo.currentText(), text);
    return text.substr(0, 39);
}

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent, TextOverflow overflow)
    : QPlainTextEdit(parent), maxLength_(maxLength), overflow_(overflow) {
    // Tab moves on to the next field instead of inserting a character; a tab can still arrive by
    // paste.
    setTabChangesFocus(true);
}

// The document separates lines with a single LF, the stored form with CR LF, so "a\nb" is stored
// as four bytes. storedLength() counts the same way.
std::string LimitedTextEdit::storedText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string stored;
    fromUiText(text, stored);
    return stored;
}

void LimitedTextEdit::setStoredText(const std::string& win1252) {
    QString text = uiText(win1252);
    // The pairs go first; replacing single CRs first would turn one CR LF into two line breaks.
    // The maximum length is not applied, so a longer stored text is loaded whole.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(text);
    // A text just loaded counts as unchanged until the user edits it.
    setModified(false);
}

bool LimitedTextEdit::isModified() const { return document()->isModified(); }

void LimitedTextEdit::setModified(bool modified) { document()->setModified(modified); }

// Whether text can replace the current selection. With a limit of 10, "ab\ncd" in the field (6 as
// stored) and "\ncd" selected (4), up to 8 more fit, since 6 - 4 + 8 = 10.
bool LimitedTextEdit::accepts(const QString& text) const {
    std::string ignored;
    if (!fromUiText(text, ignored))
        return false;
    const QTextCursor cursor = textCursor();
    // Qt marks line breaks in selected text with a paragraph separator. Turned into LF, they count
    // twice here as they do in the whole text.
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return storedLength(toPlainText()) - storedLength(selected) + storedLength(text) <= maxLength_;
}

void LimitedTextEdit::typeNearest(const QString& text) {
    QString replaced;
    const QString storable = StorableText(text, replaced);
    // Checked on the replaced text, since that is what will be stored. Text that does not fit is
    // dropped whole, with a beep only under TextOverflow::Refuse.
    if (!accepts(storable)) {
        if (overflow_ == TextOverflow::Refuse)
            CurrentUserInteraction().Beep();
        return;
    }
    insertPlainText(storable);
    TellReplaced(replaced);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter keys carry CR as their text. LF is used instead so that storedLength() counts the
    // new line as two: with one place left, a letter still goes in but a line break does not.
    const QString text = newLine ? QStringLiteral("\n") : event->text();
    const bool inserts = newLine || (!text.isEmpty() && text.at(0).isPrint());
    if (inserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!holdsAll(text)) {
            event->accept();
            typeNearest(text);
            return;
        }
        if (!accepts(text)) {
            event->accept();
            if (overflow_ == TextOverflow::Refuse)
                CurrentUserInteraction().Beep();
            return;
        }
    }
    // Cursor keys, deletions and shortcuts arrive here unchecked. The paste key does too, and the
    // base class leads it to insertFromMimeData().
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // A commit that is storable and fits goes to the base class with its composition, in a single
    // event.
    if (commit.isEmpty() || (holdsAll(commit) && accepts(commit))) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The commit goes in by the rules of a key; what is being composed stays shown.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&rest);
    typeNearest(commit);
    event->accept();
}

// QPlainTextEdit brings both pastes and drops here. Line ends are made LF before anything is
// measured, because storedLength() counts a line break by its LF.
void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (RefuseUnstorablePaste(*this, text))
        return;
    QString replaced;
    text = StorableText(text, replaced);
    const QString selected = textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const int room = maxLength_ - storedLength(toPlainText()) + storedLength(selected);
    // Under Refuse a text that is too long changes nothing at all, not even the selection;
    // otherwise as much as fits goes in.
    if (overflow_ == TextOverflow::Refuse && storedLength(text) > room) {
        CurrentUserInteraction().Beep();
        return;
    }
    // Cut where the stored length reaches the room; a line break takes two.
    int fits = 0;
    // With room 3 and "a\nb", the count runs 1, 3, 4: the loop stops at "b" with fits at 2, and
    // "a\n" remains. A line break that would need one more place than is left is cut as a whole.
    // With no room or a negative one, fits stays 0.
    for (int used = 0; fits < text.size(); ++fits) {
        used += text.at(fits) == QLatin1Char('\n') ? 2 : 1;
        if (used > room)
            break;
    }
    if (fits < text.size()) {
        CurrentUserInteraction().Beep();
        text.truncate(fits);
    }
    if (!text.isEmpty()) {
        insertPlainText(text);
        TellReplaced(replaced);
    }
}

} // namespace orvita
