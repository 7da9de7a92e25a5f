// The notes window on a real address table, without the entry window: a
// long note shown and stored whole, the save question when it closes, the
// text field's limits, and the window in the frame (688, 576, 564, closing
// for another address) with a picture of it.

#include "addresses/NotesWindow.h"
#include "database/AddressTable.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "tests/frame/FrameTestSupport.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>
#include <string>

using namespace orvita;
using namespace orvita::testing;

namespace {

// 20 000 characters as stored: 200 lines of 98 characters, each ended by CR LF.
std::string longNote() {
    // Each line is cut or filled to 98 characters and gets CR LF, so 200 lines of 100 bytes make
    // 20 000. The numbers and changing fill letters make a lost or swapped line show up in a
    // comparison.
    std::string note;
    for (int line = 0; line < 200; ++line) {
        // The ß is written in octal because a hex escape would swallow the following "e" as one
        // more digit.
        std::string text = "Zeile " + std::to_string(line) + " Gr\xFC\337e ";
        text.resize(98, static_cast<char>('a' + line % 26));
        note += text + "\r\n";
    }
    return note;
}

// Needs the open database. The note is written first, because the record can carry its block
// number only once WriteMemo has returned it; then the record goes into the buffer and is
// appended.
void appendAddress(std::int32_t nummer, const std::string& name1, const std::string& name2, const std::string& note) {
    AddressTable& table = *addressTable();
    AddressRecord a = EmptyAddress();
    a.Nummer = nummer;
    a.Name1 = name1;
    a.Name2 = name2;
    // Empties the record buffer, so that nothing of the address handled before gets into the new
    // one.
    table.ClearBuffer();
    if (!note.empty())
        a.NotizBlock = table.WriteMemo(0, note);
    StoreAddress(a, table);
    // A failing QVERIFY leaves just this helper. The calling test is marked as failed but runs on.
    QVERIFY(table.Append());
}

// Moves the shared table to the address it finds. An unknown number gives a default record, so a
// comparison fails instead of reading whichever record was current.
AddressRecord stored(std::int32_t nummer) {
    return addressTable()->FindNummer(nummer, false) ? LoadAddress(*addressTable()) : AddressRecord{};
}

// The note as another reader of the files finds it.
std::string noteOnDisk(const std::string& dataDir, std::int32_t nummer) {
    // A second table object on the same files, so the result shows what was written to them and
    // not what the window or the shared table still holds in memory.
    AddressTable table(dataDir + AddressTableName);
    table.Open();
    // A text no test expects, which keeps a missing address apart from an address with an empty
    // note.
    if (!table.FindNummer(nummer, false))
        return "(no address)";
    return table.ReadMemo(LoadAddress(table).NotizBlock);
}

// setPlainText leaves the cursor at the start, hence the move. Real key events are used so that
// the field's own input handling and its modified state take part.
void typeAtEnd(QPlainTextEdit& field, const QString& text) {
    field.moveCursor(QTextCursor::End);
    QTest::keyClicks(&field, text);
}

} // namespace

class NotesWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, while init and cleanup run around each test and around each
    // data row.
    void initTestCase() { ApplyLook(*qApp); }
    void init();
    void cleanup();

    void longNoteIsShownAndSavedWhole();
    void closingAsksAboutChanges_data();
    void closingAsksAboutChanges();
    void textFieldRefusesWhatTheNoteCannotHold();
    void inTheFrame();
    void textGroupLeadsIntoTheTextWithoutLookingFocused();

private:
    std::unique_ptr<TestEnvironment> env_;
};

// The order matters: the environment gives the directory, the database is created in it, and
// appending needs it open. Address 7 has the long note and address 8 has none.
void NotesWindowTest::init() {
    env_ = std::make_unique<TestEnvironment>();
    env_->createDatabase();
    QVERIFY(OpenDatabase());
    appendAddress(7, "M\xFCller GmbH", "Einkauf", longNote());
    appendAddress(8, "Schmidt", "", "");
}

// The database is closed while the environment that holds its directory still exists.
void NotesWindowTest::cleanup() {
    CloseDatabase();
    env_.reset();
}

void NotesWindowTest::longNoteIsShownAndSavedWhole() {
    NotesWindow notes(*addressTable());
    QCOMPARE(notes.caption(), std::string("Texte"));
    notes.show();
    notes.showAddress(stored(7));
    QCOMPARE(notes.windowTitle(), QStringLiteral("Text - M\u00fcller GmbH"));
    QCOMPARE(notes.name1Field().text(), QStringLiteral("M\u00fcller GmbH"));
    QCOMPARE(notes.name2Field().text(), QStringLiteral("Einkauf"));
    QVERIFY(!notes.name1Field().isEnabled());
    QCOMPARE(findControl<QPlainTextEdit>(notes, 100), &notes.textField());
    // The text field separates lines with a single character, so 20 000 is reached only if
    // storedText turns the line breaks back into CR LF.
    QCOMPARE(notes.storedText().size(), std::size_t{20000});
    QCOMPARE(notes.storedText(), longNote());
    // 200 line ends make 201 blocks; the last one is empty because the note ends with a line
    // break.
    QCOMPARE(notes.textField().document()->blockCount(), 201);
    QVERIFY(!notes.isModified());

    // A mark set in the list meanwhile survives the note's save.
    QVERIFY(addressTable()->FindNummer(7, false) && addressTable()->SetMark(1));
    // Set up before the save, since a spy records only signals sent after its creation.
    QSignalSpy storedSignal(&notes, &NotesWindow::noteStored);
    typeAtEnd(notes.textField(), QStringLiteral("Ende"));
    QVERIFY(notes.isModified());
    QVERIFY(notes.handleCommand(Command::Save));
    QVERIFY(!notes.isModified());
    const std::string expected = longNote() + "Ende";
    QCOMPARE(noteOnDisk(env_->dataDir, 7), expected);
    const AddressRecord after = stored(7);
    // The window was filled before the mark was set, so its own copy of the address is older than
    // the table. A save that wrote that whole copy back would clear the mark.
    QCOMPARE(after.Tag, std::int16_t{1});
    QCOMPARE(after.Name1, std::string("M\xFCller GmbH"));
    QCOMPARE(storedSignal.count(), 1);
    QCOMPARE(storedSignal[0][0].toInt(), 7);
    // The signal, the table and the window must name the same block, because the note is found
    // through NotizBlock alone.
    QCOMPARE(storedSignal[0][1].toInt(), after.NotizBlock);
    QCOMPARE(notes.address().NotizBlock, after.NotizBlock);
    // The other address's (missing) note is untouched.
    QCOMPARE(stored(8).NotizBlock, 0);

    // An address without note shows an empty field; its first note is stored.
    notes.showAddress(stored(8));
    QVERIFY(notes.textField().toPlainText().isEmpty());
    typeAtEnd(notes.textField(), QStringLiteral("Anrufen"));
    // Return makes one block in the field and must reach the file as the two characters CR LF.
    QTest::keyClick(&notes.textField(), Qt::Key_Return);
    typeAtEnd(notes.textField(), QStringLiteral("Montag"));
    QVERIFY(notes.save());
    QCOMPARE(noteOnDisk(env_->dataDir, 8), std::string("Anrufen\r\nMontag"));
    // Storing the first note of address 8 must leave the note of address 7 as it was.
    QCOMPARE(noteOnDisk(env_->dataDir, 7), expected);
}

void NotesWindowTest::closingAsksAboutChanges_data() {
    QTest::addColumn<bool>("typed");
    // An int rather than the enum, so that -1 can say that no answer is prepared.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("kept");
    QTest::newRow("typed, yes saves") << true << int(MessageAnswer::Yes) << QStringLiteral("Notiz neu");
    QTest::newRow("typed, no discards") << true << int(MessageAnswer::No) << QStringLiteral("Notiz");
    QTest::newRow("nothing typed, no question") << false << -1 << QStringLiteral("Notiz");
}

void NotesWindowTest::closingAsksAboutChanges() {
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(QString, kept);
    // Can be appended anew for each row, because init has built a fresh database before it.
    appendAddress(9, "Weber", "", "Notiz");
    // Created with new because closing deletes the window; one on the stack would be destroyed
    // twice.
    auto* notes = new NotesWindow(*addressTable());
    notes->show();
    notes->showAddress(stored(9));
    if (typed)
        typeAtEnd(notes->textField(), QStringLiteral(" neu"));
    if (answer >= 0)
        env_->ui.AnswerNext(static_cast<MessageAnswer>(answer));
    // Becomes null when the window is destroyed. It is checked directly after the call, with no
    // event loop in between, so a deletion put off until later would fail the test.
    QPointer<NotesWindow> watch(notes);
    notes->closeForAddressChange();
    QVERIFY(watch.isNull());
    // Unchanged text must close without a question, so the row with nothing typed expects no
    // message at all.
    QCOMPARE(env_->ui.Messages().size(), std::size_t(typed ? 1 : 0));
    if (typed) {
        const MessageRequest& asked = env_->ui.Messages().front();
        QCOMPARE(asked.text, std::string("\xC4nderungen speichern?"));
        QCOMPARE(asked.caption, std::string("Nachricht!"));
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.icon, MessageIcon::Question);
    }
    QCOMPARE(QString::fromLatin1(noteOnDisk(env_->dataDir, 9)), kept);
}

void NotesWindowTest::textFieldRefusesWhatTheNoteCannotHold() {
    NotesWindow notes(*addressTable());
    notes.show();
    notes.showAddress(stored(8));
    QPlainTextEdit& field = notes.textField();
    // A letter Windows-1252 cannot hold goes in as its nearest form.
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0141\u00f3d\u017a"));
    // Ł and ź are not in Windows-1252 and become L and z, while ó is and stays. Such a replacement
    // is no refusal, so there is no beep.
    field.paste();
    QCOMPARE(field.toPlainText(), QStringLiteral("L\u00f3dz"));
    QCOMPARE(env_->ui.Beeps(), 0);
    field.clear();
    // The pasted CR LF must become one line break in the field, not two.
    QGuiApplication::clipboard()->setText(QStringLiteral("Z\u00fcrich\r\nBern"));
    field.paste();
    QCOMPARE(field.toPlainText(), QStringLiteral("Z\u00fcrich\nBern"));

    // At the limit (a line break counting two) nothing more goes in.
    field.setPlainText(QString(NotesWindow::MaxTextLength - 2, u'x'));
    // The field holds the limit less two, and "y" leaves room for one. Return needs two and is
    // refused with a beep, but "z" still fits, which brings the text exactly to the limit.
    typeAtEnd(field, QStringLiteral("y"));
    QCOMPARE(field.toPlainText().size(), NotesWindow::MaxTextLength - 1);
    QTest::keyClick(&field, Qt::Key_Return); // would need two
    QTest::keyClicks(&field, QStringLiteral("z"));
    QCOMPARE(field.toPlainText().size(), NotesWindow::MaxTextLength);
    QVERIFY(field.toPlainText().endsWith(QStringLiteral("yz")));
    // One beep for the refused Return; the letters that fitted made none.
    QCOMPARE(env_->ui.Beeps(), 1);
    QCOMPARE(notes.storedText().size(), std::size_t(NotesWindow::MaxTextLength));
    QVERIFY(notes.save());
    QCOMPARE(noteOnDisk(env_->dataDir, 8).size(), std::size_t(NotesWindow::MaxTextLength));
}

void NotesWindowTest::inTheFrame() {
    // The frame opens the database itself, so the one opened by init has to be closed first.
    CloseDatabase();
    StartedFrame started(*env_, {.registerWindows = RegisterNotesWindow, .size = {800, 600}});
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    QVERIFY(frame.isCommandAvailable(Command::OpenNotesWindow));

    NotesWindow* notes = OpenNotesWindow(frame, stored(7));
    QVERIFY(notes);
    QCOMPARE(frame.childWindow(ChildKind::Notes), notes);
    QCOMPARE(frame.activeChild(), notes);
    // In an MDI area the parent of a child window is the frame around it, which carries the title
    // and the size.
    auto* window = qobject_cast<QMdiSubWindow*>(notes->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Text - M\u00fcller GmbH"));
    // Without an active application window Qt reports no focus widget at all, and that is accepted
    // too.
    QVERIFY(notes->textField().hasFocus() || QApplication::focusWidget() == nullptr);
    // Opening again for the same address keeps the window and its typing.
    typeAtEnd(notes->textField(), QStringLiteral("!"));
    // The same pointer and the modified state show that the window was neither built again nor
    // filled again from the table.
    QCOMPARE(OpenNotesWindow(frame, stored(7)), notes);
    QVERIFY(notes->isModified());
    // A maximised child takes its size from the frame, so it is put back to normal before it gets
    // a size of its own.
    window->showNormal();
    window->resize(600, 420);
    // The text field follows the window: 30 pixels free on the left, right and bottom and 130 on
    // top, hence width less 60 and height less 160.
    QCOMPARE(notes->textField().geometry(), QRect(30, 130, notes->width() - 60, notes->height() - 160));
    // Scrolls back to the beginning, so that the picture shows the first lines of the note and not
    // its end.
    notes->textField().moveCursor(QTextCursor::Start);
    notes->grab().save(QStringLiteral(ORVITA_NOTES_PICTURE));

    // 564 from the menu saves, 576 brings the entry window up.
    frame.sendCommand(Command::Save);
    QVERIFY(!notes->isModified());
    QCOMPARE(noteOnDisk(env_->dataDir, 7), longNote() + "!");
    frame.sendCommand(Command::Show);
    QVERIFY(started.child(ChildKind::Address));

    // The entry window moving to another address closes the notes, asking first.
    notes = OpenNotesWindow(frame, stored(7));
    typeAtEnd(notes->textField(), QStringLiteral("?"));
    // With "No" the typed "?" is dropped, so the file still ends with the "!" saved before.
    env_->ui.AnswerNext(MessageAnswer::No);
    CloseNotesWindow(frame);
    QVERIFY(!frame.childWindow(ChildKind::Notes));
    // A single question so far also shows that opening the window again and saving from the menu
    // asked nothing.
    QCOMPARE(env_->messageTexts(), (std::vector<std::string>{"\xC4nderungen speichern?"}));
    QCOMPARE(noteOnDisk(env_->dataDir, 7), longNote() + "!");
    CloseNotesWindow(frame); // nothing open: nothing happens

    // Its own close button closes it through the same question.
    notes = OpenNotesWindow(frame, stored(8));
    typeAtEnd(notes->textField(), QStringLiteral("neu"));
    env_->ui.AnswerNext(MessageAnswer::Yes);
    findControl<QPushButton>(*notes, 1)->click();
    // Waits, because the window may leave the frame only after the event loop has run.
    QTRY_VERIFY(!frame.childWindow(ChildKind::Notes));
    QCOMPARE(noteOnDisk(env_->dataDir, 8), std::string("neu"));
    frame.closeAllChildWindows();
}

void NotesWindowTest::textGroupLeadsIntoTheTextWithoutLookingFocused() {
    NotesWindow notes(*addressTable());
    notes.show();
    notes.showAddress(stored(8));
    // Keyboard focus exists only in an active window, so the test waits for that before it looks
    // at the text field.
    QApplication::setActiveWindow(&notes);
    QVERIFY(QTest::qWaitForWindowActive(&notes));
    QTRY_VERIFY(notes.textField().hasFocus());
    QGroupBox* group = nullptr;
    for (QGroupBox* box : notes.findChildren<QGroupBox*>())
        if (box->title() == QStringLiteral("&Text"))
            group = box;
    QVERIFY(group);
    // A group that counts as focused draws its title as a focus frame.
    QVERIFY(!group->hasFocus());
    // Filled from the widget just as a style sees it when painting, so this checks the look as
    // well as the focus itself.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    QVERIFY(!(option.state & QStyle::State_HasFocus));
    // Its mnemonic still leads into the text field.
    findControl<QPushButton>(notes, 1)->setFocus();
    // The focus has to be away from the text first; otherwise the check after Alt+T would pass
    // without the mnemonic doing anything.
    QTRY_VERIFY(!notes.textField().hasFocus());
    QTest::keyClick(&notes, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(notes.textField().hasFocus());
}

QTEST_MAIN(NotesWindowTest)
#include "NotesWindowTest.moc"
