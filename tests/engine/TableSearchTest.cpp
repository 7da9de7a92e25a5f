// Searches without an index and key expressions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "tests/engine/TableTestSupport.h"

namespace orvita {
namespace {

using tabletest::DbfImage;
using testing::TemporaryDirectory;

// Each call of MakeTable writes a new file, S0, S1 and so on, so a test can hold two tables of
// equal content that do not share a file. The tables are local to the test bodies and so are gone
// before the fixture's directory.
class TableSearchTest : public ::testing::Test {
protected:
    // Records of NUMMER N5 and NAME C8; a number below zero marks the record deleted.
    std::string MakeTable(const std::vector<std::pair<int, std::string>>& rows) {
        DbfImage image;
        image.fields = {{"NUMMER", 'N', 5}, {"NAME", 'C', 8}, {"PLZ", 'C', 5}};
        for (const auto& [number, name] : rows) {
            std::string text = std::to_string(number < 0 ? -number : number);
            // Right-aligns the number as N5 stores it. It may have at most five digits: with six,
            // 5 - text.size() would wrap round, as the size is unsigned, and insert would be asked
            // for a huge number of blanks.
            text.insert(0, 5 - text.size(), ' ');
            image.records.push_back(image.Record({text, name, "12345"}, number < 0));
        }
        const std::string base = dir.path() + "S" + std::to_string(tables++);
        testing::WriteBytes(base + ".DBF", image.Build());
        return base;
    }

    TemporaryDirectory dir;
    int tables = 0;
    RecordingEngineErrorSink sink;
};

struct LocateCase {
    const char* name;
    std::int32_t start;
    const char* text;
    std::int32_t found;
};

class TableLocateTest : public TableSearchTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(TableLocateTest, WalksTowardTheText) {
    DbfTable table(MakeTable({{1, "Adam"}, {2, "Berg"}, {3, "Berg"}, {4, "Clau"}, {5, "Dorn"}}));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.Locate(2, GetParam().start, GetParam().text), GetParam().found);
}

// Backward from 5 for Berg: Dorn and Clau lie above it, record 3 is equal and ends the walk, and
// the answer is 4, the last record still above the text. Forward takes a step before it stops, so
// starting on the equal record 2 gives 3. Where no record stops the walk, the answer is the first
// or the last record.
INSTANTIATE_TEST_SUITE_P(Walks, TableLocateTest,
                         ::testing::Values(LocateCase{"ForwardToTheFirstEqual", 1, "Berg", 2},
                                           LocateCase{"StartOnEqualGivesTheRecordAfter", 2, "Berg", 3},
                                           LocateCase{"BackwardStopsAfterTheEqualRecord", 5, "Berg", 4},
                                           LocateCase{"LettersFoldToUpperCase", 1, "bERG", 2},
                                           LocateCase{"BackwardPastTheFirst", 5, "Aaa", 1},
                                           LocateCase{"ForwardPastTheLast", 1, "Zed", 5},
                                           LocateCase{"BetweenTwoNames", 1, "Bz", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Locate as written down: the walk over the records in the table's order.
std::int32_t walkingLocate(DbfTable& table, int n, std::int32_t start, const std::string& text) {
    const auto fold = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    // Gives the sign of the text against the field, not the reverse: below 0 means the text sorts
    // before the record and the walk must go back. memcmp compares unsigned bytes, so \xC4 comes
    // after the letters. When one is the start of the other, the shorter is smaller: B comes
    // before BERG.
    const auto compare = [&](const std::string& field) {
        const std::string a = fold(text);
        const std::string b = fold(field);
        const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    };
    // The result is not checked: the caller also passes 0 and a number past the last record, and
    // the walk then goes on from whatever this call leaves current.
    table.GoToRecord(start);
    std::int32_t result = start;
    int order = compare(table.FieldText(n));
    int status;
    if (order < 0) {
        // MoveTo(-2) steps back and MoveTo(-1) forward in the table's order. Here the number is
        // taken before the step, so the result is the last record above the text while the cursor
        // has already moved on. The forward loop takes it after the step, so there both agree.
        do {
            result = table.RecordNo();
            status = table.MoveTo(-2);
            order = compare(table.FieldText(n));
        } while (status == 0 && order < 0);
    } else {
        do {
            status = table.MoveTo(-1);
            order = compare(table.FieldText(n));
            result = table.RecordNo();
        } while (status == 0 && order > 0);
    }
    return result;
}

// In an order on the field Locate takes its steps on the index: the result,
// the record it leaves current and the end flag are the walk's, also for
// names the trimmed comparison and the index order do not agree on (leading
// blanks, control characters) and for deleted records.
TEST_F(TableSearchTest, LocateInTheFieldsOrderAgreesWithTheWalk) {
    // FieldText trims, so record 3 is compared as ZAHN, yet its raw text starts with a blank and
    // sorts ahead of the letters in the index. With such names the compared texts do not rise
    // steadily along the index.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, "Meier"},  {2, "berg"}, {3, " Zahn"},  {4, "Berg"}, {-5, "Albers"},   {6, "Berg\x01"},
        {7, "MEIER"},  {8, "B"},    {9, ""},       {10, "b"},   {11, "\xC4rger"}, {12, "Ott o"},
        {-13, "Berg"}, {14, "Zz"},  {15, "Meier"}, {16, "M"},   {17, "\x01A"},    {18, "Otto"}};
    DbfTable indexed(MakeTable(rows));
    DbfTable walked(MakeTable(rows));
    ASSERT_TRUE(indexed.Open());
    ASSERT_TRUE(walked.Open());
    indexed.SetOrder(2);
    walked.SetOrder(2);
    const char* const texts[] = {"b", "B", "berg", "m", "Meier", "z", "zz", " ", "\x01", "\xC4", "A", "o", "Ott"};
    for (std::int32_t start = 0; start <= static_cast<std::int32_t>(rows.size()) + 1; ++start) {
        for (const char* text : texts) {
            const std::string where = "start " + std::to_string(start) + ", text \"" + text + "\"";
            const std::int32_t expected = walkingLocate(walked, 2, start, text);
            EXPECT_EQ(indexed.Locate(2, start, text), expected) << where;
            EXPECT_EQ(indexed.RecordNo(), walked.RecordNo()) << where;
            EXPECT_EQ(indexed.AtEnd(), walked.AtEnd()) << where;
            EXPECT_EQ(indexed.FieldText(2), walked.FieldText(2)) << where;
            // The index cursor is where the walk leaves it: the next step agrees.
            EXPECT_EQ(indexed.MoveTo(-1), walked.MoveTo(-1)) << where;
            EXPECT_EQ(indexed.RecordNo(), walked.RecordNo()) << where;
        }
    }
}

// With false the search begins at the first record, with true after the current one. The numbers
// are 3, 7, 7 (deleted), 9, 7, so it gives record 2, then 5, then nothing, and the next search
// with false starts over and finds record 1.
TEST_F(TableSearchTest, FindNummerSkipsDeletedAndContinues) {
    DbfTable table(MakeTable({{3, "a"}, {7, "b"}, {-7, "c"}, {9, "d"}, {7, "e"}}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.FindNummer(7, false));
    EXPECT_EQ(table.RecordNo(), 2);
    ASSERT_TRUE(table.FindNummer(7, true));
    EXPECT_EQ(table.RecordNo(), 5) << "the deleted 7 is passed over";
    EXPECT_FALSE(table.FindNummer(7, true));
    ASSERT_TRUE(table.FindNummer(3, false));
    EXPECT_EQ(table.RecordNo(), 1);
    EXPECT_FALSE(table.FindNummer(4, false));
    EXPECT_TRUE(table.AtEnd());
    // A failed search leaves number 7 of record 5 in the buffer though 4 was asked for, so a
    // caller must go by the result or AtEnd and not by the fields.
    EXPECT_EQ(table.CurrentNummer(), 7) << "the last record stays in the buffer";
    ASSERT_TRUE(table.FindLong(1, 9, false));
    EXPECT_EQ(table.FieldText(2), "d");
}

TEST_F(TableSearchTest, CurrentNummerNeedsTheField) {
    DbfImage image;
    image.fields = {{"KATEGORIEN", 'C', 40}};
    image.records = {image.Record({"12"})};
    testing::WriteBytes(dir.path() + "K.DBF", image.Build());
    DbfTable table(dir.path() + "K");
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.First());
    // Field 1 holds 12, so a CurrentNummer that took the first field, whatever its name, would
    // return that instead of 0.
    EXPECT_EQ(table.CurrentNummer(), 0);
}

// The first number from start on that no live record holds, read from the
// records themselves.
std::int32_t firstFreeByScan(DbfTable& table, std::int32_t start) {
    // Deleted records are left out, so their numbers count as free, and the set holds a number
    // used twice once. The loop steps up from start to the first gap: with 1, 2, 3 and 5 in use,
    // start 1 gives 4.
    std::set<std::int32_t> taken;
    table.ForEachLiveRecord([&] { taken.insert(table.FieldLong(1)); });
    while (taken.count(start))
        ++start;
    return start;
}

// Whatever order the table is in, and whether the answer comes from the
// number index (built for the search, kept, or controlling) or a walk, it is
// the first free number, the cursor is left where a FindNummer that finds
// nothing leaves it, and numbers written since are seen.
class NextFreeNummerTest : public TableSearchTest, public ::testing::WithParamInterface<int> {};

TEST_P(NextFreeNummerTest, AnswersAsTheRecordsSay) {
    // A fixed seed, and plain remainders in place of a library distribution, give the same tables
    // in every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        std::vector<std::pair<int, std::string>> rows;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            const int number = static_cast<int>(random() % 8);
            // About one record in four is deleted. Number 0 is the exception: -0 is 0, which
            // MakeTable takes as live. Up to 12 records share the numbers 0 to 7, so doubles and
            // gaps both occur.
            rows.push_back({random() % 4 == 0 ? -number : number, std::string(1, static_cast<char>('a' + i))});
        }
        DbfTable table(MakeTable(rows));
        ASSERT_TRUE(table.Open());
        // The cases must match the names in orderName: 1 sorts by name, 2 sorts by name and keeps
        // the index on field 1 beside it, 3 sorts by number, and 0 stays in record order.
        switch (GetParam()) {
        case 1: table.SetOrder(2); break;
        case 2: table.SetOrder(2), table.KeepOrder(1); break;
        case 3: table.SetOrder(1); break;
        default: break;
        }
        const std::int32_t start = static_cast<std::int32_t>(random() % 6);
        const std::int32_t expected = firstFreeByScan(table, start);
        EXPECT_EQ(table.NextFreeNummer(start), expected) << "round " << round;
        EXPECT_TRUE(table.AtEnd()) << "round " << round;
        // A record appended with the answer takes it; one deleted frees its own.
        table.ClearBuffer();
        table.SetFieldLong(1, expected);
        ASSERT_TRUE(table.Append());
        // There is at least one row, so record 1 exists. It may be deleted already, and Delete
        // must then still succeed.
        ASSERT_TRUE(table.GoToRecord(1));
        ASSERT_TRUE(table.Delete());
        EXPECT_EQ(table.NextFreeNummer(start), firstFreeByScan(table, start)) << "round " << round << " after writes";
    }
}

// Over a number index of many leaves the walk reads its pages many at a time,
// and still sees every write made since the last walk.
TEST_F(TableSearchTest, NextFreeNummerOverManyLeavesFollowsWrites) {
    std::vector<std::pair<int, std::string>> rows;
    for (int number = 1; number <= 3000; ++number)
        if (number != 2500)
            rows.push_back({number, "N" + std::to_string(number)});
    DbfTable table(MakeTable(rows));
    ASSERT_TRUE(table.Open());
    table.SetOrder(2);
    // The table runs by name and the number index is kept beside it, so that index must follow the
    // writes below although it does not set the order.
    table.KeepOrder(1);
    EXPECT_EQ(table.NextFreeNummer(1), 2500);
    ASSERT_TRUE(table.FindNummer(1200, false) && table.Delete());
    EXPECT_EQ(table.NextFreeNummer(1), 1200);
    ASSERT_TRUE(table.FindNummer(1500, false));
    // Moves the record from 1500 to 2500: the old number becomes free and the new one is taken, so
    // the index needs both changes. From 1300 on the answer is then 1500, as the free 1200 lies
    // below the start.
    table.SetFieldLong(1, 2500);
    ASSERT_TRUE(table.Update());
    EXPECT_EQ(table.NextFreeNummer(1300), 1500);
    table.ClearBuffer();
    table.SetFieldLong(1, 1200);
    ASSERT_TRUE(table.Append());
    // After the append 1500 is the one gap up to 3000. Starts 1 and 1201 therefore give 1500,
    // while 1501 and 2999 run past the last number and give 3001.
    for (const std::int32_t start : {1, 1201, 1501, 2999})
        EXPECT_EQ(table.NextFreeNummer(start), firstFreeByScan(table, start)) << start;
}

std::string orderName(const ::testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case 1: return "NameOrder";
    case 2: return "NameOrderNumbersKept";
    case 3: return "NumberOrder";
    default: return "RecordOrder";
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, NextFreeNummerTest, ::testing::Values(0, 1, 2, 3), orderName);

TEST_F(TableSearchTest, NextFreeNummerFindsTheGap) {
    DbfTable table(MakeTable({{1, ""}, {2, ""}, {3, ""}, {5, ""}, {-4, ""}, {2, ""}}));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.NextFreeNummer(1), 4) << "a deleted 4 is free";
    EXPECT_EQ(table.NextFreeNummer(5), 6);
    EXPECT_EQ(table.NextFreeNummer(100), 100);
}

struct KeyCase {
    const char* name;
    const char* expression;
    std::string key;
    bool reportsFormula;
};

class TableKeyValueTest : public TableSearchTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TableKeyValueTest, ConcatenatesTerms) {
    DbfTable table(MakeTable({{42, "Meier"}}));
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.First());
    EXPECT_EQ(table.KeyValue(GetParam().expression), GetParam().key);
    if (GetParam().reportsFormula) {
        ASSERT_FALSE(sink.Messages().empty());
        EXPECT_EQ(sink.Messages()[0].text, "Fehler in Formel!");
        EXPECT_EQ(sink.Messages()[0].caption, GetParam().expression);
    } else {
        EXPECT_TRUE(sink.Messages().empty());
    }
}

TEST_F(TableSearchTest, NextFreeNummerPastAWholeWindowOfNumbersInUse) {
    // 65536 numbers in use from 10 on: the answer lies beyond the first
    // window of numbers looked at.
    std::vector<std::pair<int, std::string>> rows;
    for (int number = 10; number < 10 + 65536; ++number)
        rows.emplace_back(number, "n");
    // The deleted record holds 65546, the very number expected below, so the search must pass 10
    // to 65545 and then still treat this one as free.
    rows.emplace_back(-(10 + 65536), "deleted");
    DbfTable table(MakeTable(rows));
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.NextFreeNummer(10), 10 + 65536);
    EXPECT_EQ(table.NextFreeNummer(1), 1);
    EXPECT_EQ(table.NextFreeNummer(10 + 65537), 10 + 65537);
    EXPECT_TRUE(table.AtEnd());
}

// A field gives its raw text at full length, so NAME is Meier plus three blanks and NUMMER three
// blanks plus 42. Blanks after a field name are dropped, blanks before it make the name unknown,
// while those before a quote are skipped. An unknown last term leaves the key built so far and
// reports the whole expression as the caption.
INSTANTIATE_TEST_SUITE_P(Expressions, TableKeyValueTest,
                         ::testing::Values(KeyCase{"FieldAsStored", "NAME", "Meier   ", false},
                                           KeyCase{"NumberFieldUntrimmed", "NUMMER", "   42", false},
                                           KeyCase{"LowerCaseName", "name", "Meier   ", false},
                                           KeyCase{"TwoFields", "NAME+PLZ", "Meier   12345", false},
                                           KeyCase{"TrailingBlankInTerm", "NAME +PLZ", "Meier   12345", false},
                                           KeyCase{"QuotedLiteralKeepsCase", "PLZ+\"-x\"+NAME", "12345-xMeier   ",
                                                   false},
                                           KeyCase{"LiteralAfterBlanks", "  \"aB\"", "aB", false},
                                           KeyCase{"LiteralWithoutClosingQuote", "\"ab", "ab", false},
                                           KeyCase{"UnknownTermReports601", "NAME+ORT", "Meier   ", true},
                                           KeyCase{"LeadingBlankBeforeNameIsNoField", "NAME+ PLZ", "Meier   ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita

namespace orvita {
namespace {

// Contains: a-z folded, within one field at a time, blanks at a field's ends
// left out, dates as they are shown.
TEST_F(TableSearchTest, ContainsLooksIntoEachFieldAsShown) {
    DbfImage image;
    image.fields = {{"NAME", 'C', 10}, {"ORT", 'C', 8}, {"ERFDATUM", 'D', 8}};
    image.records.push_back(image.Record({"  Meier", "Ulm", "20010714"}));
    const std::string base = dir.path() + "C";
    testing::WriteBytes(base + ".DBF", image.Build());
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.GoToRecord(1));
    // 7.20 is found inside 14.07.2001, the form the date is shown in, while the stored digits
    // 20010714 are not. MeierUlm fails because NAME and ORT are searched one at a time, and Meier
    // with a blank in front fails although the file holds two blanks there.
    const std::pair<const char*, bool> cases[] = {
        {"meier", true},   {"EIER", true}, {"r", true},         {"ulm", true},     {"14.07.2001", true},
        {"7.20", true},    {"-", false},   {"MeierUlm", false}, {" Meier", false}, {"Meier ", false},
        {"Meiers", false}, {"x", false},   {"20010714", false},
    };
    for (const auto& [text, found] : cases)
        EXPECT_EQ(table.Contains(text), found) << text;
}

} // namespace
} // namespace orvita
