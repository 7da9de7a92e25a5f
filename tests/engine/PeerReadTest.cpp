// Tables we create and write, read by independent dBASE libraries from
// Debian (python3-dbf, python3-dbfread, Perl XBase): every live record field
// for field, memo texts exactly, no stray end bytes. Each peer prints the
// canonical form of peers/peer_dump.py; we print the same from what we wrote.

#include <gtest/gtest.h>

#include "engine/CreateTable.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"
#include "tests/support/PeerDump.h"
#include "tests/support/RunCommand.h"
#include "util/Dates.h"
#include "util/NumberText.h"

#include <cstdio>

namespace orvita {
namespace {

using testing::Hex;
using testing::RunCommand;
using testing::TemporaryDirectory;

// One foreign reader, called as a separate program, so that a mistake shared by our writing and
// our reading code cannot hide itself.
struct Peer {
    const char* label;
    const char* command; // the table's .DBF path is appended
    // Perl XBase looks for the end mark 0x1A 0x1A inside each block alone, so
    // it reads past a memo of 511 + 512k bytes, whose two end bytes straddle
    // a block boundary (its own writer lays such memos out the same way).
    bool findsEndMarkAcrossBlocks;
};

const std::string Scripts = ORVITA_PEER_SCRIPTS;

// One value as we meant it: a text (C), a number with its decimals (N), a
// date (D, 0 for none) or a memo text (M).
struct Value {
    // The type of the field decides which member counts; the others are ignored. A row can
    // therefore be set up by filling in just the member that matters.
    std::string text;
    double number = 0;
    DayNumber date = 0;
};

using Row = std::vector<Value>;

// Fill writes the rows with the engine and Expected formats the same rows directly, without
// reading any record back. What the peer prints is thus compared with what was meant, not with
// what our own reader makes of the file.
class PeerReadTest : public ::testing::TestWithParam<Peer> {
protected:
    // Writes the rows through the engine the way the system does: numbers
    // right-aligned, TAG as plain text, the memo block as plain text.
    void Fill(const std::string& base, const std::vector<Row>& rows, const std::vector<bool>& deleted) {
        DbfTable table(base);
        ASSERT_TRUE(table.Open());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Fields without a date or memo are skipped below and rely on this to be blank.
            table.ClearBuffer();
            for (int n = 1; n <= table.FieldCount(); ++n) {
                const Value& v = rows[r][static_cast<std::size_t>(n - 1)];
                const std::string type = table.FieldType(n);
                // TAG is created with the code S but reports the type N, so it has to be picked
                // out by name before the general number case.
                if (type == "N" && table.FieldName(n) == "TAG")
                    table.SetFieldText(n, NumberText(static_cast<std::int64_t>(v.number)));
                else if (type == "N")
                    table.SetFieldNumber(n, v.number);
                else if (type == "D" && v.date != 0)
                    table.SetFieldDate(n, v.date);
                else if (type == "M" && !v.text.empty())
                    table.SetFieldString(n, NumberText(table.WriteMemo(0, v.text)));
                else if (type == "C")
                    table.SetFieldText(n, v.text);
            }
            ASSERT_TRUE(table.Append());
            // Append leaves the new record current, so Delete marks this one.
            if (deleted[r])
                table.Delete();
        }
        // The peer is another process and reads the files from disk, so the table has to be closed
        // before it is started.
        table.Close();
    }

    // The canonical dump of the live rows.
    std::string Expected(const std::string& base, const std::vector<Row>& rows, const std::vector<bool>& deleted) {
        // Used only for field names, types and decimals, which are there without calling Open.
        DbfTable table(base);
        std::string out;
        int live = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (deleted[r])
                continue;
            // Numbers the live records alone. With record 4 deleted, the fifth row is printed as
            // number 4, and so it is after packing too.
            ++live;
            for (int n = 1; n <= table.FieldCount(); ++n) {
                const Value& v = rows[r][static_cast<std::size_t>(n - 1)];
                const std::string type = table.FieldType(n);
                std::string text = v.text;
                if (type == "N") {
                    char buffer[64];
                    // Uses as many decimals as the field has, so that a number is compared as it
                    // stands in the file and not in the shortest form of the double.
                    std::snprintf(buffer, sizeof buffer, "%.*f", table.FieldDecimals(n), v.number);
                    text = buffer;
                } else if (type == "D") {
                    const CalendarDate d = DayNumberToDate(v.date);
                    char buffer[16];
                    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", d.Year, d.Month, d.Day);
                    // Day number 0 stands for no date and is printed as an empty value, whatever
                    // the conversion above made of it.
                    text = v.date != 0 ? buffer : "";
                }
                // In hex, because memo texts contain line breaks and bytes above 0x7F, which would
                // upset a format of one line per field.
                out += std::to_string(live) + "\t" + table.FieldName(n) + "\t" + Hex(text) + "\n";
            }
        }
        return out;
    }

    // Error output is merged into the result, so a failing script explains itself in the test
    // message, and a warning from a peer that otherwise succeeds still breaks the comparison.
    std::string PeerDump(const std::string& base) {
        const testing::CommandResult peer = RunCommand(std::string(GetParam().command) + " '" + base + ".DBF' 2>&1");
        EXPECT_EQ(peer.status, 0) << peer.output;
        return peer.output;
    }

    TemporaryDirectory dir;
    RecordingEngineErrorSink sink;
};

// The order must agree with addressCodes and with the fixed positions that address fills in below.
std::vector<std::string> addressNames() {
    return {"NUMMER",   "KATEGORIE", "PRIVAT", "ERFDATUM", "ANREDE", "NAME1", "NAME2", "NAME3", "STRASSE",
            "POSTFACH", "PLZ",       "ORT",    "LAND",     "TEL1",   "TEL2",  "TEL3",  "TEL4",  "INFO",
            "BANK",     "BLZ",       "KTO",    "FREI1",    "FREI2",  "FREI3", "NOTIZ", "TAG"};
}
std::vector<std::string> addressCodes() {
    return {"N",   "A40", "S",   "D",   "A40",  "A40", "A40", "A40", "A40", "A40", "A10", "A40", "A40",
            "A40", "A40", "A40", "A40", "A255", "A80", "A40", "A40", "A40", "A40", "A40", "M",   "S"};
}

// Positions are field numbers minus one. Members not set here stay empty or 0 and are expected
// that way from the peer.
Row address(double nummer, const std::string& name, DayNumber date, const std::string& note, int tag) {
    Row row(26);
    row[0].number = nummer;
    row[1].text = "Kunde";
    row[2].number = 1;
    row[3].date = date;
    row[4].text = "Herrn";
    row[5].text = name;
    // The octal escape is needed because a hex escape takes in all hex digits that follow: after
    // \xDF the letter e would become part of the number.
    row[8].text = "Hauptstra\337e 7";
    row[10].text = "80331";
    row[11].text = "M\xFCnchen";
    row[12].text = "D";
    row[13].text = "089 123456";
    // Fills INFO, declared as A255, to its last character, so a reader that got the field width
    // wrong would shift the fields after it.
    row[17].text = std::string(255, 'i');
    row[18].text = "Sparkasse";
    row[24].text = note;
    row[25].number = tag;
    return row;
}

// Chooses the values that tend to go wrong: a leap day, a missing date, a nine-digit number, bytes
// above 0x7F and memos around the block size. 510 characters and two end bytes fill a block
// exactly; 511 put one end byte into the next block; the last memo has 1214 characters and takes
// three blocks.
std::vector<Row> addresses(bool withStraddlingEndMark) {
    return {address(1, "M\xFCller", DateToDayNumber(5, 3, 2003), "Zeile eins\r\nZeile zwei \xE4\xF6\xFC\xDF \x80", 0),
            address(2, "Meier", DateToDayNumber(31, 12, 1999), "", 1),
            address(3, "Schulze", DateToDayNumber(29, 2, 2024), std::string(510, 'x'), 0),
            address(4, "Gel\xF6scht", DateToDayNumber(1, 1, 2000), "weg damit", 0),
            address(5, "Becker", 0, std::string(withStraddlingEndMark ? 511 : 509, 'y'), 1),
            address(123456789, "Wagner", DateToDayNumber(17, 9, 2049),
                    std::string(512, 'z') + "\r\n" + std::string(700, 'w'), 0)};
}
// Runs parallel to the rows of addresses, one entry each; the true marks row 4.
const std::vector<bool> AddressDeleted{false, false, false, true, false, false};

TEST_P(PeerReadTest, ReadsTheAddressTableWithDatesNumbersAndNotes) {
    const std::string base = dir.path() + "ADRESSEN";
    ASSERT_TRUE(CreateTable(base, addressNames(), addressCodes()));
    const std::vector<Row> rows = addresses(GetParam().findsEndMarkAcrossBlocks);
    Fill(base, rows, AddressDeleted);
    EXPECT_EQ(PeerDump(base), Expected(base, rows, AddressDeleted));
}

// The expected dump is the same as without packing, since Expected leaves out the deleted row
// anyway. Packing may move records and memos but not change what a reader sees.
TEST_P(PeerReadTest, ReadsTheAddressTableAfterPacking) {
    const std::string base = dir.path() + "ADRESSEN";
    ASSERT_TRUE(CreateTable(base, addressNames(), addressCodes()));
    const std::vector<Row> rows = addresses(GetParam().findsEndMarkAcrossBlocks);
    Fill(base, rows, AddressDeleted);
    {
        DbfTable table(base);
        table.Open();
        table.Pack();
        table.Close();
    }
    EXPECT_EQ(PeerDump(base), Expected(base, rows, AddressDeleted));
}

// Covers the numeric codes and a table with no memo file beside it. The second row is deleted, so
// the peer has to pass over it, and the last shows how an empty text, zeros and a missing date are
// read.
TEST_P(PeerReadTest, ReadsATableWithoutMemo) {
    const std::string base = dir.path() + "BUCHUNG";
    ASSERT_TRUE(CreateTable(base, {"TEXT", "BETRAG", "ANZAHL", "KLEIN", "DATUM"}, {"A20", "$", "N", "S", "D"}));
    auto row = [](const std::string& text, double betrag, double anzahl, double klein, DayNumber date) {
        Row r(5);
        r[0].text = text;
        r[1].number = betrag;
        r[2].number = anzahl;
        r[3].number = klein;
        r[4].date = date;
        return r;
    };
    const std::vector<Row> rows{row("Miete \x80", 1234.5, 12, 3, DateToDayNumber(1, 4, 2025)),
                                row("Gutschrift", -17.25, -4, -9, DateToDayNumber(15, 6, 1996)), row("", 0, 0, 0, 0)};
    Fill(base, rows, {false, true, false});
    EXPECT_EQ(PeerDump(base), Expected(base, rows, {false, true, false}));
}

// The commands are joined at compile time from the script directory macro and literals. The last
// member is false only for Perl XBase, which then gets a memo of 509 characters instead of 511.
INSTANTIATE_TEST_SUITE_P(
    Peers, PeerReadTest,
    ::testing::Values(Peer{"PythonDbf", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbf", true},
                      Peer{"PythonDbfread", "/usr/bin/python3 " ORVITA_PEER_SCRIPTS "/peer_dump.py dbfread", true},
                      Peer{"PerlXBase", "/usr/bin/perl " ORVITA_PEER_SCRIPTS "/peer_dump.pl", false}),
    [](const ::testing::TestParamInfo<Peer>& info) { return std::string(info.param.label); });

} // namespace
} // namespace orvita
