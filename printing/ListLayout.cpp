/*
 * Loads and stores the design of the printed address list and tells whether its columns fit a
 * page. ReadListLayout and WriteListLayout go through the same keys, so a key renamed or added in
 * one needs the same change in the other. Columns and margins fall back to defaults separately,
 * each when its own key is missing, and a saved design replaces both.
 */
#include "printing/ListLayout.h"

#include "database/AddressFields.h"

#include <algorithm>

namespace orvita {

// Sums in int because the widths are 16-bit: two columns of 32767 mm already make 65534.
int ListLayout::totalWidth() const {
    int total = 0;
    for (const ListColumn& column : columns)
        total += column.width;
    return total;
}

std::string ListWiderThanPage(const ListLayout& layout, int pageWidthMm) {
    // With the default design on A4: 210 - 10 - 10 = 190 mm of room for 45 + 35 + 50 + 15 + 40 =
    // 185 mm, so the result is "".
    const int room = pageWidthMm - layout.left - layout.right;
    if (layout.totalWidth() <= room)
        return "";
    // Margins wider than the page make room negative, which the message shows as 0. The literal is
    // split after \xFC because the following b is a hex digit and would be read as part of the
    // escape.
    return "Die Spalten sind zusammen " + std::to_string(layout.totalWidth()) + " mm breit, zwischen den R\xE4ndern " +
           "der Seite ist nur Platz f\xFCr " + std::to_string(std::max(room, 0)) +
           " mm: Was rechts dar\xFC"
           "ber hinausgeht, wird abgeschnitten.\n\nTrotzdem drucken?";
}

std::vector<ListColumn> DefaultListColumns() {
    // Each entry is heading, field number, width, in the member order of ListColumn. The split
    // after \xDF keeps the e out of the escape.
    return {{"Name", 6, 45},
            {"Vorname", 7, 35},
            {"Stra\xDF"
             "e",
             9, 50},
            {"PLZ", 11, 15},
            {"Ort", 12, 40}};
}

ListLayout ReadListLayout(std::size_t headingLimit) {
    using namespace SettingsFile;
    ListLayout layout;
    layout.title = ReadBool(ListSection, "TITEL", false);
    layout.frame = ReadBool(ListSection, "RAHMEN", false);
    layout.lines = ReadBool(ListSection, "LINIEN", false);
    layout.boldHeadings = ReadBool(ListSection, "TITELFETT", false);
    layout.pageNumbers = ReadBool(ListSection, "SEITENZAHLEN", false);
    layout.titleText = ReadString(ListSection, "TITELTEXT", "ORVITA V2.0", 40);
    // A count typed into the file by hand is held to what a design can hold.
    // -1 stands for the key not being there: no stored count is negative.
    const int stored = ReadInt(ListSection, "FELD", -1);
    // Only a missing count brings the defaults; a stored 0 is a design saved without columns and
    // stays empty. After the defaults the clamp turns -1 into 0, so the loop adds nothing to them.
    if (stored < 0)
        layout.columns = DefaultListColumns();
    const int count = std::clamp<int>(stored, 0, AddressFieldCount);
    for (int i = 0; i < count; ++i) {
        ListColumn column;
        column.heading = ReadIndexedString(ListSection, "FELD", i, "FELDNAME", headingLimit + 1);
        column.width = ReadIndexedInt(ListSection, "BREITE", i, 40);
        column.fieldNumber = ReadIndexedInt(ListSection, "FELDNUMMER", i, 40);
        layout.columns.push_back(column);
    }
    // Read as text first to tell a missing key from margins stored as 0, which are kept as 0.
    if (ReadString(ListSection, "RAHMENBREITE", "", 40).empty())
        layout.left = layout.top = layout.right = layout.bottom = DefaultListMarginMm;
    else
        ReadRect(ListSection, "RAHMENBREITE", layout.left, layout.top, layout.right, layout.bottom);
    ReadFont(ListFontSection, layout.listFont);
    ReadFont(TitleFontSection, layout.titleFont);
    return layout;
}

void WriteListLayout(const ListLayout& layout) {
    using namespace SettingsFile;
    WriteBool(ListSection, "TITEL", layout.title);
    WriteBool(ListSection, "RAHMEN", layout.frame);
    WriteBool(ListSection, "LINIEN", layout.lines);
    WriteBool(ListSection, "TITELFETT", layout.boldHeadings);
    WriteBool(ListSection, "SEITENZAHLEN", layout.pageNumbers);
    WriteString(ListSection, "TITELTEXT", layout.titleText);
    // The count shares its key stem with the headings: three columns give FELD=3 and the headings
    // FELD0 to FELD2. Reading stops at this count, so it has to match the columns written below.
    WriteInt(ListSection, "FELD", static_cast<std::int16_t>(layout.columns.size()));
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const int n = static_cast<int>(i);
        WriteIndexedString(ListSection, "FELD", n, layout.columns[i].heading);
        WriteIndexedInt(ListSection, "BREITE", n, layout.columns[i].width);
        WriteIndexedInt(ListSection, "FELDNUMMER", n, layout.columns[i].fieldNumber);
    }
    WriteRect(ListSection, "RAHMENBREITE", layout.left, layout.top, layout.right, layout.bottom);
    WriteFont(ListFontSection, layout.listFont);
    WriteFont(TitleFontSection, layout.titleFont);
}

// Ascending order matters to the setup dialog, which offers the fields in the order returned here.
std::vector<int> ListableFieldNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 24; ++n)
        if (n != FieldPrivat && n != 18)
            numbers.push_back(n);
    return numbers;
}

} // namespace orvita
