// The printed address list on the windowless PDF job: pages, their
// headings, rows and positions, checked with pdftotext -bbox and pdfinfo.

#include "printing/AddressListPrint.h"
#include "printing/PdfFileJob.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <algorithm>
#include <filesystem>

using namespace orvita;
using namespace orvita::testing;

namespace {

// A design of two columns (NAME1 50 mm, ORT 60 mm) with title, frame, lines,
// page numbers and 10 mm margins all round.
ListLayout twoColumns() {
    // Start from the stored or default design, so whatever is not set below keeps the value
    // ReadListLayout gives it. Every test creates its TestEnvironment before calling this.
    ListLayout layout = ReadListLayout();
    layout.title = layout.frame = layout.lines = layout.pageNumbers = true;
    layout.titleText = "Kundenliste";
    // Each entry is heading, field number and width in mm. With the left margin of 10 mm the
    // column lines lie at 10, 60 and 120 mm, and the position checks below count on these numbers.
    layout.columns = {{"Name", 6, 50}, {"Ort", 12, 60}};
    layout.left = layout.top = layout.right = layout.bottom = 10;
    return layout;
}

// What is left of a print job once the job object is gone: the titles and files it reported, and
// the texts of the messages it sent while printing.
struct Printed {
    std::vector<std::string> titles;
    std::vector<std::string> files;
    std::vector<std::string> messages;
};

// Writes the addresses into the environment's data directory, opens that table again and prints it
// to liste.pdf under the environment's root. The path is fixed, so a test that needs two
// independent printouts takes a second TestEnvironment. With all false only the marked records are
// listed.
Printed print(TestEnvironment& env, const std::vector<AddressRecord>& addresses, const ListLayout& layout,
              bool all = true) {
    WriteAddressTable(env.dataDir, addresses);
    auto table = OpenAddressTable(env.dataDir);
    // Declared before the job because the job's callback holds a reference to it; it must outlive
    // the job.
    Printed printed;
    PdfFileJob job(env.root + "/liste.pdf",
                   [&](const SpoolMessage& message) { printed.messages.push_back(message.text); });
    printAddressList(job, *table, ListedRecords(*table, all), layout);
    // Copied only after printAddressList has returned, while the job still exists; the callers
    // read the PDF when the job is already destroyed.
    printed.titles = job.titles();
    printed.files = job.files();
    return printed;
}

// Works on its own copy, so it can wrap a ListAddress call inside an initializer list. A Tag of 1
// is what makes a record count as marked when only marked ones are listed.
AddressRecord marked(AddressRecord record) {
    record.Tag = 1;
    return record;
}

// Error output is dropped, so a failed call simply yields no font names. Callers therefore look
// for a font they expect before they conclude anything from one that is missing. The path stands
// between single quotes and must not contain one itself.
std::string pdffonts(const std::string& file) { return RunCommand("pdffonts '" + file + "' 2>/dev/null").output; }

} // namespace

// Each test builds its own TestEnvironment, so no table, design or PDF passes from one to the
// next. The slots ending in _data supply the rows for the test of the same name, which runs once
// per row.
class AddressListPrintTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheHeadingWhenNothingIsListed_data();
    void onlyTheHeadingWhenNothingIsListed();
    void rowsSitInTheirColumns();
    void onlyTheMarkedWhenAsked();
    void threePagesAreOneDocument();
    void aFreshInstallationPrintsTheDefaultColumns();
    void columnsWiderThanThePageAreCutAtTheRightFrame();
    void boldHeadingsScaleTheListFontsWeight_data();
    void boldHeadingsScaleTheListFontsWeight();
    void aShorterDesignLeavesTheOldKeysUnread();
    void pagesToLookAt();
};

// Three different ways to end up with a page that has no rows; the flags choose the table's
// content, the selection and the design.
void AddressListPrintTest::onlyTheHeadingWhenNothingIsListed_data() {
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("columns");
    QTest::newRow("an empty address table") << true << true << true;
    // The table holds three addresses but none is marked, so the selection itself comes out empty.
    QTest::newRow("only marked, none marked") << false << false << true;
    // Here the three addresses are selected, but there is no column to show them in, and the
    // column headings disappear as well.
    QTest::newRow("a design without columns") << false << true << false;
}

void AddressListPrintTest::onlyTheHeadingWhenNothingIsListed() {
    QFETCH(bool, emptyTable);
    QFETCH(bool, all);
    QFETCH(bool, columns);
    TestEnvironment env;
    ListLayout layout = twoColumns();
    if (!columns)
        layout.columns.clear();
    const auto addresses = emptyTable ? std::vector<AddressRecord>{} : NumberedAddresses(3);
    const Printed printed = print(env, addresses, layout, all);
    // Checked before files[0] is used below. Even an empty list gives one file, not none, and no
    // message.
    QCOMPARE(printed.files.size(), std::size_t(1));
    QVERIFY(printed.messages.empty());
    // The job's title is fixed and is not the design's titleText: the job is called
    // "Adressenliste" while the page is headed "Kundenliste".
    QCOMPARE(printed.titles, std::vector<std::string>{"Adressenliste"});
    const PdfText text = ReadPdfText(printed.files[0]);
    QCOMPARE(text.pages.size(), std::size_t(1));
    // pageText joins the words of the page with single spaces, so this comparison also shows that
    // nothing else was printed.
    QCOMPARE(text.pageText(0), std::string(columns ? "Kundenliste Name Ort Seite 1" : "Kundenliste Seite 1"));
}

void AddressListPrintTest::rowsSitInTheirColumns() {
    TestEnvironment env;
    // The records hold one byte per umlaut, while the words found in the PDF are compared as
    // Unicode text. The literal for the second town is split because a hex escape takes in every
    // hex digit after it, and the b of "burg" is one.
    const Printed printed = print(env,
                                  {ListAddress(1, "M\xFCller", "", "", "K\xF6ln"), ListAddress(2, "Schulze", "", "",
                                                                                               "Stra\xDF"
                                                                                               "burg")},
                                  twoColumns());
    const PdfText text = ReadPdfText(printed.files[0]);
    const PdfWord* title = text.find(0, "Kundenliste");
    const PdfWord* name = text.find(0, "Name");
    const PdfWord* town = text.find(0, "Ort");
    const PdfWord* first = text.find(0, "M\u00fcller");
    const PdfWord* firstTown = text.find(0, "K\u00f6ln");
    const PdfWord* second = text.find(0, "Schulze");
    const PdfWord* secondTown = text.find(0, "Stra\u00dfburg");
    const PdfWord* page = text.find(0, "Seite");
    // find gives a null pointer for a word that is not on the page, so all of them are checked
    // before the first is dereferenced.
    QVERIFY(title && name && town && first && firstTown && second && secondTown && page);
    // The title is centred between the margins, at the top margin.
    QVERIFY(std::abs(ToMm((title->xMin + title->xMax) / 2) - 105.0) < 0.5);
    QVERIFY(ToMm(title->yMin) > 9.9 && ToMm(title->yMin) < 11.0);
    // Text keeps 1 mm from the lines: columns start 1 mm right of the
    // column lines at 10 mm and 60 mm (the glyph's side bearing added)...
    for (const PdfWord* left : {name, first, second})
        QVERIFY(ToMm(left->xMin) > 10.9 && ToMm(left->xMin) < 11.4);
    for (const PdfWord* left : {town, firstTown, secondTown})
        QVERIFY(ToMm(left->xMin) > 60.9 && ToMm(left->xMin) < 61.4);
    // ... and the rows lie one under the other with room between them, the
    // first below the heading's line.
    QVERIFY(name->yMin > title->yMax);
    QVERIFY(ToMm(first->yMin - name->yMax) > 1.5);
    QVERIFY(ToMm(second->yMin - first->yMax) > 0.7);
    // Both cells belong to the same row and must share one height, not just lie close together.
    QVERIFY(std::abs(first->yMin - firstTown->yMin) < 0.01);
    // The page number right-aligned at the right margin, under the frame.
    const PdfWord* number = text.find(0, "1");
    QVERIFY(number);
    // The page is 210 mm wide with a right margin of 10 mm, so the number has to end at 200 mm.
    QVERIFY(std::abs(ToMm(number->xMax) - 200.0) < 0.6);
    // (poppler's glyph boxes reach a little below the line Qt sets.)
    QVERIFY(ToMm(page->yMax) < 287.0 + 0.3);
    // The bottom margin begins at 297 - 10 = 287 mm. Together with the check above, this keeps the
    // page number in the last 7 mm before it.
    QVERIFY(ToMm(page->yMin) > 280.0);
}

void AddressListPrintTest::onlyTheMarkedWhenAsked() {
    TestEnvironment env;
    // Marked and unmarked records alternate, so neither a leading nor a trailing run of the table
    // could pass for the right selection.
    const std::vector<AddressRecord> addresses = {ListAddress(1, "Erster"), marked(ListAddress(2, "Zweiter")),
                                                  ListAddress(3, "Dritter"), marked(ListAddress(4, "Vierter"))};
    ListLayout layout = twoColumns();
    layout.title = false;
    // Keeps only the name column; without title and towns the page text is just the heading, the
    // names and the page number.
    layout.columns.resize(1);
    QCOMPARE(ReadPdfText(print(env, addresses, layout, false).files[0]).pageText(0),
             std::string("Name Zweiter Vierter Seite 1"));
    // A fresh environment, so the second table and PDF do not meet those of the first printout.
    TestEnvironment again;
    const std::string all = ReadPdfText(print(again, addresses, layout, true).files[0]).pageText(0);
    QCOMPARE(QString::fromStdString(all), QStringLiteral("Name Erster Zweiter Dritter Vierter Seite 1"));
}

void AddressListPrintTest::threePagesAreOneDocument() {
    TestEnvironment env;
    // Enough rows to fill two pages and go on to a third.
    const auto addresses = NumberedAddresses(150);
    const Printed printed = print(env, addresses, twoColumns());
    QCOMPARE(printed.titles, std::vector<std::string>{"Adressenliste"});
    QCOMPARE(printed.files.size(), std::size_t(1));
    const std::string& file = printed.files[0];
    // Read from the PDF's own document information, so the job's title must have reached the file.
    QCOMPARE(PdfInfo(file, "Title"), std::string("Adressenliste"));
    QCOMPARE(PdfInfo(file, "Pages"), std::string("3"));
    const PdfText text = ReadPdfText(file);
    QCOMPARE(text.pages.size(), std::size_t(3));
    std::vector<std::string> names;
    for (std::size_t p = 0; p < text.pages.size(); ++p) {
        // The title on page 1 only, the headings and the page number on every page.
        QCOMPARE(text.find(p, "Kundenliste") != nullptr, p == 0);
        QVERIFY(text.find(p, "Name") && text.find(p, "Ort"));
        const PdfWord* seite = text.find(p, "Seite");
        QVERIFY(seite);
        const PdfWord* number = text.find(p, std::to_string(p + 1));
        QVERIFY(number && std::abs(number->yMin - seite->yMin) < 0.01);
        // The rows' numbers ("Name 01" ...) in the first column, top to bottom.
        std::vector<const PdfWord*> numbers;
        // The first column ends at 60 mm and the page number stands at the right margin, so words
        // made of digits to the left of 60 mm are the rows' numbers only.
        for (const PdfWord& word : text.pages[p].words)
            if (ToMm(word.xMin) < 60.0 && word.text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(&word);
        // The order of words in the extracted text need not be their order on the page. Sorting by
        // height makes the final comparison a check of the printed order.
        std::sort(numbers.begin(), numbers.end(), [](auto* a, auto* b) { return a->yMin < b->yMin; });
        // Also guards the call of back() below.
        QVERIFY(!numbers.empty());
        for (const PdfWord* word : numbers)
            names.push_back(word->text);
        // No row runs into the page number's line.
        QVERIFY(numbers.back()->yMax < seite->yMin);
    }
    // Every address once, in order, across the pages.
    QCOMPARE(names.size(), addresses.size());
    // Numbers below ten carry a leading zero: i = 8 expects "09", i = 9 expects "10" and i = 149
    // expects "150".
    for (std::size_t i = 0; i < names.size(); ++i)
        QCOMPARE(names[i], std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1));
}

// No design saved yet: name, first name, street, postcode and town, within
// 10 mm margins on A4.
void AddressListPrintTest::aFreshInstallationPrintsTheDefaultColumns() {
    TestEnvironment env;
    AddressRecord mueller = ListAddress(1, "M\xFCller", "Hans", "80331", "M\xFCnchen");
    mueller.Strasse = "Lindwurmstra\xDF"
                      "e 12";
    // Nothing has been written in this environment, so this yields the default design.
    const ListLayout layout = ReadListLayout();
    // An empty string means that the columns and margins fit the paper width of 210 mm.
    QCOMPARE(ListWiderThanPage(layout, 210), std::string());
    const PdfText text = ReadPdfText(print(env, {mueller}, layout).files.at(0));
    // The text begins with the column headings and ends with the town: the default design prints
    // neither a title nor a page number.
    QCOMPARE(QString::fromStdString(text.pageText(0)),
             QString::fromUtf8("Name Vorname Stra\u00dfe PLZ Ort M\u00fcller Hans Lindwurmstra\u00dfe 12 80331 "
                               "M\u00fcnchen"));
    // Left margin of 10 mm plus the 1 mm that text keeps from the line.
    QVERIFY(std::abs(ToMm(text.find(0, "Name")->xMin) - 11.0) < 0.4);
}

void AddressListPrintTest::columnsWiderThanThePageAreCutAtTheRightFrame() {
    TestEnvironment env;
    ListLayout layout = twoColumns();
    // NAME1 150 mm, then ORT from 160 mm to 310 mm: past the right frame at 200 mm.
    layout.columns = {{"Name", 6, 150}, {"Ortsname", 12, 150}};
    const Printed printed = print(env,
                                  {ListAddress(1, "Erster", "", "", "Oberammergau-Unterammergau-Ettal"),
                                   ListAddress(2, "Zweiter", "", "", "Garmisch-Partenkirchen")},
                                  layout);
    const std::string png = env.root + "/cut.png";
    QVERIFY(RenderPdfPage(printed.files[0], 1, 72, png));
    QImage page(QString::fromStdString(png));
    // An image that failed to load has no pixels, and the count below would then be zero without
    // anything having been looked at.
    QVERIFY(!page.isNull());
    // 72 dpi: a point a pixel. Nothing is drawn right of the frame (200 mm,
    // 567 pt) but for the frame's own line.
    const int frameX = int(200.0 * 72 / 25.4);
    // 200 mm is 566.9 points, cut to 566. The scan starts two pixels further, at 568, to leave out
    // the frame's line, and only pixels darker than 200 count, so faint smoothing is ignored.
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = frameX + 2; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ++inked;
    QCOMPARE(inked, 0);
    // The cut text still begins in its column, in both rows.
    const PdfText text = ReadPdfText(printed.files[0]);
    // Counted so that the loop cannot pass by finding no town at all. Only the beginning of each
    // word is compared, because the cut may shorten the rest.
    int towns = 0;
    for (const PdfWord& word : text.pages[0].words)
        if (word.text.rfind("Oberammergau", 0) == 0 || word.text.rfind("Garmisch", 0) == 0) {
            // Column line at 10 + 150 = 160 mm, plus 1 mm of distance, gives the 161 mm expected
            // below.
            ++towns;
            QVERIFY(std::abs(ToMm(word.xMin) - 161.0) < 0.4);
        }
    QCOMPARE(towns, 2);
}

void AddressListPrintTest::boldHeadingsScaleTheListFontsWeight_data() {
    QTest::addColumn<bool>("boldHeadings");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("boldUsed");
    // Scaling 0 would give 0 again, so the default weight needs a row of its own.
    QTest::newRow("weight 0, the default, becomes bold") << true << 0 << true;
    // Half as much again: 500 * 1.5 = 750, which is above Qt's Bold of 700.
    QTest::newRow("500 becomes 750") << true << 500 << true;
    QTest::newRow("not chosen") << false << 0 << false;
}

void AddressListPrintTest::boldHeadingsScaleTheListFontsWeight() {
    QFETCH(bool, boldHeadings);
    QFETCH(int, weight);
    QFETCH(bool, boldUsed);
    TestEnvironment env;
    ListLayout layout = twoColumns();
    layout.boldHeadings = boldHeadings;
    // Without the title its font cannot bring a bold face into the PDF, which would blur the
    // result.
    layout.title = false;
    layout.listFont.lfFaceName = "DejaVu Sans";
    layout.listFont.lfWeight = static_cast<std::int16_t>(weight);
    const Printed printed = print(env, NumberedAddresses(2), layout);
    const std::string fonts = pdffonts(printed.files[0]);
    // Makes sure the chosen family was really used and pdffonts gave an answer. Otherwise a
    // missing "Bold" in the next check would prove nothing.
    QVERIFY2(fonts.find("DejaVuSans") != std::string::npos, fonts.c_str());
    QCOMPARE(fonts.find("Bold") != std::string::npos, boldUsed);
}

void AddressListPrintTest::aShorterDesignLeavesTheOldKeysUnread() {
    TestEnvironment env;
    ListLayout layout = twoColumns();
    // Four columns go into the settings first, then the same design with two, so the second write
    // meets the longer list of the first.
    layout.columns = {{"A", 6, 10}, {"B", 7, 20}, {"C", 8, 30}, {"D", 9, 40}};
    WriteListLayout(layout);
    layout.columns.resize(2);
    layout.left = 3;
    layout.bottom = 7;
    WriteListLayout(layout);
    const ListLayout read = ReadListLayout();
    QCOMPARE(read.columns.size(), std::size_t(2));
    QCOMPARE(read.columns[1].heading, std::string("B"));
    QCOMPARE(read.columns[1].fieldNumber, std::int16_t(7));
    QCOMPARE(read.columns[1].width, std::int16_t(20));
    // 10 + 20 mm, the widths of the two remaining columns; the old 30 and 40 are not added.
    QCOMPARE(read.totalWidth(), 30);
    QCOMPARE(read.left, std::int16_t(3));
    QCOMPARE(read.bottom, std::int16_t(7));
    QVERIFY(read.title && read.frame && read.lines && read.pageNumbers && !read.boldHeadings);
    // Indexes count from 0, so 3 is the fourth column of the first design. Its key is still in the
    // settings, which shows that reading stops at the stored design's length and does not depend
    // on old keys being deleted.
    QCOMPARE(SettingsFile::ReadIndexedString(ListSection, "FELD", 3, "", 80), std::string("D"));
}

// Makes a picture for the eye. Apart from the rendering itself nothing is checked here.
void AddressListPrintTest::pagesToLookAt() {
    TestEnvironment env;
    ListLayout layout = twoColumns();
    // The columns now take 50 + 60 + 45 = 155 mm and end at 165 mm, well inside the right frame at
    // 200 mm.
    layout.columns.push_back({"Telefon", 14, 45});
    layout.boldHeadings = true;
    layout.listFont.lfWeight = 400;
    std::vector<AddressRecord> addresses;
    const char* names[] = {"M\xFCller",
                           "Schr\xF6"
                           "der",
                           "Wei\xDF",
                           "B\xE4"
                           "cker"};
    // Names repeat every four rows and towns every two, while the running number keeps each row
    // distinct; the telephone numbers run from 4711 to 4722.
    for (int i = 0; i < 12; ++i)
        addresses.push_back(ListAddress(i + 1, names[i % 4] + std::string(" ") + std::to_string(i + 1), "", "",
                                        i % 2 ? "M\xFCnchen" : "D\xFCsseldorf", "0211 " + std::to_string(4711 + i)));
    const Printed printed = print(env, addresses, layout);
    QVERIFY(RenderPdfPage(printed.files[0], 1, 60, ORVITA_PICTURE_DIR "/address-list-page.png"));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(AddressListPrintTest)
#include "AddressListPrintTest.moc"
