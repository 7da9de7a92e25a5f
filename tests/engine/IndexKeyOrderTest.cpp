// Key order: numbers and dates by value, text byte by byte with a-z folded,
// equal keys in insertion order (after the byte-identical ones).

#include "tests/engine/IndexTestSupport.h"

#include "engine/DbfIndex.h"
#include "engine/NdxKey.h"

#include <gtest/gtest.h>

#include <random>

namespace orvita {
namespace {

struct OrderCase {
    const char* name;
    char type;
    int length;
    std::vector<std::string> keys; // record i + 1 gets keys[i]
    std::vector<std::int32_t> order;
};

class IndexKeyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(IndexKeyOrderTest, WalksInKeyOrder) {
    const OrderCase& c = GetParam();
    testing::TemporaryDirectory dir;
    DbfIndex index;
    ASSERT_TRUE(index.Create(dir.path() + "KEY", "KEY", c.type, c.length));
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        index.IndexUpdate(c.keys[i], static_cast<std::int32_t>(i + 1), 0);
    std::vector<std::int32_t> forward;
    for (std::int32_t r = index.IndexSkip(-3); !index.AtEnd(); r = index.IndexSkip(-1))
        forward.push_back(r);
    EXPECT_EQ(forward, c.order);
}

const OrderCase OrderCases[] = {
    {"DateYearFirst", 'D', 8, {"19960101", "19950305", "20030305"}, {2, 1, 3}},
    {"BlankDateIsZero", 'D', 8, {"19950305", "        "}, {2, 1}},
    {"NumberNineBeforeTen", 'N', 10, {"        10", "         9"}, {2, 1}},
    {"NegativeFractionBeforeZero", 'N', 10, {"       0.5", "      -3.5", "         0"}, {2, 3, 1}},
    {"CommaTextIsZero", 'N', 10, {"       1,5", "        -1", "       0.5"}, {2, 1, 3}},
    {"EqualTextKeepsInsertionOrder", 'C', 10, {"Meier", "Abel", "Meier", "Meier"}, {2, 1, 3, 4}},
    // Meier and MEIER are equal for the order; a new key goes after the
    // byte-identical keys at the front of its equal keys only, so a
    // differently written one goes first.
    {"CaseFoldedKeysAreEqual", 'C', 10, {"MEIER", "Adam", "Meier", "MEIER", "Meier"}, {2, 5, 4, 3, 1}},
    {"UmlautAfterZ", 'C', 10, {"\xC4pfel", "Zander", "apfel"}, {3, 2, 1}},
    {"LowerUmlautNotFolded", 'C', 5, {"\xE4", "\xC4", "z"}, {3, 2, 1}},
    {"KeysCutToTheirLength", 'C', 3, {"ABCX", "ABCA", "ABB"}, {3, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Keys, IndexKeyOrderTest, ::testing::ValuesIn(OrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(IndexKeyNumber, ReadsPlainDecimalsOnly) {
    EXPECT_EQ(ndx::KeyNumber("19950305"), 19950305.0);
    EXPECT_EQ(ndx::KeyNumber("   -12.25 "), -12.25);
    EXPECT_EQ(ndx::KeyNumber(".5"), 0.5);
    EXPECT_EQ(ndx::KeyNumber("1e3"), 0.0);
    EXPECT_EQ(ndx::KeyNumber("nan"), 0.0);
    EXPECT_EQ(ndx::KeyNumber("12abc"), 0.0);
    EXPECT_EQ(ndx::KeyNumber(""), 0.0);
    EXPECT_EQ(ndx::KeyNumber("-"), 0.0);
}

// Long keys that agree for many bytes and differ only by case or in one late
// byte: the order must be that of comparing byte by byte with a-z folded.
TEST(IndexKeyOrder, LongKeysCompareAsFoldedBytes) {
    const auto folded = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    const auto reference = [&](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i])))
                return folded(static_cast<unsigned char>(a[i])) < folded(static_cast<unsigned char>(b[i])) ? -1 : 1;
        return 0;
    };
    std::mt19937 rng(99);
    // Letters in both cases, their neighbours in the code table, and bytes
    // above 0x7F whose low seven bits are letters.
    static const char letters[] = "aAbB z\xC4\xE4`{@[\xFA\xE1";
    constexpr std::size_t Letters = sizeof letters - 1;
    for (int round = 0; round < 20000; ++round) {
        const int length = 1 + static_cast<int>(rng() % 40);
        std::string a(static_cast<std::size_t>(length), ' ');
        for (char& ch : a)
            ch = letters[rng() % Letters];
        std::string b = a;
        // Change a few bytes of the copy, often only their case.
        for (int k = static_cast<int>(rng() % 3); k > 0; --k)
            b[rng() % b.size()] = letters[rng() % Letters];
        const int got = ndx::CompareCharacterKeys(reinterpret_cast<const unsigned char*>(a.data()),
                                                  reinterpret_cast<const unsigned char*>(b.data()), length);
        ASSERT_EQ(got, reference(a, b)) << "\"" << a << "\" / \"" << b << "\"";
    }
}

TEST(IndexSeek, FindsFirstEqualKeyAndStopsAtFirstNotSmaller) {
    testing::TemporaryDirectory dir;
    DbfIndex index;
    ASSERT_TRUE(index.Create(dir.path() + "NAME1", "NAME1", 'C', 10));
    const std::vector<std::string> keys = {"Berg", "Adler", "Berg", "Dorn", "berg"};
    for (std::size_t i = 0; i < keys.size(); ++i)
        index.IndexUpdate(keys[i], static_cast<std::int32_t>(i + 1), 0);
    // Order: Adler(2) berg(5) Berg(1) Berg(3) Dorn(4).
    EXPECT_EQ(index.IndexSeek("BERG"), 5);
    EXPECT_EQ(index.IndexSkip(-1), 1);
    EXPECT_EQ(index.IndexSeek("C\xE4sar"), 0);
    EXPECT_EQ(index.IndexSkip(-1), 4) << "the cursor stopped on Dorn, the last key; next runs off the end";
    EXPECT_TRUE(index.AtEnd());
    EXPECT_EQ(index.IndexSeek("Zorn"), 0);
    EXPECT_EQ(index.IndexSkip(-2), 4) << "past the last key, previous is the last key";
}

} // namespace
} // namespace orvita
