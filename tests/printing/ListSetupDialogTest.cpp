// "LISTSETUPDLG", "RAHMENDLG" and "PRINTLISTDLG" driven offscreen through
// their controlIds.

#include "printing/ListSetupDialog.h"
#include "frame/DialogRunner.h"
#include "printing/PrintListDialog.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/ControlId.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace orvita;
using namespace orvita::testing;

namespace {

// ORVITA_PICTURE_DIR must be a macro holding a string literal, since it is joined with "/%1.png"
// at compile time. For "RAHMENDLG" the result is that directory followed by /RAHMENDLG.png.
QString picturePath(const char* dialog) {
    return QStringLiteral(ORVITA_PICTURE_DIR "/%1.png").arg(QLatin1String(dialog));
}

// Keeps the rows in list order, so comparing the result also checks the order of the fields, not
// just which ones are there.
QStringList texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Starts from the layout read back, so whatever is not set here keeps its value. The widths 50 and
// 60 are the base of the totals checked below (110 at first). The field numbers 6 and 12 appear in
// the dialog as NAME1 and ORT. Each test creates its TestEnvironment before calling this.
void storeTwoColumns() {
    ListLayout layout = ReadListLayout();
    layout.columns = {{"Name", 6, 50}, {"Ort", 12, 60}};
    layout.frame = layout.pageNumbers = true;
    WriteListLayout(layout);
}

// Looks up the dialog's controls once by controlId. The pointers belong to the dialog and must not
// be used after it is gone. The constructor checks nothing; opensOnTheStoredDesign verifies that
// each one was found.
struct Controls {
    explicit Controls(QDialog& d)
        : offered(findControl<QListWidget>(d, 102)), chosen(findControl<QListWidget>(d, 103)),
          field(findControl<QLineEdit>(d, 104)), heading(findControl<QLineEdit>(d, 105)),
          width(findControl<QLineEdit>(d, 106)), add(findControl<QPushButton>(d, 561)),
          remove(findControl<QPushButton>(d, 562)), total(findControl<QLabel>(d, 220)) {}
    QListWidget* offered;
    QListWidget* chosen;
    QLineEdit* field;
    QLineEdit* heading;
    QLineEdit* width;
    QPushButton* add;
    QPushButton* remove;
    QLabel* total;
};

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared. Each one builds its
// own TestEnvironment and dialog, so no test relies on what another left behind.
class ListSetupDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, when QTEST_MAIN has already created the application that
    // qApp points to.
    void initTestCase() { ApplyLook(*qApp); }
    void opensOnTheStoredDesign();
    void columnsAreAddedChangedAndRemoved();
    void typedWidthIsKeptWhenTheEditIsLeft();
    void marginsReachTheFileOnlyWithSave();
    void printListDialogAsksAllOrMarked();
};

void ListSetupDialogTest::opensOnTheStoredDesign() {
    TestEnvironment env;
    storeTwoColumns();
    ListSetupDialog dialog(nullptr);
    Controls c(dialog);
    // Has to come first: the lines below dereference these pointers without asking again.
    QVERIFY(c.offered && c.chosen && c.field && c.heading && c.width && c.add && c.remove && c.total);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen f\u00fcr den Listendruck"));
    // The lists show the field names of the table, while the stored headings "Name" and "Ort"
    // appear only in the heading edit.
    QCOMPARE(texts(*c.chosen), (QStringList{"NAME1", "ORT"}));
    const QStringList offered = texts(*c.offered);
    QCOMPARE(offered.size(), 20);
    // The first two are missing because they are already columns; the other four are not offered
    // even though no column uses them.
    for (const char* absent : {"NAME1", "ORT", "PRIVAT", "INFO", "NOTIZ", "TAG"})
        QVERIFY2(!offered.contains(QLatin1String(absent)), absent);
    QCOMPARE(offered.front(), QStringLiteral("NUMMER"));
    QCOMPARE(c.total->text(), QStringLiteral("110"));
    // 109 and 110 are the two switches that storeTwoColumns turned on; 111 and 113 were left off.
    QVERIFY(findControl<QCheckBox>(dialog, 110)->isChecked());
    QVERIFY(findControl<QCheckBox>(dialog, 109)->isChecked());
    QVERIFY(!findControl<QCheckBox>(dialog, 111)->isChecked());
    QVERIFY(!findControl<QCheckBox>(dialog, 113)->isChecked());
    QCOMPARE(findControl<QLineEdit>(dialog, 114)->text(), QStringLiteral("ORVITA V2.0"));
    QVERIFY(!c.field->isEnabled());
    auto* preview = findControl<ListPreview>(dialog, 200);
    QVERIFY(preview);
    // The scroll range follows the total width by integer division: 110 / 15 gives 7.
    QCOMPARE(preview->scrollBar()->maximum(), 110 / 15);
    // Checked only for the picture taken below. The dialog is never saved, so the stored layout
    // stays as it was.
    findControl<QCheckBox>(dialog, 113)->setChecked(true);
    findControl<QCheckBox>(dialog, 111)->setChecked(true);
    // The dialog is never shown, so it gets its preferred size by hand before it is drawn into the
    // picture.
    dialog.resize(dialog.sizeHint());
    dialog.grab().save(picturePath("LISTSETUPDLG"));
}

void ListSetupDialogTest::columnsAreAddedChangedAndRemoved() {
    TestEnvironment env;
    storeTwoColumns();
    ListSetupDialog dialog(nullptr);
    Controls c(dialog);
    // Nothing selected: "&Entfernen" only beeps.
    c.remove->click();
    QCOMPARE(env.ui.Beeps(), 1);
    QCOMPARE(c.chosen->count(), 2);

    // The row is looked up by name, so the test does not depend on where PLZ stands among the
    // offered fields.
    c.offered->setCurrentRow(texts(*c.offered).indexOf(QStringLiteral("PLZ")));
    QCOMPARE(c.field->text(), QStringLiteral("PLZ"));
    // A field that is no column yet comes with an empty heading and a proposed width of 50.
    QCOMPARE(c.heading->text(), QString());
    QCOMPARE(c.width->text(), QStringLiteral("50"));
    // A width that is not above 0 is refused.
    c.width->setText(QStringLiteral("0"));
    c.add->click();
    // The count runs on from the refused removal above, so this second refusal makes it 2.
    QCOMPARE(env.ui.Beeps(), 2);
    QCOMPARE(c.chosen->count(), 2);
    c.width->setText(QStringLiteral("25"));
    c.add->click();
    QCOMPARE(texts(*c.chosen), (QStringList{"NAME1", "ORT", "PLZ"}));
    QVERIFY(!texts(*c.offered).contains(QStringLiteral("PLZ")));
    QCOMPARE(c.heading->text(), QStringLiteral("PLZ")); // an empty heading becomes the field name
    // 50 + 60 + 25 = 135.
    QCOMPARE(c.total->text(), QStringLiteral("135"));

    // A chosen field shows its column; "Hinzu&fuegen" then changes it in place.
    c.chosen->setCurrentRow(0);
    QCOMPARE(c.field->text(), QStringLiteral("NAME1"));
    QCOMPARE(c.heading->text(), QStringLiteral("Name"));
    QCOMPARE(c.width->text(), QStringLiteral("50"));
    c.heading->setText(QStringLiteral("Nachname"));
    c.width->setText(QStringLiteral("45"));
    c.add->click();
    QCOMPARE(dialog.design().columns[0].heading, std::string("Nachname"));
    QCOMPARE(dialog.design().columns[0].width, std::int16_t(45));
    // Changing a column leaves its field number alone; only heading and width are taken from the
    // edits.
    QCOMPARE(dialog.design().columns[0].fieldNumber, std::int16_t(6));
    // The first column went from 50 to 45: 135 - 5 = 130.
    QCOMPARE(c.total->text(), QStringLiteral("130"));

    // Removing puts the field at the end of the offered list and selects the
    // column now in its place.
    c.chosen->setCurrentRow(0);
    c.remove->click();
    QCOMPARE(texts(*c.chosen), (QStringList{"ORT", "PLZ"}));
    QCOMPARE(texts(*c.offered).back(), QStringLiteral("NAME1"));
    QCOMPARE(c.chosen->currentRow(), 0);
    // The removed column was 45 wide: 130 - 45 = 85, which is ORT with 60 and PLZ with 25.
    QCOMPARE(c.total->text(), QStringLiteral("85"));
    QCOMPARE(dialog.design().columns.size(), std::size_t(2));
    QCOMPARE(dialog.design().columns[1].fieldNumber, std::int16_t(11));
}

// A width or heading typed for a chosen column is kept when the edit is left
// (Tab, Enter, a click elsewhere), without "Hinzu&fuegen"; a width that is no
// number above 0 keeps the old one.
void ListSetupDialogTest::typedWidthIsKeptWhenTheEditIsLeft() {
    TestEnvironment env;
    storeTwoColumns();
    ListSetupDialog dialog(nullptr);
    Controls c(dialog);
    c.chosen->setCurrentRow(1);
    c.width->setText(QStringLiteral("30"));
    // setText does not emit editingFinished, and the dialog is not shown, so no focus change
    // would. The signal is sent by hand to stand for leaving the edit.
    emit c.width->editingFinished();
    c.heading->setText(QStringLiteral("Stadt"));
    emit c.heading->editingFinished();
    // The second column shrank from 60 to 30: 50 + 30 = 80.
    QCOMPARE(c.total->text(), QStringLiteral("80"));
    c.width->setText(QStringLiteral("0"));
    emit c.width->editingFinished();
    // Going to the other column and back fills the edits again from the design. What they show
    // then is what the dialog kept, not what was typed last: the refused 0 is gone and 30 is back.
    c.chosen->setCurrentRow(0);
    c.chosen->setCurrentRow(1);
    QCOMPARE(c.width->text(), QStringLiteral("30"));
    QCOMPARE(c.heading->text(), QStringLiteral("Stadt"));
    // A field only offered is not a column: its edits change nothing.
    c.offered->setCurrentRow(0);
    c.width->setText(QStringLiteral("99"));
    emit c.width->editingFinished();
    QCOMPARE(c.total->text(), QStringLiteral("80"));
    QCOMPARE(dialog.design().columns.size(), std::size_t(2));
    // Button 1 saves. Reading the layout again proves that the widths kept without "Hinzu&fuegen"
    // also reach the settings.
    findControl<QPushButton>(dialog, 1)->click();
    QCOMPARE(ReadListLayout().columns[1].width, std::int16_t(30));
    QCOMPARE(ReadListLayout().columns[1].heading, std::string("Stadt"));
}

void ListSetupDialogTest::marginsReachTheFileOnlyWithSave() {
    TestEnvironment env;
    storeTwoColumns();
    // The cancelled round must come first: it expects the stored margins untouched, and the saving
    // round changes them in the same environment.
    for (bool save : {false, true}) {
        bool marginsShown = false;
        // The script is called for both dialogs. Pressing 721 in "LISTSETUPDLG" opens "RAHMENDLG",
        // so the script runs a second time inside that click and then goes on with the check box.
        ScopedDialogScript script([&](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("RAHMENDLG")) {
                marginsShown = true;
                const char* values[] = {"5", "6", "", "8x"};
                for (int id = 101; id <= 104; ++id) {
                    auto* edit = findControl<QLineEdit>(dialog, id);
                    edit->clear();
                    // Typed as key events, because setText would bypass key handling and any
                    // validator, and the "x" of "8x" would never be put to the test.
                    QTest::keyClicks(edit, QLatin1String(values[id - 101]));
                }
                if (save)
                    dialog.grab().save(picturePath("RAHMENDLG"));
                // "RAHMENDLG" is confirmed in both rounds. Only the button pressed in the outer
                // dialog decides whether its margins are stored.
                findControl<QPushButton>(dialog, 1)->click();
                return dialog.result();
            }
            findControl<QPushButton>(dialog, 721)->click();
            findControl<QCheckBox>(dialog, 111)->setChecked(true);
            findControl<QPushButton>(dialog, save ? 1 : 2)->click();
            return dialog.result();
        });
        QCOMPARE(ListSetupDialog::run(nullptr), save);
        QVERIFY(marginsShown);
        const ListLayout stored = ReadListLayout();
        if (!save) {
            QCOMPARE(stored.left, DefaultListMarginMm);
            QVERIFY(!stored.lines);
            // The entry holds the four margins, each followed by a comma, the last one too.
            QCOMPARE(SettingsFile::ReadString(ListSection, "RAHMENBREITE", "", 41), std::string("10,10,10,10,"));
        } else {
            // Letters are not taken; an empty edit counts as 0.
            QCOMPARE(SettingsFile::ReadString(ListSection, "RAHMENBREITE", "", 41), std::string("5,6,0,8,"));
            QVERIFY(stored.lines);
            QCOMPARE(stored.columns.size(), std::size_t(2));
        }
    }
}

void ListSetupDialogTest::printListDialogAsksAllOrMarked() {
    TestEnvironment env;
    for (int answer : {101, 102, 0}) {
        // Declared inside the loop, so a result from the round before cannot make this one pass.
        bool preselected = false;
        QString caption;
        ScopedDialogScript script([&](QDialog& dialog) {
            auto* all = findControl<QRadioButton>(dialog, 101);
            // QVERIFY returns without a value and so cannot stand in this lambda, which returns an
            // int. The findings are kept in variables and checked after the dialog has closed.
            preselected = all && all->isChecked();
            caption = dialog.windowTitle();
            if (answer == 0) {
                findControl<QPushButton>(dialog, 2)->click();
            } else {
                findControl<QRadioButton>(dialog, answer)->setChecked(true);
                // Both rounds write the same picture, so the one left shows the dialog with 102
                // chosen.
                dialog.grab().save(picturePath("PRINTLISTDLG"));
                findControl<QPushButton>(dialog, 1)->click();
            }
            return dialog.result();
        });
        const ListChoice expected = answer == 101   ? ListChoice::All
                                    : answer == 102 ? ListChoice::Marked
                                                    : ListChoice::Cancelled;
        QCOMPARE(AskListChoice(nullptr), expected);
        QVERIFY(preselected); // "A&lle Adressen" each time
        QCOMPARE(caption, QStringLiteral("Listendruck"));
    }
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_MAIN(ListSetupDialogTest)
#include "ListSetupDialogTest.moc"
