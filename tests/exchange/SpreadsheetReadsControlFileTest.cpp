// A control file as the program writes it, read by a spreadsheet: LibreOffice
// converts it headless to CSV, and every address must come back with one
// column per chosen field and its umlauts, a street with a comma included.

#include "exchange/core/ControlFile.h"

#include "tests/support/AddressTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orvita;
using namespace orvita::testing;

namespace {

// The fields of one CSV line (UTF-8, quotes as the spreadsheet writes them).
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

TEST(SpreadsheetReadsControlFile, OneColumnPerFieldWithUmlauts) {
    if (RunCommand("command -v soffice >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui); the spreadsheet check is skipped";
    TemporaryDirectory dir;
    AddressRecord koeln = ListAddress(1, "M\xFCller", "", "50667", "K\xF6ln");
    koeln.Strasse = "Domstra\xDF"
                    "e 1, Hinterhaus";
    AddressRecord bonn = ListAddress(2, "Wei\xDF", "", "53111", "Bonn");
    bonn.Strasse = "Markt 3";
    WriteAddressTable(dir.path(), {koeln, bonn});
    auto table = OpenAddressTable(dir.path());
    const std::string file = dir.path() + "ADRESS.TXT";
    ASSERT_TRUE(WriteControlFile(*table, file, {{"NAME1", "STRASSE", "PLZ", "ORT"}, ControlSeparator::Comma}));

    // Read as Windows-1252 text with comma and double quote, written back as UTF-8.
    const CommandResult converted = RunCommand(
        "cd '" + dir.path() + "' && soffice --headless --norestore '-env:UserInstallation=file://" + dir.path() +
        "profile' '--infilter=Text - txt - csv (StarCalc):44,34,1' "
        "'--convert-to' 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
        dir.path() + "out' ADRESS.TXT 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    std::istringstream lines(ReadBytes(dir.path() + "out/ADRESS.csv"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(CsvFields(line));
    ASSERT_EQ(rows.size(), 3u) << converted.output;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"NAME1", "STRASSE", "PLZ", "ORT"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"M\u00fcller", "Domstra\u00dfe 1, Hinterhaus", "50667", "K\u00f6ln"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Wei\u00df", "Markt 3", "53111", "Bonn"}));
}

} // namespace
