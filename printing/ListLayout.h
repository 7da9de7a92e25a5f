#pragma once

// The design of the printed address list, as section "LISTENDRUCK" and the
// font sections "LISTENSCHRIFT" and "TITELSCHRIFT" hold it. Columns are
// numbered from 0: "FELD" is the count, "FELD"i the heading, "BREITE"i the
// width in mm and "FELDNUMMER"i the address field of column i. Keys of a
// longer earlier design stay in the file and are not read.

#include "util/SettingsFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

inline constexpr const char* ListSection = "LISTENDRUCK";
inline constexpr const char* ListFontSection = "LISTENSCHRIFT";
inline constexpr const char* TitleFontSection = "TITELSCHRIFT";

struct ListColumn {
    std::string heading;
    std::int16_t fieldNumber = 0; // in ADRESSEN, 1-based
    std::int16_t width = 0;       // mm
};

struct ListLayout {
    bool title = false;
    bool frame = false;
    bool lines = false;
    bool boldHeadings = false;
    bool pageNumbers = false;
    std::string titleText = "ORVITA V2.0";
    std::vector<ListColumn> columns;
    // Margins in mm, in the order the file keeps them.
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    LOGFONT listFont;
    LOGFONT titleFont;

    // The sum of the column widths in mm.
    int totalWidth() const;
};

// For a page pageWidthMm wide: "" when the margins and columns fit, else
// the message that says by how much they do not (Windows-1252).
std::string ListWiderThanPage(const ListLayout& layout, int pageWidthMm);

// While no design has been saved (no "FELD" count, no "RAHMENBREITE" in the
// settings) the list shows DefaultListColumns, 185 mm together, within
// margins of DefaultListMarginMm on every side, so it fits A4 and stays
// inside what printers can print.
inline constexpr std::int16_t DefaultListMarginMm = 10;
std::vector<ListColumn> DefaultListColumns();

// Headings are read with at most headingLimit characters (80 in the setup
// dialog, 256 for printing).
ListLayout ReadListLayout(std::size_t headingLimit = 256);
void WriteListLayout(const ListLayout& layout);

// The address fields a column may show: 1..24 but PRIVAT and INFO.
std::vector<int> ListableFieldNumbers();

} // namespace orvita
