// orvita-cli print-list, print-envelope, print-day and print-overview, the
// built program on real data directories and settings, compared page by page
// (pdftotext -bbox) with what the program's own printouts put on paper from
// the same files: the list in the program's order (the table sorted through
// its index), the envelope as its dialog prints it, the appointment
// printouts with done and periodic appointments. The command writes no
// index into the directory and prints beside a running program; an
// appointment order it cannot trust is refused.

#include "database/DataDirectoryLock.h"
#include "database/TableSet.h"
#include "printing/AddressListPrint.h"
#include "printing/AppointmentPrint.h"
#include "printing/EnvelopeLayout.h"
#include "printing/LabelSheet.h"
#include "printing/PdfFileJob.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Lets the built command and the printing functions, called directly in this process, print the
// same records with the same settings, and compares the two PDF files word by word. A test writes
// tables and settings through its TestEnvironment, makes the reference file, then runs cli, which
// passes those settings to the child and keeps stdout and stderr apart. The settings have to be
// stored before either side prints, because both read them from there. Sample data is stored in a
// different order from the one expected on paper, so a missing sort shows up.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// The settings of env reach the program through XDG_CONFIG_HOME.
CliRun cli(TestEnvironment& env, const std::string& arguments) {
    // The link makes the child's settings directory and the one this process writes to the same
    // directory, so SettingsFile calls made before a run take effect in it.
    const std::string xdg = env.root + "xdg";
    // A test may call cli several times with one environment; creating the link a second time
    // would throw.
    if (!std::filesystem::exists(xdg + "/orvita")) {
        std::filesystem::create_directories(xdg);
        std::filesystem::create_directory_symlink(env.configDir, xdg + "/orvita");
    }
    // stderr gets its own file because successful runs must print nothing but file names on
    // stdout. The redirection truncates the file, so the text read back belongs to the latest run.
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
    // A file that cannot be read makes the result false, so two failed reads do not pass as equal
    // pages.
    const PdfText left = ReadPdfText(a);
    const PdfText right = ReadPdfText(b);
    if (!left.read || !right.read || left.pages.size() != right.pages.size())
        return false;
    for (std::size_t p = 0; p < left.pages.size(); ++p) {
        const auto& l = left.pages[p].words;
        const auto& r = right.pages[p].words;
        if (l.size() != r.size())
            return false;
        // Words are compared pairwise in the order pdftotext gives them, by text and by left and
        // top edge; right and bottom edges are not compared.
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].text != r[i].text || std::abs(l[i].xMin - r[i].xMin) > 0.01 ||
                std::abs(l[i].yMin - r[i].yMin) > 0.01)
                return false;
    }
    return true;
}

// Looks at the directory itself, not below it, and matches the extension in capitals only.
bool hasIndexFile(const std::string& directory) {
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".NDX")
            return true;
    return false;
}

// Chosen for sorting: three names that differ at most in letter case, one empty postcode, an
// initial umlaut as a single byte, and numbers out of sequence.
std::vector<AddressRecord> fixture() {
    std::vector<AddressRecord> addresses = {
        ListAddress(5, "Zander", "", "80331", "M\xFCnchen"),
        ListAddress(2, "\xC4rztehaus", "", "10115", "Berlin"),
        ListAddress(9, "meier", "", "50667", "K\xF6ln"),
        ListAddress(1, "Meier", "", "10115", "Berlin"),
        ListAddress(3, "Abel", "", "", "Ulm"),
        ListAddress(7, "Meier", "", "04109", "Leipzig"),
    };
    // Marks the addresses numbered 2 and 1. The positions in the list are not the address numbers.
    addresses[1].Tag = addresses[3].Tag = 1;
    return addresses;
}

// TERMINE with its TERMIN.NDX and PERTERM.STM, as the program leaves them:
// from Monday 21 December 2026 to Saturday 2 January 2027.
void seedAppointments(TestEnvironment& env) {
    env.createDatabase();
    QVERIFY(OpenDatabase());
    AppointmentTable& table = *appointmentTable();
    // The order is set before the first append so that the index takes in each record as it is
    // added.
    table.SetOrder(1);
    // The latest appointment is stored first and, on 22 December, 11:00 before 09:00, so a
    // chronological printout has to follow the index.
    AppendAppointment(table, "2701021500", "Neujahrsbesuch");
    AppendAppointment(table, "2612221100", "Erledigtes", StatusDone, "war gut");
    AppendAppointment(table, "2612220900", "Zahnarzt M\xFCller", StatusOpen, "Bohrer\r\nmitbringen");
    AppendAppointment(table, "2612211000", "Wochenbeginn");
    PeriodicAppointment monday = WeeklyAppointment(730, "Montagsrunde", 1);
    // This is the only note falling on 21 December, and the row that prints that day with notes
    // expects it.
    monday.Notes.Set("im Saal");
    periodicAppointments().Insert(monday);
    // Time 0 is midnight and prints as 00:00; it does not mean an appointment without a time.
    periodicAppointments().Insert(DailyAppointment(0, "Mitternacht"));
    CloseDatabase();
}

// The program's printout of the same directory.
std::vector<std::string> programPrintout(const std::string& file, const AppointmentPrintChoice& choice) {
    // Opens the database itself, so it must be closed on entry, and leaves it closed for the
    // command that follows. An empty list means the database could not be opened. Several names
    // come back when the job splits its output into more than one file.
    std::vector<std::string> files;
    if (!OpenDatabase())
        return files;
    appointmentTable()->SetOrder(1);
    PdfFileJob job(file, [](const SpoolMessage&) {});
    printAppointments(job, *appointmentTable(), periodicAppointments(), choice);
    files = job.files();
    CloseDatabase();
    return files;
}

} // namespace

// A slot ending in _data fills the table from which the slot of the same name fetches its values,
// column by column and by name. Each test builds its own TestEnvironment, so no data or settings
// carry over from row to row. A failed QVERIFY or QCOMPARE leaves the slot at once, which later
// lines rely on when they index pages or files.
class CliPrintTest : public QObject {
    Q_OBJECT
private slots:
    void listAsTheProgramPrintsIt_data();
    void listAsTheProgramPrintsIt();
    void envelopeAsTheProgramPrintsIt();
    void markedEnvelopesAndLabelsAsTheProgramPrintsThem();
    void refusedAndFailedCalls_data();
    void refusedAndFailedCalls();
    void printsBesideTheRunningProgram();
    void appointmentsAsTheProgramPrintsThem_data();
    void appointmentsAsTheProgramPrintsThem();
    void appointmentOrderNotTrusted_data();
    void appointmentOrderNotTrusted();
};

void CliPrintTest::listAsTheProgramPrintsIt_data() {
    QTest::addColumn<int>("sortField");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("count"); // 0: the small fixture
    QTest::addColumn<int>("pages");
    // By name the small fixture gives the numbers 3, 1, 7, 9, 5, 2: Abel, Meier twice in stored
    // order, then meier in small letters, Zander, and the umlaut last.
    QTest::newRow("by NAME1, names equal but for letter case") << 6 << false << 0 << 1;
    QTest::newRow("by PLZ, the empty one first") << 11 << false << 0 << 1;
    QTest::newRow("by NUMMER, a number") << 1 << false << 0 << 1;
    QTest::newRow("only the marked") << 6 << true << 0 << 1;
    QTest::newRow("three pages, one file") << 6 << false << 150 << 3;
}

void CliPrintTest::listAsTheProgramPrintsIt() {
    QFETCH(int, sortField);
    QFETCH(bool, marked);
    QFETCH(int, count);
    QFETCH(int, pages);
    TestEnvironment env;
    const std::vector<AddressRecord> addresses = count ? NumberedAddresses(count) : fixture();
    WriteAddressTable(env.dataDir, addresses);
    // Starts from the stored layout and overrides what the test depends on, then stores it again
    // so that the command and printAddressList both read the same figures.
    ListLayout layout = ReadListLayout();
    layout.title = layout.frame = layout.lines = layout.pageNumbers = true;
    layout.titleText = "Kunden";
    // The number after the heading is the table field: 1, 6 and 11 are the same fields the rows
    // sort by.
    layout.columns = {{"Nr.", 1, 15}, {"Name", 6, 50}, {"PLZ", 11, 20}, {"Ort", 12, 50}};
    layout.left = layout.top = layout.right = layout.bottom = 10;
    WriteListLayout(layout);
    // print-list takes no sort argument in these calls; the order reaches it through this setting.
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", static_cast<std::int16_t>(sortField));

    // The program: the same table in another directory, ordered by its index.
    const std::string programDir = env.root + "program/";
    // A directory of its own keeps index files made for the reference apart from env.dataDir,
    // where the last check expects none.
    std::filesystem::create_directories(programDir);
    WriteAddressTable(programDir, addresses);
    auto table = OpenAddressTable(programDir);
    table->SetOrder(sortField);
    PdfFileJob job(env.root + "program.pdf", [](const SpoolMessage&) {});
    // The last argument asks for all addresses, hence the negation.
    printAddressList(job, *table, !marked);
    // Even the row with three pages must end up in a single file.
    QCOMPARE(job.files(), std::vector<std::string>{env.root + "program.pdf"});

    const CliRun run =
        cli(env, "print-list '" + env.dataDir + "' '" + env.root + "cli.pdf'" + (marked ? " --marked" : ""));
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    const std::string written = env.root + "cli.pdf";
    QCOMPARE(run.out, written + "\n");
    QVERIFY2(samePages(written, job.files()[0]),
             (ReadPdfText(written).pageText(0) + " | " + ReadPdfText(job.files()[0]).pageText(0)).c_str());
    QCOMPARE(PdfInfo(written, "Title"), std::string("Adressenliste"));
    QCOMPARE(PdfInfo(written, "Pages"), std::to_string(pages));
    // (pdftotext reads the headings, then the narrow columns one after the other.)
    if (!count && sortField == 6 && !marked)
        QCOMPARE(QString::fromStdString(ReadPdfText(env.root + "cli.pdf").pageText(0)),
                 QString::fromUtf8("Kunden Nr. Name PLZ Ort 3 1 7 9 5 2 Abel Meier Meier meier Zander \u00c4rztehaus "
                                   "10115 04109 50667 80331 10115 Ulm Berlin Leipzig K\u00f6ln M\u00fcnchen Berlin "
                                   "Seite 1"));
    QVERIFY(!hasIndexFile(env.dataDir));
}

void CliPrintTest::envelopeAsTheProgramPrintsIt() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, fixture());
    // The order of the field names is the order on the envelope: address 7 gives "Meier 04109
    // Leipzig" after the sender.
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    EnvelopeFormat format = ReadEnvelopeFormat();
    // Zero leaves the sender on the envelope, so its three lines have to show up in the page text
    // as well.
    format.omitSender = 0;
    format.recipientX = 100;
    format.recipientY = 60;
    WriteEnvelopeFormat(format);
    LOGFONT font;
    // The stored font is read, changed in height only and written back, so the other font fields
    // remain valid for both printouts.
    SettingsFile::ReadFont(RecipientFontSection, font);
    font.lfHeight = 16;
    SettingsFile::WriteFont(RecipientFontSection, font);

    auto table = OpenAddressTable(env.dataDir);
    PdfFileJob job(env.root + "program.pdf", [](const SpoolMessage&) {});
    // 7 is the address number, not the record position; that address is the sixth in the fixture.
    // The command gets the same 7.
    printEnvelope(job, ReadEnvelopeContent(*table, 7));
    // Lets go of the table before the command opens the same directory.
    table.reset();

    const CliRun run = cli(env, "print-envelope '" + env.dataDir + "' 7 '" + env.root + "umschlag.pdf'");
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    QCOMPARE(run.out, env.root + "umschlag.pdf\n");
    QVERIFY(samePages(env.root + "umschlag.pdf", job.files().front()));
    QCOMPARE(PdfInfo(env.root + "umschlag.pdf", "Title"), std::string("Umschlagdruck"));
    QCOMPARE(ReadPdfText(env.root + "umschlag.pdf").pageText(0),
             std::string("Otto Absender Am Markt 3 12345 Musterstadt Meier 04109 Leipzig"));
}

// 27 addresses, 25 marked, in NAME1 order: a 3 x 8 sheet of labels from the
// fourth label takes two pages, and one envelope per marked address.
void CliPrintTest::markedEnvelopesAndLabelsAsTheProgramPrintsThem() {
    TestEnvironment env;
    std::vector<AddressRecord> addresses = NumberedAddresses(27);
    // Stored from 27 down to 1, so the ascending order expected on paper cannot come from the
    // stored sequence.
    std::reverse(addresses.begin(), addresses.end());
    for (AddressRecord& a : addresses) {
        // Numbers 4 and 11 stay unmarked, which leaves 25 of 27.
        a.Tag = a.Nummer == 4 || a.Nummer == 11 ? 0 : 1;
        a.Ort = "Ort";
    }
    WriteAddressTable(env.dataDir, addresses);
    WriteRecipientFields({"NAME1", "ORT"});
    SettingsFile::WriteInt("OPTIONEN", "KUNDENSORTIERUNG", 6);
    // Dereferenced without a check, so the default sheets must include one named 3x8.
    LabelSheet sheet = *FindLabelSheet(DefaultLabelSheets(), "3x8");
    sheet.top = 6; // the stored figures count
    WriteLabelSheet(sheet);

    auto table = OpenAddressTable(env.dataDir);
    table->SetOrder(6);
    // With false, only marked records are listed, in the order set just above.
    const std::vector<std::string> blocks = EnvelopeRecipients(*table, ListedRecords(*table, false));
    QCOMPARE(blocks.size(), std::size_t(25));
    LOGFONT font;
    SettingsFile::ReadFont(LabelFontSection, font);
    PdfFileJob labels(env.root + "program-labels.pdf", [](const SpoolMessage&) {});
    // Starting at label 4 leaves 21 places on the first sheet of 24; the remaining 4 of the 25 go
    // to the second.
    PrintAddressLabels(labels, sheet, 4, blocks, font);
    PdfFileJob envelopes(env.root + "program-envelopes.pdf", [](const SpoolMessage&) {});
    PrintEnvelopes(envelopes, ReadEnvelopeContent(*table, 0), blocks);
    table.reset();

    // The sheet name is passed with a capital X to show that letter case does not matter.
    CliRun run = cli(env, "print-labels '" + env.dataDir + "' '" + env.root +
                              "etiketten.pdf' --marked --sheet 3X8 "
                              "--first 4");
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    QCOMPARE(run.out, env.root + "etiketten.pdf\n");
    QCOMPARE(PdfInfo(env.root + "etiketten.pdf", "Pages"), std::string("2"));
    QVERIFY(samePages(env.root + "etiketten.pdf", labels.files().front()));
    // The first sheet takes the marked numbers up to 23, which leaves 24 to 27. Each label holds
    // three words, such as "Name 24 Ort", so the second page has 4 x 3 = 12.
    const PdfText text = ReadPdfText(env.root + "etiketten.pdf");
    // The last four on the second sheet (pdftotext reads them column by column).
    QCOMPARE(text.pages[1].words.size(), std::size_t(12));
    for (const char* number : {"24", "25", "26", "27"})
        QVERIFY2(text.find(1, number), number);
    QVERIFY(text.pageText(0).find("Name 04") == std::string::npos);

    run = cli(env, "print-envelope '" + env.dataDir + "' '" + env.root + "umschlaege.pdf' --marked");
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(PdfInfo(env.root + "umschlaege.pdf", "Pages"), std::string("25"));
    QVERIFY(samePages(env.root + "umschlaege.pdf", envelopes.files().front()));
    // Pages count from zero: index 24 is the last of the 25 envelopes and belongs to the highest
    // number.
    QCOMPARE(ReadPdfText(env.root + "umschlaege.pdf").pageText(24), std::string("Name 27 Ort"));

    // Without --marked every address gets a label: three sheets.
    run = cli(env, "print-labels '" + env.dataDir + "' '" + env.root + "alle.pdf' --first 4");
    QVERIFY2(run.status == 0, run.err.c_str());
    // With the three skipped places, 27 labels reach up to place 30, which is more than one sheet
    // of 24 and less than two, hence two pages.
    QCOMPARE(PdfInfo(env.root + "alle.pdf", "Pages"), std::string("2"));
    QVERIFY(ReadPdfText(env.root + "alle.pdf").pageText(0).find("Name 04") != std::string::npos);

    // A recipient stored below the envelope's edge prints nothing, saying why.
    SettingsFile::WriteInt(EnvelopeSection, "EMPFY", 145);
    // Each string begins with the quote that closes the directory argument, which the call below
    // leaves open. The position of 145 mm lies beyond the envelope's height of 110 mm for the
    // marked addresses and for the single one alike.
    for (const std::string& arguments :
         {std::string("' '") + env.root + "u.pdf' --marked", std::string("' 7 '") + env.root + "u.pdf'"}) {
        run = cli(env, "print-envelope '" + env.dataDir + arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.find("Die Empf\xC3\xA4ngeradresse soll bei X 25 mm, Y 145 mm beginnen, der Umschlag ist aber "
                              "nur 220 \xC3\x97 110 mm gro\xC3\x9F.") != std::string::npos,
                 run.err.c_str());
        QVERIFY(!std::filesystem::exists(env.root + "u.pdf"));
    }
}

// Status 1 marks a well-formed call that could not print, status 2 a call whose arguments are
// wrong.
void CliPrintTest::refusedAndFailedCalls_data() {
    QTest::addColumn<QString>("arguments"); // DIR and OUT stand for the directories
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no address with the number")
        << "print-envelope DIR 42 OUT/u.pdf" << 1 << "Keine Adresse mit der Nummer 42; nichts gedruckt.";
    QTest::newRow("an envelope with nothing on it")
        << "print-envelope DIR 1 OUT/u.pdf" << 1
        << "Auf dem Umschlag steht nichts: keine Empf\u00e4ngeradresse und kein Absender. Es wird nichts gedruckt.";
    QTest::newRow("a number that is none")
        << "print-envelope DIR 4x OUT/u.pdf" << 2
        << "Aufruf: orvita-cli print-envelope VERZ NUMMER DATEI.pdf | print-envelope VERZ DATEI.pdf --marked (NUMMER "
           "eine Zahl \u00fcber 0)";
    // The fixture does have marked addresses; the refusal comes from the empty choice of recipient
    // fields made in the test.
    QTest::newRow("marked envelopes with nothing to address")
        << "print-envelope DIR OUT/u.pdf --marked" << 1
        << "Die markierten Adressen ergeben keine Anschrift: Die gew\u00e4hlten Felder sind bei allen leer.";
    QTest::newRow("labels with nothing to address")
        << "print-labels DIR OUT/e.pdf --marked" << 1
        << "Die markierten Adressen ergeben keine Anschrift: Die gew\u00e4hlten Felder sind bei allen leer.";
    QTest::newRow("a sheet that does not exist")
        << "print-labels DIR OUT/e.pdf --sheet 4x12" << 2
        << "Keinen Etikettenbogen 4x12 gibt es; es gibt 3x8, 2x7, 3x7. Aufruf: orvita-cli print-labels VERZ DATEI.pdf "
           "[--marked] [--sheet NAME] [--first N]";
    // A 2x7 sheet has 14 labels, so 15 is the first number out of range.
    QTest::newRow("a first label beyond the sheet") << "print-labels DIR OUT/e.pdf --sheet 2x7 --first 15" << 2
                                                    << "Das erste freie Etikett muss zwischen 1 und 14 liegen.";
    QTest::newRow("an option labels do not know")
        << "print-labels DIR OUT/e.pdf --alle" << 2 << "Unbekannte Angabe --alle.";
    QTest::newRow("a fourth argument to the list")
        << "print-list DIR OUT/l.pdf --alle" << 2 << "Aufruf: orvita-cli print-list VERZ DATEI.pdf [--marked]";
    // Here the empty output directory stands in as the data directory: it exists but holds no
    // table.
    QTest::newRow("a directory without addresses")
        << "print-list OUT OUT/l.pdf" << 1 << "Tabelle OUT/ADRESSEN nicht gefunden";
    // The file and the reason are named.
    QTest::newRow("a file in a missing directory")
        << "print-list DIR OUT/fehlt/l.pdf" << 1
        << "Die PDF-Datei OUT/fehlt/l.pdf l\u00e4sst sich nicht schreiben: Datei oder Verzeichnis nicht gefunden";
    QTest::newRow("a directory") << "print-list DIR OUT" << 1
                                 << "Die PDF-Datei OUT l\u00e4sst sich nicht schreiben: ist ein Verzeichnis";
}

void CliPrintTest::refusedAndFailedCalls() {
    QFETCH(QString, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestEnvironment env;
    WriteAddressTable(env.dataDir, fixture());
    // No recipient fields chosen and the sender left out: an envelope with
    // nothing on it.
    WriteRecipientFields({});
    const std::string out = env.root + "out";
    std::filesystem::create_directories(out);
    // The expected message is expanded like the arguments, because some messages name the path.
    // The parameter is a copy, so the fetched text stays as it was.
    const auto expand = [&](QString text) {
        text.replace("DIR", QString::fromStdString(env.dataDir)).replace("OUT", QString::fromStdString(out));
        return text.toStdString();
    };
    const CliRun run = cli(env, expand(arguments));
    QCOMPARE(run.status, status);
    // stdout carries the names of written files, so a refused call must leave it empty.
    QCOMPARE(run.out, std::string());
    QVERIFY2(run.err.find(expand(message)) != std::string::npos, run.err.c_str());
    // Nothing half-written is left.
    for (const auto& entry : std::filesystem::directory_iterator(out))
        QVERIFY2(entry.path().extension() != ".pdf", entry.path().c_str());
}

void CliPrintTest::printsBesideTheRunningProgram() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, fixture());
    WriteRecipientFields({"NAME1"});
    // The lock object has to outlive the command; its exclusive lock plays the part of the running
    // program.
    DataDirectoryLock program;
    QCOMPARE(program.Acquire(env.dataDir, LockKind::Exclusive), LockResult::Acquired);
    const CliRun run = cli(env, "print-envelope '" + env.dataDir + "' 5 '" + env.root + "u.pdf'");
    QVERIFY2(run.status == 0, run.err.c_str());
    // The held directory causes just a notice on stderr, while status and printout are those of a
    // normal run.
    QVERIFY2(run.err.find("Hinweis: ORVITA") != std::string::npos, run.err.c_str());
    QCOMPARE(ReadPdfText(env.root + "u.pdf").pageText(0), std::string("Zander"));
}

// first, last, mode and notes drive the reference printout, while arguments say the same to the
// command, so a changed row needs both sides changed. Note that print-day takes the date before
// the file and print-overview the dates after it.
void CliPrintTest::appointmentsAsTheProgramPrintsThem_data() {
    QTest::addColumn<QString>("arguments"); // DIR and OUT stand for the directory and the file
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QString>("page"); // page 1's words (pdftotext reads the notes column last)
    QTest::newRow("a day") << "print-day DIR 22.12.2026 OUT" << 0 << QDate(2026, 12, 22) << QDate(2026, 12, 22) << false
                           << QString::fromUtf8("Termine - Dienstag 22.12.2026 00:00 Mitternacht 09:00 Zahnarzt "
                                                "Müller 11:00 Erledigtes");
    QTest::newRow("a day with notes")
        << "print-day DIR 21.12.2026 OUT --notes" << 0 << QDate(2026, 12, 21) << QDate(2026, 12, 21) << true
        << "Termine - Montag 21.12.2026 00:00 Mitternacht 07:30 Montagsrunde 10:00 Wochenbeginn im Saal";
    // 1 January 2027 is a Friday, so the Monday entry is absent and only the daily one joins the
    // visit on the 2nd.
    QTest::newRow("an overview of two days")
        << "print-overview DIR OUT 1.1.2027 2.1.2027" << 1 << QDate(2027, 1, 1) << QDate(2027, 1, 2) << false
        << QString::fromUtf8("Terminübersicht - Fr, 1.1.2027 bis Sa, 2.1.2027 01.01.2027 00:00 Mitternacht "
                             "02.01.2027 00:00 Mitternacht 02.01.2027 15:00 Neujahrsbesuch Seite 1");
    // Without dates the command has to find the range itself; the two dates here are those of the
    // earliest and latest seeded appointments. The empty page text skips the comparison of words
    // with a fixed string.
    QTest::newRow("an overview from the first appointment to the last")
        << "print-overview DIR OUT" << 1 << QDate(2026, 12, 21) << QDate(2027, 1, 2) << false << QString();
}

void CliPrintTest::appointmentsAsTheProgramPrintsThem() {
    QFETCH(QString, arguments);
    QFETCH(int, mode);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, notes);
    QFETCH(QString, page);
    TestEnvironment env;
    seedAppointments(env);
    AppointmentPrintChoice choice;
    choice.mode = static_cast<std::int16_t>(mode);
    choice.firstDay = DateToDayNumber(first.day(), first.month(), first.year());
    choice.lastDay = DateToDayNumber(last.day(), last.month(), last.year());
    // Done and periodic appointments are always asked for here, since the command is expected to
    // print them without an option.
    choice.withDone = choice.withPeriodic = true;
    choice.withNotes = notes;
    const std::vector<std::string> program = programPrintout(env.root + "program.pdf", choice);
    QVERIFY(!program.empty());

    const std::string out = env.root + "cli.pdf";
    // The replacements bring their own quotes because the finished text goes to the shell.
    arguments.replace("DIR", "'" + QString::fromStdString(env.dataDir) + "'")
        .replace("OUT", "'" + QString::fromStdString(out) + "'");
    // Records name and size of each file. The list is sorted because a directory iterator promises
    // no order.
    const auto filesOf = [](const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path().filename().string() + ":" + std::to_string(entry.file_size()));
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken after programPrintout has opened and closed the database, so changes made by that do
    // not count against the command.
    const std::vector<std::string> before = filesOf(env.dataDir);
    const CliRun run = cli(env, arguments.toStdString());
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(run.err, std::string());
    std::string expectedOut;
    for (std::size_t n = 1; n <= program.size(); ++n) {
        // The first file has the requested name and later ones get a number before the extension:
        // cli.pdf, cli-2.pdf, cli-3.pdf. The command must print these names one per line in the
        // same order.
        const std::string name = n == 1 ? out : env.root + "cli-" + std::to_string(n) + ".pdf";
        expectedOut += name + "\n";
        QVERIFY2(samePages(name, program[n - 1]),
                 (ReadPdfText(name).pageText(0) + " | " + ReadPdfText(program[n - 1]).pageText(0)).c_str());
        QCOMPARE(PdfInfo(name, "Title"), PdfInfo(program[n - 1], "Title"));
    }
    QCOMPARE(run.out, expectedOut);
    if (!page.isEmpty())
        QCOMPARE(QString::fromStdString(ReadPdfText(out).pageText(0)), page);
    // Nothing written into the data directory.
    QCOMPARE(filesOf(env.dataDir), before);
}

// The first three rows leave the data intact and are refused for their arguments with status 2.
// The last two have valid arguments and fail with status 1 because of the index.
void CliPrintTest::appointmentOrderNotTrusted_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("damage"); // "", "no index", "index behind"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("a date that is none") << "print-day DIR 32.12.2026 OUT"
                                         << "" << 2 << QString::fromUtf8("Das Datum \"32.12.2026\" ist ungültig");
    QTest::newRow("one date for the overview")
        << "print-overview DIR OUT 1.1.2027"
        << "" << 2 << "Aufruf: orvita-cli print-overview VERZ DATEI.pdf [TT.MM.JJJJ TT.MM.JJJJ]";
    QTest::newRow("notes asked for wrongly")
        << "print-day DIR 22.12.2026 OUT --notizen"
        << "" << 2 << "Aufruf: orvita-cli print-day VERZ TT.MM.JJJJ DATEI.pdf [--notes]";
    QTest::newRow("no TERMIN.NDX") << "print-day DIR 22.12.2026 OUT"
                                   << "no index" << 1 << "Der Index TERMIN.NDX fehlt";
    QTest::newRow("TERMIN.NDX behind the table")
        << "print-overview DIR OUT"
        << "index behind" << 1 << "Der Index TERMIN.NDX passt nicht zur Tabelle";
}

void CliPrintTest::appointmentOrderNotTrusted() {
    QFETCH(QString, arguments);
    QFETCH(QString, damage);
    QFETCH(int, status);
    QFETCH(QString, message);
    TestEnvironment env;
    seedAppointments(env);
    if (damage == "no index") {
        for (const auto& entry : std::filesystem::directory_iterator(env.dataDir))
            if (entry.path().extension() == ".NDX")
                std::filesystem::remove(entry.path());
    } else if (damage == "index behind") {
        // Another program adds a record without the index.
        AppointmentTable table(env.dataDir + "TERMINE");
        // No order is set on this table, unlike in seedAppointments, so the append does not reach
        // TERMIN.NDX. The table object ends with this branch, before the command runs.
        QVERIFY(table.Open());
        AppendAppointment(table, "2612231200", "Ohne Index");
    }
    const std::string out = env.root + "cli.pdf";
    arguments.replace("DIR", "'" + QString::fromStdString(env.dataDir) + "'")
        .replace("OUT", "'" + QString::fromStdString(out) + "'");
    const CliRun run = cli(env, arguments.toStdString());
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, std::string());
    QVERIFY2(run.err.find(message.toStdString()) != std::string::npos, run.err.c_str());
    // The refusal has to come before any output file is created.
    QVERIFY(!std::filesystem::exists(out));
}

// Supplies main() and runs the private slots. The generated moc file is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(CliPrintTest)
#include "CliPrintTest.moc"
