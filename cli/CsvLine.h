#pragma once

// One line of CSV (RFC 4180): fields separated by ',', a field quoted when it
// holds a comma, a quote, CR or LF (memo texts hold line breaks), quotes
// doubled inside; the line ends with CR LF.
//
// The data stays exact by default; CsvValues::FormulasDefused puts a "'"
// before a value a spreadsheet would run as a formula (util/SpreadsheetText.h).

#include <string>
#include <vector>

namespace orvita::cli {

enum class CsvValues { Exact, FormulasDefused };

std::string CsvField(const std::string& utf8, CsvValues values = CsvValues::Exact);
std::string CsvLine(const std::vector<std::string>& utf8Fields, CsvValues values = CsvValues::Exact);

} // namespace orvita::cli
