// An independent dBASE library (Perl XBase::Index, Debian libdbd-xbase-perl)
// walks the indexes we build in the same record order as our cursor does.

#include "tests/engine/IndexTestSupport.h"
#include "tests/support/RunCommand.h"

#include "engine/DbfTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

namespace orvita {
namespace {

// The record numbers of the index file in the order XBase::Index fetches them.
std::vector<std::int32_t> peerWalk(const std::string& ndx, bool& ran) {
    // Standard error is merged into the output, and "end" is printed only once the fetch loop has
    // finished. A missing perl, a module that does not load or a walk that dies therefore leaves
    // `ran` false.
    const std::string command =
        "perl -MXBase::Index -e 'my $i = XBase::Index->new($ARGV[0]) or die XBase::Index->errstr;"
        " $i->prepare_select; while (my ($k, $v) = $i->fetch) { print \"$v\\n\" } print \"end\\n\"' '" +
        ndx + "' 2>&1";
    std::vector<std::int32_t> out;
    ran = false;
    std::istringstream lines(testing::RunCommand(command).output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "end")
            ran = true;
        else
            out.push_back(std::atoi(line.c_str()));
    }
    return out;
}

// `field` is the 1-based position in the table's field list and `file` the index written for that
// field, so the two must be changed together.
struct PeerCase {
    const char* name;
    int field;
    const char* file;
};

class IndexPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(IndexPeerTest, PerlXBaseWalksOurIndexInOurOrder) {
    testing::TemporaryDirectory dir;
    const std::string base = dir.path() + "ADRESSEN";
    std::vector<std::vector<std::string>> records;
    // A fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 rng(99u);
    static const char* const Names[] = {"Meier", "Albers", "Zahn", "\xC4rger", "Otto", "Berg", "Krause"};
    for (int r = 1; r <= 1500; ++r)
        records.push_back({std::to_string(static_cast<int>(rng() % 5000) - 100),
                           std::string(Names[rng() % 7]) + std::to_string(rng() % 300)});
    test::WriteTable(base, {{"NUMMER", 'N', 10}, {"NAME1", 'C', 40}}, records);
    DbfTable table(base);
    ASSERT_TRUE(table.Open());
    // Set before the rewrites, so that they go through the existing index instead of being
    // absorbed by a later build.
    table.SetOrder(GetParam().field);
    // Some rewrites, so that deletes and bounding-key updates are in the file too.
    for (std::int32_t r = 1; r <= 1500; r += 7) {
        ASSERT_TRUE(table.GoToRecord(r));
        // 215 records are squeezed into at most 50 numbers or 40 names, which makes runs of equal
        // keys. Within such a run only the tree's own order decides, and both walks have to agree
        // on it.
        table.SetFieldText(GetParam().field,
                           GetParam().field == 1 ? std::to_string(r % 50) : "Neu" + std::to_string(r % 40));
        ASSERT_TRUE(table.Update());
    }
    const std::string ndx = dir.path() + GetParam().file;
    const test::NdxCheck check = test::CheckNdx(ndx);
    ASSERT_TRUE(check.sound) << check.fault;
    ASSERT_GE(check.depth, 3) << "several levels";
    std::vector<std::int32_t> ours;
    // MoveTo(-3) starts the walk and MoveTo(-1) carries it on until a result other than 0. The
    // count checked below shows whether it covered the table.
    for (int s = table.MoveTo(-3); s == 0; s = table.MoveTo(-1))
        ours.push_back(table.RecordNo());
    ASSERT_EQ(ours.size(), 1500u);
    bool ran = false;
    const std::vector<std::int32_t> peer = peerWalk(ndx, ran);
    // Checked before the comparison, since error text would otherwise have been turned into record
    // numbers and reported as a wrong order.
    ASSERT_TRUE(ran) << "perl with XBase::Index (libdbd-xbase-perl) must be installed";
    EXPECT_EQ(peer, ours);
}

// The name becomes part of the test's name, so it must be made of letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(Keys, IndexPeerTest,
                         ::testing::Values(PeerCase{"CharacterKey", 2, "NAME1.NDX"},
                                           PeerCase{"NumericKey", 1, "NUMMER.NDX"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvita
