#pragma once

// The printed address list: one row per address in the table's current
// order, one document ("Adressenliste") with all its pages. Every page has the heading: the title (page 1 only), the
// frame, the column headings (bold when chosen: the list font's weight times
// 1.5, at least bold), lines between the columns, the line under the
// headings and the page number. Cells are clipped to their column and to the
// right frame edge; positions come from the running sum of millimetres, so
// rounding does not add up across columns. The printout stops at the next
// page boundary once the job is stopped.
//
// Two departures from the plain algorithm, both so that nothing lands
// outside the page: headings and column lines are cut at the right frame
// edge like the cells, and every page takes at least one row (a list font
// taller than the page would otherwise print empty pages for ever).

#include "printing/ListLayout.h"
#include "printing/PrintJob.h"

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace orvita {

class DbfTable;

// The record numbers printed, in the table's current order: all addresses,
// or only the marked ones.
std::vector<std::int32_t> ListedRecords(DbfTable& table, bool all);

// Reads the design afresh and prints; the table's cursor is moved.
void printAddressList(PrintJob& job, DbfTable& table, bool all);
void printAddressList(PrintJob& job, DbfTable& table, const std::vector<std::int32_t>& records,
                      const ListLayout& layout);

extern const char* const ListDocumentTitle;

// The space between the text and the frame, the column lines and the next
// row, on every side of a cell: readable on paper at any resolution.
inline constexpr int CellPaddingMm = 1;

// The setup dialog's miniature of page 1's heading at 3 pixels per mm, on a
// white area `height` pixels high, fonts as chosen (not rescaled).
void paintListPreview(QPainter& painter, const ListLayout& layout, int height);

inline constexpr int PreviewPixelsPerMm = 3;

} // namespace orvita
