// orvita-cli print-list and print-envelope, the built program on real data
// directories and settings, compared page by page (pdftotext -bbox) with what
// the program's own printouts put on paper from the same files: the list in
// the program's order (the table sorted through its index), the envelope as
// its dialog prints it. The command writes no index into the directory and
// prints beside a running program.

#include "database/DataDirectoryLock.h"
#include "printing/AddressListPrint.h"
#include "printing/EnvelopeLayout.h"
#include "printing/PdfFileJob.h"
#include "tests/printing/PdfInspection.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace orvita;
using namespace orvita::testing;

namespace {

struct CliRun {
    int status = -1;
    std::string out, err;
};

// The settings of env reach the program through XDG_CONFIG_HOME.
CliRun cli(TestEnvironment& env, const std::string& arguments) {
    const std::string xdg = env.root + "xdg";
    if (!std::filesystem::exists(xdg + "/orvita")) {
        std::filesystem::create_directories(xdg);
        std::filesystem::create_directory_symlink(env.configDir, xdg + "/orvita");
    }
    const std::string errFile = env.root + "stderr.txt";
    const CommandResult r =
        RunCommand("XDG_CONFIG_HOME='" + xdg + "' " + ORVITA_CLI + " " + arguments + " 2>'" + errFile + "'");
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    return {r.status, r.output, err.str()};
}

// Same words at the same places (to a hundredth of a point).
bool samePages(const std::string& a, const std::string& b) {
    const PdfText left = readPdfText(a);
    const PdfText right = readPdfText(b);
    if (!left.read || !right.read || left.pages.size() != right.pages.size())
        return false;
    for (std::size_t p = 0; p < left.pages.size(); ++p) {
        const auto& l = left.pages[p].words;
        const auto& r = right.pages[p].words;
        if (l.size() != r.size())
            return false;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].text != r[i].text || std::abs(l[i].xMin - r[i].xMin) > 0.01 ||
                std::abs(l[i].yMin - r[i].yMin) > 0.01)
                return false;
    }
    return true;
}

bool hasIndexFile(const std::string& directory) {
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".NDX")
            return true;
    return false;
}

std::vector<AddressRecord> fixture() {
    std::vector<AddressRecord> addresses = {
        listAddress(5, "Zander", "", "80331", "M\xFCnchen"),
        listAddress(2, "\xC4rztehaus", "", "10115", "Berlin"),
        listAddress(9, "meier", "", "50667", "K\xF6ln"),
        listAddress(1, "Meier", "", "10115", "Berlin"),
        listAddress(3, "Abel", "", "", "Ulm"),
        listAddress(7, "Meier", "", "04109", "Leipzig"),
    };
    addresses[1].Tag = addresses[3].Tag = 1;
    return addresses;
}

} // namespace

class CliPrintTest : public QObject {
    Q_OBJECT
private slots:
    void listAsTheProgramPrintsIt_data();
    void listAsTheProgramPrintsIt();
    void envelopeAsTheProgramPrintsIt();
    void refusedAndFailedCalls_data();
    void refusedAndFailedCalls();
    void printsBesideTheRunningProgram();
};

void CliPrintTest::listAsTheProgramPrintsIt_data() {
    QTest::addColumn<int>("sortField");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("count"); // 0: the small fixture
    QTest::addColumn<int>("files");
    QTest::newRow("by NAME1, names equal but for letter case") << 6 << false << 0 << 1;
    QTest::newRow("by PLZ, the empty one first") << 11 << false << 0 << 1;
    QTest::newRow("by NUMMER, a number") << 1 << false << 0 << 1;
    QTest::newRow("only the marked") << 6 << true << 0 << 1;
    QTest::newRow("three pages, three files") << 6 << false << 200 << 3;
}

void CliPrintTest::listAsTheProgramPrintsIt() {
    QFETCH(int, sortField);
    QFETCH(bool, marked);
    QFETCH(int, count);
    QFETCH(int, files);
    TestEnvironment env;
    const std::vector<AddressRecord> addresses = count ? numberedAddresses(count) : fixture();
    writeAddressTable(env.dataDir, addresses);
    ListLayout layout = ReadListLayout();
    layout.title = layout.frame = layout.lines = layout.pageNumbers = true;
    layout.titleText = "Kunden";
    layout.columns = {{"Nr.", 1, 15}, {"Name", 6, 50}, {"PLZ", 11, 20}, {"Ort", 12, 50}};
    layout.left = layout.top = layout.right = layout.bottom = 10;
    WriteListLayout(layout);
    SettingsFile::writeInt("OPTIONEN", "KUNDENSORTIERUNG", static_cast<std::int16_t>(sortField));

    // The program: the same table in another directory, ordered by its index.
    const std::string programDir = env.root + "program/";
    std::filesystem::create_directories(programDir);
    writeAddressTable(programDir, addresses);
    auto table = openAddressTable(programDir);
    table->SetOrder(sortField);
    PdfFileJob job(env.root + "program.pdf", [](const SpoolMessage&) {});
    printAddressList(job, *table, !marked);
    QCOMPARE(static_cast<int>(job.files().size()), files);

    const CliRun run =
        cli(env, "print-list '" + env.dataDir + "' '" + env.root + "cli.pdf'" + (marked ? " --marked" : ""));
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    std::string expectedOut;
    for (int n = 1; n <= files; ++n) {
        const std::string name = n == 1 ? "cli.pdf" : "cli-" + std::to_string(n) + ".pdf";
        expectedOut += env.root + name + "\n";
        const std::string& programFile = job.files()[static_cast<std::size_t>(n - 1)];
        QVERIFY2(samePages(env.root + name, programFile),
                 (readPdfText(env.root + name).pageText(0) + " | " + readPdfText(programFile).pageText(0)).c_str());
        QCOMPARE(pdfInfo(env.root + name, "Title"), "Adressenliste - Seite " + std::to_string(n));
    }
    QCOMPARE(run.out, expectedOut);
    // (pdftotext reads the narrow columns one after the other.)
    if (!count && sortField == 6 && !marked)
        QCOMPARE(readPdfText(env.root + "cli.pdf").pageText(0),
                 std::string("Nr. 3 1 7 9 5 2 Name Abel Meier Meier meier Zander \u00c4rztehaus PLZ 10115 04109 50667 "
                             "80331 10115 Kunden Ort Ulm Berlin Leipzig K\u00f6ln M\u00fcnchen Berlin Seite 1"));
    QVERIFY(!hasIndexFile(env.dataDir));
}

void CliPrintTest::envelopeAsTheProgramPrintsIt() {
    TestEnvironment env;
    writeAddressTable(env.dataDir, fixture());
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    EnvelopeFormat format = ReadEnvelopeFormat();
    format.omitSender = 0;
    format.recipientX = 100;
    format.recipientY = 60;
    WriteEnvelopeFormat(format);
    LOGFONT font;
    SettingsFile::readFont(RecipientFontSection, font);
    font.lfHeight = 16;
    SettingsFile::writeFont(RecipientFontSection, font);

    auto table = openAddressTable(env.dataDir);
    PdfFileJob job(env.root + "program.pdf", [](const SpoolMessage&) {});
    printEnvelope(job, ReadEnvelopeContent(*table, 7));
    table.reset();

    const CliRun run = cli(env, "print-envelope '" + env.dataDir + "' 7 '" + env.root + "umschlag.pdf'");
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    QCOMPARE(run.out, env.root + "umschlag.pdf\n");
    QVERIFY(samePages(env.root + "umschlag.pdf", job.files().front()));
    QCOMPARE(pdfInfo(env.root + "umschlag.pdf", "Title"), std::string("Umschlagdruck"));
    QCOMPARE(readPdfText(env.root + "umschlag.pdf").pageText(0),
             std::string("Otto Absender Am Markt 3 12345 Musterstadt Meier 04109 Leipzig"));
}

void CliPrintTest::refusedAndFailedCalls_data() {
    QTest::addColumn<QString>("arguments"); // DIR and OUT stand for the directories
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no address with the number")
        << "print-envelope DIR 42 OUT/u.pdf" << 1 << "Keine Adresse mit der Nummer 42; nichts gedruckt.";
    QTest::newRow("a number that is none") << "print-envelope DIR 4x OUT/u.pdf" << 2
                                           << "Aufruf: orvita-cli print-envelope VERZ NUMMER DATEI.pdf (NUMMER eine "
                                              "Zahl \u00fcber 0)";
    QTest::newRow("a fourth argument to the list")
        << "print-list DIR OUT/l.pdf --alle" << 2 << "Aufruf: orvita-cli print-list VERZ DATEI.pdf [--marked]";
    QTest::newRow("a directory without addresses")
        << "print-list OUT OUT/l.pdf" << 1 << "Tabelle OUT/ADRESSEN nicht gefunden";
    QTest::newRow("a file that cannot be written")
        << "print-list DIR OUT/fehlt/l.pdf" << 1 << "Druckvorgang abgebrochen!";
}

void CliPrintTest::refusedAndFailedCalls() {
    QFETCH(QString, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestEnvironment env;
    writeAddressTable(env.dataDir, fixture());
    const std::string out = env.root + "out";
    std::filesystem::create_directories(out);
    const auto expand = [&](QString text) {
        text.replace("DIR", QString::fromStdString(env.dataDir)).replace("OUT", QString::fromStdString(out));
        return text.toStdString();
    };
    const CliRun run = cli(env, expand(arguments));
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, std::string());
    QVERIFY2(run.err.find(expand(message)) != std::string::npos, run.err.c_str());
    // Nothing half-written is left.
    for (const auto& entry : std::filesystem::directory_iterator(out))
        QVERIFY2(entry.path().extension() != ".pdf", entry.path().c_str());
}

void CliPrintTest::printsBesideTheRunningProgram() {
    TestEnvironment env;
    writeAddressTable(env.dataDir, fixture());
    WriteRecipientFields({"NAME1"});
    DataDirectoryLock program;
    QCOMPARE(program.Acquire(env.dataDir, LockKind::Exclusive), LockResult::Acquired);
    const CliRun run = cli(env, "print-envelope '" + env.dataDir + "' 5 '" + env.root + "u.pdf'");
    QVERIFY2(run.status == 0, run.err.c_str());
    QVERIFY2(run.err.find("Hinweis: ORVITA") != std::string::npos, run.err.c_str());
    QCOMPARE(readPdfText(env.root + "u.pdf").pageText(0), std::string("Zander"));
}

QTEST_MAIN(CliPrintTest)
#include "CliPrintTest.moc"
