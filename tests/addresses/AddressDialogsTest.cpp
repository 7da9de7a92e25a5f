// The address side's settings dialogs on a real database and settings file:
// the category editor (also reached by 569 from the address list, with the
// lists reloading through 705), field labels, salutations, and the two-list
// dialogs of the clipboard and the duplicate check.

#include "addresses/AddressBook.h"
#include "addresses/AddressListWindow.h"
#include "addresses/CategoryDialog.h"
#include "database/AddressSaving.h"
#include "database/Categories.h"
#include "database/FieldLabels.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "tests/frame/FrameTestSupport.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"
#include "widgets/TwoListPicker.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

using Names = std::vector<std::string>;

// ORVITA_PICTURE_DIR must be a string literal, because it is joined with "/%1.png" while
// compiling. picturePath("KATEGORIEDLG") gives that directory followed by /KATEGORIEDLG.png.
QString picturePath(const char* dialog) {
    return QStringLiteral(ORVITA_PICTURE_DIR "/%1.png").arg(QLatin1String(dialog));
}

// Reads the texts by row, so a comparison with the result checks the displayed order as well as
// the contents.
QStringList entries(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// The live names of the category table in its order.
Names storedCategories() { return categoryTable() ? LoadCategoryNames(*categoryTable()) : Names{"(closed)"}; }

// Goes through the controls instead of calling the dialog's methods, so the path of a real user is
// tested. setText replaces whatever the field still holds. Nothing is returned: whether the name
// was taken shows only in the list (102) or in the messages of the test environment. Both controls
// must exist, since the pointers are used unchecked.
void typeAndInsert(QDialog& dialog, const QString& name) {
    findControl<QLineEdit>(dialog, 101)->setText(name);
    findControl<QPushButton>(dialog, 561)->click();
}

} // namespace

// Each private slot is run by Qt Test as a test of its own, with init before it and cleanup after
// it, so no test sees the categories or settings another one wrote. The tests drive real dialogs
// through their control numbers and then read the database table or the settings file directly, so
// they check what was stored and not just what was shown.
class AddressDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The look belongs to the application object, so once before the first test is enough. The
    // pictures saved by the tests depend on it.
    void initTestCase() { ApplyLook(*qApp); }
    void init();
    void cleanup();

    void categoriesSavedInOrderAndTheDialogStaysOpen();
    void categoryInsertedTwiceIsStoredTwice();
    void closingWithoutSavingLeavesTheTable();
    void savingAnEmptyListLeavesNoRecords();
    void newCategoryFromTheListReloadsItsCombo();
    void fieldLabelsOnAFreshInstallation_data();
    void fieldLabelsOnAFreshInstallation();
    void salutationsShowTheDefaultAndWriteAllEight();
    void duplicateFieldsMoveBetweenTheLists();
    void clipboardFieldsKeepTheirOrder();

private:
    // Made anew for every test. It has to outlive the open database, hence the order in cleanup.
    std::unique_ptr<TestEnvironment> env_;
};

// Opens a fresh database with an empty category table. A failed check here makes Qt Test skip the
// test function and go on to the next one.
void AddressDialogsTest::init() {
    env_ = std::make_unique<TestEnvironment>();
    env_->createDatabase();
    QVERIFY(OpenDatabase());
}

// The database is closed first, while the environment it was created in still exists.
void AddressDialogsTest::cleanup() {
    CloseDatabase();
    env_.reset();
}

void AddressDialogsTest::categoriesSavedInOrderAndTheDialogStaysOpen() {
    CategoryDialog dialog(nullptr);
    // Counts how often the dialog ends. It is watched from the start so that the save button
    // further down can be shown not to close it.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Neue Kategorie"));
    QCOMPARE(findControl<QLineEdit>(dialog, 101)->maxLength(), 40);
    auto* list = findControl<QListWidget>(dialog, 102);
    QVERIFY(list && list->count() == 0);
    typeAndInsert(dialog, QStringLiteral("Privat"));
    typeAndInsert(dialog, QStringLiteral("Kunden"));
    typeAndInsert(dialog, QStringLiteral("Lieferanten"));
    // An empty field inserts nothing.
    typeAndInsert(dialog, QString());
    QCOMPARE(entries(*list), (QStringList{"Kunden", "Lieferanten", "Privat"}));
    // Typing the start of a listed name selects it before the name is added.
    typeAndInsert(dialog, QStringLiteral("Lie"));
    // "Lie" sorts between "Kunden" and "Lieferanten", so it takes row 1 and pushes "Lieferanten"
    // to row 2. The selection has to move along with its entry and not stay on the row number, or
    // the removal that follows would hit the wrong name.
    QCOMPARE(list->item(1)->text(), QStringLiteral("Lie"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Lieferanten"));
    findControl<QPushButton>(dialog, 562)->click(); // removes "Lieferanten", the selection
    QCOMPARE(entries(*list), (QStringList{"Kunden", "Lie", "Privat"}));
    // Row 1 is "Lie" again now that "Lieferanten" is gone. Removing it and typing the full name
    // leaves the three names the rest of the test expects.
    list->setCurrentRow(1);
    findControl<QPushButton>(dialog, 562)->click();
    typeAndInsert(dialog, QStringLiteral("Lieferanten"));
    dialog.grab().save(picturePath("KATEGORIEDLG"));

    findControl<QPushButton>(dialog, 564)->click();
    QCOMPARE(finished.count(), 0);
    // Three records, although five names went through the list: the inserted and removed ones
    // never reach the table.
    QCOMPARE(categoryTable()->RecordCount(), 3);
    // FieldText reads the current record, so the table has to be placed on its first one before.
    QVERIFY(categoryTable()->First());
    QCOMPARE(categoryTable()->FieldText(1), std::string("Kunden"));
    QCOMPARE(storedCategories(), (Names{"Kunden", "Lieferanten", "Privat"}));
    // Reopened, the dialog shows what was stored.
    CategoryDialog again(nullptr);
    QCOMPARE(entries(*findControl<QListWidget>(again, 102)), (QStringList{"Kunden", "Lieferanten", "Privat"}));
}

// One "Kunden" is already stored and the second is typed, so the test covers a duplicate between
// the table and the input. The other names bring in umlauts, a small first letter and a name that
// is refused.
void AddressDialogsTest::categoryInsertedTwiceIsStoredTwice() {
    QVERIFY(SaveCategories({"Kunden"}));
    CategoryDialog dialog(nullptr);
    typeAndInsert(dialog, QStringLiteral("Kunden"));
    typeAndInsert(dialog, QStringLiteral("Gesch\u00e4ft"));
    typeAndInsert(dialog, QStringLiteral("anw\u00e4lte"));
    // A name the table cannot hold is refused with a message.
    typeAndInsert(dialog, QStringLiteral("\u0141\u00f3d\u017a"));
    QCOMPARE(env_->messageTexts(), (Names{"Der Name enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!"}));
    // Sorted without regard to case, in the list and in the table's index.
    QCOMPARE(entries(*findControl<QListWidget>(dialog, 102)),
             (QStringList{"anw\u00e4lte", "Gesch\u00e4ft", "Kunden", "Kunden"}));
    QVERIFY(dialog.saveNames());
    // The stored names are single-byte text, where \xE4 and the octal \344 are the same character.
    // The octal form is needed before "ft", because a hexadecimal escape would swallow the f as a
    // further digit.
    QCOMPARE(storedCategories(), (Names{"anw\xE4lte", "Gesch\344ft", "Kunden", "Kunden"}));
}

void AddressDialogsTest::closingWithoutSavingLeavesTheTable() {
    QVERIFY(SaveCategories({"Kunden", "Privat"}));
    // The script takes the user's place when EditCategories runs its dialog, so it has to be in
    // place before that call.
    ScopedDialogScript script([](QDialog& dialog) {
        auto* list = findControl<QListWidget>(dialog, 102);
        list->setCurrentRow(0);
        findControl<QPushButton>(dialog, 562)->click();
        typeAndInsert(dialog, QStringLiteral("Neu"));
        // Button 2 closes the dialog without saving. The dialog's own result is handed back, so
        // the script does not force an outcome.
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    EditCategories(nullptr);
    // Neither the removal of "Kunden" nor the new "Neu" may have reached the table.
    QCOMPARE(storedCategories(), (Names{"Kunden", "Privat"}));
    // Removing without a selection does nothing.
    CategoryDialog dialog(nullptr);
    dialog.removeSelected();
    QCOMPARE(dialog.names(), (Names{"Kunden", "Privat"}));
}

void AddressDialogsTest::savingAnEmptyListLeavesNoRecords() {
    QVERIFY(SaveCategories({"Kunden", "Privat"}));
    CategoryDialog dialog(nullptr);
    auto* list = findControl<QListWidget>(dialog, 102);
    // Row 0 is removed twice, because the second name moves up into it after the first removal.
    for (int i = 0; i < 2; ++i) {
        list->setCurrentRow(0);
        dialog.removeSelected();
    }
    QVERIFY(dialog.saveNames());
    QCOMPARE(categoryTable()->RecordCount(), 0);
    QVERIFY(!categoryTable()->First());
}

void AddressDialogsTest::newCategoryFromTheListReloadsItsCombo() {
    // The frame opens the database itself when it starts, so the one opened by init has to be
    // closed before.
    CloseDatabase();
    StartedFrame started(*env_, {.testChildren = false, .registerWindows = RegisterAddressListWindow});
    MainFrame& frame = started.frame;
    QVERIFY(frame.databaseOpen());
    // The test opens no list window itself: it is already there after the start. The cast gives
    // null if the child of that kind is some other class.
    auto* list = qobject_cast<AddressListWindow*>(frame.childWindow(ChildKind::AddressList));
    QVERIFY(list);
    QVERIFY(frame.commandAction(Command::NewCategory)->isEnabled());
    int runs = 0;
    ScopedDialogScript script([&](QDialog& dialog) {
        ++runs;
        typeAndInsert(dialog, QStringLiteral("Vereine"));
        findControl<QPushButton>(dialog, 564)->click();
        // The save button 564 leaves the dialog open, so it takes button 2 to end it.
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.commandAction(Command::NewCategory)->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(list->categoryCombo().count(), 1); // 705 is posted, not sent
    // The one entry present before is not a stored category, so the new name arrives as entry 1.
    // QTRY_COMPARE runs the event loop until the posted command has been delivered; a plain
    // comparison would still see the old count.
    QTRY_COMPARE(list->categoryCombo().count(), 2);
    QCOMPARE(list->categoryCombo().itemText(1), QStringLiteral("Vereine"));
    frame.closeAllChildWindows();
}

// The same steps run twice, and only the button that ends the dialog differs. This shows that the
// confirming button alone writes the labels.
void AddressDialogsTest::fieldLabelsOnAFreshInstallation_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed: the defaults written, the cleared one empty") << true;
    QTest::newRow("cancelled: nothing written") << false;
}

void AddressDialogsTest::fieldLabelsOnAFreshInstallation() {
    QFETCH(bool, confirm);
    MainFrame frame;
    RegisterAddressBook(frame);
    // Test children take the place of the real windows and record the commands they get.
    // children.made is indexed by the child kind.
    TestChildren children(frame);
    frame.setUp();
    frame.openChildWindow(ChildKind::Address);
    TestChild* entry = children.made[static_cast<int>(ChildKind::Address)];
    QVERIFY(entry);
    QAction* action = frame.commandAction(Command::FieldLabels);
    QVERIFY(action->isEnabled());
    int fields = 0;
    // The script gathers its findings in variables that are checked after the dialog has ended.
    // QCOMPARE and QVERIFY leave the function with a bare return, which a lambda returning the
    // dialog's result cannot contain.
    bool defaultsShown = true;
    ScopedDialogScript script([&](QDialog& dialog) {
        // Control 101 belongs to label 1 and control 117 to label 17, so id - 100 is the label
        // number. A control that is not found is not counted and shows up as a total below 17.
        for (int id = 101; id <= 117; ++id)
            if (auto* field = findControl<QLineEdit>(dialog, id)) {
                ++fields;
                defaultsShown = defaultsShown && field->text() == uiText(DefaultFieldLabel(id - 100)) &&
                                !field->text().isEmpty() && field->maxLength() == 14;
            }
        // Label 17 is cleared to see that an emptied field is stored as empty text and does not
        // fall back to its default.
        findControl<QLineEdit>(dialog, 117)->clear();
        dialog.grab().save(picturePath("ADRESSFIELDDLG"));
        findControl<QPushButton>(dialog, confirm ? 1 : 2)->click();
        return dialog.result();
    });
    action->trigger();
    QCOMPARE(fields, 17);
    QVERIFY(defaultsShown);
    // The fallback "missing" tells an absent key from an empty one. Confirmed, labels 1 to 16 hold
    // their defaults and 17 is present but empty; cancelled, all seventeen read "missing".
    for (int n = 1; n <= 17; ++n)
        QCOMPARE(SettingsFile::ReadIndexedString("ADRESSVERWALTUNG", "FELD", n, "missing", 15),
                 !confirm  ? std::string("missing")
                 : n == 17 ? std::string()
                           : DefaultFieldLabel(n));
    // Confirmed, the entry window is told to relabel (with the same command).
    QCOMPARE(std::count(entry->commands.begin(), entry->commands.end(), Command::FieldLabels), confirm ? 1 : 0);
    frame.closeAllChildWindows();
}

void AddressDialogsTest::salutationsShowTheDefaultAndWriteAllEight() {
    // Only number 2 is stored beforehand, so the other seven texts the dialog shows have to come
    // from the defaults.
    SettingsFile::WriteIndexedString("ADRESSVERWALTUNG", "ANREDE", 2, "Frau");
    MainFrame frame;
    RegisterAddressBook(frame);
    TestChildren children(frame);
    frame.setUp();
    frame.openChildWindow(ChildKind::Address);
    QStringList shown;
    ScopedDialogScript script([&](QDialog& dialog) {
        for (int id = 101; id <= 108; ++id) {
            auto* field = findControl<QLineEdit>(dialog, id);
            // A missing field or a wrong length limit is entered as "?", which then fails the
            // comparison of the whole list after the dialog.
            shown.append(field && field->maxLength() == 39 ? field->text() : QStringLiteral("?"));
        }
        findControl<QLineEdit>(dialog, 103)->setText(QStringLiteral("Sehr geehrte Damen und Herren"));
        // A character the settings cannot hold is refused; the dialog stays open.
        findControl<QLineEdit>(dialog, 104)->setText(QStringLiteral("Herr \u0141"));
        findControl<QPushButton>(dialog, 1)->click();
        // The first confirmation has to be refused because of field 104. Were it accepted, the
        // script would stop here and the comparison of the stored texts below would fail.
        if (dialog.result() == QDialog::Accepted)
            return static_cast<int>(QDialog::Accepted);
        findControl<QLineEdit>(dialog, 104)->setText(QStringLiteral("Herrn"));
        dialog.grab().save(picturePath("ANREDENDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::Salutations)->trigger();
    QCOMPARE(shown, (QStringList{"Herr", "Frau", "Familie", "Firma", "Herr Dr.", "Frau Dr.", "Herr Prof. Dr.",
                                 "Frau Prof. Dr."}));
    QCOMPARE(env_->messageTexts(), (Names{"Der Text enth\xE4lt Zeichen, die nicht gespeichert werden k\xF6nnen!"}));
    // Number 3 was typed before the refused confirmation and has to survive it; number 4 holds the
    // corrected text. The remaining six are the untouched texts.
    const Names expected{"Herr",           "Frau",          "Sehr geehrte Damen und Herren",
                         "Herrn",          "Herr Dr.",      "Frau Dr.",
                         "Herr Prof. Dr.", "Frau Prof. Dr."};
    // All eight are read back with "missing" as the fallback, so defaults that nobody edited must
    // have been written too. Salutation n is at index n - 1.
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(SettingsFile::ReadIndexedString("ADRESSVERWALTUNG", "ANREDE", n, "missing", 40),
                 expected[static_cast<std::size_t>(n - 1)]);
    TestChild* entry = children.made[static_cast<int>(ChildKind::Address)];
    // Two clicks on the confirming button, but one command: the refused attempt must not tell the
    // entry window anything.
    QCOMPARE(std::count(entry->commands.begin(), entry->commands.end(), Command::Salutations), 1);
    frame.closeAllChildWindows();
}

void AddressDialogsTest::duplicateFieldsMoveBetweenTheLists() {
    MainFrame frame;
    RegisterAddressBook(frame);
    QVERIFY(frame.commandAction(Command::DuplicateCheck)->isEnabled());
    // Starts switched off, so the 1 read for KONTROLLE later can only come from the box ticked in
    // the dialog.
    SetDuplicateCheckOn(false);
    QStringList offeredAtStart;
    // Each flag starts with the value that fails its check, so a script that never ran cannot pass
    // the test.
    bool movedWithoutSelection = true, nextSelected = false, noneBehindTheLast = false;
    ScopedDialogScript choose([&](QDialog& dialog) {
        auto* offered = findControl<QListWidget>(dialog, 106);
        auto* chosen = findControl<QListWidget>(dialog, 107);
        offeredAtStart = entries(*offered);
        // Without a selection nothing moves.
        offered->clearSelection();
        findControl<QPushButton>(dialog, 561)->click();
        movedWithoutSelection = chosen->count() != 0;
        // The index comes from the list as it was read at the start. It still fits, because the
        // click without a selection moved nothing.
        offered->setCurrentRow(offeredAtStart.indexOf("NAME1"));
        findControl<QPushButton>(dialog, 561)->click();
        // The offered list selects the entry that took NAME1's place.
        nextSelected = offered->selectedItems().size() == 1 && offered->selectedItems()[0]->text() == "NAME2";
        // The last offered entry is FREI3. Nothing follows it, so after the move no entry can take
        // over the selection.
        offered->setCurrentRow(offered->count() - 1);
        findControl<QPushButton>(dialog, 561)->click();
        noneBehindTheLast = offered->selectedItems().isEmpty();
        findControl<QCheckBox>(dialog, 135)->setChecked(true);
        dialog.grab().save(picturePath("DOUBLEDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::DuplicateCheck);
    QVERIFY(!movedWithoutSelection);
    QVERIFY(nextSelected);
    QVERIFY(noneBehindTheLast);
    QCOMPARE(offeredAtStart.size(), 22);
    QVERIFY(!offeredAtStart.contains("PRIVAT") && !offeredAtStart.contains("INFO"));
    QCOMPARE(offeredAtStart.front(), QStringLiteral("NUMMER"));
    // The fields are stored in the order in which they were moved.
    QCOMPARE(ReadFieldList(DuplicateCheckSection), (Names{"NAME1", "FREI3"}));
    QCOMPARE(SettingsFile::ReadInt(DuplicateCheckSection, "KONTROLLE", -1), 1);
    QVERIFY(DuplicateCheckOn());

    // Reopened, NAME1 is only in the chosen list; removing every chosen field
    // writes FELDZAHL 0 and leaves the old keys behind, ignored.
    QStringList offeredAgain, chosenAgain;
    bool checkedAgain = false;
    // The earlier script is still alive here, so the test relies on the newer one answering this
    // dialog.
    ScopedDialogScript empty([&](QDialog& dialog) {
        auto* chosen = findControl<QListWidget>(dialog, 107);
        offeredAgain = entries(*findControl<QListWidget>(dialog, 106));
        chosenAgain = entries(*chosen);
        checkedAgain = findControl<QCheckBox>(dialog, 135)->isChecked();
        // Removing row 0 twice empties the list, since FREI3 moves up once NAME1 is gone.
        for (int i = 0; i < 2; ++i) {
            chosen->setCurrentRow(0);
            findControl<QPushButton>(dialog, 562)->click();
        }
        findControl<QCheckBox>(dialog, 135)->setChecked(false);
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::DuplicateCheck);
    QVERIFY(checkedAgain);
    QCOMPARE(chosenAgain, (QStringList{"NAME1", "FREI3"}));
    // 22 fields less the two chosen ones leave 20 on offer.
    QVERIFY(!offeredAgain.contains("NAME1") && offeredAgain.size() == 20);
    QCOMPARE(SettingsFile::ReadInt(DuplicateCheckSection, "FELDZAHL", -1), 0);
    QCOMPARE(SettingsFile::ReadIndexedString(DuplicateCheckSection, "FELD", 1, "", 40), std::string("NAME1"));
    QVERIFY(ReadFieldList(DuplicateCheckSection).empty());
    QCOMPARE(SettingsFile::ReadInt(DuplicateCheckSection, "KONTROLLE", -1), 0);
    QVERIFY(!DuplicateCheckOn());
}

void AddressDialogsTest::clipboardFieldsKeepTheirOrder() {
    // NAME1 comes before ORT among the table's fields. Storing them the other way round shows that
    // the dialog keeps the stored order and does not sort.
    WriteFieldList(ClipboardSection, {"ORT", "NAME1"});
    MainFrame frame;
    RegisterAddressBook(frame);
    frame.setUp();
    QVERIFY(frame.commandAction(Command::ClipboardFields)->isEnabled());
    QStringList offeredAtStart, chosenAtStart;
    ScopedDialogScript script([&](QDialog& dialog) {
        auto* offered = findControl<QListWidget>(dialog, 106);
        offeredAtStart = entries(*offered);
        chosenAtStart = entries(*findControl<QListWidget>(dialog, 107));
        offered->setCurrentRow(offeredAtStart.indexOf("PLZ"));
        findControl<QPushButton>(dialog, 561)->click();
        dialog.grab().save(picturePath("CLIPBOARDDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::ClipboardFields)->trigger();
    QCOMPARE(chosenAtStart, (QStringList{"ORT", "NAME1"}));
    // 21 offered and two chosen make 23 fields, one more than in the duplicate check, where INFO
    // is not on offer.
    QCOMPARE(offeredAtStart.size(), 21);
    QVERIFY(!offeredAtStart.contains("PRIVAT") && offeredAtStart.contains("ERFDATUM") &&
            offeredAtStart.contains("INFO"));
    // PLZ goes behind the fields chosen earlier, whatever its place in the table.
    QCOMPARE(ReadFieldList(ClipboardSection), (Names{"ORT", "NAME1", "PLZ"}));

    // Cancelled, the moves are not written.
    ScopedDialogScript cancel([](QDialog& dialog) {
        // Takes ORT out of the chosen list and then leaves by button 2. The stored list must still
        // begin with ORT.
        findControl<QListWidget>(dialog, 107)->setCurrentRow(0);
        findControl<QPushButton>(dialog, 562)->click();
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::ClipboardFields);
    QCOMPARE(ReadFieldList(ClipboardSection), (Names{"ORT", "NAME1", "PLZ"}));
    frame.closeAllChildWindows();
}

// Supplies main with the application object that widgets need. The class with Q_OBJECT is declared
// in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(AddressDialogsTest)
#include "AddressDialogsTest.moc"
