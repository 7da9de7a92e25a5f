// Orders of a table: SetOrder, BuildIndex and OpenIndexes, and the table's
// cursor and writes through the controlling index.

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace orvita {
namespace {

using testing::Bytes;
using testing::ReadBytes;

// Field numbers count from 1 in this order, so SetOrder(2) means NAME1 and SetFieldText(3, ...)
// means ORT.
const std::vector<test::TestField> Fields = {
    {"NUMMER", 'N', 10}, {"NAME1", 'C', 40}, {"ORT", 'C', 20}, {"ERFDATUM", 'D', 8}};

class TableIndexingTest : public ::testing::Test {
protected:
    // A failed ASSERT in here returns from Make only; the test that called it still runs on.
    void Make(const std::vector<std::vector<std::string>>& records) {
        test::WriteTable(base, Fields, records);
        table = std::make_unique<DbfTable>(base);
        ASSERT_TRUE(table->IsUsable());
        ASSERT_TRUE(table->Open());
    }
    // Record numbers in the table's order, deleted ones skipped (First/Next).
    std::vector<std::int32_t> LiveOrder() {
        std::vector<std::int32_t> out;
        for (bool ok = table->First(); ok; ok = table->Next())
            out.push_back(table->RecordNo());
        return out;
    }
    // Every entry, deleted records included (raw moves).
    std::vector<std::int32_t> RawOrder() {
        // MoveTo(-3) goes to the first entry and MoveTo(-1) to the next. A result of 0 means the
        // move succeeded, and any other status ends the walk.
        std::vector<std::int32_t> out;
        for (int s = table->MoveTo(-3); s == 0; s = table->MoveTo(-1))
            out.push_back(table->RecordNo());
        return out;
    }
    std::vector<std::int32_t> RawOrderBackward() {
        // Starts at the last entry with MoveTo(-4) and goes back with MoveTo(-2). Each record is
        // put in front of those already found, so the result reads forwards and can be compared
        // directly with RawOrder.
        std::vector<std::int32_t> out;
        for (int s = table->MoveTo(-4); s == 0; s = table->MoveTo(-2))
            out.insert(out.begin(), table->RecordNo());
        return out;
    }

    testing::TemporaryDirectory dir;
    // Built from dir, which must therefore be declared before it. The table comes later still and
    // is destroyed before the directory is.
    std::string base = dir.path() + "ADRESSEN";
    std::unique_ptr<DbfTable> table;
    RecordingEngineErrorSink errors;
};

// A record's number is its place in this list, from 1. The list holds one name in two spellings,
// an umlaut byte that sorts behind Z, and one blank date.
const std::vector<std::vector<std::string>> People = {
    {"        10", "Meier", "Berlin", "19960101"}, {"         9", "Albers", "Hamburg", "19950305"},
    {"       100", "MEIER", "Bonn", "20030305"},   {"         1", "\xC4rger", "Essen", "19991231"},
    {"        11", "Zahn", "Berlin", "        "},  {"        12", "Meier", "Kiel", "19950304"},
};

TEST_F(TableIndexingTest, SetOrderBuildsTheFieldsIndexBesideTheTable) {
    Make(People);
    table->SetOrder(2);
    EXPECT_TRUE(test::CheckNdx(dir.path() + "NAME1.NDX").sound);
    ASSERT_TRUE(table->IndexActive());
    EXPECT_EQ(table->ControllingIndex()->Expression(), "NAME1");
    // Albers, the Meier group, Zahn, Ärger. Keys differing in case only are
    // equal; a new key goes after the identical keys at the front of its
    // equal keys, so MEIER (3) went before Meier (1), and the second Meier
    // (6) before MEIER.
    EXPECT_EQ(LiveOrder(), (std::vector<std::int32_t>{2, 6, 3, 1, 5, 4}));
    // The backward walk must meet equal keys in exactly the reverse order, so the Meier group is
    // checked in both directions.
    EXPECT_EQ(RawOrderBackward(), (std::vector<std::int32_t>{2, 6, 3, 1, 5, 4}));
    EXPECT_TRUE(table->Last());
    EXPECT_EQ(table->RecordNo(), 4);
}

struct OrderCase {
    const char* name;
    int field;
    const char* file;
    std::vector<std::int32_t> order;
};
class TableOrderTest : public TableIndexingTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TableOrderTest, OrdersByField) {
    Make(People);
    table->SetOrder(GetParam().field);
    EXPECT_TRUE(test::CheckNdx(dir.path() + GetParam().file).sound);
    EXPECT_EQ(LiveOrder(), GetParam().order);
}

// By number the values 1, 9, 10, 11, 12 and 100 belong to records 4, 2, 1, 5, 6 and 3. Fields 0
// and 9 lie outside the four fields and lead to the same file and order as field 1. By date the
// blank one of record 5 comes first, and 19950304 stands before 19950305.
INSTANTIATE_TEST_SUITE_P(Fields, TableOrderTest,
                         ::testing::Values(OrderCase{"NumberNineBeforeTen", 1, "NUMMER.NDX", {4, 2, 1, 5, 6, 3}},
                                           OrderCase{"FieldZeroMeansFieldOne", 0, "NUMMER.NDX", {4, 2, 1, 5, 6, 3}},
                                           OrderCase{
                                               "FieldPastTheLastMeansFieldOne", 9, "NUMMER.NDX", {4, 2, 1, 5, 6, 3}},
                                           OrderCase{"DateByYearMonthDay", 4, "ERFDATUM.NDX", {5, 6, 2, 1, 4, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableIndexingTest, DeletedRecordsKeepTheirEntriesAndAreSkipped) {
    Make(People);
    table->SetOrder(2);
    ASSERT_TRUE(table->GoToRecord(3));
    ASSERT_TRUE(table->Delete());
    ASSERT_TRUE(table->GoToRecord(4));
    ASSERT_TRUE(table->Delete());
    // First and Next leave out 3 and 4, while the raw walk below still meets all six entries:
    // Delete marks the record and does not touch its key.
    EXPECT_EQ(LiveOrder(), (std::vector<std::int32_t>{2, 6, 1, 5}));
    EXPECT_EQ(RawOrder(), (std::vector<std::int32_t>{2, 6, 3, 1, 5, 4}));
    EXPECT_EQ(test::CheckNdx(dir.path() + "NAME1.NDX").leaves.size(), 6u);
    // A rebuild takes the deleted records in as well.
    table->SetOrder(2);
    EXPECT_EQ(RawOrder(), (std::vector<std::int32_t>{2, 6, 3, 1, 5, 4}));
    EXPECT_TRUE(table->Last());
    EXPECT_EQ(table->RecordNo(), 5) << "Last skips the deleted record at the end";
}

TEST_F(TableIndexingTest, RewritingWithoutKeyChangeLeavesTheIndexFileUntouched) {
    Make(People);
    table->SetOrder(2);
    // The whole file is compared byte for byte, so even a rewrite that gave the same order would
    // show. ORT is not part of the key, and changing it must cause no write to the index.
    const auto before = ReadBytes<Bytes>(dir.path() + "NAME1.NDX");
    ASSERT_TRUE(table->GoToRecord(6));
    table->SetFieldText(3, "Dresden");
    ASSERT_TRUE(table->Update());
    EXPECT_EQ(ReadBytes<Bytes>(dir.path() + "NAME1.NDX"), before);
    // A changed key moves the record behind the identical keys (Meier 6),
    // in front of MEIER.
    ASSERT_TRUE(table->GoToRecord(2));
    table->SetFieldText(2, "Meier");
    ASSERT_TRUE(table->Update());
    // The key change moves the entry within the index, yet the cursor must still stand on the
    // record just written.
    EXPECT_EQ(table->RecordNo(), 2);
    EXPECT_EQ(LiveOrder(), (std::vector<std::int32_t>{6, 2, 3, 1, 5, 4}));
}

TEST_F(TableIndexingTest, ExpressionWithAnUnknownTermBuildsNoIndex) {
    Make(People);
    table->BuildIndex("NAME1", "NAME1+VORNAME");
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0].text, "Fehler in Formel!");
    EXPECT_EQ(errors.Messages()[0].caption, "NAME1+VORNAME");
    EXPECT_FALSE(table->IndexActive());
    // The expression has to be refused before a file is made, or an empty index would stay behind
    // under that name.
    EXPECT_FALSE(BufferedFile::Exists(dir.path() + "NAME1.NDX"));
    table->BuildIndex("ORTNAME", "ORT+NAME1");
    ASSERT_TRUE(table->IndexActive());
    // The key is the two fields joined at full width: 20 for ORT and 40 for NAME1. Berlin
    // therefore comes first with Meier (1) before Zahn (5), and the city decides the rest.
    EXPECT_EQ(table->ControllingIndex()->KeyLength(), 60);
    EXPECT_FALSE(table->ControllingIndex()->IsNumeric());
    EXPECT_EQ(LiveOrder(), (std::vector<std::int32_t>{1, 5, 3, 4, 2, 6}));
    // An empty expression builds nothing and also ends the order that was active until now.
    table->BuildIndex("ORTNAME", "");
    EXPECT_FALSE(table->IndexActive());
}

TEST_F(TableIndexingTest, OpenIndexesTakesUpToSixteenAndReportsAMissingFile) {
    Make(People);
    table->SetOrder(1);
    table->BuildIndex("NAME1", "NAME1");
    // Commas and blanks both separate names. The missing file costs one message but does not keep
    // the two good ones from opening, in the order they are listed.
    table->OpenIndexes("NAME1, NUMMER FEHLT");
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0].text, "Ung\xFCltige Indexdatei");
    EXPECT_EQ(errors.Messages()[0].caption, dir.path() + "FEHLT.NDX");
    ASSERT_TRUE(table->IndexActive());
    EXPECT_EQ(table->Index(0)->Expression(), "NAME1");
    EXPECT_EQ(table->Index(1)->Expression(), "NUMMER");
    EXPECT_EQ(table->Index(2), nullptr);
    // Seventeen names in turn, NUMMER at the even places and NAME1 at the odd ones. Index(15) is
    // the sixteenth and last that is taken, and 15 is odd, so it must be NAME1.
    std::string many;
    for (int i = 0; i < 17; ++i)
        many += (i % 2 ? "NAME1 " : "NUMMER,");
    table->OpenIndexes(many);
    EXPECT_NE(table->Index(15), nullptr);
    EXPECT_EQ(table->Index(15)->Expression(), "NAME1");
    table->OpenIndexes("");
    EXPECT_FALSE(table->IndexActive());
}

// A field name is outside input: it may only ever name a file beside the
// table. Names that would reach another directory, or carry control
// characters into a path, name no index; other odd names of foreign tables
// (lower case, umlauts) do.
struct OddFieldCase {
    const char* name;
    const char* field;
    bool indexable;
};
class OddFieldNameTest : public ::testing::TestWithParam<OddFieldCase> {};

TEST_P(OddFieldNameTest, IndexOnlyBesideTheTable) {
    testing::TemporaryDirectory root;
    // The table lies two levels below the root, so that ../PWN would land in a and ../../PWN in
    // the root itself. Both places are inspected below.
    std::filesystem::create_directories(root.path() + "a/data");
    const std::string base = root.path() + "a/data/KATGORI";
    const std::string field = GetParam().field;
    test::WriteTable(base, {{"NUMMER", 'N', 4}, {field, 'C', 8}}, {{"   2", "Zahn"}, {"   1", "Albers"}});
    RecordingEngineErrorSink errors;
    DbfTable table(base);
    ASSERT_TRUE(table.IsUsable());
    ASSERT_TRUE(table.Open());
    // The odd name must come out of the header unchanged; otherwise the cases below would test
    // some other, harmless name.
    ASSERT_EQ(table.FieldName(2), field);
    table.SetOrder(2);
    if (GetParam().indexable) {
        EXPECT_TRUE(errors.Messages().empty());
        ASSERT_TRUE(table.IndexActive());
        EXPECT_EQ(table.ControllingIndex()->FileName(), root.path() + "a/data/" + field + ".NDX");
        return;
    }
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_NE(errors.Messages()[0].text.find(field), std::string::npos) << errors.Messages()[0].text;
    EXPECT_FALSE(table.IndexActive());
    // Nothing written anywhere: the directories hold what they held.
    EXPECT_EQ(root.entries(), std::vector<std::string>{"a"});
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root.path() + "a"))
        files.push_back(e.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted before comparing; the
    // capital K sorts before the small d.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"KATGORI.DBF", "data"}));
    // Still in record order, still readable.
    ASSERT_TRUE(table.First());
    // Zahn is record 1. In the order of the refused index Albers would come first.
    EXPECT_EQ(table.FieldText(2), "Zahn");
    // The same name is refused when asked for directly, and when opening.
    errors.Clear();
    // The expression is a valid one, so only the file name can be the cause of the refusal.
    // BuildIndex and OpenIndexes report one message each.
    table.BuildIndex(field, "NUMMER");
    table.OpenIndexes(field);
    EXPECT_EQ(errors.Messages().size(), 2u);
    EXPECT_FALSE(table.IndexActive());
    EXPECT_TRUE(table.IndexFilePath(field).empty());
}

// Every refused name holds a slash or a backslash, is two dots alone, or carries a control byte
// (0x1B or 0x7F). A single dot inside a name and a byte above 0x7F are allowed.
INSTANTIATE_TEST_SUITE_P(
    Names, OddFieldNameTest,
    ::testing::Values(OddFieldCase{"ParentDirectory", "../PWN", false}, OddFieldCase{"TwoUp", "../../PWN", false},
                      OddFieldCase{"Subdirectory", "a/b", false}, OddFieldCase{"Absolute", "/PWN", false},
                      OddFieldCase{"Backslash", "..\\PWN", false}, OddFieldCase{"DotDotAlone", "..", false},
                      OddFieldCase{"ControlCharacter", "A\x1B[2J", false}, OddFieldCase{"Delete", "A\x7F", false},
                      OddFieldCase{"Umlaut", "\xC4RGER", true}, OddFieldCase{"OneDot", "A.B", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Thousands of appends, rewrites and deletions through the table, checked
// against a model of the entry order in both directions, and GoToRecord on
// every record landing where the model says.
TEST_F(TableIndexingTest, AgreesWithModelThroughManyWrites) {
    Make({});
    table->SetOrder(2);
    test::OrderModel model('C', 40);
    // Slot 0 is a filler, so that a record number can be used as the index directly.
    std::vector<std::string> nameOf(1);
    std::mt19937 rng(7u);
    static const char* const Names[] = {"Meier", "MEIER", "Albers", "Zahn", "\xC4rger", "Otto", "otto", "Berg"};
    // Only 160 different names are possible, so thousands of operations give long runs of equal
    // keys, where the place of an entry is hardest to keep.
    auto randomName = [&] { return std::string(Names[rng() % 8]) + std::to_string(rng() % 20); };
    for (int op = 1; op <= 3000; ++op) {
        const std::uint32_t what = rng() % 10;
        // The first pass must append, as there is no record yet to change. After that 0 to 4
        // append, 5 to 7 rewrite and 8 or 9 delete.
        if (nameOf.size() == 1 || what < 5) {
            table->ClearBuffer();
            nameOf.push_back(randomName());
            table->SetFieldText(2, nameOf.back());
            ASSERT_TRUE(table->Append());
            model.Insert(nameOf.back(), table->RecordNo());
            continue;
        }
        const auto r = static_cast<std::int32_t>(1 + rng() % (nameOf.size() - 1));
        ASSERT_TRUE(table->GoToRecord(r));
        ASSERT_EQ(table->RecordNo(), r);
        if (what < 8) {
            const std::string name = randomName();
            table->SetFieldText(2, name);
            // Compares the keys as the index holds them. If they are equal the entry must keep its
            // place among its duplicates; removing and inserting it in the model would move it and
            // make the model wrong.
            if (model.Prepare(name) != model.Prepare(nameOf[static_cast<std::size_t>(r)])) {
                model.Remove(r);
                model.Insert(name, r);
            }
            nameOf[static_cast<std::size_t>(r)] = name;
            ASSERT_TRUE(table->Update());
        } else {
            // The model is left alone here, because a deleted record keeps its entry in the index.
            ASSERT_TRUE(table->Delete());
        }
        ASSERT_EQ(table->RecordNo(), r);
    }
    EXPECT_EQ(RawOrder(), model.Order());
    EXPECT_EQ(RawOrderBackward(), model.Order());
    const test::NdxCheck check = test::CheckNdx(dir.path() + "NAME1.NDX");
    ASSERT_TRUE(check.sound) << check.fault;
    // Makes sure the tree grew at least three levels deep, so that the writes went through inner
    // pages too.
    EXPECT_GE(check.depth, 3);
    for (std::int32_t r = 1; r <= table->RecordCount(); ++r) {
        ASSERT_TRUE(table->GoToRecord(r));
        ASSERT_EQ(table->RecordNo(), r);
        // After gives 0 for the last entry. There the move must report 903; everywhere else it
        // must succeed, and a failed move counts as -1, which matches no record.
        const std::int32_t after = model.After(r);
        if (after == 0)
            ASSERT_EQ(table->MoveTo(-1), 903);
        else
            ASSERT_EQ(table->MoveTo(-1) == 0 ? table->RecordNo() : -1, after) << r;
    }
    // A rebuild gives the same walk as the maintained index would for the
    // same keys inserted in record order.
    table->SetOrder(2);
    // Among equal keys the order depends on the order of insertion. The rewrites moved entries
    // about, so the rebuilt index needs a second model, filled from record 1 upwards with the
    // final names.
    test::OrderModel rebuilt('C', 40);
    for (std::int32_t r = 1; r <= table->RecordCount(); ++r)
        rebuilt.Insert(nameOf[static_cast<std::size_t>(r)], r);
    EXPECT_EQ(RawOrder(), rebuilt.Order());
}

} // namespace
} // namespace orvita
