// The printing commands in the running program: the frame's menu reaches the
// printer and the address list printout, which prints the open address
// table in its order through the "PDF-Datei" printer.

#include "app/Features.h"
#include "database/DataFiles.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "printing/ListLayout.h"
#include "printing/Printer.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/printing/PdfInspection.h"
#include "tests/support/AddressTables.h"
#include "widgets/ControlId.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The three tables, ADRESSEN holding the addresses.
void seed(TestEnvironment& env, const std::vector<AddressRecord>& addresses) {
    env.createDatabase();
    for (const char* extension : {".DBF", ".DBT"})
        std::filesystem::remove(env.dataDir + AddressTableName + extension);
    writeAddressTable(env.dataDir, addresses);
}

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseDatabase(); }
    void theMenuReachesThePrinter();
    void listPrintingFromTheMenu();
};

void PrintCommandsTest::theMenuReachesThePrinter() {
    StartedFrame started({.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    for (int command : {Command::SelectPrinter, Command::SetupPrinter, Command::ListSetup, Command::PrintAddressList})
        QVERIFY2(frame.commandAction(command)->isEnabled(), qPrintable(QString::number(command)));
    QVERIFY(Printer::instance());
    QCOMPARE(Printer::instance()->parent(), &frame);
    QStringList shown;
    ScopedDialogScript script([&](QDialog& dialog) {
        shown << dialog.objectName();
        findControl<QPushButton>(dialog, 2)->click();
        return dialog.result();
    });
    frame.commandAction(Command::SelectPrinter)->trigger();
    frame.commandAction(Command::ListSetup)->trigger();
    QCOMPARE(shown, (QStringList{"PISELECT", "LISTSETUPDLG"}));
}

void PrintCommandsTest::listPrintingFromTheMenu() {
    TestEnvironment env;
    AddressRecord marked = listAddress(2, "Zweiter");
    marked.Tag = 1;
    seed(env, {listAddress(3, "Cecilie"), marked, listAddress(1, "Anton")});
    ListLayout layout = ReadListLayout();
    layout.columns = {{"Name", 6, 60}};
    WriteListLayout(layout);
    SettingsFile::writeInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    StartedFrame started(env, {.testChildren = false, .registerWindows = RegisterFeatures});
    MainFrame& frame = started.frame;
    const std::string file = env.root + "/adressen.pdf";
    for (int choice : {101, 102}) {
        env.ui.chooseNextFile(file);
        ScopedDialogScript script([&](QDialog& dialog) {
            findControl<QRadioButton>(dialog, choice)->setChecked(true);
            findControl<QPushButton>(dialog, 1)->click();
            return dialog.result();
        });
        frame.commandAction(Command::PrintAddressList)->trigger();
        QCOMPARE(pdfInfo(file, "Title"), std::string("Adressenliste - Seite 1"));
        // In the list's order (by NAME1), all or only the marked.
        QCOMPARE(readPdfText(file).pageText(0),
                 std::string(choice == 101 ? "Name Anton Cecilie Zweiter" : "Name Zweiter"));
    }
    QVERIFY(env.ui.messages().empty());
}

QTEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
