// The envelope printout on the windowless PDF job and what it keeps in the
// settings file: the recipient block built from the address, both blocks at
// their millimetre positions (pdftotext -bbox), the sender left out by
// default, the format's keys and the preview's placement.

#include "printing/EnvelopeLayout.h"
#include "printing/PdfFileJob.h"
#include "tests/printing/PdfPages.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/Dates.h"
#include "widgets/UiText.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The sample address uses every line of the block: two names, a street, a postcode and a town. Its
// umlauts are Latin-1 bytes, as the table holds them.
AddressRecord brandt() {
    AddressRecord a = ListAddress(7, "Brandt & S\xF6hne GmbH", "z. Hd. Frau J\xFCrgens", "50667", "K\xF6ln");
    // Split before the "e", which would otherwise be taken as another digit of the \xDF escape.
    a.Strasse = "Stra\xDF"
                "e des 17. Juni 4";
    return a;
}

// The order is the order on the envelope, since the block follows the fields as chosen and not as
// the table has them.
const std::vector<std::string> recipientFields = {"NAME1", "NAME2", "STRASSE", "PLZ", "ORT"};

// What is left of a print after its job is gone. The titles and messages are copies, so they can
// be checked once print() has returned.
struct Printed {
    std::string file;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
};

// Every print in one environment goes to the same path. A test that prints twice has to read the
// first result before it starts the second print.
Printed print(TestEnvironment& env, const EnvelopeContent& content) {
    Printed printed;
    printed.file = env.root + "/umschlag.pdf";
    // The callback writes into the local `printed`, which outlives the job declared after it.
    PdfFileJob job(printed.file, [&](const SpoolMessage& message) { printed.messages.push_back(message.text); });
    printEnvelope(job, content);
    printed.titles = job.titles();
    return printed;
}

// The word's top-left corner sits where its block was placed (poppler's box
// starts a little below the line's top).
bool placedAt(const PdfWord* word, double xMm, double yMm) {
    // A word that wasn't found comes as null and counts as misplaced, so the result of find() can
    // be passed in unchecked. The vertical range is lopsided on purpose: for a block at 55 mm, the
    // box may start between 54.9 and 56.5.
    return word && std::abs(ToMm(word->xMin) - xMm) < 0.6 && ToMm(word->yMin) > yMm - 0.1 &&
           ToMm(word->yMin) < yMm + 1.5;
}

} // namespace

// A slot ending in _data runs before the slot of the same name, which is then called once for each
// row it added.
class EnvelopePrintTest : public QObject {
    Q_OBJECT
private slots:
    void recipientBlockFromTheChosenFields_data();
    void recipientBlockFromTheChosenFields();
    void blocksSitAtTheirMillimetres();
    void senderLeftOutByDefaultAndEmptyRecipientNotPrinted();
    void formatReadWithDefaultsAndWrittenInOrder();
    void senderLinesKeepTheirEmptyLines();
    void rememberedPositionsHoldTheOppositeBlock();
    void thePageIsTheEnvelope_data();
    void thePageIsTheEnvelope();
    void blocksOutsideTheEnvelopeAreNamed();
    void oneEnvelopePerMarkedAddress();
    void previewKeepsTheEnvelopesProportions_data();
    void previewKeepsTheEnvelopesProportions();
    void pageToLookAt();
};

void EnvelopePrintTest::recipientBlockFromTheChosenFields_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("block"); // null: the caller keeps its block
    const QStringList usual = {"NAME1", "NAME2", "STRASSE", "PLZ", "ORT"};
    // Each expected line ends in \r\n, the last one too.
    QTest::newRow("postcode and town share a line")
        << 7 << usual
        << QString::fromUtf8("Brandt & Söhne GmbH\r\nz. Hd. Frau Jürgens\r\nStraße des 17. Juni 4\r\n50667 Köln\r\n");
    // Address 8 has no second name, street or postcode. None of them leaves an empty line or a
    // leading blank behind.
    QTest::newRow("an empty postcode puts the town first on its line")
        << 8 << usual << QStringLiteral("Ohne Postleitzahl\r\nHinterdorf\r\n");
    // The block follows the chosen order, so the date comes before the name even though NAME2,
    // listed first, is empty.
    QTest::newRow("empty fields add nothing, dates formatted")
        << 8 << QStringList{"NAME2", "ERFDATUM", "NAME1"} << QStringLiteral("05.03.2003\r\nOhne Postleitzahl\r\n");
    QTest::newRow("names no field has are passed over")
        << 7 << QStringList{"GIBTSNICHT", "ORT"} << QString::fromUtf8("Köln\r\n");
    // QString("") is empty but not null, and that difference carries the expectation: an empty
    // block replaces the text, a null one means that there is no block to put in its place.
    QTest::newRow("no fields chosen") << 7 << QStringList{} << QString("");
    QTest::newRow("no address with the number") << 99 << usual << QString("");
    QTest::newRow("a new address keeps the block") << -1 << usual << QString();
}

void EnvelopePrintTest::recipientBlockFromTheChosenFields() {
    QFETCH(int, number);
    QFETCH(QStringList, fields);
    QFETCH(QString, block);
    TestEnvironment env;
    AddressRecord noPostcode = ListAddress(8, "Ohne Postleitzahl", "", "", "Hinterdorf");
    noPostcode.ErfDatum = DateToDayNumber(5, 3, 2003);
    WriteAddressTable(env.dataDir, {ListAddress(1, "Erste"), brandt(), noPostcode});
    auto table = OpenAddressTable(env.dataDir);
    // The cursor is put on a known record that is not the one looked up (7 is the second record, 8
    // the third), so the checks at the end can tell whether it was brought back.
    QVERIFY(table->GoToRecord(1));
    std::vector<std::string> names;
    for (const QString& field : fields)
        names.push_back(field.toStdString());
    const std::optional<std::string> built = RecipientBlock(*table, number, names);
    // Presence is compared first; the block itself may be read only when there is one.
    QCOMPARE(built.has_value(), !block.isNull());
    if (built)
        QCOMPARE(uiText(*built), block);
    // The cursor is back on the record it was on.
    QCOMPARE(table->RecordNo(), 1);
    QCOMPARE(table->CurrentNummer(), 1);
}

void EnvelopePrintTest::blocksSitAtTheirMillimetres() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {brandt()});
    auto table = OpenAddressTable(env.dataDir);
    // The fields are written key by key instead of through WriteRecipientFields, which ties the
    // reader to the file's layout: FELD holds the count, FELD1 to FELD5 the names.
    SettingsFile::WriteInt(RecipientFieldsSection, "FELD", 5);
    for (int i = 0; i < 5; ++i)
        SettingsFile::WriteIndexedString(RecipientFieldsSection, "FELD", i + 1, recipientFields[i]);
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    EnvelopeContent content = ReadEnvelopeContent(*table, 7);
    // The sender is left out unless this is 0. The recipient's place and the sender's Y differ
    // from the defaults (25/55 and 15), so a print that ignored the content's positions would
    // fail.
    content.format.omitSender = 0;
    content.format.senderX = 20;
    content.format.senderY = 12;
    content.format.recipientX = 110;
    content.format.recipientY = 60;
    const Printed printed = print(env, content);
    QVERIFY(printed.messages.empty());
    QCOMPARE(printed.titles, std::vector<std::string>{"Umschlagdruck"});
    QCOMPARE(PdfInfo(printed.file, "Pages"), std::string("1"));
    const PdfText text = ReadPdfText(printed.file);
    QVERIFY(text.read);
    QVERIFY(placedAt(text.find(0, "Otto"), 20, 12));
    QVERIFY(placedAt(text.find(0, "Brandt"), 110, 60));
    // Lines one under the other, left-aligned, each where the text broke it;
    // the town beside its postcode.
    const std::vector<std::string> firstWords = {"Brandt", "z.", "Stra\u00dfe", "50667"};
    // Each line is compared with the one above it: the same left edge to 0.01, and a start more
    // than one PDF point further down.
    for (std::size_t i = 1; i < firstWords.size(); ++i) {
        const PdfWord* above = text.find(0, firstWords[i - 1]);
        const PdfWord* word = text.find(0, firstWords[i]);
        QVERIFY(above && word);
        QVERIFY(std::abs(word->xMin - above->xMin) < 0.01);
        QVERIFY(word->yMin > above->yMin + 1);
    }
    const PdfWord* town = text.find(0, "K\u00f6ln");
    // Equal tops mean the same line, so the town has not slipped below its postcode.
    QVERIFY(town && std::abs(town->yMin - text.find(0, "50667")->yMin) < 0.01);
    const PdfWord* street = text.find(0, "Am");
    const PdfWord* senderTown = text.find(0, "Musterstadt");
    QVERIFY(street && senderTown && std::abs(street->xMin - text.find(0, "Otto")->xMin) < 0.01);
    QVERIFY(senderTown->yMin > street->yMin);
    // Nothing is clipped: a line longer than any box is there whole.
    QVERIFY(text.find(0, "GmbH"));
    QVERIFY(text.find(0, "Juni"));
}

void EnvelopePrintTest::senderLeftOutByDefaultAndEmptyRecipientNotPrinted() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {brandt()});
    auto table = OpenAddressTable(env.dataDir);
    // A sender is stored on purpose, so its absence from the page comes from the setting and not
    // from a lack of text.
    WriteSenderLines({"Otto Absender"});
    // No recipient fields ever chosen: the postal address.
    QCOMPARE(ReadEnvelopeContent(*table, 7).recipient,
             std::string("z. Hd. Frau J\xFCrgens Brandt & S\xF6hne GmbH\r\nStra\xDF"
                         "e des 17. Juni 4\r\n50667 K\xF6ln\r\n"));
    // Chosen to be none: the recipient block is empty.
    WriteRecipientFields({});
    EnvelopeContent content = ReadEnvelopeContent(*table, 7);
    QCOMPARE(content.format.omitSender, std::int16_t(1));
    QCOMPARE(content.recipient, std::string());
    // printEnvelope doesn't refuse empty content: one blank page comes out and no message. The
    // envelope dialog does that check before it prints.
    const Printed nothing = print(env, content);
    QVERIFY(nothing.messages.empty());
    QCOMPARE(PdfInfo(nothing.file, "Pages"), std::string("1"));
    QCOMPARE(ReadPdfText(nothing.file).pageText(0), std::string());
    // With a recipient, only the recipient comes out.
    content.recipient = "Frau M\xFCller";
    const PdfText text = ReadPdfText(print(env, content).file);
    QCOMPARE(text.pageText(0), std::string("Frau M\u00fcller"));
    // No position has been stored, so the recipient stands at DL's default place.
    QVERIFY(placedAt(text.find(0, "Frau"), 25, 55));
}

void EnvelopePrintTest::formatReadWithDefaultsAndWrittenInOrder() {
    TestEnvironment env;
    // Read from settings that hold nothing yet, so every value is the reader's default, and
    // together they describe a DL envelope.
    const EnvelopeFormat defaults = ReadEnvelopeFormat();
    QCOMPARE(defaults.width, std::int16_t(220));
    QCOMPARE(defaults.height, std::int16_t(110));
    QCOMPARE(defaults.id, std::int16_t(0));
    QCOMPARE(defaults.omitSender, std::int16_t(1));
    QCOMPARE(defaults.recipientX, std::int16_t(25));
    QCOMPARE(defaults.recipientY, std::int16_t(55));
    QCOMPARE(defaults.senderX, std::int16_t(20));
    // Positions never stored follow a stored size.
    SettingsFile::WriteInt(EnvelopeSection, "ENHEIGHT", 229);
    SettingsFile::WriteInt(EnvelopeSection, "ENWIDTH", 324);
    QCOMPARE(ReadEnvelopeFormat().recipientY, std::int16_t(50));
    // DL's size is put back, so the rest works on the default format. The two keys keep their
    // place at the head of the section.
    SettingsFile::WriteInt(EnvelopeSection, "ENHEIGHT", 110);
    SettingsFile::WriteInt(EnvelopeSection, "ENWIDTH", 220);
    QCOMPARE(defaults.logoH, std::int16_t(35));
    // The logo keys, used by nothing, go back as they were read.
    SettingsFile::WriteInt(EnvelopeSection, "LOGOW", 77);
    SettingsFile::WriteInt(EnvelopeSection, "WITHLOGO", 1);
    // The logo values pass through this struct, so writing it back must not replace them with
    // defaults.
    EnvelopeFormat format = ReadEnvelopeFormat();
    format.omitSender = 0;
    format.id = 3;
    WriteEnvelopeFormat(format);
    const EnvelopeFormat back = ReadEnvelopeFormat();
    QCOMPARE(back.logoW, std::int16_t(77));
    QCOMPARE(back.withLogo, std::int16_t(1));
    QCOMPARE(back.omitSender, std::int16_t(0));
    QCOMPARE(back.id, std::int16_t(3));
    // The thirteen keys in their order (the four set first keep their place).
    QFile file(QString::fromStdString(SettingsFile::SettingsFilePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList keys;
    bool inSection = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A section line switches the flag on or off, so keys of other sections stay out of the
        // list. Trimming removes a \r left over from the split at \n.
        if (line.startsWith('['))
            inSection = line.trimmed() == "[BRIEFUMSCHLAG]";
        else if (inSection && line.contains('='))
            keys << QString::fromLatin1(line.left(line.indexOf('=')));
    }
    QCOMPARE(keys, (QStringList{"ENHEIGHT", "ENWIDTH", "LOGOW", "WITHLOGO", "ABSX", "ABSY", "LOGOX", "LOGOY", "LOGOH",
                                "EMPFX", "EMPFY", "ID", "WITHABS"}));
}

void EnvelopePrintTest::senderLinesKeepTheirEmptyLines() {
    TestEnvironment env;
    // The texts follow each other into the same section. The second has an empty line in the
    // middle and a line break at the end, and both must come back; the empty one comes last, when
    // old lines are still there to be picked up by mistake.
    for (const std::string& text :
         {std::string("Eins\r\nZwei\r\nDrei"), std::string("Eins\r\n\r\nDrei\r\n"), std::string("")}) {
        WriteSenderLines(SplitLines(text));
        QCOMPARE(JoinLines(ReadSenderLines()), text);
    }
    // A count typed by hand beyond what the dialog can hold is cut there.
    SettingsFile::WriteInt(SenderSection, "ZEILE", 30000);
    // The size is 128 though far fewer lines are stored: the count decides how many are read, up
    // to that limit.
    QCOMPARE(ReadSenderLines().size(), std::size_t(128));
}

void EnvelopePrintTest::rememberedPositionsHoldTheOppositeBlock() {
    TestEnvironment env;
    // No entry means no value at all, so a caller can fall back on the format's default places.
    QVERIFY(!ReadRememberedPositions(3));
    // Recipient X and Y come first, then sender X and Y. Under the keys they are crossed: the
    // recipient's 60,120 goes to ABSKOORDS and the sender's 10,20 to EMPFKOORDS. Reading must undo
    // this, as checked below.
    WriteRememberedPositions(3, {60, 120, 10, 20});
    QCOMPARE(SettingsFile::ReadIndexedString(EnvelopeSection, "ABSKOORDS", 3, "", 16), std::string("60,120,"));
    QCOMPARE(SettingsFile::ReadIndexedString(EnvelopeSection, "EMPFKOORDS", 3, "", 16), std::string("10,20,"));
    const std::optional<BlockPositions> back = ReadRememberedPositions(3);
    QVERIFY(back);
    QCOMPARE(back->recipientX, std::int16_t(60));
    QCOMPARE(back->senderY, std::int16_t(20));
    QVERIFY(!ReadRememberedPositions(4));
}

// Each format prints on a page of its own size, landscape, and its default
// places put both blocks inside the envelope, the recipient inside the
// address window (90 x 45 mm, 20 mm from the left; 15 mm above the bottom
// edge up to 125 mm high, else 45 mm below the top).
void EnvelopePrintTest::thePageIsTheEnvelope_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("windowTop");
    // The window's top follows from the height: DL has 110 - 15 - 45 = 50, the two formats of 114
    // mm have 114 - 15 - 45 = 54, and the higher ones take the fixed 45.
    QTest::newRow("DL") << 0 << 50;
    QTest::newRow("C6") << 1 << 54;
    QTest::newRow("C5") << 2 << 45;
    QTest::newRow("C4") << 3 << 45;
    QTest::newRow("C6/5") << 4 << 54;
}

void EnvelopePrintTest::thePageIsTheEnvelope() {
    QFETCH(int, format);
    QFETCH(int, windowTop);
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {brandt()});
    auto table = OpenAddressTable(env.dataDir);
    // The format's number is its index in the list of sizes.
    const EnvelopeSize& size = EnvelopeSizes()[static_cast<std::size_t>(format)];
    // The size alone is stored; with no positions in the file, the reader has to derive them from
    // it.
    SettingsFile::WriteInt(EnvelopeSection, "ENWIDTH", size.width);
    SettingsFile::WriteInt(EnvelopeSection, "ENHEIGHT", size.height);
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    EnvelopeContent content = ReadEnvelopeContent(*table, 7);
    content.format.omitSender = 0;
    // The default places must also pass the check that the dialogs make before they print or save.
    QCOMPARE(EnvelopePositionProblem(content.format), std::string());
    const Printed printed = print(env, content);
    QVERIFY(printed.messages.empty());
    const PdfText text = ReadPdfText(printed.file);
    QCOMPARE(text.pages.size(), std::size_t(1));
    // Within half a millimetre, as a PDF page is measured in points. Comparing width with width
    // and height with height also proves that the page lies landscape.
    QVERIFY2(std::abs(ToMm(text.pages[0].width) - size.width) < 0.5, PdfInfo(printed.file, "Page size").c_str());
    QVERIFY(std::abs(ToMm(text.pages[0].height) - size.height) < 0.5);
    // Every word on the envelope; the recipient's lines within the window.
    for (const PdfWord& word : text.pages[0].words) {
        QVERIFY(word.xMin >= 0 && word.yMin >= 0);
        QVERIFY2(word.xMax <= text.pages[0].width && word.yMax <= text.pages[0].height, word.text.c_str());
    }
    for (const char* word : {"Brandt", "K\u00f6ln"}) {
        const PdfWord* w = text.find(0, word);
        QVERIFY2(w, word);
        // The window reaches from 20 to 20 + 90 = 110 mm across and is 45 mm high. Checking a word
        // of the first and the last line covers the block's full height.
        QVERIFY(ToMm(w->xMin) >= 20 && ToMm(w->xMax) <= 110);
        QVERIFY(ToMm(w->yMin) >= windowTop && ToMm(w->yMax) <= windowTop + 45);
    }
    // No fields were chosen, so the postal address applies, and its first line starts with the
    // contact's "z.".
    QVERIFY(placedAt(text.find(0, "z."), 25, windowTop + 5));
    // The sender above the window.
    const PdfWord* senderTown = text.find(0, "Musterstadt");
    QVERIFY(placedAt(text.find(0, "Otto"), 20, 15) && senderTown && ToMm(senderTown->yMax) < windowTop);
}

void EnvelopePrintTest::blocksOutsideTheEnvelopeAreNamed() {
    EnvelopeFormat dl; // 220 x 110 mm
    // An EnvelopeFormat as constructed is DL with the sender left out, so the checks below need no
    // settings file.
    QCOMPARE(EnvelopePositionProblem(dl), std::string());
    dl.recipientY = 145;
    QCOMPARE(EnvelopePositionProblem(dl),
             std::string("Die Empf\xE4ngeradresse soll bei X 25 mm, Y 145 mm beginnen, der Umschlag ist aber nur "
                         "220 \xD7 110 mm gro\xDF. Bitte eine Stelle auf dem Umschlag angeben."));
    dl.recipientY = 55;
    // X 220 is exactly the width. A block has to start before the edge, so this already counts as
    // outside.
    dl.senderX = 220;
    // A sender left out may lie anywhere; a printed one not.
    QCOMPARE(EnvelopePositionProblem(dl), std::string());
    dl.omitSender = 0;
    QVERIFY(EnvelopePositionProblem(dl).starts_with("Der Absender soll bei X 220 mm, Y 15 mm"));
    // An envelope too small for a window gets the places scaled, inside it.
    const BlockPositions small = DefaultBlockPositions(100, 50);
    QVERIFY(small.recipientX < 100 && small.recipientY < 50 && small.senderY < small.recipientY);
}

void EnvelopePrintTest::oneEnvelopePerMarkedAddress() {
    TestEnvironment env;
    // An address without any text, stored as the third record, gives nothing to print.
    AddressRecord empty = ListAddress(9, "");
    WriteAddressTable(env.dataDir, {ListAddress(1, "Anton", "", "10115", "Berlin"), brandt(), empty,
                                    ListAddress(3, "Cecilie", "", "20095", "Hamburg")});
    auto table = OpenAddressTable(env.dataDir);
    WriteRecipientFields({"NAME1", "PLZ", "ORT"});
    QVERIFY(table->GoToRecord(2));
    // In the order given; a record with nothing to address adds no block.
    const std::vector<std::string> blocks = EnvelopeRecipients(*table, {4, 3, 1});
    QCOMPARE(blocks, (std::vector<std::string>{"Cecilie\r\n20095 Hamburg\r\n", "Anton\r\n10115 Berlin\r\n"}));
    QCOMPARE(table->RecordNo(), 2);
    // The same steps as print(), but through PrintEnvelopes. The job lives inside the lambda, so
    // it is gone before the file is read.
    const Printed printed = [&] {
        Printed p;
        p.file = env.root + "/umschlaege.pdf";
        PdfFileJob job(p.file, [&](const SpoolMessage& message) { p.messages.push_back(message.text); });
        // The content supplies the format, fonts and sender for all the envelopes, while the
        // recipients come from `blocks`.
        PrintEnvelopes(job, ReadEnvelopeContent(*table, 0), blocks);
        p.titles = job.titles();
        return p;
    }();
    QVERIFY(printed.messages.empty());
    // Both envelopes belong to one job with one title, as two pages of the same file.
    QCOMPARE(printed.titles, std::vector<std::string>{"Umschlagdruck"});
    const PdfText text = ReadPdfText(printed.file);
    QCOMPARE(text.pages.size(), std::size_t(2));
    QCOMPARE(text.pageText(0), std::string("Cecilie 20095 Hamburg"));
    QCOMPARE(text.pageText(1), std::string("Anton 10115 Berlin"));
    // The second page starts at the default place again and doesn't go on from where the first one
    // ended.
    QVERIFY(placedAt(text.find(1, "Anton"), 25, 55));
    QCOMPARE(SkippedAddressesNote(0), std::string());
    QVERIFY(SkippedAddressesNote(2).starts_with("2 Adressen ergeben keine Anschrift"));
}

void EnvelopePrintTest::previewKeepsTheEnvelopesProportions_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("picture");
    // A margin of 10 pixels on each side leaves 80 x 40, which fits 160 x 80 at half size in both
    // directions.
    QTest::newRow("a 160 x 80 mm envelope is width-limited") << 160 << 80 << QSize(100, 60) << QRect(10, 10, 80, 40);
    // 280 x 50 is left, so the height decides: 50 high makes 100 wide, and (300 - 100) / 2 = 100
    // is the left edge.
    QTest::newRow("DL in a wide area is height-limited, centred across")
        << 220 << 110 << QSize(300, 70) << QRect(100, 10, 100, 50);
    // The width of 110 decides: 110 * 229 / 324 = 77.7 is cut to 77, and the top edge (130 - 77) /
    // 2 = 26.5 to 26.
    QTest::newRow("C4 centred down") << 324 << 229 << QSize(130, 130) << QRect(10, 26, 110, 77);
    QTest::newRow("a user's size of 0 shows no picture") << 0 << 80 << QSize(100, 60) << QRect();
    // A width of 20 is used up by the two margins; an empty rectangle comes back and not a
    // negative size.
    QTest::newRow("an area too small for the margins") << 220 << 110 << QSize(20, 60) << QRect();
}

void EnvelopePrintTest::previewKeepsTheEnvelopesProportions() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, area);
    QFETCH(QRect, picture);
    QCOMPARE(layoutEnvelopePreview(width, height, area), picture);
}

void EnvelopePrintTest::pageToLookAt() {
    TestEnvironment env;
    WriteAddressTable(env.dataDir, {brandt()});
    auto table = OpenAddressTable(env.dataDir);
    WriteRecipientFields(recipientFields);
    WriteSenderLines({"Otto Absender", "Am Markt 3", "12345 Musterstadt"});
    EnvelopeContent content = ReadEnvelopeContent(*table, 7);
    content.format.omitSender = 0;
    // Changed in the content alone, so the picture shows a 14 point recipient without a font being
    // stored.
    content.recipientFont.lfHeight = 14;
    const Printed printed = print(env, content);
    QVERIFY(RenderPdfPage(printed.file, 1, 60, ORVITA_PICTURE_DIR "/envelope-page.png"));
    // 220 mm are 220 * 72 / 25.4 = 623.6 points and 110 mm are 311.8, so the page is expected in
    // whole points.
    QCOMPARE(PdfInfo(printed.file, "Page size"), std::string("624 x 312 pts"));
}

// As the test class is declared in this .cpp file, the moc output is included after it.
QTEST_MAIN(EnvelopePrintTest)
#include "EnvelopePrintTest.moc"
