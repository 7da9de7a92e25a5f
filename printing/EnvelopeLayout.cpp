/*
 * Turns an address and the stored settings into a printed envelope. The Read and Write functions
 * carry format, block positions, sender lines and field choice to and from the settings file; the
 * recipient functions build text blocks from the table and then return its cursor to where it
 * stood. PrintEnvelopes draws both blocks through a PrintJob, one page per recipient, and
 * printEnvelope is its single case. Texts stay in the stored encoding with CR LF breaks until
 * drawBlock converts them. Positions and sizes are millimetres until they meet the device.
 */
#include "printing/EnvelopeLayout.h"

#include "database/AddressFields.h"
#include "database/AddressSaving.h"
#include "database/AddressTable.h"
#include "engine/DbfTable.h"
#include "printing/FontMapping.h"
#include "printing/PrintMetrics.h"
#include "widgets/UiText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvita {
namespace {

using namespace SettingsFile;

// 254 characters of an edit hold at most 128 lines; a count typed into the
// file by hand is held to that.
constexpr int SenderLineLimit = 128;

// Wide and high enough for any block on any page.
constexpr int Unbounded = 1 << 24;

// Reduces CR LF to the bare LF at which Qt breaks lines, so no CR is left in the drawn text.
QString drawnText(const std::string& block) {
    QString text = uiText(block);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The font is taken by value because it is rescaled to the device here; the caller's copy keeps
// its stored size for the next page.
void drawBlock(QPainter& painter, LOGFONT font, int xMm, int yMm, const std::string& block) {
    const QPaintDevice& device = *painter.device();
    fontToDevice(device, font);
    painter.save();
    painter.setFont(DeviceFont(font));
    const QString text = drawnText(block);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    // Measuring in a practically endless rectangle yields the block's true extent from its
    // top-left corner, so the page edge never causes a line to wrap.
    const QRect measured = painter.boundingRect(
        QRect(mmToDeviceX(device, xMm), mmToDeviceY(device, yMm), Unbounded, Unbounded), flags, text);
    painter.drawText(measured, flags, text);
    painter.restore();
}

// The recipient block of the record the cursor is on: the chosen fields,
// or the postal address while none have been chosen.
std::string recipientOfCurrent(DbfTable& table, const std::optional<std::vector<std::string>>& fields) {
    if (!fields)
        return PostalAddressText(LoadAddress(table));
    std::string block;
    for (const std::string& name : *fields) {
        const int n = table.FieldNumber(name);
        if (n <= 0)
            continue; // a name no field has adds nothing
        const std::string text = table.FieldDisplayText(n);
        if (text.empty())
            continue;
        block += text;
        // Values "Meier", "12345" (PLZ) and "Bonn" give "Meier", CR LF, "12345 Bonn", CR LF. The
        // table's own field name is compared, not the spelling in the settings. The block keeps
        // its trailing break.
        block += table.FieldName(n) == "PLZ" ? " " : "\r\n";
    }
    return block;
}

// The chosen recipient fields; nullopt while none have been chosen (no
// "FELD" count in the settings; -1 stands for the key not being there).
std::optional<std::vector<std::string>> chosenRecipientFields() {
    if (ReadInt(RecipientFieldsSection, "FELD", -1) >= 0)
        return ReadRecipientFields();
    return std::nullopt;
}

// Blanks and line breaks alone count as nothing, so a block holding only a separator is blank; a
// tab would count as text.
bool blank(const std::string& text) { return text.find_first_not_of(" \r\n") == std::string::npos; }

std::string millimetres(int value) { return std::to_string(value) + " mm"; }

} // namespace

BlockPositions DefaultBlockPositions(int width, int height) {
    constexpr int WindowLeft = 20, WindowHeight = 45, WindowWidth = 90;
    // A DL envelope, 110 high, gives 110 - 15 - 45 = 50, so its recipient starts at Y 55. A C5,
    // 162 high, gets 45 and so Y 50.
    const int windowTop = height <= 125 ? height - 15 - WindowHeight : 45;
    // Used only when the window fits: a width of at least 110 and a window top of at least 40,
    // which for the low envelopes means a height of at least 100.
    const BlockPositions din{WindowLeft + 5, static_cast<std::int16_t>(windowTop + 5), WindowLeft, 15};
    // The sender's lines need the room above the window.
    if (width >= WindowLeft + WindowWidth && windowTop >= 40)
        return din;
    // Those of a DL envelope, scaled.
    const auto across = [&](int mm) { return static_cast<std::int16_t>(std::max(0, width) * mm / 220); };
    // An envelope of 110 x 55 lands here and gets the recipient at 12, 27 and the sender at 10, 7,
    // fractions being cut off. A negative size counts as 0.
    const auto down = [&](int mm) { return static_cast<std::int16_t>(std::max(0, height) * mm / 110); };
    return {across(25), down(55), across(20), down(15)};
}

EnvelopeFormat ReadEnvelopeFormat() {
    EnvelopeFormat f;
    const char* s = EnvelopeSection;
    f.height = ReadInt(s, "ENHEIGHT", f.height);
    f.width = ReadInt(s, "ENWIDTH", f.width);
    // The size has to be read before this, as the defaults depend on it. A stored 229 x 162
    // without positions puts the recipient at 25, 50 and not at the 25, 55 the struct starts with.
    const BlockPositions defaults = DefaultBlockPositions(f.width, f.height);
    f.senderX = defaults.senderX;
    f.senderY = defaults.senderY;
    f.recipientX = defaults.recipientX;
    f.recipientY = defaults.recipientY;
    f.senderX = ReadInt(s, "ABSX", f.senderX);
    f.senderY = ReadInt(s, "ABSY", f.senderY);
    f.withLogo = ReadInt(s, "WITHLOGO", f.withLogo);
    f.logoX = ReadInt(s, "LOGOX", f.logoX);
    f.logoY = ReadInt(s, "LOGOY", f.logoY);
    f.logoW = ReadInt(s, "LOGOW", f.logoW);
    f.logoH = ReadInt(s, "LOGOH", f.logoH);
    f.recipientX = ReadInt(s, "EMPFX", f.recipientX);
    f.recipientY = ReadInt(s, "EMPFY", f.recipientY);
    f.id = ReadInt(s, "ID", f.id);
    f.omitSender = ReadInt(s, "WITHABS", f.omitSender);
    return f;
}

// Writes the positions along with the size, so after one write the size-based defaults no longer
// apply on reading. Whoever changes the size must therefore set matching positions as well.
void WriteEnvelopeFormat(const EnvelopeFormat& f) {
    const char* s = EnvelopeSection;
    WriteInt(s, "ENWIDTH", f.width);
    WriteInt(s, "ENHEIGHT", f.height);
    WriteInt(s, "ABSX", f.senderX);
    WriteInt(s, "ABSY", f.senderY);
    WriteInt(s, "LOGOX", f.logoX);
    WriteInt(s, "LOGOY", f.logoY);
    WriteInt(s, "LOGOW", f.logoW);
    WriteInt(s, "LOGOH", f.logoH);
    WriteInt(s, "WITHLOGO", f.withLogo);
    WriteInt(s, "EMPFX", f.recipientX);
    WriteInt(s, "EMPFY", f.recipientY);
    WriteInt(s, "ID", f.id);
    WriteInt(s, "WITHABS", f.omitSender);
}

const std::array<EnvelopeSize, 9>& EnvelopeSizes() {
    // The index is the format number under which positions are remembered, so entries must not be
    // reordered. Each entry gives the height before the width. The octal escapes end after three
    // digits, which keeps the e after \337 out of the escape.
    static const std::array<EnvelopeSize, 9> sizes = {{
        {"DL              (110 * 220 mm)", 110, 220},
        {"C6              (114 * 162 mm)", 114, 162},
        {"C5              (162 * 229 mm)", 162, 229},
        {"C4              (229 * 324 mm)", 229, 324},
        {"C65            (114 * 229 mm)", 114, 229},
        {"B6              (125 * 176 mm)", 125, 176},
        {"B5              (176 * 250 mm)", 176, 250},
        {"B4              (250 * 353 mm)", 250, 353},
        {"Gr\366\337e 10    (4 1/8 * 9\275 in)", 106, 243},
    }};
    return sizes;
}

std::optional<BlockPositions> ReadRememberedPositions(int format) {
    // A position never written reads as 0, 0; whether one was written shows
    // only in the text.
    if (ReadIndexedString(EnvelopeSection, "ABSKOORDS", format, "", 16).empty() &&
        ReadIndexedString(EnvelopeSection, "EMPFKOORDS", format, "", 16).empty())
        return std::nullopt;
    // One stored position is enough to get here; the other one then comes back as 0, 0.
    BlockPositions p;
    ReadIndexedPoint(EnvelopeSection, "ABSKOORDS", format, p.recipientX, p.recipientY);
    ReadIndexedPoint(EnvelopeSection, "EMPFKOORDS", format, p.senderX, p.senderY);
    return p;
}

// Crosses the two keys exactly as ReadRememberedPositions does. Changing only one of the two
// functions would swap sender and recipient on envelopes already remembered.
void WriteRememberedPositions(int format, const BlockPositions& p) {
    WriteIndexedPoint(EnvelopeSection, "EMPFKOORDS", format, p.senderX, p.senderY);
    WriteIndexedPoint(EnvelopeSection, "ABSKOORDS", format, p.recipientX, p.recipientY);
}

std::vector<std::string> ReadSenderLines() {
    std::vector<std::string> lines;
    // A negative count reads as no lines.
    const int count = std::clamp<int>(ReadInt(SenderSection, "ZEILE", 0), 0, SenderLineLimit);
    for (int i = 0; i < count; ++i)
        lines.push_back(ReadIndexedString(SenderSection, "ZEILE", i, "", 257));
    return lines;
}

// Entries beyond the new count are not removed: going from three lines to one leaves "ZEILE"1 and
// "ZEILE"2 behind, and only the count keeps them from being read. Each line is cut to 256
// characters.
void WriteSenderLines(const std::vector<std::string>& lines) {
    WriteInt(SenderSection, "ZEILE", static_cast<std::int16_t>(std::min<std::size_t>(lines.size(), 32767)));
    for (std::size_t i = 0; i < lines.size(); ++i)
        WriteIndexedString(SenderSection, "ZEILE", static_cast<int>(i), lines[i].substr(0, 256));
}

// Breaks go only between lines, so no lines and a single empty line both give an empty text.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Returns at least one line: an empty text gives one empty line, so a cleared sender edit is
// stored with a count of 1. A text of "A", two CR LF and "B" gives "A", "" and "B". A lone LF does
// not split.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

std::vector<std::string> ReadRecipientFields() {
    std::vector<std::string> names;
    // The count is held to the number of address fields. Entries start at 1, unlike the sender
    // lines, and empty ones are dropped, so the result can be shorter than the count.
    const int count = std::clamp<int>(ReadInt(RecipientFieldsSection, "FELD", 0), 0, AddressFieldCount);
    for (int i = 1; i <= count; ++i)
        if (std::string name = ReadIndexedString(RecipientFieldsSection, "FELD", i, "", 40); !name.empty())
            names.push_back(std::move(name));
    return names;
}

void WriteRecipientFields(const std::vector<std::string>& names) {
    WriteInt(RecipientFieldsSection, "FELD", static_cast<std::int16_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        WriteIndexedString(RecipientFieldsSection, "FELD", static_cast<int>(i + 1), names[i]);
}

std::optional<std::string> RecipientBlock(DbfTable& table, std::int32_t number,
                                          const std::vector<std::string>& fields) {
    if (number <= 0)
        return std::nullopt;
    // Remembered because FindNummer moves the cursor of a table the caller goes on using.
    const std::int32_t position = table.RecordNo();
    std::string block;
    if (table.FindNummer(number, false))
        block = recipientOfCurrent(table, fields);
    // Without a position above 0 there is no record to go back to, and the cursor stays where the
    // search left it.
    if (position > 0)
        table.GoToRecord(position);
    return block;
}

// Works like RecipientBlock but reads the field choice from the settings at each call, so a
// changed choice shows in the next block built.
std::optional<std::string> EnvelopeRecipient(DbfTable& table, std::int32_t number) {
    if (number <= 0)
        return std::nullopt;
    const std::int32_t position = table.RecordNo();
    std::string block;
    if (table.FindNummer(number, false))
        block = recipientOfCurrent(table, chosenRecipientFields());
    if (position > 0)
        table.GoToRecord(position);
    return block;
}

// Takes record positions for GoToRecord, not the address numbers that RecipientBlock and
// EnvelopeRecipient look up. Records that cannot be reached or have a blank block are left out, so
// an index into the result does not match one into records.
std::vector<std::string> EnvelopeRecipients(DbfTable& table, const std::vector<std::int32_t>& records) {
    const std::int32_t position = table.RecordNo();
    // Read once, so one choice of fields holds for the whole run.
    const std::optional<std::vector<std::string>> fields = chosenRecipientFields();
    std::vector<std::string> blocks;
    for (const std::int32_t record : records) {
        if (!table.GoToRecord(record))
            continue;
        if (std::string block = recipientOfCurrent(table, fields); !blank(block))
            blocks.push_back(std::move(block));
    }
    if (position > 0)
        table.GoToRecord(position);
    return blocks;
}

EnvelopeContent ReadEnvelopeContent(DbfTable& table, std::int32_t number) {
    EnvelopeContent content;
    content.format = ReadEnvelopeFormat();
    ReadFont(RecipientFontSection, content.recipientFont);
    ReadFont(SenderFontSection, content.senderFont);
    content.sender = JoinLines(ReadSenderLines());
    // Here a number not above 0 and an unknown one look the same: both give an empty recipient.
    content.recipient = EnvelopeRecipient(table, number).value_or("");
    return content;
}

bool EnvelopeHasContent(const EnvelopeContent& content) {
    const bool sender = content.format.omitSender == 0 && !blank(content.sender);
    return sender || !blank(content.recipient);
}

std::string EnvelopePositionProblem(const EnvelopeFormat& format, const BlockPositions& p, bool withSender) {
    // Only the starting corner is tested, not the extent of the text. On a width of 220, X 219
    // passes and X 220 does not.
    const auto outside = [&](int x, int y) { return x < 0 || y < 0 || x >= format.width || y >= format.height; };
    const char* block = nullptr;
    int x = 0, y = 0;
    // The recipient is tested first, so when both blocks lie outside, the message names only the
    // recipient.
    if (outside(p.recipientX, p.recipientY)) {
        block = "Die Empf\xE4ngeradresse";
        x = p.recipientX;
        y = p.recipientY;
    } else if (withSender && outside(p.senderX, p.senderY)) {
        block = "Der Absender";
        x = p.senderX;
        y = p.senderY;
    } else {
        return {};
    }
    return std::string(block) + " soll bei X " + millimetres(x) + ", Y " + millimetres(y) +
           " beginnen, der Umschlag ist aber nur " + std::to_string(format.width) + " \xD7 " +
           millimetres(format.height) + " gro\xDF. Bitte eine Stelle auf dem Umschlag angeben.";
}

std::string EnvelopePositionProblem(const EnvelopeFormat& format) {
    return EnvelopePositionProblem(format,
                                   BlockPositions{format.recipientX, format.recipientY, format.senderX, format.senderY},
                                   format.omitSender == 0);
}

std::string SkippedAddressesNote(std::size_t skipped) {
    if (skipped == 0)
        return {};
    if (skipped == 1)
        return "Eine Adresse ergibt keine Anschrift (die gew\xE4hlten Felder sind leer) und wird ausgelassen.";
    return std::to_string(skipped) +
           " Adressen ergeben keine Anschrift (die gew\xE4hlten Felder sind leer) und werden ausgelassen.";
}

PaperSize EnvelopePaper(const EnvelopeFormat& format) {
    return PaperSize{static_cast<double>(format.width), static_cast<double>(format.height)};
}

void printEnvelope(PrintJob& job, const EnvelopeContent& content) { PrintEnvelopes(job, content, {content.recipient}); }

// content.recipient is not used here; the blocks come from recipients alone, while content
// supplies the sender, format and fonts.
void PrintEnvelopes(PrintJob& job, const EnvelopeContent& content, const std::vector<std::string>& recipients) {
    job.startDocument(EnvelopeDocumentTitle, EnvelopePaper(content.format));
    for (const std::string& recipient : recipients) {
        // The painter has to be fetched anew for each envelope, since in a DocumentJob that call
        // turns the page. Without one nothing is drawn, but endPage still runs and can report the
        // failure.
        if (QPainter* painter = job.painter()) {
            painter->setPen(Qt::black);
            if (content.format.omitSender == 0)
                drawBlock(*painter, content.senderFont, content.format.senderX, content.format.senderY, content.sender);
            if (!recipient.empty())
                drawBlock(*painter, content.recipientFont, content.format.recipientX, content.format.recipientY,
                          recipient);
        }
        job.endPage();
        // Leaves the loop rather than the function, so endDocument still runs and the job can
        // deliver or drop the document.
        if (job.abortRequested() || job.status() < 0)
            break;
    }
    job.endDocument();
}

QRect layoutEnvelopePreview(int envelopeWidth, int envelopeHeight, QSize area) {
    const int w = area.width();
    const int h = area.height();
    const int availableWidth = w - 20;
    const int availableHeight = h - 20;
    // Also keeps the divisions below from meeting a zero size.
    if (envelopeWidth <= 0 || envelopeHeight <= 0 || availableWidth <= 0 || availableHeight <= 0)
        return {};
    // Fits the width first. An envelope of 220 x 110 in an area of 240 x 200 gets scale 1 and
    // lands at 10, 45 with its full size.
    double scale = static_cast<double>(availableWidth) / envelopeWidth;
    int x = 0;
    int y = 0;
    // Too high at that scale, so the height decides instead: in an area of 240 x 75 the same
    // envelope gets scale 55 / 110 = 0.5 and becomes 110 x 55 at 65, 10. Cutting off the fraction
    // first means an excess of less than a pixel does not switch.
    if (std::trunc(scale * envelopeHeight) > availableHeight) {
        scale = static_cast<double>(availableHeight) / envelopeHeight;
        y = 10;
        x = static_cast<int>(std::trunc((w - scale * envelopeWidth) / 2));
    } else {
        x = 10;
        y = static_cast<int>(std::trunc((h - scale * envelopeHeight) / 2));
    }
    return QRect(x, y, static_cast<int>(std::trunc(scale * envelopeWidth)),
                 static_cast<int>(std::trunc(scale * envelopeHeight)));
}

} // namespace orvita
