// Tables written by an independent dBASE library (python3-dbf) read through
// our engine field for field, memos included.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "engine/TableCheck.h"
#include "tests/engine/TableTestSupport.h"
#include "tests/support/PeerDump.h"
#include "util/Dates.h"

namespace orvita {
namespace {

using testing::TemporaryDirectory;

// Writes PEER.DBF/.DBT and prints, per live record, "n<TAB>FIELD<TAB>hex of
// the value's Windows-1252 bytes": texts without trailing blanks, numbers with
// the field's decimals, dates as YYYYMMDD, memos as given.
const char* peerScript = R"PY(
import datetime, sys
import dbf
path = sys.argv[1] if len(sys.argv) > 1 else PATH
table = dbf.Table(path, 'NAME C(20); NUMMER N(5,0); BETRAG N(8,2); DATUM D; NOTIZ M',
                  dbf_type='db3', codepage='cp1252')
table.open(dbf.READ_WRITE)
rows = [
    ('M\u00fcller', 1, 12.5, datetime.date(1995, 3, 5), 'kurz'),
    ('Stra\u00dfe', 22, -3.25, datetime.date(2003, 3, 5), 'x' * 510),
    ('geloescht', 3, 0, datetime.date(2000, 2, 29), 'weg'),
    ('Elf', 4, 0.01, datetime.date(2024, 12, 31), 'y' * 511),
    ('Zw\u00f6lf', 5, 99999.99, datetime.date(1899, 12, 31), 'z' * 512),
    ('Zeilen', 6, 7, datetime.date(2010, 1, 1), 'erste Zeile\r\nzweite \u00c4nderung\r\n' * 40),
    ('OhneNotiz', 7, 1, datetime.date(2011, 6, 15), ''),
]
for row in rows:
    table.append(row)
for record in table:
    if record.name.strip() == 'geloescht':
        dbf.delete(record)
table.close()
n = 0
for name, nummer, betrag, datum, notiz in rows:
    if name == 'geloescht':
        continue
    n += 1
    for field, text in (('NAME', name), ('NUMMER', '%.0f' % nummer), ('BETRAG', '%.2f' % betrag),
                        ('DATUM', datum.strftime('%Y%m%d')), ('NOTIZ', notiz)):
        print('%d\t%s\t%s' % (n, field, text.encode('cp1252').hex()))
)PY";

// Turns each pair of hex digits into one byte, so "4dfc" gives the bytes 4D and FC. An empty text
// gives an empty result, an odd last digit is dropped, and std::stoi throws on a pair that does
// not start like a hex number.
std::string unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Formats as the script does with '%.0f' and '%.2f', so numbers are compared as text at the
// field's decimals and not as doubles.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Pads with zeros to match the script's %Y%m%d: 5 March 2003 becomes 20030305.
std::string dateDigits(DayNumber day) {
    const CalendarDate d = DayNumberToDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.Year, d.Month, d.Day);
    return text;
}

TEST(TablePeerTest, ReadsWhatPythonDbfWrote) {
    if (!tabletest::PythonDbfAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with the dbf module is not installed";
    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
    const std::string base = dir.path() + "PEER";
    std::string script = peerScript;
    // The search is case-sensitive, so it passes over the script's variable path and hits the PATH
    // after else. The replacement brings its own quotes, which makes it a Python string literal.
    script.replace(script.find("PATH"), 4, "'" + base + ".dbf'");
    std::string output;
    ASSERT_EQ(tabletest::RunPython(script, output), 0) << output;

    // The library names its files in lower case; our tables are upper case.
    std::rename((base + ".dbf").c_str(), (base + ".DBF").c_str());
    std::rename((base + ".dbt").c_str(), (base + ".DBT").c_str());

    // Values are keyed by a running number and the field name. The running number counts live rows
    // only, so from the fourth record on it is one less than the record number.
    testing::PeerValues expected = testing::ParsePeerDump(output);
    for (auto& [where, value] : expected)
        value = unhex(value);
    // Six live rows with five fields each. A shorter dump stops the test here, before the lookups
    // below rely on its entries.
    ASSERT_EQ(expected.size(), 30u) << output;

    EXPECT_TRUE(CheckTableFiles(base).empty());
    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    ASSERT_TRUE(table.HasMemo());
    ASSERT_TRUE(table.Open());
    // The count includes the deleted record, which the walk below leaves out.
    EXPECT_EQ(table.RecordCount(), 7);
    int live = 0;
    for (bool ok = table.First(); ok; ok = table.Next()) {
        ++live;
        const std::string at = "record " + std::to_string(table.RecordNo());
        EXPECT_EQ(table.FieldText(table.FieldNumber("NAME")), (expected[{live, "NAME"}])) << at;
        EXPECT_EQ(fixed(table.FieldNumberValue(table.FieldNumber("NUMMER")), 0), (expected[{live, "NUMMER"}])) << at;
        EXPECT_EQ(fixed(table.FieldNumberValue(table.FieldNumber("BETRAG")), 2), (expected[{live, "BETRAG"}])) << at;
        EXPECT_EQ(dateDigits(table.FieldDate(table.FieldNumber("DATUM"))), (expected[{live, "DATUM"}])) << at;
        const int memo = table.FieldNumber("NOTIZ");
        // The field holds only a block number, and the text comes from the memo file. The lengths
        // 510, 511 and 512 in the script put the end of the text just before and exactly on the
        // border of a 512-byte block, where a reader can easily stop too early or too late.
        EXPECT_EQ(table.ReadMemo(table.FieldMemoBlock(memo)), (expected[{live, "NOTIZ"}])) << at;
    }
    EXPECT_EQ(live, 6) << "the deleted record is skipped";

    // Memos we write into the library's files read back there: one that grows
    // and moves, one rewritten in place, one removed.
    const int memo = table.FieldNumber("NOTIZ");
    // 708 bytes, too long for the single block that "kurz" needed. The last byte is a capital A
    // umlaut in Windows-1252, so the way back through the library also covers a character outside
    // ASCII.
    const std::string grown = std::string(700, 'g') + "\r\nEnde \xC4";
    ASSERT_TRUE(table.GoToRecord(1));
    // WriteMemo takes the old block and returns the one to store. The field must be set from that
    // result, since a grown memo can move, and Update then writes the record that refers to it.
    table.SetFieldMemo(memo, table.WriteMemo(table.FieldMemoBlock(memo), grown));
    ASSERT_TRUE(table.Update());
    ASSERT_TRUE(table.GoToRecord(2));
    table.SetFieldMemo(memo, table.WriteMemo(table.FieldMemoBlock(memo), "ersetzt"));
    ASSERT_TRUE(table.Update());
    ASSERT_TRUE(table.GoToRecord(4));
    // Block 0 stands for no memo. Record 4 had 511 characters before and must read back as empty.
    table.SetFieldMemo(memo, 0);
    ASSERT_TRUE(table.Update());
    // The table is closed before its files are renamed and opened by another process.
    table.Close();
    std::rename((base + ".DBF").c_str(), (base + ".dbf").c_str());
    std::rename((base + ".DBT").c_str(), (base + ".dbt").c_str());
    const std::string reader = "import dbf\n"
                               "t = dbf.Table('" +
                               base +
                               ".dbf', codepage='cp1252')\n"
                               "t.open(dbf.READ_ONLY)\n"
                               "for r in t:\n"
                               "    print(r.notiz.encode('cp1252').hex())\n";
    ASSERT_EQ(tabletest::RunPython(reader, output), 0) << output;
    std::istringstream memos(output);
    std::string line;
    std::vector<std::string> read;
    // A removed memo prints as an empty line, which must be kept: dropping it would shift the
    // later entries, and read[i] would no longer belong to record i + 1. The library also lists
    // the deleted record, hence seven lines.
    while (std::getline(memos, line))
        read.push_back(unhex(line));
    ASSERT_EQ(read.size(), 7u) << output;
    EXPECT_EQ(read[0], grown);
    EXPECT_EQ(read[1], "ersetzt");
    EXPECT_EQ(read[3], "");
    EXPECT_EQ(read[2], "weg") << "untouched memos stay";
    EXPECT_EQ(read[4], std::string(512, 'z'));
    EXPECT_TRUE(sink.Messages().empty());
}

} // namespace
} // namespace orvita
