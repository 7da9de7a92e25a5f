// The input controls every form uses, offscreen: the date field's year
// window and what it shows once left; pasting into limited fields.

#include "tests/support/TestEnvironment.h"
#include "widgets/DateField.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A window with the control under test and a second field to move the focus to.
struct FocusWindow {
    QWidget window;
    QLineEdit* other = nullptr;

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
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QString paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(QLatin1Char('\t') + paste))
            chosen = action;
    QVERIFY(chosen);
    menu->close();
    chosen->trigger();
}

// The code points a refusal names, as the message lists them.
const char* const RefusedNames = "U+0141, U+017A, U+1F600";

} // namespace

class InputFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void dateFieldShowsTheFullYearOnceLeft_data();
    void dateFieldShowsTheFullYearOnceLeft();
    void pasteGoesThroughTheLineLimits_data();
    void pasteGoesThroughTheLineLimits();
    void pasteFromTheMenuAndIntoAComboIsGuardedToo();
    void pasteIntoTheNoteFieldIsGuardedToo();

private:
    // The text of the one message shown, empty when none was.
    std::string onlyMessage() const;

private:
    std::unique_ptr<TestEnvironment> env_;
};

void InputFieldsTest::dateFieldShowsTheFullYearOnceLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::newRow("99 is 1999") << "1.1.99"
                                << "01.01.1999" << true << 1 << 1 << 1999;
    QTest::newRow("05 is 2005") << "5.3.05"
                                << "05.03.2005" << true << 5 << 3 << 2005;
    QTest::newRow("60 is 1960") << "24.12.60"
                                << "24.12.1960" << true << 24 << 12 << 1960;
    QTest::newRow("day kept as typed until stored") << "31.2.26"
                                                    << "31.02.2026" << true << 3 << 3 << 2026;
    QTest::newRow("four digits of another century") << "5.3.1899"
                                                    << "05.03.1899" << true << 5 << 3 << 1899;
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
    field->setDate(DateToDayNumber(1, 6, 2020));
    field->setFocus();
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), typed);
    QCOMPARE(field->fieldText(), typed);
    window.other->setFocus();
    QCOMPARE(field->fieldText(), shown);
    QCOMPARE(field->holdsDate(), valid);
    QVERIFY(field->isModified());
    // Invalid text reads as today (the clock of the test environment).
    QCOMPARE(field->date(), DateToDayNumber(day, month, year));
}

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
    QTest::addColumn<bool>("refused"); // a message naming the characters
    QTest::addColumn<int>("beeps");
    QTest::newRow("characters the tables cannot hold")
        << 39 << "" << QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test") << "" << true << 0;
    QTest::newRow("refusal keeps what was there")
        << 39 << "Meier" << QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test") << "Meier" << true << 0;
    QTest::newRow("valid text fits") << 39 << "" << QStringLiteral("K\u00F6ln \u20AC")
                                     << QStringLiteral("K\u00F6ln \u20AC") << false << 0;
    QTest::newRow("too long: cut at the length") << 9 << ""
                                                 << "1234567890AB"
                                                 << "123456789" << false << 1;
    QTest::newRow("too long after what is there") << 9 << "12345"
                                                  << "67890"
                                                  << "123456789" << false << 1;
    QTest::newRow("replaces the selection") << 9 << "*Bonn"
                                            << "12345678"
                                            << "12345678" << false << 0;
    QTest::newRow("line breaks become blanks") << 39 << ""
                                               << "Haupt\r\nstrasse\t5\n"
                                               << "Haupt strasse 5" << false << 0;
}

void InputFieldsTest::pasteGoesThroughTheLineLimits() {
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(bool, refused);
    QFETCH(int, beeps);
    auto* edit = new QLineEdit;
    LimitInput(*edit, maxLength);
    FocusWindow window(edit);
    edit->setFocus();
    const bool selectAll = before.startsWith(QLatin1Char('*'));
    edit->setText(selectAll ? before.mid(1) : before);
    if (selectAll)
        edit->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    pasteByKey(edit);
    QCOMPARE(edit->text(), after);
    QCOMPARE(env_->ui.Beeps(), beeps);
    if (refused) {
        const std::string text = onlyMessage();
        QVERIFY2(text.find(RefusedNames) != std::string::npos, text.c_str());
        QVERIFY2(text.find("nichts eingef\xFCgt") != std::string::npos, text.c_str());
        QCOMPARE(env_->ui.Messages().front().caption, std::string("Warnung!"));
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
    QGuiApplication::clipboard()->setText(QStringLiteral("Frau \u0141\u017A \U0001F600"));
    pasteByKey(combo->lineEdit());
    QCOMPARE(combo->currentText(), QString());
    QVERIFY(onlyMessage().find(RefusedNames) != std::string::npos);
    env_->ui.Clear();
    auto* edit = new QLineEdit;
    LimitInput(*edit, 5);
    FocusWindow menuWindow(edit);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test"));
    pasteByMenu(edit);
    QCOMPARE(edit->text(), QString());
    QVERIFY(onlyMessage().find(RefusedNames) != std::string::npos);
    env_->ui.Clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Stra\u00DFe"));
    pasteByMenu(edit);
    QCOMPARE(edit->text(), QStringLiteral("Stra\u00DF"));
    QCOMPARE(env_->ui.Beeps(), 1);
}

void InputFieldsTest::pasteIntoTheNoteFieldIsGuardedToo() {
    auto* note = new LimitedTextEdit(10);
    FocusWindow window(note);
    note->setFocus();
    note->setPlainText(QStringLiteral("abc"));
    note->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141\u00F3d\u017A \U0001F600 Test"));
    pasteByKey(note);
    QCOMPARE(note->toPlainText(), QStringLiteral("abc"));
    QVERIFY(onlyMessage().find(RefusedNames) != std::string::npos);
    env_->ui.Clear();
    // A line break is stored as CR LF: two places of the ten.
    QGuiApplication::clipboard()->setText(QStringLiteral("d\nefghij"));
    pasteByKey(note);
    QCOMPARE(note->toPlainText(), QStringLiteral("abcd\nefgh"));
    QCOMPARE(note->storedText().size(), std::size_t(10));
    QCOMPARE(env_->ui.Beeps(), 1);
    QVERIFY(env_->ui.Messages().empty());
}

QTEST_MAIN(InputFieldsTest)
#include "InputFieldsTest.moc"
