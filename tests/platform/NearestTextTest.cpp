// The nearest Windows-1252 form of names from other languages and scripts.

#include "platform/NearestText.h"

#include <gtest/gtest.h>

using namespace orvita;

namespace {

// The name field becomes the last part of the test's name through the lambda passed to the
// instantiation, so it must be unique and made of letters, digits or underscores, as GoogleTest
// demands.
struct NearestCase {
    const char* name;
    const char* utf8;
    const char* expected; // Windows-1252
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, IsWhatATypewriterWithoutTheLetterWrites) {
    EXPECT_EQ(NearestWin1252(GetParam().utf8).text, GetParam().expected);
}

// Some literals are split because a hex escape swallows the hex digits after it: "\x9E" followed
// by "ahin" in one literal would read as \x9Ea. A letter loses just the marks that have no place
// in the code page: U+01D8 becomes \xFC, keeping the diaeresis and dropping the acute. The four
// bytes of U+1F600 give one question mark, as does the lone byte \x80.
INSTANTIATE_TEST_SUITE_P(
    Names, Nearest,
    ::testing::Values(
        NearestCase{"Win1252Unchanged", "M\xC3\xBCller \xE2\x82\xAC \xC5\xA0koda", "M\xFCller \x80 \x8Akoda"},
        NearestCase{"TurkishMarksDropped",
                    "\xC5\x9E"
                    "ahin G\xC3\xBCndo\xC4\x9F"
                    "an",
                    "Sahin G\xFCndogan"},
        NearestCase{"PolishStroke", "\xC5\x81ukasz Wa\xC5\x82\xC4\x99sa", "Lukasz Walesa"},
        NearestCase{"HungarianDoubleAcute", "Erd\xC5\x91s P\xC3\xA1l, \xC5\xB1r", "Erd\xF6s P\xE1l, \xFCr"},
        NearestCase{"OnlyTheMarkThatDoesNotFit", "\xC7\x98", "\xFC"}, // ǘ: u with diaeresis and acute
        NearestCase{"DecomposedInput",
                    "Jos"
                    "e\xCC\x81",
                    "Jos\xE9"},
        NearestCase{"Greek", "\xCE\xA3\xCF\x89\xCE\xBA\xCF\x81\xCE\xAC\xCF\x84\xCE\xB7\xCF\x82", "Sokr\xE1tes"},
        NearestCase{"Cyrillic", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
                    "Ivan Petrov"},
        NearestCase{"NoLatinForm",
                    "a\xF0\x9F\x98\x80"
                    "b",
                    "a?b"},
        NearestCase{"BrokenByte",
                    "a\x80"
                    "b",
                    "a?b"}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return std::string(info.param.name); });

// U+015E occurs twice but is listed once; the "a" between needs no replacement and is not listed.
TEST(Nearest, SaysEachReplacedCharacterOnce) {
    const NearestText n = NearestWin1252("\xC5\x9E"
                                         "a\xC5\x9E"
                                         "\xC5\x82");
    EXPECT_EQ(n.text, "SaSl");
    ASSERT_EQ(n.replaced.size(), 2u);
    EXPECT_EQ(n.replaced[0], (std::pair<std::string, std::string>{"\xC5\x9E", "S"}));
    EXPECT_EQ(ReplacementsText(n), "U+015E durch S, U+0142 durch l");
    // \xFC exists in Windows-1252, so nothing was replaced and the text is empty.
    EXPECT_EQ(ReplacementsText(NearestWin1252("M\xC3\xBCller")), "");
}

} // namespace
