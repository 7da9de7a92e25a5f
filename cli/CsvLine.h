#pragma once

// One line of CSV (RFC 4180): fields separated by ',', a field quoted when it
// holds a comma, a quote, CR or LF (memo texts hold line breaks), quotes
// doubled inside; the line ends with CR LF.

#include <string>
#include <vector>

namespace orvita::cli {

std::string CsvField(const std::string& utf8);
std::string CsvLine(const std::vector<std::string>& utf8Fields);

} // namespace orvita::cli
