// The input controls every form uses, offscreen: the date field's year
// window and what it shows once left; typing and pasting into limited
// fields, letters the tables cannot hold entered as their nearest form with
// a notice for the status line.

#include "tests/support/TestEnvironment.h"
#include "tests/widgets/TypedKeys.h"
#include "widgets/DateField.h"
#include "widgets/InputNotices.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A window with the control under test and a second field to move the focus to.
struct FocusWindow {
    // Owns the controls: adding them to the layout makes them children of this window, so the
    // tests create them with new and never delete them.
    QWidget window;
    QLineEdit* other = nullptr;

    // A widget gets the keyboard focus only in the active window, so the window is shown and
    // activated before a test calls setFocus().
    explicit FocusWindow(QWidget* control) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        other = new QLineEdit;
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

void pasteByKey(QWidget* widget) { QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier); }

// The paste entry of the context menu, chosen by the user.
void pasteByMenu(QWidget* widget) {
    // The event is delivered at once, and the menu is looked up as the open popup right
    // afterwards. This works only while the control opens its menu without waiting for a choice.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Qt puts the shortcut after a tab in the entry's text. Searching for that finds the paste
    // entry whatever language its label is in.
    const QString paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(QLatin1Char('\t') + paste))
            chosen = action;
    // QVERIFY leaves only this helper when it fails; the calling test goes on to its own
    // comparisons.
    QVERIFY(chosen);
    // Even a menu that deletes itself on closing is destroyed later, from the event loop, so the
    // action can still be triggered after close().
    menu->close();
    chosen->trigger();
}

// What an input method (a compose key, a Greek layout's dead keys) hands over.
void commit(QWidget* widget, const QString& text) {
    // Committed text arrives as an input method event and not as a key press, so a guard on key
    // presses alone would not see it.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Mixes a letter that is kept, the o with acute, with two that are replaced. The emoji takes two
// UTF-16 units but must become a single question mark.
const QString Foreign = QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test");
const QString ForeignNearest = QStringLiteral("L\u00F3dz ? Test");
// One notice covers a whole paste and names the replaced characters in the order of the text.
const QString ForeignNotice =
    QStringLiteral("Nicht speicherbare Zeichen ersetzt: \u0141 durch L, \u017A durch z, \U0001F600 durch ?");

} // namespace

// QtTest finds the private slots by name. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, with init() before and cleanup() after each run.
class InputFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // A new environment for each row, so messages and beeps can be checked as counts from zero.
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void dateFieldShowsTheFullYearOnceLeft_data();
    void dateFieldShowsTheFullYearOnceLeft();
    void pasteGoesThroughTheLineLimits_data();
    void pasteGoesThroughTheLineLimits();
    void pasteFromTheMenuAndIntoAComboIsGuardedToo();
    void pasteIntoTheNoteFieldIsGuardedToo();
    void typedLettersTakeTheirNearestForm_data();
    void typedLettersTakeTheirNearestForm();

private:
    // The text of the one message shown, empty when none was.
    std::string onlyMessage() const;

private:
    std::unique_ptr<TestEnvironment> env_;
};

void InputFieldsTest::dateFieldShowsTheFullYearOnceLeft_data() {
    // The last three columns are the date the field hands out, which need not match the text it
    // shows.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    // Two-digit years fall into a window across the century: 99 and 60 are in the 1900s, 05 and 26
    // in the 2000s.
    QTest::newRow("99 is 1999") << "1.1.99"
                                << "01.01.1999" << true << 1 << 1 << 1999;
    QTest::newRow("05 is 2005") << "5.3.05"
                                << "05.03.2005" << true << 5 << 3 << 2005;
    QTest::newRow("60 is 1960") << "24.12.60"
                                << "24.12.1960" << true << 24 << 12 << 1960;
    // February 2026 has 28 days, so the 31st is counted on to 3 March, while the field still shows
    // the 31.02. that was typed.
    QTest::newRow("day kept as typed until stored") << "31.2.26"
                                                    << "31.02.2026" << true << 3 << 3 << 2026;
    QTest::newRow("four digits of another century") << "5.3.1899"
                                                    << "05.03.1899" << true << 5 << 3 << 1899;
    // A refused text stays as typed, and the expected date is then 22 December 2026, whatever
    // stood in the field before.
    QTest::newRow("one-digit year refused") << "1.1.5"
                                            << "1.1.5" << false << 22 << 12 << 2026;
    QTest::newRow("three-digit year refused") << "1.1.199"
                                              << "1.1.199" << false << 22 << 12 << 2026;
    QTest::newRow("no year refused") << "1.1."
                                     << "1.1." << false << 22 << 12 << 2026;
}

void InputFieldsTest::dateFieldShowsTheFullYearOnceLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    auto* field = new DateField;
    FocusWindow window(field);
    // No row expects this date, so a result can only come from the typed text or from the
    // fallback.
    field->setDate(DateToDayNumber(1, 6, 2020));
    field->setFocus();
    // Selecting all makes the first key replace the old date.
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), typed);
    // While the field has the focus the text stays exactly as typed; it is completed only when the
    // focus moves to the other field.
    QCOMPARE(field->fieldText(), typed);
    window.other->setFocus();
    QCOMPARE(field->fieldText(), shown);
    QCOMPARE(field->holdsDate(), valid);
    QVERIFY(field->isModified());
    // Invalid text reads as today (the clock of the test environment).
    QCOMPARE(field->date(), DateToDayNumber(day, month, year));
}

// Several messages give a fixed text instead of the first one, so they fail both the check for no
// message and the search for a certain code point.
std::string InputFieldsTest::onlyMessage() const {
    if (env_->ui.Messages().size() != 1)
        return env_->ui.Messages().empty() ? std::string() : "more than one message";
    return env_->ui.Messages().front().text;
}

void InputFieldsTest::pasteGoesThroughTheLineLimits_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("before"); // selected whole when it starts with "*"
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("notice");  // for the status line
    QTest::addColumn<QString>("refused"); // the code points a refusal names
    QTest::addColumn<int>("beeps");
    // Replacing letters brings one notice but no beep; a beep stands for text that was cut off.
    QTest::newRow("letters the tables cannot hold: nearest form")
        << 39 << "" << Foreign << ForeignNearest << ForeignNotice << "" << 0;
    QTest::newRow("nearest form after what is there")
        << 39 << "Meier " << Foreign << QString("Meier " + ForeignNearest) << ForeignNotice << "" << 0;
    // The nearest form is cut, not the pasted text: six characters remain of it. The notice still
    // names all three replacements.
    QTest::newRow("nearest form cut at the length")
        << 6 << "" << Foreign << QStringLiteral("L\u00F3dz ?") << ForeignNotice << "" << 1;
    // Control characters refuse the paste before anything is replaced, so the third foreign
    // character in it brings no notice. The message names both control characters.
    QTest::newRow("control characters: refused whole")
        << 39 << "Meier" << QStringLiteral("a\u0001b\u001A\u0141") << "Meier"
        << ""
        << "U+0001, U+001A" << 0;
    QTest::newRow("valid text fits") << 39 << "" << QStringLiteral("K\u00F6ln \u20AC")
                                     << QStringLiteral("K\u00F6ln \u20AC") << ""
                                     << "" << 0;
    QTest::newRow("too long: cut at the length") << 9 << ""
                                                 << "1234567890AB"
                                                 << "123456789"
                                                 << ""
                                                 << "" << 1;
    // Five places of nine are taken, so four of the five pasted digits go in.
    QTest::newRow("too long after what is there") << 9 << "12345"
                                                  << "67890"
                                                  << "123456789"
                                                  << ""
                                                  << "" << 1;
    // The selected text gives its places back: eight characters fit into nine although "Bonn" was
    // there.
    QTest::newRow("replaces the selection") << 9 << "*Bonn"
                                            << "12345678"
                                            << "12345678"
                                            << ""
                                            << "" << 0;
    // CR LF counts as one break and becomes a single blank, as the tab does; the break at the end
    // is dropped.
    QTest::newRow("line breaks become blanks") << 39 << ""
                                               << "Haupt\r\nstrasse\t5\n"
                                               << "Haupt strasse 5"
                                               << ""
                                               << "" << 0;
}

void InputFieldsTest::pasteGoesThroughTheLineLimits() {
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(QString, notice);
    QFETCH(QString, refused);
    QFETCH(int, beeps);
    auto* edit = new QLineEdit;
    LimitInput(*edit, maxLength);
    FocusWindow window(edit);
    edit->setFocus();
    const bool selectAll = before.startsWith(QLatin1Char('*'));
    // setText() also clears the modified flag, so isModified() at the end tells whether the paste
    // changed the field.
    edit->setText(selectAll ? before.mid(1) : before);
    if (selectAll)
        edit->selectAll();
    // Attached only after the field is filled, so just the notices of the paste are counted.
    QSignalSpy notices(&InputNotices::Instance(), &InputNotices::notice);
    QGuiApplication::clipboard()->setText(pasted);
    pasteByKey(edit);
    QCOMPARE(edit->text(), after);
    QCOMPARE(env_->ui.Beeps(), beeps);
    QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(notices.front().front().toString(), notice);
    if (!refused.isEmpty()) {
        const std::string text = onlyMessage();
        QVERIFY2(text.find(refused.toStdString()) != std::string::npos, text.c_str());
        // Message texts are single-byte strings, hence the umlaut as one escaped byte, while the
        // field's text is a QString.
        QVERIFY2(text.find("nichts eingef\xFCgt") != std::string::npos, text.c_str());
        QCOMPARE(env_->ui.Messages().front().caption, std::string("Warnung!"));
        // A refused paste must not mark the field as changed, or the form would look edited.
        QVERIFY(!edit->isModified());
    } else {
        QCOMPARE(onlyMessage(), std::string());
        QVERIFY(edit->isModified());
    }
}

void InputFieldsTest::pasteFromTheMenuAndIntoAComboIsGuardedToo() {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    LimitInput(*combo, 39);
    FocusWindow window(combo);
    combo->setFocus();
    // A combo box holds its text in an inner line edit, so the paste is sent there and the limit
    // set on the combo must reach it.
    QGuiApplication::clipboard()->setText(QStringLiteral("Frau \u0141\u017A \U0001F600"));
    pasteByKey(combo->lineEdit());
    QCOMPARE(combo->currentText(), QStringLiteral("Frau Lz ?"));
    auto* edit = new QLineEdit;
    LimitInput(*edit, 5);
    // The second window takes over activation from the first, so the focus set next goes to its
    // field.
    FocusWindow menuWindow(edit);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(Foreign);
    pasteByMenu(edit);
    // Five places hold the four letters and the blank; the rest is cut with one beep.
    QCOMPARE(edit->text(), QStringLiteral("L\u00F3dz "));
    QCOMPARE(env_->ui.Beeps(), 1);
    edit->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Stra\u00DFe"));
    pasteByMenu(edit);
    QCOMPARE(edit->text(), QStringLiteral("Stra\u00DF"));
    // The count runs on through the test: this second cut makes two. The sharp s itself can be
    // stored and stays, only the final letter is lost.
    QCOMPARE(env_->ui.Beeps(), 2);
    QVERIFY(env_->ui.Messages().empty());
}

void InputFieldsTest::pasteIntoTheNoteFieldIsGuardedToo() {
    auto* note = new LimitedTextEdit(10);
    FocusWindow window(note);
    note->setFocus();
    note->setPlainText(QStringLiteral("abc"));
    // setPlainText() leaves the cursor at the start, so it is moved for the paste to follow "abc".
    note->moveCursor(QTextCursor::End);
    QSignalSpy notices(&InputNotices::Instance(), &InputNotices::notice);
    QGuiApplication::clipboard()->setText(Foreign);
    pasteByKey(note);
    // Three characters were there and seven of the nearest form fit, the blank after the question
    // mark being the tenth.
    QCOMPARE(note->toPlainText(), QStringLiteral("abcL\u00F3dz ? "));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(env_->ui.Beeps(), 1);
    // Control characters the note cannot hold are refused visibly.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\u001Ay"));
    note->setPlainText(QStringLiteral("abc"));
    note->moveCursor(QTextCursor::End);
    pasteByKey(note);
    QCOMPARE(note->toPlainText(), QStringLiteral("abc"));
    QVERIFY(onlyMessage().find("U+001A") != std::string::npos);
    // Drops the refusal's message; otherwise the check for no messages at the end would find it.
    env_->ui.Clear();
    // A line break is stored as CR LF: two places of the ten.
    QGuiApplication::clipboard()->setText(QStringLiteral("d\nefghij"));
    pasteByKey(note);
    // The refused paste left "abc" with the cursor behind it. Then 3 + 1 letters, 2 for the break
    // and 4 more letters make ten, so "ij" is cut. The text shown has only nine characters, as its
    // break is a single one.
    QCOMPARE(note->toPlainText(), QStringLiteral("abcd\nefgh"));
    QCOMPARE(note->storedText().size(), std::size_t(10));
    QCOMPARE(env_->ui.Beeps(), 1);
    QVERIFY(env_->ui.Messages().empty());
}

// The four rows cross both kinds of control with both ways a letter can come in, since each pair
// may run through different event handlers.
void InputFieldsTest::typedLettersTakeTheirNearestForm_data() {
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("inputMethod"); // committed by an input method rather than typed
    QTest::newRow("line, keys") << false << false;
    QTest::newRow("line, input method") << false << true;
    QTest::newRow("multi-line, keys") << true << false;
    QTest::newRow("multi-line, input method") << true << true;
}

// Each field of the forms takes typed letters the tables cannot hold as
// their nearest form, within its limit, and tells the status line once per
// letter; nothing is dropped without a word.
void InputFieldsTest::typedLettersTakeTheirNearestForm() {
    QFETCH(bool, multiLine);
    QFETCH(bool, inputMethod);
    QWidget* field = nullptr;
    // The cast follows multiLine, so the field created below must be of the matching type. It is
    // captured by reference because it is assigned only afterwards.
    const auto text = [&] {
        return multiLine ? static_cast<LimitedTextEdit*>(field)->toPlainText() : static_cast<QLineEdit*>(field)->text();
    };
    if (multiLine) {
        field = new LimitedTextEdit(12);
    } else {
        auto* edit = new QLineEdit;
        LimitInput(*edit, 12);
        field = edit;
    }
    FocusWindow window(field);
    field->setFocus();
    QSignalSpy notices(&InputNotices::Instance(), &InputNotices::notice);
    const QString typed = QStringLiteral("G\u00FCndo\u011Fan \u0141u");
    if (inputMethod) {
        // One character per commit, so that notices come letter by letter as with keys. Each
        // character of this text is a single UTF-16 unit, so none is split.
        for (const QChar c : typed)
            commit(field, QString(c));
    } else {
        TypeText(field, typed);
    }
    QCOMPARE(text(), QStringLiteral("G\u00FCndogan Lu"));
    // Eleven characters were entered but only two were replaced; the u with umlaut can be stored
    // and brings no notice.
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).front().toString(), QStringLiteral("Nicht speicherbare Zeichen ersetzt: \u011F durch g"));
    QCOMPARE(notices.at(1).front().toString(), QStringLiteral("Nicht speicherbare Zeichen ersetzt: \u0141 durch L"));
    // Near the limit a letter whose nearest form does not fit goes in as a full field takes a key: not at all.
    TypeText(field, QStringLiteral("\u03A8")); // Psi: Ps
    // Eleven of the twelve places are taken and "Ps" needs two, so neither half of it goes in.
    QCOMPARE(text(), QStringLiteral("G\u00FCndogan Lu"));
    // No notice is sent for a letter that was not entered, since nothing was replaced.
    QCOMPARE(notices.size(), 2);
    QVERIFY(env_->ui.Messages().empty());
}

// Supplies main() with a QApplication and runs the slots. The class is declared in this source
// file, so the moc output has to be included here, after it.
QTEST_MAIN(InputFieldsTest)
#include "InputFieldsTest.moc"
