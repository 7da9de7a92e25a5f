// Marking queries on real address tables: which addresses a set of criteria
// marks, that marks are only added, deleted records untouched, and the pass
// that clears every mark.

#include "exchange/core/MarkingQuery.h"

#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/support/AddressTables.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvita;
using namespace orvita::testing;

namespace {

// Runs marking queries on a table of seven addresses and checks the marks, the progress calls and,
// where nothing may change, the bytes of the file. The cases hold plain literals, and criteriaOf
// turns them into criteria with MakeCriterion, which needs the open table. After RunMarkingQuery,
// markedNumbers goes through the records and collects the numbers of the marked ones. Tests that
// compare file bytes close the table first and open it again to go on. A second parameterised
// suite checks ParseCriterion, which reads a criterion from text.
struct CriterionCase {
    const char* field;
    QueryOperator op;
    const char* value;
};

struct QueryCase {
    const char* name;
    std::vector<CriterionCase> criteria;
    // In ascending order, because markedNumbers sorts what it returns.
    std::vector<std::int32_t> marked;
};

class MarkingQueryTest : public ::testing::TestWithParam<QueryCase> {
protected:
    void SetUp() override {
        // The values are picked to separate the ways of comparing: one town in three spellings,
        // the postcodes "9000" and "01234" that order differently as text and as numbers, a name
        // starting with an umlaut, and a number too large for a signed 16-bit integer.
        WriteAddressTable(dir.path(), {
                                          ListAddress(1, "Meier", "", "12345", "berlin"),
                                          ListAddress(2, "Huber", "", "9000", "BERLIN"),
                                          ListAddress(3, "Kurz", "", "01234", "Berlin"),
                                          ListAddress(4, "Lang", "", "12345", "Bonn"),
                                          ListAddress(99, "\xC4rger", "", "", "K\xF6ln"),
                                          ListAddress(100, "Zander", "", "", "Berlin-Mitte"),
                                          ListAddress(50000, "Weit", "", "", "Bonn"),
                                      });
        table = OpenAddressTable(dir.path());
    }

    // Moves the table's current record, so a test that needs a certain record must go to it again
    // afterwards.
    std::vector<std::int32_t> markedNumbers() {
        std::vector<std::int32_t> numbers;
        // Record numbers count from 1. GoToRecord also succeeds on a deleted record, hence the
        // separate check.
        for (std::int32_t i = 1; i <= table->RecordCount(); ++i)
            if (table->GoToRecord(i) && !table->IsDeleted() && table->IsMarked())
                numbers.push_back(table->FieldLong(1));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    std::vector<QueryCriterion> criteriaOf(const std::vector<CriterionCase>& cases) {
        std::vector<QueryCriterion> criteria;
        // MakeCriterion takes the value before the operator, the reverse of the order in
        // CriterionCase.
        for (const CriterionCase& s : cases)
            criteria.push_back(MakeCriterion(*table, s.field, s.value, s.op));
        return criteria;
    }

    // Declared before table, so it is destroyed after it and the directory outlives the table
    // object that uses its files.
    TemporaryDirectory dir;
    std::unique_ptr<AddressTable> table;
};

TEST_P(MarkingQueryTest, MarksTheAddressesMeetingEveryCriterion) {
    RecordingProgress progress;
    ASSERT_TRUE(RunMarkingQuery(*table, criteriaOf(GetParam().criteria), &progress));
    EXPECT_EQ(markedNumbers(), GetParam().marked);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(progress.message, "Abfrage wird ausgewertet!");
    // The last step must reach the announced total, so the display ends at 100 percent.
    EXPECT_EQ(progress.done, progress.total);
    // A fresh object reads the marks from the file.
    table = OpenAddressTable(dir.path());
    EXPECT_EQ(markedNumbers(), GetParam().marked);
}

using Op = QueryOperator;
// Postcodes compare as text: "9000" is greater than "10000" because '9' comes after '1', so
// address 2 is marked, while "01234" is not. Numbers compare by value; 50000 squeezed into a
// signed 16-bit integer would be -14464 and fail the test against 40000. For names the byte
// decides: 0xC4 lies above 'Z' (0x5A), so the umlaut sorts behind it. The case names become part
// of the test names and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Criteria, MarkingQueryTest,
    ::testing::Values(
        QueryCase{"TownInAnyCaseAndPostcodeComparedAsText",
                  {{"ORT", Op::Equal, "berlin"}, {"PLZ", Op::Greater, "10000"}},
                  {1, 2}},
        QueryCase{"NumberComparedNumerically", {{"NUMMER", Op::Less, "100"}}, {1, 2, 3, 4, 99}},
        QueryCase{"NumberPast16Bits", {{"NUMMER", Op::Greater, "40000"}}, {50000}},
        QueryCase{"NotEqualFoldsCase", {{"ort", Op::NotEqual, "BERLIN"}}, {4, 99, 100, 50000}},
        QueryCase{"UmlautsCompareByByteValue", {{"NAME1", Op::Greater, "Z"}}, {99, 100}},
        QueryCase{"NoFieldChosenComparesTheNumber", {{"", Op::Equal, "99"}}, {99}},
        QueryCase{"UnknownFieldComparesTheNumber", {{"GIBTSNICHT", Op::Equal, "100"}}, {100}},
        QueryCase{"ValueThatIsNoNumberCountsAsZero", {{"NUMMER", Op::Greater, "abc"}}, {1, 2, 3, 4, 99, 100, 50000}},
        QueryCase{"AllCriteriaMustHold",
                  {{"ORT", Op::Equal, "Bonn"}, {"NUMMER", Op::Less, "10"}, {"NAME1", Op::Equal, "Lang"}},
                  {4}},
        QueryCase{"NothingMeetsIt", {{"ORT", Op::Equal, "Hamburg"}}, {}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST_F(MarkingQueryTest, MarksAreOnlyAddedAndASecondRunChangesNothing) {
    ASSERT_TRUE(RunMarkingQuery(*table, criteriaOf({{"ORT", Op::Equal, "Bonn"}})));
    ASSERT_TRUE(RunMarkingQuery(*table, criteriaOf({{"NAME1", Op::Equal, "Meier"}})));
    // Addresses 4 and 50000 come from the first query and 1 from the second, so the second run
    // took no mark away.
    EXPECT_EQ(markedNumbers(), (std::vector<std::int32_t>{1, 4, 50000}));
    // Closed before the bytes are read, so that the comparison does not depend on a table that is
    // still open.
    table->Close();
    const std::string before = ReadBytes(dir.path() + "ADRESSEN.DBF");
    table = OpenAddressTable(dir.path());
    ASSERT_TRUE(RunMarkingQuery(*table, criteriaOf({{"NAME1", Op::Equal, "Meier"}})));
    table->Close();
    // Compares the whole file, header included, so any rewrite that alters a byte fails here.
    EXPECT_EQ(ReadBytes(dir.path() + "ADRESSEN.DBF"), before);
}

TEST_F(MarkingQueryTest, DeletedRecordStaysDeletedAndUnmarked) {
    ASSERT_TRUE(table->GoToRecord(1));
    ASSERT_TRUE(table->Delete());
    ASSERT_TRUE(RunMarkingQuery(*table, criteriaOf({{"ORT", Op::Equal, "berlin"}})));
    ASSERT_TRUE(table->GoToRecord(1));
    EXPECT_TRUE(table->IsDeleted());
    // Field 26 is TAG, the mark. It is read directly because markedNumbers skips deleted records
    // and would not show a mark set on one.
    EXPECT_EQ(table->FieldText(26), "0");
    EXPECT_EQ(markedNumbers(), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(MarkingQueryTest, NoCriteriaOrNoRecordsDoNothingAndShowNoProgress) {
    table->Close();
    const std::string before = ReadBytes(dir.path() + "ADRESSEN.DBF");
    table = OpenAddressTable(dir.path());
    RecordingProgress progress;
    ASSERT_TRUE(RunMarkingQuery(*table, {}, &progress));
    table->Close();
    EXPECT_EQ(progress.begun, 0);
    EXPECT_EQ(ReadBytes(dir.path() + "ADRESSEN.DBF"), before);

    TemporaryDirectory empty;
    WriteAddressTable(empty.path(), {});
    auto none = OpenAddressTable(empty.path());
    ASSERT_TRUE(RunMarkingQuery(*none, {MakeCriterion(*none, "ORT", "x", Op::Equal)}, &progress));
    ASSERT_TRUE(ClearAllMarks(*none, &progress));
    // The same recorder went through all three calls, so 0 covers the query without criteria and
    // both passes over the empty table.
    EXPECT_EQ(progress.begun, 0);
}

TEST(ClearAllMarksTest, ClearsEveryLiveRecordOfAThousand) {
    TemporaryDirectory dir;
    std::vector<AddressRecord> addresses = NumberedAddresses(1000);
    // Marks the records 1, 4, 7 and so on, 334 in all. Record 10 is among them, so the record
    // deleted below carries a mark.
    for (std::size_t i = 0; i < addresses.size(); i += 3)
        addresses[i].Tag = 1;
    WriteAddressTable(dir.path(), addresses);
    auto table = OpenAddressTable(dir.path());
    ASSERT_TRUE(table->GoToRecord(10));
    ASSERT_TRUE(table->Delete());
    // An imported address has a blank TAG; it is written as "0" too.
    ASSERT_TRUE(table->GoToRecord(11));
    table->SetFieldString(26, " ");
    ASSERT_TRUE(table->Update());

    RecordingProgress progress;
    ASSERT_TRUE(ClearAllMarks(*table, &progress));
    // The literal is split because a hex escape takes in every hex digit that follows, and the 'c'
    // after \xFC would become part of it.
    EXPECT_EQ(progress.message, "Abfrage wird r\xFC"
                                "ckg\xE4ngig gemacht!");
    // The deleted record counts towards the total too.
    EXPECT_EQ(progress.total, 1000);
    EXPECT_EQ(progress.done, 1000); // 100 %
    table = OpenAddressTable(dir.path());
    for (std::int32_t i = 1; i <= 1000; ++i) {
        ASSERT_TRUE(table->GoToRecord(i));
        // Clearing must neither bring record 10 back nor delete another one.
        EXPECT_EQ(table->IsDeleted(), i == 10) << i;
        if (!table->IsDeleted()) {
            ASSERT_EQ(table->FieldText(26), "0") << i;
        }
    }
    EXPECT_EQ(CountMarked(*table), 0);
}

TEST_F(MarkingQueryTest, CriterionLineAndOfferedFields) {
    // The name fills a column of 20 characters and the operator one of 10: 5 + 15 and 1 + 9 here,
    // 3 + 17 and 2 + 8 below.
    EXPECT_EQ(CriterionLine(MakeCriterion(*table, "NAME1", "Meier", Op::Equal)),
              "NAME1" + std::string(15, ' ') + "=" + std::string(9, ' ') + "Meier");
    EXPECT_EQ(CriterionLine(MakeCriterion(*table, "PLZ", "1", Op::NotEqual)),
              "PLZ" + std::string(17, ' ') + "<>" + std::string(8, ' ') + "1");
    // Overlong parts are cut without a failure, the name from 17 to 15 characters and the value
    // from 50 to 40.
    const QueryCriterion cut = MakeCriterion(*table, "ABCDEFGHIJKLMNOPQ", std::string(50, 'x'), Op::Less);
    EXPECT_EQ(cut.fieldName.size(), 15u);
    EXPECT_EQ(cut.value.size(), 40u);
    const std::vector<std::string> offered = QueryFieldNames(*table);
    ASSERT_EQ(offered.size(), 22u);
    EXPECT_EQ(offered.front(), "NUMMER");
    EXPECT_EQ(offered.back(), "FREI3");
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "ERFDATUM"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "INFO"), 0);
}

// Where ok is false, only the refusal and a non-empty problem text are checked; field, op and
// value are then fillers.
struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* field;
    QueryOperator op;
    const char* value;
};

class CriterionTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CriterionTextTest, ReadsTheScriptForm) {
    TemporaryDirectory dir;
    WriteAddressTable(dir.path(), {});
    auto table = OpenAddressTable(dir.path());
    QueryCriterion criterion;
    std::string problem;
    const ParseCase& c = GetParam();
    ASSERT_EQ(ParseCriterion(*table, c.text, criterion, problem), c.ok) << problem;
    if (!c.ok) {
        EXPECT_FALSE(problem.empty());
        return;
    }
    // The name comes back in the table's spelling: "ort" in the text gives "ORT".
    EXPECT_EQ(criterion.fieldName, c.field);
    EXPECT_EQ(criterion.op, c.op);
    EXPECT_EQ(criterion.value, c.value);
    EXPECT_EQ(criterion.fieldNumber, table->FieldNumber(c.field));
}

// The first operator splits the text, so "NAME1=a=b<c" keeps "a=b<c" as its value. "<>" has to be
// recognised before "<", or "ort<>Berlin" would be read as less than ">Berlin". An overlong value
// is refused here, whereas MakeCriterion cuts it.
INSTANTIATE_TEST_SUITE_P(Texts, CriterionTextTest,
                         ::testing::Values(ParseCase{"Equal", "ORT=Berlin", true, "ORT", Op::Equal, "Berlin"},
                                           ParseCase{"NotEqual", "ort<>Berlin", true, "ORT", Op::NotEqual, "Berlin"},
                                           ParseCase{"Less", "NUMMER<100", true, "NUMMER", Op::Less, "100"},
                                           ParseCase{"Greater", "PLZ>10000", true, "PLZ", Op::Greater, "10000"},
                                           ParseCase{"ValueHoldsOperators", "NAME1=a=b<c", true, "NAME1", Op::Equal,
                                                     "a=b<c"},
                                           ParseCase{"NoOperator", "ORT", false, "", Op::Equal, ""},
                                           ParseCase{"NoField", "=Berlin", false, "", Op::Equal, ""},
                                           ParseCase{"EmptyValue", "ORT=", false, "", Op::Equal, ""},
                                           ParseCase{"ValueTooLong", "ORT=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                                     false, "", Op::Equal, ""},
                                           ParseCase{"FieldNotOffered", "INFO=x", false, "", Op::Equal, ""},
                                           ParseCase{"NoSuchField", "WOHNORT=x", false, "", Op::Equal, ""}),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

} // namespace
