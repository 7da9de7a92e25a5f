// "vCard-Export…" and "vCard-Import…" in the started program, offscreen:
// the menu entries, the question about the marked addresses, the file
// dialogs through the seam, the backup warning, the report with the counts
// and the address windows rereading.

#include "database/PeriodicFile.h"
#include "database/TableSet.h"
#include "exchange/Exchange.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/AddressTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Has to run before StartedFrame is built, so the program opens these rows. The table and its memo
// file go as a pair, then WriteAddressTable writes both anew. The single note belongs to the first
// address; the second has none.
void prepare(TestEnvironment& env, const std::vector<AddressRecord>& addresses) {
    env.createDatabase();
    std::remove((env.dataDir + "ADRESSEN.DBF").c_str());
    std::remove((env.dataDir + "ADRESSEN.DBT").c_str());
    WriteAddressTable(env.dataDir, addresses, {"Notiz von M\xFCller"});
}

// Text is in Windows-1252 bytes, as the table holds it (\xFC is ü); the export tests look for the
// UTF-8 form of the same names.
std::vector<AddressRecord> twoAddresses() {
    std::vector<AddressRecord> list = {ListAddress(1, "M\xFCller", "Hans", "50667", "K\xF6ln"),
                                       ListAddress(2, "Schulz", "Anna", "10115", "Berlin")};
    // Only Schulz is marked, so the two answers to the export's question give different files: two
    // cards for all, one for the marked.
    list[1].Tag = 1;
    return list;
}

// The entries of a popup of the menu bar, as shown.
QStringList menuTexts(MainFrame& frame, const QString& popup) {
    // The comparison includes the & of the mnemonic, so callers pass "&Adressen" as written in the
    // menu. An unknown popup gives an empty list, in which indexOf then finds nothing and returns
    // -1.
    for (QAction* top : frame.menuBar()->actions())
        if (top->text() == popup && top->menu()) {
            QStringList texts;
            for (QAction* a : top->menu()->actions())
                texts.append(a->text());
            return texts;
        }
    return {};
}

} // namespace

// Qt Test runs the private slots as test functions. Each of them builds its own environment and
// frame, so the counts of records and messages start afresh in every one.
class VCardMenuTest : public QObject {
    Q_OBJECT
private slots:
    void entriesStandBesideMailMergeAndImport();
    void exportAsksAboutTheMarkedAndWritesTheFile();
    void importWarnsThenReportsTheCounts();
    void importOffersTheBirthdays();
};

void VCardMenuTest::entriesStandBesideMailMergeAndImport() {
    TestEnvironment env;
    prepare(env, twoAddresses());
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    const QStringList addresses = menuTexts(started.frame, QStringLiteral("&Adressen"));
    const auto merge = addresses.indexOf(QStringLiteral("Serienbr&iefsteuerdatei erstellen"));
    // Needed before the next line: with -1 the position merge + 1 would be 0 and the first entry
    // would be compared. value() gives an empty string past the end, so a missing neighbour fails
    // the comparison without an out-of-range access.
    QVERIFY(merge >= 0);
    QCOMPARE(addresses.value(merge + 1), QStringLiteral("&vCard-Export\u2026"));
    const QStringList options = menuTexts(started.frame, QStringLiteral("&Optionen"));
    const auto import = options.indexOf(QStringLiteral("Adressen Im&port"));
    QVERIFY(import >= 0);
    QCOMPARE(options.value(import + 1), QStringLiteral("&vCard-Import\u2026"));
    for (int command : {Command::VCardExport, Command::VCardImport}) {
        QAction* action = started.frame.commandAction(command);
        QVERIFY(action && action->isEnabled() && !action->statusTip().isEmpty());
    }
}

void VCardMenuTest::exportAsksAboutTheMarkedAndWritesTheFile() {
    TestEnvironment env;
    prepare(env, twoAddresses());
    StartedFrame started(env, {.registerWindows = RegisterExchange});

    // "Nein": all of them; the file gets its extension.
    env.ui.AnswerNext(MessageAnswer::No);
    // Answer and file name are queued before the command is triggered, because the dialogs are
    // answered while trigger() is still running. The name has no extension here; the result is
    // read back as alle.vcf.
    env.ui.ChooseNextFile(env.root + "/alle");
    started.frame.commandAction(Command::VCardExport)->trigger();
    const std::vector<MessageRequest>& asked = env.ui.Messages();
    // Guards the index size() - 2 below: the question is the last but one message and the report
    // the last.
    QVERIFY(asked.size() >= 2);
    QCOMPARE(QString::fromStdString(asked[asked.size() - 2].text),
             QStringLiteral("Nur die markierten Adressen exportieren?"));
    const MessageRequest done = asked.back();
    // rfind with position 0 is a test for the beginning of the text, so whatever the report says
    // after the count is left open.
    QVERIFY2(done.text.rfind("Export beendet!\r\n\r\n2 Adressen als vCard 4.0", 0) == 0, done.text.c_str());
    QCOMPARE(QString::fromStdString(done.caption), QStringLiteral("Nachricht!"));
    QCOMPARE(done.icon, MessageIcon::Information);
    const std::string all = ReadBytes(env.root + "/alle.vcf");
    // The table's single byte \xFC must arrive as the two UTF-8 bytes \xC3\xBC, in the name as
    // well as in the note.
    QVERIFY(all.find("N:M\xC3\xBCller;Hans;;;") != std::string::npos);
    QVERIFY(all.find("NOTE:Notiz von M\xC3\xBCller") != std::string::npos);
    QVERIFY(all.find("N:Schulz;Anna;;;") != std::string::npos);

    // "Ja": only the marked one.
    env.ui.AnswerNext(MessageAnswer::Yes);
    // This name already ends in .vcf and must be kept as it is: a doubled extension would leave
    // nothing to read under this path.
    env.ui.ChooseNextFile(env.root + "/markiert.vcf");
    started.frame.sendCommand(Command::VCardExport);
    const std::string marked = ReadBytes(env.root + "/markiert.vcf");
    QVERIFY(marked.find("N:Schulz;Anna;;;") != std::string::npos);
    // Covers the name and the note at once, since both of the unmarked address's texts contain
    // Müller.
    QVERIFY(marked.find("M\xC3\xBCller") == std::string::npos);

    // Cancelled at the question or at the file dialog: nothing written, nothing said.
    const std::size_t before = env.ui.Messages().size();
    env.ui.AnswerNext(MessageAnswer::Cancel);
    started.frame.sendCommand(Command::VCardExport);
    QCOMPARE(env.ui.Messages().size(), before + 1);
    env.ui.AnswerNext(MessageAnswer::No);
    started.frame.sendCommand(Command::VCardExport); // no file chosen
    QCOMPARE(env.ui.Messages().size(), before + 2);
}

void VCardMenuTest::importOffersTheBirthdays() {
    TestEnvironment env;
    prepare(env, twoAddresses());
    const std::string file = env.root + "/geburtstage.vcf";
    // The birthday is 29 February without a year, and the card has no N, so the appointment's
    // title has to get its name from FN.
    WriteBytes(file, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Eva Neu\r\nBDAY:--0229\r\nEND:VCARD\r\n");
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    // The same file is imported twice: the first round creates the appointment, the second must
    // recognise it and create none.
    for (int round = 0; round < 2; ++round) {
        // The answers are used up in the order in which the boxes appear, so these lines must
        // follow the course of the import: warning, file, report, birthday question. The closing
        // message about the birthdays gets no queued answer.
        env.ui.AnswerNext(MessageAnswer::Yes); // the backup warning
        env.ui.ChooseNextFile(file);
        env.ui.AnswerNext(MessageAnswer::Ok);  // the import's report
        env.ui.AnswerNext(MessageAnswer::Yes); // the birthdays
        started.frame.sendCommand(Command::VCardImport);
    }
    std::vector<std::string> asked;
    // Picks the birthday messages of both rounds out of the whole list. The search minds upper and
    // lower case, so the file name geburtstage.vcf could not match.
    for (const MessageRequest& m : env.ui.Messages())
        if (m.text.find("Geburtstag") != std::string::npos)
            asked.push_back(m.text);
    // Two messages per round, with singular and plural told apart: "1 Geburtstag" first, then "0
    // Geburtstage" with one already there. The literals are split after \xFC because the b and e
    // that follow are hex digits and would be read as part of the escape.
    QCOMPARE(asked, (std::vector<std::string>{"Geburtstage als j\xE4hrliche Termine \xFC"
                                              "bernehmen?",
                                              "1 Geburtstag als j\xE4hrliche Termine \xFC"
                                              "bernommen.",
                                              "Geburtstage als j\xE4hrliche Termine \xFC"
                                              "bernehmen?",
                                              "0 Geburtstage als j\xE4hrliche Termine \xFC"
                                              "bernommen (1 war schon vorhanden)."}));
    QCOMPARE(periodicAppointments().Count(), 1);
    QCOMPARE(periodicAppointments().At(0)->Title.Text(), std::string("Geburtstag Eva Neu"));
    // Saved at once: the file holds it.
    PeriodicCollection stored;
    // Read into a separate collection while the program is still running, so the appointment
    // cannot have reached the file only on closing.
    LoadPeriodicAppointments(env.dataDir + "PERTERM.STM", stored);
    QCOMPARE(stored.Count(), 1);

    // A file without birthdays asks nothing about them.
    WriteBytes(file, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ohne Geburtstag\r\nEND:VCARD\r\n");
    const std::size_t before = env.ui.Messages().size();
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextFile(file);
    started.frame.sendCommand(Command::VCardImport);
    // The two messages are the backup warning and the import's report; a birthday question would
    // be a third.
    QCOMPARE(env.ui.Messages().size(), before + 2);
}

void VCardMenuTest::importWarnsThenReportsTheCounts() {
    TestEnvironment env;
    prepare(env, twoAddresses());
    const std::string file = env.root + "/karten.vcf";
    WriteBytes(file, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neu;Eva;;;\r\nNOTE:Zeile 1\\nZeile 2\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaputt\r\nohne Doppelpunkt\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Halb\r\n");
    StartedFrame started(env, {.registerWindows = RegisterExchange});
    TestChild* list = started.child(ChildKind::AddressList);
    QVERIFY(list);
    // Forgets what the window received during the start, so the count of RereadRecords further
    // down belongs to the imports alone.
    list->commands.clear();

    // With No at the warning the import must stop before the file dialog, for which nothing is
    // queued; the table keeps its two records.
    env.ui.AnswerNext(MessageAnswer::No);
    started.frame.commandAction(Command::VCardImport)->trigger();
    const MessageRequest warning = env.ui.Messages().back();
    QCOMPARE(QString::fromStdString(warning.text),
             QStringLiteral("Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?"));
    QCOMPARE(QString::fromStdString(warning.caption), QStringLiteral("Warnung!"));
    QCOMPARE(addressTable()->RecordCount(), 2);

    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextFile(file);
    started.frame.sendCommand(Command::VCardImport);
    const MessageRequest report = env.ui.Messages().back();
    // Card 2 counts as imported although one of its lines was bad; only card 3, which never ends,
    // counts as unreadable.
    QVERIFY2(report.text.rfind("Import beendet!\r\n\r\n2 Adressen importiert.\r\n1 vCard konnte nicht gelesen", 0) == 0,
             report.text.c_str());
    QVERIFY2(report.text.find("Karte 3 (ab Zeile 11): END:VCARD fehlt") != std::string::npos, report.text.c_str());
    QVERIFY2(
        report.text.find("1 Zeile wurde ausgelassen oder ausgebessert:\r\n  Karte 2, Zeile 9: keine vCard-Zeile") !=
            std::string::npos,
        report.text.c_str());
    QCOMPARE(QString::fromStdString(report.caption), QStringLiteral("Nachricht!"));
    // The lost card changes the icon: the successful export above reports with Information, this
    // import with Stop.
    QVERIFY(report.icon == MessageIcon::Stop);
    AddressTable& table = *addressTable();
    QCOMPARE(table.RecordCount(), 4);
    // Imported cards are appended behind the two existing records, so card 1 is record 3 and takes
    // the next free number, 3. Its escaped line break is stored as CR LF in the memo.
    QVERIFY(table.GoToRecord(3));
    const AddressRecord added = LoadAddress(table);
    QCOMPARE(added.Nummer, 3);
    QCOMPARE(added.Name1, std::string("Neu"));
    QCOMPARE(table.ReadMemo(added.NotizBlock), std::string("Zeile 1\r\nZeile 2"));
    // The card with the unreadable line came in, the line kept in its note.
    QVERIFY(table.GoToRecord(4));
    const AddressRecord repaired = LoadAddress(table);
    QCOMPARE(repaired.Name1, std::string("Kaputt"));
    QCOMPARE(table.ReadMemo(repaired.NotizBlock), std::string("Unlesbare Zeile (vCard): ohne Doppelpunkt"));
    // One message for the whole import, not one per card, and none from the attempt that was
    // refused. The check stands before the next import, which might otherwise disturb the count.
    QCOMPARE(std::count(list->commands.begin(), list->commands.end(), Command::RereadRecords), 1);

    // An empty file: a clear warning, nothing added.
    WriteBytes(env.root + "/leer.vcf", "");
    env.ui.AnswerNext(MessageAnswer::Yes);
    env.ui.ChooseNextFile(env.root + "/leer.vcf");
    started.frame.sendCommand(Command::VCardImport);
    QCOMPARE(QString::fromStdString(env.ui.Messages().back().text),
             QStringLiteral("Die Datei ist leer; es wurde nichts importiert."));
    // Still the 2 original records and the 2 imported ones.
    QCOMPARE(addressTable()->RecordCount(), 4);
}

// Supplies main() with the application object the windows need. The moc file has to be included
// after the class, because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(VCardMenuTest)
#include "VCardMenuTest.moc"
