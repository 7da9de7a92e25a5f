/*
 * Moves the list design between the settings file and a ListLayout. Reading and writing mirror
 * each other key by key, so a key renamed in one has to be renamed in the other. The column count
 * is read first and decides how many indexed entries follow. The setup dialog edits the struct in
 * between and takes the fields it offers from the list built here.
 */
#include "printing/ListLayout.h"

#include "database/AddressFields.h"

#include <algorithm>

namespace orvita {

// Adds in int, since 16-bit widths could overflow together: two columns of 32767 make 65534. No
// columns give 0.
int ListLayout::totalWidth() const {
    int total = 0;
    for (const ListColumn& column : columns)
        total += column.width;
    return total;
}

ListLayout ReadListLayout(std::size_t headingLimit) {
    using namespace SettingsFile;
    ListLayout layout;
    layout.title = readBool(ListSection, "TITEL", false);
    layout.frame = readBool(ListSection, "RAHMEN", false);
    layout.lines = readBool(ListSection, "LINIEN", false);
    layout.boldHeadings = readBool(ListSection, "TITELFETT", false);
    layout.pageNumbers = readBool(ListSection, "SEITENZAHLEN", false);
    layout.titleText = readString(ListSection, "TITELTEXT", "ORVITA V2.0", 40);
    // A count typed into the file by hand is held to what a design can hold.
    const int count = std::clamp<int>(readInt(ListSection, "FELD", 0), 0, AddressFieldCount);
    // Each pass reads the three keys that share index i; a count of 0, or a negative one raised to
    // 0, leaves the design without columns.
    for (int i = 0; i < count; ++i) {
        ListColumn column;
        column.heading = readIndexedString(ListSection, "FELD", i, "FELDNAME", headingLimit + 1);
        column.width = readIndexedInt(ListSection, "BREITE", i, 40);
        column.fieldNumber = readIndexedInt(ListSection, "FELDNUMMER", i, 40);
        layout.columns.push_back(column);
    }
    // The four margins must be passed in the same order here and in WriteListLayout, or they would
    // change places on each save.
    readRect(ListSection, "RAHMENBREITE", layout.left, layout.top, layout.right, layout.bottom);
    readFont(ListFontSection, layout.listFont);
    readFont(TitleFontSection, layout.titleFont);
    return layout;
}

void WriteListLayout(const ListLayout& layout) {
    using namespace SettingsFile;
    writeBool(ListSection, "TITEL", layout.title);
    writeBool(ListSection, "RAHMEN", layout.frame);
    writeBool(ListSection, "LINIEN", layout.lines);
    writeBool(ListSection, "TITELFETT", layout.boldHeadings);
    writeBool(ListSection, "SEITENZAHLEN", layout.pageNumbers);
    writeString(ListSection, "TITELTEXT", layout.titleText);
    writeInt(ListSection, "FELD", static_cast<std::int16_t>(layout.columns.size()));
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const int n = static_cast<int>(i);
        writeIndexedString(ListSection, "FELD", n, layout.columns[i].heading);
        writeIndexedInt(ListSection, "BREITE", n, layout.columns[i].width);
        writeIndexedInt(ListSection, "FELDNUMMER", n, layout.columns[i].fieldNumber);
    }
    writeRect(ListSection, "RAHMENBREITE", layout.left, layout.top, layout.right, layout.bottom);
    writeFont(ListFontSection, layout.listFont);
    writeFont(TitleFontSection, layout.titleFont);
}

// The numbers come out ascending, which is the order the setup dialog first offers the fields in.
std::vector<int> ListableFieldNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 24; ++n)
        if (n != FieldPrivat && n != 18)
            numbers.push_back(n);
    return numbers;
}

} // namespace orvita
