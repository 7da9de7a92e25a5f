// The exchange dialogs in the started program, offscreen: the marking query
// from the menu, clearing every mark after the question, the address windows
// rereading afterwards, the mail-merge dialog with its settings, and the
// import after its warning.

#include "database/TableSet.h"
#include "engine/CreateTable.h"
#include "exchange/Exchange.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/ProgressBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Drives the exchange dialogs through the running frame and checks what they leave behind in the
// address table, the settings, the written file and the messages. A test fills a data directory,
// starts the frame with RegisterExchange and installs a dialog script before it triggers the
// command. The script receives the open dialog, works its controls by number and returns the
// result. Answers to message boxes and file choosers must likewise be queued beforehand. A
// recording address list shows whether the windows were told to reread. Some scripts also save a
// picture of the dialog, which is not compared with anything.
QString picturePath(const char* dialog) {
    return QStringLiteral(ORVITA_PICTURE_DIR "/%1.png").arg(QLatin1String(dialog));
}

QStringList entries(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// A failing QVERIFY leaves only this helper, not the calling script. It still keeps first() from
// being called on an empty list.
void chooseField(QDialog& dialog, const QString& name) {
    auto* fields = findControl<QListWidget>(dialog, 101);
    const auto found = fields->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    fields->setCurrentItem(found.first());
}

// Walks the program's own table by record number, from 1 on, and moves its current record. Sorting
// makes the result independent of where the addresses are stored.
std::vector<std::int32_t> markedNumbers() {
    std::vector<std::int32_t> numbers;
    AddressTable& table = *addressTable();
    for (std::int32_t i = 1; i <= table.RecordCount(); ++i)
        if (table.GoToRecord(i) && !table.IsDeleted() && table.IsMarked())
            numbers.push_back(table.FieldLong(1));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A data directory with these addresses, ready for the frame.
void prepare(TestEnvironment& env, const std::vector<AddressRecord>& addresses) {
    // The complete database is created first, and its address table is then replaced by one that
    // holds just the given records. The tests call this before they start the frame.
    env.createDatabase();
    std::remove((env.dataDir + "ADRESSEN.DBF").c_str());
    std::remove((env.dataDir + "ADRESSEN.DBT").c_str());
    WriteAddressTable(env.dataDir, addresses);
}

// Chosen for the query ORT = berlin and PLZ > 10000, which marks 1 and 2. The town matches in any
// case. The postcode is compared as text: "9000" lies above "10000" because 9 sorts after 1, while
// "01234" lies below it. Lang has a high enough postcode but the wrong town.
std::vector<AddressRecord> berlinAddresses() {
    return {ListAddress(1, "Meier", "", "12345", "berlin"), ListAddress(2, "Huber", "", "9000", "BERLIN"),
            ListAddress(3, "Kurz", "", "01234", "Berlin"), ListAddress(4, "Lang", "", "12345", "Bonn")};
}

// Puts together ORT = berlin and PLZ > 10000, checking the dialog on the way.
void fillBerlinQuery(QDialog& dialog) {
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Adressen markieren"));
    auto* fields = findControl<QListWidget>(dialog, 101);
    QCOMPARE(fields->count(), 22);
    QCOMPARE(fields->item(0)->text(), QStringLiteral("NUMMER"));
    auto* ops = findControl<QComboBox>(dialog, 104);
    QCOMPARE(ops->count(), 4);
    QCOMPARE(ops->currentText(), QStringLiteral("="));
    // The chosen field is shown here but cannot be typed; it follows the selection in the list.
    QVERIFY(!findControl<QLineEdit>(dialog, 105)->isEnabled());
    QCOMPARE(findControl<QLineEdit>(dialog, 106)->maxLength(), 40);

    chooseField(dialog, QStringLiteral("ORT"));
    QCOMPARE(findControl<QLineEdit>(dialog, 105)->text(), QStringLiteral("ORT"));
    findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("berlin"));
    // Button 561 adds a criterion made of the chosen field, the operator and the value.
    findControl<QPushButton>(dialog, 561)->click();
    chooseField(dialog, QStringLiteral("PLZ"));
    // Index 3 is the operator >, as the second line of the criteria shows.
    ops->setCurrentIndex(3);
    findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("10000"));
    findControl<QPushButton>(dialog, 561)->click();
    auto* criteria = findControl<QListWidget>(dialog, 102);
    // The lines are padded with blanks to fixed columns, so the number of spaces counts in this
    // comparison.
    QCOMPARE(entries(*criteria), (QStringList{QStringLiteral("ORT                 =         berlin"),
                                              QStringLiteral("PLZ                 >         10000")}));
    // Choosing a criterion shows it again.
    criteria->setCurrentRow(0);
    QCOMPARE(findControl<QLineEdit>(dialog, 105)->text(), QStringLiteral("ORT"));
    QCOMPARE(ops->currentIndex(), 0);
    QCOMPARE(findControl<QLineEdit>(dialog, 106)->text(), QStringLiteral("berlin"));
    dialog.adjustSize();
    dialog.grab().save(picturePath("FILTER2DLG"));
}

} // namespace

// Qt Test runs the private slots one after another as separate tests. Each builds its own
// environment and frame, so none depends on what an earlier one left.
class ExchangeDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void queryDialogMarksAndTheListRereads();
    void queryDialogRefusesEmptyValueAndRemovesOnlyTheSelection();
    void clearingAsksFirst();
    void mailMergeDialogKeepsItsSettingsAndWritesTheFile();
    void importWarnsThenAppendsWithFreshNumbers();
};

void ExchangeDialogsTest::queryDialogMarksAndTheListRereads() {
    TestEnvironment env;
    prepare(env, berlinAddresses());
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    MainFrame& frame = started.frame;
    TestChild* list = started.child(ChildKind::AddressList);
    QVERIFY(list);
    // Drops whatever the list received while the frame was starting, so that the count below
    // covers the query alone.
    list->commands.clear();

    int runs = 0;
    // Must be in place before the command is triggered, because the dialog is answered while that
    // call is still running.
    ScopedDialogScript script([&](QDialog& dialog) {
        ++runs;
        fillBerlinQuery(dialog);
        // Control 1 confirms the dialog and control 2 cancels it.
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    frame.commandAction(Command::Query)->trigger();
    // Without this count, a command that opened no dialog would be noticed only by its missing
    // marks.
    QCOMPARE(runs, 1);
    QCOMPARE(markedNumbers(), (std::vector<std::int32_t>{1, 2}));
    QVERIFY(std::count(list->commands.begin(), list->commands.end(), Command::RereadRecords) == 1);

    // Cancelled: nothing marked, nothing reread.
    list->commands.clear();
    // Lang is address 4, which the first query left unmarked. If the cancelled query were carried
    // out after all, the marks would no longer be 1 and 2.
    ScopedDialogScript cancel([](QDialog& dialog) {
        chooseField(dialog, QStringLiteral("NAME1"));
        findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("Lang"));
        findControl<QPushButton>(dialog, 561)->click();
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.sendCommand(Command::Query);
    QCOMPARE(markedNumbers(), (std::vector<std::int32_t>{1, 2}));
    QVERIFY(list->commands.empty());
}

void ExchangeDialogsTest::queryDialogRefusesEmptyValueAndRemovesOnlyTheSelection() {
    TestEnvironment env;
    prepare(env, berlinAddresses());
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    // On an unexpected state the script returns Rejected, which ends the dialog without marking,
    // and the comparisons after the command then fail. The cast to int is needed because all
    // returns of a lambda must have the same type, and dialog.result() is an int.
    ScopedDialogScript script([&](QDialog& dialog) {
        chooseField(dialog, QStringLiteral("ORT"));
        findControl<QPushButton>(dialog, 561)->click(); // no value
        auto* criteria = findControl<QListWidget>(dialog, 102);
        // A criterion without a value is refused with a beep and leaves the list empty.
        if (env.ui.Beeps() != 1 || criteria->count() != 0)
            return int(QDialog::Rejected);
        findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("Bonn"));
        findControl<QPushButton>(dialog, 561)->click();
        // The field stays chosen after adding, so a new value alone makes the second criterion,
        // again for ORT.
        findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("berlin"));
        findControl<QPushButton>(dialog, 561)->click();
        // Selection and current row are both cleared, so the remove button has nothing to act on.
        // It must beep and keep both criteria.
        criteria->clearSelection();
        criteria->setCurrentRow(-1);
        findControl<QPushButton>(dialog, 562)->click(); // no selection
        if (env.ui.Beeps() != 2 || criteria->count() != 2)
            return int(QDialog::Rejected);
        criteria->setCurrentRow(0);
        findControl<QPushButton>(dialog, 562)->click(); // takes "Bonn" out
        if (criteria->count() != 1 || !criteria->item(0)->text().endsWith(QStringLiteral("berlin")))
            return int(QDialog::Rejected);
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    started.frame.sendCommand(Command::Query);
    QCOMPARE(env.ui.Beeps(), 2);
    // Only ORT = berlin is left. It takes Kurz as well, since no postcode is asked for here.
    QCOMPARE(markedNumbers(), (std::vector<std::int32_t>{1, 2, 3}));
}

void ExchangeDialogsTest::clearingAsksFirst() {
    TestEnvironment env;
    std::vector<AddressRecord> addresses = berlinAddresses();
    // Everything starts out marked, so a mark lost in spite of "No" would show.
    for (AddressRecord& a : addresses)
        a.Tag = 1;
    prepare(env, addresses);
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    TestChild* list = started.child(ChildKind::AddressList);
    list->commands.clear();

    // Queued before the command, because the question is asked and answered inside the trigger
    // call.
    env.ui.AnswerNext(MessageAnswer::No);
    started.frame.commandAction(Command::ClearQuery)->trigger();
    QCOMPARE(markedNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    QVERIFY(list->commands.empty());
    const MessageRequest asked = env.ui.Messages().back();
    QCOMPARE(QString::fromStdString(asked.text), QStringLiteral("Letzte Abfrage verwerfen?"));
    QCOMPARE(QString::fromStdString(asked.caption), QStringLiteral("ORVITA V2.0"));
    QVERIFY(asked.buttons == MessageButtons::YesNo);
    QVERIFY(asked.icon == MessageIcon::Question);

    env.ui.AnswerNext(MessageAnswer::Yes);
    started.frame.sendCommand(Command::ClearQuery);
    QVERIFY(markedNumbers().empty());
    // Four marks are cleared, but the list is told to reread just once.
    QCOMPARE(std::count(list->commands.begin(), list->commands.end(), Command::RereadRecords), 1);
}

void ExchangeDialogsTest::mailMergeDialogKeepsItsSettingsAndWritesTheFile() {
    TestEnvironment env;
    std::vector<AddressRecord> addresses = berlinAddresses();
    addresses[0].Tag = 1; // Meier
    addresses[3].Tag = 1; // Lang
    // Byte F6 must reach the file unchanged, which shows that switching the conversion off in the
    // dialog takes effect.
    addresses[3].Ort = "K\xF6ln";
    prepare(env, addresses);
    using namespace SettingsFile;
    // Stored before the dialog opens, which has to show these values. Path, conversion and fields
    // are then changed in the dialog, while the separator and the restriction to marked addresses
    // stay as set here.
    WriteString("STEUERDATEIEN", "DATEINAME", env.root + "ALT.TXT");
    WriteInt("STEUERDATEIEN", "BEGRENZUNG", 2);
    WriteInt("STEUERDATEIEN", "MARKIERTE", 1);
    WriteInt("STEUERDATEIEN", "ASCII", 1);
    WriteInt("STEUERDATEIEN", "FELDZAHL", 2);
    WriteString("STEUERDATEIEN", "FELD1", "NAME1");
    WriteString("STEUERDATEIEN", "FELD2", "ORT");
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    const std::string path = env.root + "Briefe.txt";
    // Held ready for the file chooser that button 692 opens in the script.
    env.ui.ChooseNextFile(path);

    int runs = 0;
    ScopedDialogScript script([&](QDialog& dialog) {
        ++runs;
        // The dialog must reflect the stored settings before anything is touched. Of the 23 fields
        // for mail merge, the two already chosen are missing from the offered list, which leaves
        // 21.
        if (dialog.windowTitle() != QStringLiteral("Serienbrief - Steuerdatei erstellen") ||
            !findControl<QRadioButton>(dialog, 120)->isChecked() ||
            !findControl<QRadioButton>(dialog, 113)->isChecked() || !findControl<QCheckBox>(dialog, 135)->isChecked() ||
            findControl<QCheckBox>(dialog, 136)->isChecked() ||
            entries(*findControl<QListWidget>(dialog, 107)) != QStringList{"NAME1", "ORT"} ||
            findControl<QListWidget>(dialog, 106)->count() != 21 ||
            findControl<QLineEdit>(dialog, 101)->text() != QString::fromStdString(env.root + "ALT.TXT"))
            return int(QDialog::Rejected);
        findControl<QPushButton>(dialog, 692)->click();
        auto* offered = findControl<QListWidget>(dialog, 106);
        offered->setCurrentItem(offered->findItems(QStringLiteral("PLZ"), Qt::MatchExactly).first());
        // Moves PLZ behind NAME1 and ORT; the order of the chosen fields is the order of the
        // columns.
        findControl<QPushButton>(dialog, 561)->click();
        // Check box 135 is the conversion: it was on through ASCII=1 and is stored as 0
        // afterwards.
        findControl<QCheckBox>(dialog, 135)->setChecked(false);
        dialog.adjustSize();
        dialog.grab().save(picturePath("SERIENBRIEFDLG"));
        findControl<QPushButton>(dialog, 1)->click();
        return dialog.result();
    });
    started.frame.commandAction(Command::MailMerge)->trigger();
    QCOMPARE(runs, 1);
    // In the table's order (here by number), only the marked, without conversion.
    QCOMPARE(QByteArray::fromStdString(ReadBytes(path)),
             QByteArray("NAME1;ORT;PLZ\r\nMeier;berlin;12345\r\nLang;K\xF6ln;12345\r\n"));
    // Success says where the file is and how many addresses it holds.
    QCOMPARE(env.messageTexts(), std::vector<std::string>{"Die Steuerdatei " + path + " ist erstellt: 2 Adressen."});
    QCOMPARE(env.ui.Messages()[0].icon, MessageIcon::Information);
    // QCOMPARE wants the same type on both sides, hence the cast. The fallback values, 0 here and
    // 9 for ASCII, differ from the expected ones, so a missing key cannot pass for a stored one.
    QCOMPARE(ReadInt("STEUERDATEIEN", "FELDZAHL", 0), std::int16_t(3));
    QCOMPARE(QString::fromStdString(ReadString("STEUERDATEIEN", "FELD3", "", 40)), QStringLiteral("PLZ"));
    QCOMPARE(ReadInt("STEUERDATEIEN", "ASCII", 9), std::int16_t(0));
    QCOMPARE(QString::fromStdString(ReadString("STEUERDATEIEN", "DATEINAME", "", 251)), QString::fromStdString(path));

    // Cancelled: neither settings nor file change.
    ScopedDialogScript cancel([](QDialog& dialog) {
        findControl<QRadioButton>(dialog, 104)->setChecked(true);
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    started.frame.sendCommand(Command::MailMerge);
    // Still 2, although another radio button was chosen before cancelling.
    QCOMPARE(ReadInt("STEUERDATEIEN", "BEGRENZUNG", 0), std::int16_t(2));
}

void ExchangeDialogsTest::importWarnsThenAppendsWithFreshNumbers() {
    TestEnvironment env;
    // Number 2 is taken from the start, so the import has to number around it: the first new
    // address gets 1 and the second 3.
    prepare(env, {ListAddress(2, "Vorher")});
    const std::string base = env.root + "ALTDATEN";
    CreateTable(base, {"NACHNAME", "WOHNORT"}, {"A30", "A20"});
    {
        // The inner block ends the life of this table object before the import opens the same
        // file.
        DbfTable source(base);
        source.Open();
        // Bytes 81 and 94 are ü and ö in DOS code page 850. After the import they must read FC and
        // F6.
        for (const char* name : {"M\x81ller", "Schulz"}) {
            source.ClearBuffer();
            source.SetFieldString(1, name);
            source.SetFieldString(2, "K\x94ln");
            source.Append();
        }
    }
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    TestChild* list = started.child(ChildKind::AddressList);
    list->commands.clear();

    // The warning first: "Nein" stops.
    int runs = 0;
    // Does nothing but count, so runs staying 0 proves that no dialog opened after "Nein".
    ScopedDialogScript none([&](QDialog& dialog) {
        ++runs;
        return dialog.result();
    });
    env.ui.AnswerNext(MessageAnswer::No);
    started.frame.commandAction(Command::Import)->trigger();
    QCOMPARE(runs, 0);
    const MessageRequest warning = env.ui.Messages().back();
    QCOMPARE(QString::fromStdString(warning.text),
             QStringLiteral("Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?"));
    QCOMPARE(QString::fromStdString(warning.caption), QStringLiteral("Warnung!"));
    QVERIFY(warning.icon == MessageIcon::Stop);
    QVERIFY(warning.buttons == MessageButtons::YesNo);

    env.ui.AnswerNext(MessageAnswer::Yes);
    // Two replies are queued: "Yes" for the warning, and this file for the chooser behind button
    // 682.
    env.ui.ChooseNextFile(base + ".DBF");
    ScopedDialogScript script([&](QDialog& dialog) {
        ++runs;
        auto* start = findControl<QPushButton>(dialog, 683);
        auto* lines = findControl<QListWidget>(dialog, 55);
        auto* sources = findControl<QComboBox>(dialog, 79);
        // Importing cannot start before a source table is chosen, so the start button is still
        // disabled here.
        if (dialog.windowTitle() != QStringLiteral("Adressenimport") || start->isEnabled() || lines->count() != 24 ||
            !findControl<ProgressBar>(dialog, 600))
            return int(QDialog::Rejected);
        // Opening the source enables the start button and fills the combo box with its two
        // columns.
        findControl<QPushButton>(dialog, 682)->click();
        if (!start->isEnabled() || sources->count() != 2 || sources->currentText() != QStringLiteral("NACHNAME"))
            return int(QDialog::Rejected);
        lines->setCurrentRow(4); // NAME1
        if (findControl<QLineEdit>(dialog, 105)->text() != QStringLiteral("NAME1"))
            return int(QDialog::Rejected);
        // Ties the current source column to the selected line. NACHNAME is current after opening,
        // so only the line had to be chosen; for ORT the column is switched as well.
        findControl<QPushButton>(dialog, 561)->click();
        lines->setCurrentRow(10); // ORT
        sources->setCurrentIndex(1);
        findControl<QPushButton>(dialog, 561)->click();
        if (lines->item(4)->text() != QStringLiteral("NAME1                         NACHNAME") ||
            lines->item(10)->text() != QStringLiteral("ORT                           WOHNORT"))
            return int(QDialog::Rejected);
        // Requests the conversion from the DOS character set, which the closing message then
        // names.
        findControl<QCheckBox>(dialog, 750)->setChecked(true);
        dialog.adjustSize();
        dialog.grab().save(picturePath("IMPORTDLG"));
        start->click();
        return dialog.result();
    });
    started.frame.sendCommand(Command::Import);
    QCOMPARE(runs, 1);
    const MessageRequest done = env.ui.Messages().back();
    QCOMPARE(QString::fromStdString(done.text), QStringLiteral("Import beendet!\r\n\r\n2 Adressen importiert.\r\n"
                                                               "Zeichensatz der Quelltabelle: DOS 850 (Option ASCII)"));
    QCOMPARE(QString::fromStdString(done.caption), QStringLiteral("Nachricht!"));
    QVERIFY(done.icon == MessageIcon::Information);
    AddressTable& table = *addressTable();
    // One address from before plus the two imported ones, appended behind it as records 2 and 3.
    QCOMPARE(table.RecordCount(), 3);
    // Pairs of number and name for records 2 and 3, hence the index i - 2 below.
    const std::vector<std::pair<std::int32_t, std::string>> expected = {{1, "M\xFCller"}, {3, "Schulz"}};
    for (std::int32_t i = 2; i <= 3; ++i) {
        QVERIFY(table.GoToRecord(i));
        QCOMPARE(table.FieldLong(1), expected[std::size_t(i - 2)].first);
        // Field numbers are not the rows of the dialog's list: NAME1 is row 4 there but field 6
        // here, and ORT is row 10 but field 12.
        QCOMPARE(table.FieldText(6), expected[std::size_t(i - 2)].second);
        QCOMPARE(table.FieldText(12), std::string("K\xF6ln"));
    }
    // One reread for the whole import, not one for each address.
    QCOMPARE(std::count(list->commands.begin(), list->commands.end(), Command::RereadRecords), 1);
}

// Supplies main with the Qt application object the widgets need. As the class is defined in a
// source file, its generated moc code has to be included below it.
QTEST_MAIN(ExchangeDialogsTest)
#include "ExchangeDialogsTest.moc"
