// The appointment printouts on the windowless PDF job, read back with
// pdftotext -bbox and pdfinfo: the day printout with and without notes,
// done and periodic rows merged by time, its columns at their millimetres;
// the overview's pages of RowsPerPage + 1 rows numbered "Seite n", all in
// one document; a day too long for one page going on over the next;
// the heading's grey box on the rendered page.

#include "printing/AppointmentPrint.h"
#include "printing/FontMapping.h"
#include "printing/PdfDevice.h"
#include "printing/PdfFileJob.h"
#include "printing/PrintMetrics.h"
#include "tests/appointments/AppointmentTestSupport.h"
#include "tests/printing/PdfPages.h"
#include "util/DateTimeKey.h"
#include "util/SettingsFile.h"
#include "util/Times.h"
#include "widgets/UiText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPdfWriter>
#include <QTest>

#include <cmath>
#include <filesystem>

// The tests print appointments from a fresh OpenAppointments through a PdfFileJob into a PDF file
// and compare what is read back from it with the rows they expect. print() runs the job and keeps
// what it reported; ReadPdfText gives the words with their places, linesOf() joins them into
// lines, and textsOf() or utf8List() makes lists that QCOMPARE can show. Each test opens its own
// data, so none depends on another having run. measures() works out the page geometry separately,
// so the expected page breaks are not taken from the printed file.
Q_DECLARE_METATYPE(orvita::AppointmentPrintChoice)

using namespace orvita;
using namespace orvita::testing;

namespace {

struct Printed {
    std::vector<std::string> files;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
};

// The callback writes into the local result by reference, which holds because the job ends with
// this function. A test that needs two printouts side by side gives each its own name, since the
// name decides the path under the environment's root.
Printed print(OpenAppointments& data, const AppointmentPrintChoice& choice, const std::string& name = "termine.pdf") {
    Printed printed;
    PdfFileJob job(data.env->root + "/" + name,
                   [&](const SpoolMessage& message) { printed.messages.push_back(message.text); });
    printAppointments(job, data.table(), data.periodic(), choice);
    printed.files = job.files();
    printed.titles = job.titles();
    return printed;
}

struct Line {
    double top = 0;   // mm from the page's top
    double left = 0;  // mm of its first word
    std::string text; // its words, left to right
};

// The page's words as lines (words whose tops lie within half a point),
// top to bottom.
std::vector<Line> linesOf(const PdfText& pdf, std::size_t page) {
    // A copy, since the document is const and sorting moves the words. at() throws for a page the
    // PDF does not have.
    std::vector<PdfWord> words = pdf.pages.at(page).words;
    // Tops within half a point count as equal and the left edge decides: a word with top 100.2 and
    // left 50 comes before one with top 100.0 and left 90.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<Line> lines;
    // No word on the page has a top near this, so the first word opens a line and lines.back()
    // below finds one.
    double lineTop = -100;
    for (const PdfWord& word : words) {
        if (std::abs(word.yMin - lineTop) > 0.5) {
            lines.push_back({ToMm(word.yMin), ToMm(word.xMin), word.text});
            lineTop = word.yMin;
        } else {
            lines.back().text += " " + word.text;
        }
    }
    return lines;
}

// (QStringList, so that a failed comparison shows the lines.)
QStringList textsOf(const std::vector<Line>& lines) {
    QStringList texts;
    for (const Line& line : lines)
        texts << QString::fromStdString(line.text);
    return texts;
}

// fromStdString reads UTF-8, so the expected strings have to be UTF-8 too.
QStringList utf8List(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

AppointmentPrintChoice dayChoice(DayNumber day, bool done, bool periodic, bool notes) {
    AppointmentPrintChoice choice;
    choice.mode = AppointmentPrintChoice::Day;
    choice.firstDay = choice.lastDay = day;
    choice.withDone = done;
    choice.withPeriodic = periodic;
    choice.withNotes = notes;
    return choice;
}

AppointmentPrintChoice overviewChoice(DayNumber first, DayNumber last, bool done = true, bool periodic = true) {
    AppointmentPrintChoice choice;
    choice.mode = AppointmentPrintChoice::Overview;
    choice.firstDay = first;
    choice.lastDay = last;
    choice.withDone = done;
    choice.withPeriodic = periodic;
    return choice;
}

// Tuesday 22 December 2026: two table appointments (one done, one with a
// note), two periodic ones (one at 0:00), and one on the next day.
void seedDay(OpenAppointments& data) {
    // Keys are year, month, day, hour and minute, two digits each: 2612231000 is 23 December 2026,
    // 10:00. The rows go in out of order, so a printout in time order cannot come from the order
    // of insertion.
    AppendAppointment(data.table(), "2612231000", "Morgen");
    AppendAppointment(data.table(), "2612221100", "Erledigtes", StatusDone, "Notiz erledigt");
    // The byte FC is the ü of the table's single-byte text, while the printout is compared as
    // UTF-8. The blanks and empty lines around the note are there to be trimmed; the break in the
    // middle has to stay.
    AppendAppointment(data.table(), "2612220900", "Zahnarzt M\xFCller", StatusOpen, "  Bohrer\r\nmitbringen \r\n\r\n");
    // Times are hours times 100 plus minutes, so 0 is midnight and has to print as a time, not as
    // a missing one.
    PeriodicAppointment midnight = DailyAppointment(0, "Mitternacht");
    midnight.Notes.Set("periodische Notiz");
    data.periodic().Insert(midnight);
    data.periodic().Insert(DailyAppointment(1100, "Elf periodisch"));
}

// The heading's and body's text heights on the PDF printer, and the table's
// top: what RowsPerPage is made of.
struct Measures {
    int pageBottom = 0, tableTop = 0, headingHeight = 0;
};

// The writer only serves as a device to measure on, so its output goes to /dev/null. Resolution
// and page layout are set before anything is measured, because font heights and millimetres are
// converted through them.
Measures measures() {
    QPdfWriter writer(QStringLiteral("/dev/null"));
    writer.setResolution(1200);
    writer.setPageLayout(DefaultPdfPageLayout());
    QPainter painter(&writer);
    LOGFONT heading;
    SettingsFile::DefaultHeadingFont(heading);
    fontToDevice(writer, heading);
    Measures m;
    m.headingHeight = QFontMetrics(DeviceFont(heading), &writer).height();
    // The 10 mm margin, then the heading's text with 2 mm above and 2 mm below it: the table
    // starts 14 mm plus one text height from the top.
    m.tableTop = mmToDeviceY(writer, 10) + 2 * mmToDeviceY(writer, 2) + m.headingHeight;
    m.pageBottom = writer.height() - mmToDeviceY(writer, 10);
    return m;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and one with a _data partner
// once for every row of it. A new test has to be declared here, or it does not run.
class AppointmentPrintTest : public QObject {
    Q_OBJECT
private slots:
    void dayPrintout_data();
    void dayPrintout();
    void dayColumnsAndNotesAtTheirMillimetres();
    void headingsName_data();
    void headingsName();
    void overviewBreaksPagesAtRowsPerPagePlusOne();
    void overviewOfAnEmptyOrReversedRange();
    void longDayGoesOnOverTheNextPage_data();
    void longDayGoesOnOverTheNextPage();
    void stoppedJobEndsAtThePageBoundary();
    void headingBoxOnTheRenderedPage();
};

void AppointmentPrintTest::dayPrintout_data() {
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("periodic");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QStringList>("lines"); // below the heading
    // The appointment on 23 December is in none of the lists: the day's limits hold whatever the
    // flags say.
    QTest::newRow("open table appointments only") << false << false << false << QStringList{"09:00 Zahnarzt Müller"};
    QTest::newRow("done ones too") << true << false << false
                                   << QStringList{"09:00 Zahnarzt Müller", "11:00 Erledigtes"};
    // At 11:00 there is an entry of both kinds, and the periodic one is expected first.
    QTest::newRow("periodic merged by time, midnight first")
        << true << true << false
        << QStringList{"00:00 Mitternacht", "09:00 Zahnarzt Müller", "11:00 Elf periodisch", "11:00 Erledigtes"};
    // A note starts on its row's line, so linesOf() joins it to the description; from the second
    // line on it makes lines of its own.
    QTest::newRow("with notes, trimmed, line breaks kept")
        << false << true << true
        << QStringList{"00:00 Mitternacht periodische Notiz", "09:00 Zahnarzt Müller Bohrer", "mitbringen",
                       "11:00 Elf periodisch"};
}

void AppointmentPrintTest::dayPrintout() {
    QFETCH(bool, done);
    QFETCH(bool, periodic);
    QFETCH(bool, notes);
    QFETCH(QStringList, lines);
    OpenAppointments data;
    QVERIFY(data.opened);
    seedDay(data);
    const Printed printed = print(data, dayChoice(TestToday, done, periodic, notes));
    QCOMPARE(printed.messages, std::vector<std::string>());
    QCOMPARE(printed.files.size(), std::size_t(1));
    QCOMPARE(PdfInfo(printed.files[0], "Title"), std::string("Termine - Dienstag 22.12.2026"));
    QCOMPARE(PdfInfo(printed.files[0], "Pages"), std::string("1"));
    const PdfText pdf = ReadPdfText(printed.files[0]);
    // One page, so no page number.
    QCOMPARE(textsOf(linesOf(pdf, 0)), QStringList{"Termine - Dienstag 22.12.2026"} + lines);
}

// Places count from the page's left edge: 10 + 2 = 12 mm for heading and time, 10 + 142 = 152 mm
// for the notes. With a time w mm wide, the description begins at 10 + w + 6 and the time ends at
// 12 + w, which leaves 4 mm between them.
void AppointmentPrintTest::dayColumnsAndNotesAtTheirMillimetres() {
    OpenAppointments data;
    QVERIFY(data.opened);
    seedDay(data);
    // Without done and periodic ones, Zahnarzt is the only row, so each word looked up below has
    // one place on the page.
    const Printed printed = print(data, dayChoice(TestToday, false, false, true));
    const PdfText pdf = ReadPdfText(printed.files.at(0));
    const PdfWord* heading = pdf.find(0, "Termine");
    const PdfWord* time = pdf.find(0, "09:00");
    const PdfWord* text = pdf.find(0, "Zahnarzt");
    const PdfWord* first = pdf.find(0, "Bohrer");
    const PdfWord* second = pdf.find(0, "mitbringen");
    QVERIFY(heading && time && text && first && second);
    // Page margin 10 mm, texts 2 mm inside; the notes 142 mm from the left
    // margin; the description after the time column and 6 mm.
    QVERIFY2(std::abs(ToMm(heading->xMin) - 12) < 0.7, std::to_string(ToMm(heading->xMin)).c_str());
    QVERIFY2(std::abs(ToMm(time->xMin) - 12) < 0.7, std::to_string(ToMm(time->xMin)).c_str());
    QVERIFY2(std::abs(ToMm(first->xMin) - 152) < 0.7, std::to_string(ToMm(first->xMin)).c_str());
    // (The time starts 2 mm in and is as wide as "20:22".)
    QVERIFY2(std::abs(ToMm(text->xMin) - ToMm(time->xMax) - 4) < 0.7, std::to_string(ToMm(text->xMin)).c_str());
    // The notes' lines follow each other; the row ends below them.
    QVERIFY(second->yMin > first->yMax - 0.5);
    QVERIFY(std::abs(second->xMin - first->xMin) < 0.1);
    QVERIFY(first->yMin > heading->yMax);
}

// The day's heading writes the weekday out; the range's shortens it to two letters and gives day
// and month without leading zeros, as in 5.3.1996.
void AppointmentPrintTest::headingsName_data() {
    QTest::addColumn<AppointmentPrintChoice>("choice");
    QTest::addColumn<QString>("title");
    QTest::newRow("a day") << dayChoice(DateToDayNumber(12, 12, 1995), false, false, false)
                           << "Termine - Dienstag 12.12.1995";
    QTest::newRow("a day past 2049") << dayChoice(DateToDayNumber(31, 12, 2059), false, false, false)
                                     << "Termine - Mittwoch 31.12.2059";
    QTest::newRow("a range") << overviewChoice(DateToDayNumber(12, 12, 1995), DateToDayNumber(5, 3, 1996))
                             << QString::fromUtf8("Terminübersicht - Di, 12.12.1995 bis Di, 5.3.1996");
}

void AppointmentPrintTest::headingsName() {
    QFETCH(AppointmentPrintChoice, choice);
    QFETCH(QString, title);
    OpenAppointments data;
    QVERIFY(data.opened);
    // No appointments are added: the heading comes from the choice alone, and an empty printout
    // still has its page.
    const Printed printed = print(data, choice);
    QCOMPARE(printed.titles.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(PdfInfo(printed.files.at(0), "Title")), title);
    QVERIFY(ReadPdfText(printed.files.at(0)).pageText(0).starts_with(title.toStdString()));
}

void AppointmentPrintTest::overviewBreaksPagesAtRowsPerPagePlusOne() {
    OpenAppointments data;
    QVERIFY(data.opened);
    // A week of twelve appointments a day, a done one each day, and a
    // periodic one on Mondays.
    const DayNumber monday = DateToDayNumber(21, 12, 2026);
    // Filled alongside the table in the order the rows should print, 7 * 12 + 1 = 85 in all. The
    // done ones are left out of it.
    std::vector<std::string> expected;
    for (int d = 0; d < 7; ++d) {
        const DayNumber day = monday + d;
        if (d == 0)
            expected.push_back(FormatDate(day) + " 07:30 Montagsrunde");
        for (int i = 0; i < 12; ++i) {
            // Hours run from 08 to 19; 8 and 9 get a zero in front, as the key needs two digits.
            const std::string time = (i + 8 < 10 ? "0" : "") + std::to_string(i + 8);
            const std::string text = "Termin " + std::to_string(d) + "-" + std::to_string(i);
            AppendAppointment(data.table(), FormatKeyDate(day) + time + "00", text);
            expected.push_back(FormatDate(day) + " " + time + ":00 " + text);
        }
        AppendAppointment(data.table(), FormatKeyDate(day) + "2000", "Erledigt", StatusDone);
    }
    data.periodic().Insert(WeeklyAppointment(730, "Montagsrunde", 1));
    const Printed printed = print(data, overviewChoice(monday, monday + 6, false, true), "woche.pdf");
    QCOMPARE(printed.messages, std::vector<std::string>());

    const Measures m = measures();
    // Whole rows only; a table row is taken to be as tall as the heading's text.
    const std::size_t rowsPerPage = static_cast<std::size_t>((m.pageBottom - m.tableTop) / m.headingHeight);
    // Rounds up: if rowsPerPage were 30, a page would take 31 rows and 85 rows would give (85 +
    // 30) / 31 = 3 pages.
    const std::size_t pages = (expected.size() + rowsPerPage) / (rowsPerPage + 1);
    QVERIFY2(pages >= 3, std::to_string(rowsPerPage).c_str());
    QCOMPARE(printed.files, std::vector<std::string>{data.env->root + "/woche.pdf"});
    const std::string title = "Termin\u00fcbersicht - Mo, 21.12.2026 bis So, 27.12.2026";
    QCOMPARE(PdfInfo(printed.files[0], "Title"), title);
    QCOMPARE(PdfInfo(printed.files[0], "Pages"), std::to_string(pages));
    const PdfText pdf = ReadPdfText(printed.files[0]);
    std::vector<std::string> rows;
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<Line> lines = linesOf(pdf, p);
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.front().text, title);
        // "Seite n" closes the page, right-aligned at the right margin.
        QCOMPARE(lines.back().text, "Seite " + std::to_string(p + 1));
        const PdfWord* number = pdf.find(p, std::to_string(p + 1));
        // 200 mm is the 210 mm width of A4 less the 10 mm margin; 287 below is its height of 297
        // mm less the same.
        QVERIFY(number && std::abs(ToMm(number->xMax) - 200) < 1);
        QVERIFY(lines.back().top < 287);
        const std::size_t onPage = lines.size() - 2;
        // Full pages hold one row more than rowsPerPage and the last one the rest, 85 - 2 * 31 =
        // 23 if rowsPerPage were 30.
        QCOMPARE(onPage, p + 1 < pages ? rowsPerPage + 1 : expected.size() - p * (rowsPerPage + 1));
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            rows.push_back(lines[i].text);
    }
    // Every row once, in order; no done ones.
    QCOMPARE(utf8List(rows), utf8List(expected));
}

void AppointmentPrintTest::overviewOfAnEmptyOrReversedRange() {
    OpenAppointments data;
    QVERIFY(data.opened);
    seedDay(data);
    // 22 and 23 December both have appointments, so the reversed pair shows that the ends are not
    // swapped; 24 December has none in the table. Periodic ones are left out because the daily
    // ones would fill these days.
    for (const auto& [first, last] : {std::pair{TestToday + 1, TestToday}, std::pair{TestToday + 2, TestToday + 2}}) {
        AppointmentPrintChoice choice = overviewChoice(first, last, true, false);
        const Printed printed = print(data, choice);
        QCOMPARE(printed.files.size(), std::size_t(1));
        const PdfText pdf = ReadPdfText(printed.files[0]);
        QCOMPARE(textsOf(linesOf(pdf, 0)), (QStringList{uiText(OverviewPrintHeading(first, last)), "Seite 1"}));
        QCOMPARE(PdfRenderWarnings(printed.files[0]), std::string());
        // The long heading stays inside its box, 2 mm from the right margin.
        double right = 0;
        for (const PdfWord& word : pdf.pages[0].words)
            if (word.yMin < pdf.find(0, "Seite")->yMin)
                right = std::max(right, ToMm(word.xMax));
        // 210 - 10 - 2 = 198, with 0.2 mm to spare. The lower bound makes sure that the heading is
        // long enough to try the box's width.
        QVERIFY2(right > 150 && right <= 198.2, std::to_string(right).c_str());
    }
}

void AppointmentPrintTest::longDayGoesOnOverTheNextPage_data() {
    QTest::addColumn<bool>("notes");
    QTest::newRow("rows alone pass the bottom") << false;
    QTest::newRow("notes make the rows tall") << true;
}

void AppointmentPrintTest::longDayGoesOnOverTheNextPage() {
    QFETCH(bool, notes);
    OpenAppointments data;
    QVERIFY(data.opened);
    // Quarter hours from 06:00: the sixtieth falls on 20:45, so all stay within the day. With
    // notes of three lines, half as many rows are enough to pass one page.
    const int count = notes ? 30 : 60;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        const int minutes = 6 * 60 + i * 15;
        // Hours times 100 plus minutes: i = 5 gives 435 minutes and so 7 * 100 + 15 = 715.
        const ClockTime clock = static_cast<ClockTime>(minutes / 60 * 100 + minutes % 60);
        const std::string time = FormatTime(clock);
        const std::string key = FormatKeyDate(TestToday) + FormatKeyTime(clock);
        AppendAppointment(data.table(), key, "Nummer " + std::to_string(i), StatusOpen,
                          notes ? "erste\r\nzweite\r\ndritte" : "");
        expected.push_back(time + " Nummer " + std::to_string(i) + (notes ? " erste" : ""));
    }
    const Printed printed = print(data, dayChoice(TestToday, false, false, notes));
    QCOMPARE(printed.messages, std::vector<std::string>());
    QCOMPARE(printed.files.size(), std::size_t(1));
    QCOMPARE(PdfInfo(printed.files[0], "Title"), std::string("Termine - Dienstag 22.12.2026"));
    const PdfText pdf = ReadPdfText(printed.files[0]);
    QVERIFY2(pdf.pages.size() >= 2, std::to_string(pdf.pages.size()).c_str());
    std::vector<std::string> rows;
    for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
        const std::vector<Line> lines = linesOf(pdf, p);
        QCOMPARE(lines.front().text, std::string("Termine - Dienstag 22.12.2026"));
        QCOMPARE(lines.back().text, "Seite " + std::to_string(p + 1));
        // Nothing below the bottom margin.
        QVERIFY2(lines.back().top < 287, std::to_string(lines.back().top).c_str());
        // Leaves out the heading, the page number and the notes' further lines, so that one entry
        // per appointment remains wherever the pages break.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            if (lines[i].text != "zweite" && lines[i].text != "dritte")
                rows.push_back(lines[i].text);
    }
    QCOMPARE(utf8List(rows), utf8List(expected));
}

void AppointmentPrintTest::stoppedJobEndsAtThePageBoundary() {
    OpenAppointments data;
    QVERIFY(data.opened);
    // All share one minute, and they need more than one page: in the weekly overview above, 85
    // rows already take at least three.
    for (int i = 0; i < 100; ++i)
        AppendAppointment(data.table(), FormatKeyDate(TestToday) + "1200", "Mittag");
    Printed printed;
    // Made here and not through print(), because the abort has to be requested before printing
    // starts.
    PdfFileJob job(data.env->root + "/halt.pdf",
                   [&](const SpoolMessage& message) { printed.messages.push_back(message.text); });
    job.requestAbort();
    printAppointments(job, data.table(), data.periodic(), overviewChoice(TestToday, TestToday));
    QCOMPARE(job.titles().size(), std::size_t(1));
    QCOMPARE(printed.messages, std::vector<std::string>{"Druckvorgang angehalten"});
    QVERIFY(!std::filesystem::exists(data.env->root + "/halt.pdf"));
}

void AppointmentPrintTest::headingBoxOnTheRenderedPage() {
    OpenAppointments data;
    QVERIFY(data.opened);
    seedDay(data);
    // 25 December without periodic ones has no rows, so the heading stands alone, and a single
    // page carries no number.
    const std::string empty = print(data, dayChoice(TestToday + 3, true, false, true), "leer.pdf").files.at(0);
    QCOMPARE(textsOf(linesOf(ReadPdfText(empty), 0)), QStringList{"Termine - Freitag 25.12.2026"});
    QCOMPARE(PdfRenderWarnings(empty), std::string());
    const std::string picture = data.env->root + "/leer.png";
    QVERIFY(RenderPdfPage(empty, 1, 100, picture));
    QImage image(QString::fromStdString(picture));
    QVERIFY(!image.isNull());
    // The 100 is the resolution given to RenderPdfPage above; the two have to change together. 11
    // mm becomes pixel 43, which lies inside the box that starts at 10 mm but above its text at 12
    // mm, so no letter covers the grey.
    const auto px = [&](double mm) { return static_cast<int>(mm * 100 / 25.4); };
    // Light grey inside the box, white outside it, black on its frame.
    QCOMPARE(image.pixelColor(px(100), px(11)), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(px(100), px(8)), QColor(Qt::white));
    QCOMPARE(image.pixelColor(px(5), px(15)), QColor(Qt::white));
    int darkest = 255;
    for (int x = px(10) - 1; x <= px(10) + 1; ++x)
        darkest = std::min(darkest, image.pixelColor(x, px(15)).lightness());
    QVERIFY2(darkest < 200, std::to_string(darkest).c_str());

    // Pictures to look at: a day with notes, and the overview.
    const Printed day = print(data, dayChoice(TestToday, true, true, true), "tag.pdf");
    // Only the rendering itself is checked here, not the picture. ORVITA_PICTURE_DIR has to be a
    // string literal, as the compiler joins it to the file name.
    QVERIFY(RenderPdfPage(day.files.at(0), 1, 60, ORVITA_PICTURE_DIR "/appointment-day.png"));
    const Printed week = print(data, overviewChoice(TestToday - 1, TestToday + 5), "woche.pdf");
    QVERIFY(RenderPdfPage(week.files.at(0), 1, 60, ORVITA_PICTURE_DIR "/appointment-overview.png"));
}

// Supplies main() with the application object that fonts and their metrics need. The moc file
// follows because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(AppointmentPrintTest)
#include "AppointmentPrintTest.moc"
