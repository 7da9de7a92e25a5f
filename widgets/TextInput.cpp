#include "widgets/TextInput.h"

#include "widgets/UiText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextDocument>

namespace orvita {
namespace {

// Characters as stored: each line break counts twice (CR LF).
int storedLength(const QString& text) { return static_cast<int>(text.size() + text.count(QLatin1Char('\n'))); }

} // namespace

QValidator::State Win1252Validator::validate(QString& input, int&) const {
    std::string ignored;
    return fromUiText(input, ignored) ? Acceptable : Invalid;
}

void limitInput(QLineEdit& edit, int maxLength) {
    edit.setMaxLength(maxLength);
    edit.setValidator(new Win1252Validator(&edit));
}

void limitInput(QComboBox& combo, int maxLength) {
    if (QLineEdit* edit = combo.lineEdit())
        limitInput(*edit, maxLength);
}

std::string win1252Text(const QLineEdit& edit) {
    std::string text;
    fromUiText(edit.text(), text);
    return text;
}

std::string win1252Text(const QComboBox& combo) {
    std::string text;
    fromUiText(combo.currentText(), text);
    return text.substr(0, 39);
}

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {
    setTabChangesFocus(true);
}

std::string LimitedTextEdit::storedText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string stored;
    fromUiText(text, stored);
    return stored;
}

void LimitedTextEdit::setStoredText(const std::string& win1252) {
    QString text = uiText(win1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(text);
    setModified(false);
}

bool LimitedTextEdit::isModified() const { return document()->isModified(); }

void LimitedTextEdit::setModified(bool modified) { document()->setModified(modified); }

bool LimitedTextEdit::accepts(const QString& text) const {
    std::string ignored;
    if (!fromUiText(text, ignored))
        return false;
    const QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return storedLength(toPlainText()) - storedLength(selected) + storedLength(text) <= maxLength_;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = newLine ? QStringLiteral("\n") : event->text();
    const bool inserts = newLine || (!text.isEmpty() && text.at(0).isPrint());
    if (inserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !accepts(text)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (accepts(text))
        insertPlainText(text);
}

} // namespace orvita
