// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/LabelSheet.h"

#include "printing/FontMapping.h"
#include "printing/PrintMetrics.h"
#include "widgets/UiText.h"

#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvita {
namespace {

using namespace SettingsFile;

// Ample for what the dialog can store: two counts of 2 digits, six figures like 999,99 and seven
// semicolons make 47 characters.
constexpr std::size_t FiguresLimit = 80;
// Room kept inside a label: the block starts this far from its left edge
// and keeps this far from the others.
constexpr double InsetLeftMm = 5;
constexpr double InsetMm = 2;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Two decimals at most, a decimal comma, no trailing zeros: 4,5 and 70.
std::string figure(double mm) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, mm, std::chars_format::fixed, 2);
    std::string out(text, written.ptr);
    // Fixed notation with two decimals always has a point, so the loop ends there at the latest:
    // "70.00" becomes "70." and then "70", "0.00" becomes "0".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

} // namespace

// Takes a comma or a point and ignores spaces at both ends. Empty text is refused, but a negative
// number is not; LabelSheetProblem deals with those. On false, value may already have changed:
// "4x" leaves 4 in it.
bool ParseMillimetres(const std::string& figureText, double& value) {
    std::string text = figureText;
    std::replace(text.begin(), text.end(), ',', '.');
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Not strtod: the program's locale may want a decimal comma.
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
    // The number must reach the end of the text, which refuses "4,5 mm", "1e3" and "1.000,5".
    // isfinite is needed because from_chars also reads "inf" and "nan".
    return error == std::errc() && end == last && std::isfinite(value);
}

namespace {

// Millimetres to inches to device pixels: 25.4 mm at 600 dpi are 600 pixels. Across and down are
// separate because their resolutions may differ.
double deviceX(const QPaintDevice& device, double mm) { return mm / 25.4 * device.logicalDpiX(); }
double deviceY(const QPaintDevice& device, double mm) { return mm / 25.4 * device.logicalDpiY(); }

// The block in the label's inner rectangle: centred down, as large as the
// font says unless that is too big for the label, then smaller until it
// fits or reaches the smallest size a font can be chosen in.
void drawLabel(QPainter& painter, const LOGFONT& deviceFont, const QRectF& inner, const std::string& block) {
    // The smallest size in device pixels: 5 points are 5/72 inch, at 600 dpi 41 pixels after
    // cutting the fraction.
    const int smallest =
        std::max(1, static_cast<int>(deviceY(*painter.device(), SmallestFontPoints * MillimetresPerPoint)));
    QString text = uiText(block);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Empty lines at the end would count towards the height, shifting the centred block up and
    // shrinking it without need.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Text still too big at the smallest size runs over the inner rectangle rather than being cut
    // off.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    // Each label starts again from the full size, so a long address shrinks itself and not the
    // ones after it.
    LOGFONT font = deviceFont;
    QFont qfont = DeviceFont(font);
    for (;;) {
        painter.setFont(qfont);
        const QRectF needed = painter.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignLeft | Qt::AlignTop, text);
        if ((needed.width() <= inner.width() && needed.height() <= inner.height()) || qfont.pixelSize() <= smallest)
            break;
        // A block 500 pixels high in a space of 400 gives 0.8, so size 50 becomes 40. Text does
        // not shrink exactly in step with its size, so a further round may follow; each takes off
        // at least 5 percent, which makes the loop end.
        const double scale = std::min(inner.width() / needed.width(), inner.height() / needed.height());
        qfont.setPixelSize(std::max(smallest, static_cast<int>(qfont.pixelSize() * std::min(scale, 0.95))));
    }
    painter.drawText(inner, flags, text);
}

} // namespace

const std::vector<LabelSheet>& DefaultLabelSheets() {
    // The fields are name, description, columns, rows, width, height, left, top and the two
    // pitches. A pitch runs from one label's edge to the same edge of the next: 101.6 with a width
    // of 99.1 leaves a gap of 2.5 mm. The names are keys in the settings file, and the order is
    // that of the dialog's list.
    static const std::vector<LabelSheet> sheets = {
        {"3x8", "3 \xD7 8 Etiketten, 70 \xD7 36 mm", 3, 8, 70, 36, 0, 4.5, 70, 36},
        {"2x7", "2 \xD7 7 Etiketten, 99,1 \xD7 38,1 mm", 2, 7, 99.1, 38.1, 4.65, 15.15, 101.6, 38.1},
        {"3x7", "3 \xD7 7 Etiketten, 70 \xD7 42,3 mm", 3, 7, 70, 42.3, 0, 0.45, 70, 42.3},
    };
    return sheets;
}

// The form ParseLabelSheetFigures reads back, "3;8;70;36;0;4,5;70;36" for the first default sheet.
// Semicolons separate because the comma is the decimal sign.
std::string LabelSheetFigures(const LabelSheet& s) {
    return std::to_string(s.columns) + ";" + std::to_string(s.rows) + ";" + figure(s.width) + ";" + figure(s.height) +
           ";" + figure(s.left) + ";" + figure(s.top) + ";" + figure(s.pitchX) + ";" + figure(s.pitchY);
}

// Fills the sheet completely or, on false, not at all; name and description stay untouched. An
// empty piece, as after a trailing semicolon, makes it fail.
bool ParseLabelSheetFigures(const std::string& text, LabelSheet& sheet) {
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        double value = 0;
        if (!ParseMillimetres(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value))
            return false;
        values.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Whole counts from 1 keep labelsPerSheet from being 0, by which others divide. The measures
    // are not judged here: that is left to LabelSheetProblem.
    if (values.size() != 8 || values[0] != std::floor(values[0]) || values[1] != std::floor(values[1]) ||
        values[0] < 1 || values[1] < 1 || values[0] > 20 || values[1] > 40)
        return false;
    sheet.columns = static_cast<int>(values[0]);
    sheet.rows = static_cast<int>(values[1]);
    sheet.width = values[2];
    sheet.height = values[3];
    sheet.left = values[4];
    sheet.top = values[5];
    sheet.pitchX = values[6];
    sheet.pitchY = values[7];
    return true;
}

std::vector<LabelSheet> ReadLabelSheets() {
    std::vector<LabelSheet> sheets = DefaultLabelSheets();
    for (LabelSheet& sheet : sheets) {
        LabelSheet stored = sheet;
        // A missing entry reads as empty text, fails to parse and leaves the default in place, as
        // do damaged figures.
        if (ParseLabelSheetFigures(ReadString(LabelSection, sheet.name, "", FiguresLimit), stored))
            sheet = stored;
    }
    return sheets;
}

void WriteLabelSheet(const LabelSheet& sheet) { WriteString(LabelSection, sheet.name, LabelSheetFigures(sheet)); }

// Ignores case. The pointer leads into the caller's vector and holds only as long as that is
// neither changed nor destroyed; null means no such name.
const LabelSheet* FindLabelSheet(const std::vector<LabelSheet>& sheets, const std::string& name) {
    for (const LabelSheet& sheet : sheets)
        if (lower(sheet.name) == lower(name))
            return &sheet;
    return nullptr;
}

std::string ReadChosenLabelSheet() {
    const std::string name = ReadString(LabelSection, "BOGEN", "", FiguresLimit);
    // Returns the name in its shipped spelling, and the first sheet, "3x8", when the stored one is
    // absent or unknown.
    const LabelSheet* sheet = FindLabelSheet(DefaultLabelSheets(), name);
    return sheet ? sheet->name : DefaultLabelSheets().front().name;
}

void WriteChosenLabelSheet(const std::string& name) { WriteString(LabelSection, "BOGEN", name); }

// Reports the first problem found, or empty text for a sheet that can be printed. The order of the
// tests is repeated in LabelDialog's editOfProblem.
std::string LabelSheetProblem(const LabelSheet& s) {
    if (s.columns < 1 || s.rows < 1)
        return "Ein Etikettenbogen braucht mindestens eine Spalte und eine Zeile.";
    // The literal is split after \xDF because a hex escape swallows all hex digits that follow,
    // and the "e" of "er" is one. The same goes for \xFC before "b" below.
    if (s.width <= 0 || s.height <= 0)
        return "Breite und H\xF6he eines Etiketts m\xFCssen gr\xF6\xDF"
               "er als 0 mm sein.";
    if (s.left < 0 || s.top < 0)
        return "Die R\xE4nder d\xFCrfen nicht kleiner als 0 mm sein.";
    // With a single column the pitch is never used, so any value will do, even 0.
    if (s.columns > 1 && s.pitchX < s.width)
        return "Der Abstand der Spalten (" + figure(s.pitchX) + " mm) ist kleiner als ein Etikett breit ist (" +
               figure(s.width) +
               " mm): Die Etiketten w\xFCrden sich \xFC"
               "berdecken.";
    if (s.rows > 1 && s.pitchY < s.height)
        return "Der Abstand der Zeilen (" + figure(s.pitchY) + " mm) ist kleiner als ein Etikett hoch ist (" +
               figure(s.height) +
               " mm): Die Etiketten w\xFCrden sich \xFC"
               "berdecken.";
    // A hundredth of a millimetre is rounding, not a label off the sheet.
    const double right = s.left + (s.columns - 1) * s.pitchX + s.width;
    // The last column starts columns - 1 pitches from the margin, then adds its own width: 4.65 +
    // 101.6 + 99.1 = 205.35 mm for "2x7".
    if (right > SheetWidthMm + 0.01)
        return "Die Etiketten reichen bis " + figure(right) + " mm nach rechts, der Bogen ist aber nur " +
               figure(SheetWidthMm) + " mm breit.";
    const double bottom = s.top + (s.rows - 1) * s.pitchY + s.height;
    if (bottom > SheetHeightMm + 0.01)
        return "Die Etiketten reichen bis " + figure(bottom) + " mm nach unten, der Bogen ist aber nur " +
               figure(SheetHeightMm) + " mm hoch.";
    return {};
}

// index counts from 0, row by row, and columns must be at least 1. On "3x8", index 4 is column 1
// of row 1, at 70 mm across and 4.5 + 36 = 40.5 mm down.
LabelPlace LabelPosition(const LabelSheet& sheet, int index) {
    const int column = index % sheet.columns;
    const int row = index / sheet.columns;
    return {sheet.left + column * sheet.pitchX, sheet.top + row * sheet.pitchY};
}

int LabelSheetCount(const LabelSheet& sheet, int firstLabel, std::size_t labels) {
    if (labels == 0)
        return 0;
    // The places skipped on the first sheet count as used: 30 labels from place 5 on use 34, and
    // (34 + 23) / 24 makes 2 sheets.
    const std::size_t used = static_cast<std::size_t>(std::max(firstLabel, 1) - 1) + labels;
    const std::size_t perSheet = static_cast<std::size_t>(sheet.labelsPerSheet());
    return static_cast<int>((used + perSheet - 1) / perSheet);
}

void PrintAddressLabels(PrintJob& job, const LabelSheet& sheet, int firstLabel, const std::vector<std::string>& blocks,
                        LOGFONT font) {
    const int perSheet = sheet.labelsPerSheet();
    // From here on places count from 0. The start applies to the first sheet; later ones begin at
    // 0.
    int index = std::clamp(firstLabel, 1, perSheet) - 1;
    job.startDocument(LabelDocumentTitle, PaperSize{SheetWidthMm, SheetHeightMm});
    std::size_t next = 0;
    while (next < blocks.size()) {
        if (QPainter* painter = job.painter()) {
            const QPaintDevice& device = *painter->device();
            // Rescales this function's own copy of the font once; repeating it would scale a
            // height that is already in device pixels.
            if (next == 0)
                fontToDevice(device, font);
            painter->setPen(Qt::black);
            for (; index < perSheet && next < blocks.size(); ++index, ++next) {
                const LabelPlace place = LabelPosition(sheet, index);
                const QRectF inner(QPointF(deviceX(device, place.x + InsetLeftMm), deviceY(device, place.y + InsetMm)),
                                   QPointF(deviceX(device, place.x + sheet.width - InsetMm),
                                           deviceY(device, place.y + sheet.height - InsetMm)));
                drawLabel(*painter, font, inner, blocks[next]);
            }
        } else {
            // With no painter, the addresses meant for this sheet are passed over as if printed,
            // so the loop still moves on and ends.
            next = std::min(blocks.size(), next + static_cast<std::size_t>(perSheet - index));
        }
        index = 0;
        job.endPage();
        // Looked at after a sheet is finished, so an abort takes effect between sheets. The break
        // still leads to endDocument, which closes what startDocument opened.
        if (job.abortRequested() || job.status() < 0)
            break;
    }
    job.endDocument();
}

} // namespace orvita
