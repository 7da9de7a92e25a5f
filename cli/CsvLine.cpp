/*
 * Builds CSV text: CsvLine joins what CsvField returns for each value and ends the record with CR
 * LF.
 */
#include "cli/CsvLine.h"

#include "util/SpreadsheetText.h"

namespace orvita::cli {

std::string CsvField(const std::string& utf8, CsvValues values) {
    // Defusing comes before quoting, so the added "'" lands inside the quotes.
    const std::string value = values == CsvValues::FormulasDefused ? DefusedFormula(utf8) : utf8;
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        // The value a"b leaves as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& utf8Fields, CsvValues values) {
    std::string line;
    for (std::size_t i = 0; i < utf8Fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(utf8Fields[i], values);
    }
    line += "\r\n";
    return line;
}

} // namespace orvita::cli
