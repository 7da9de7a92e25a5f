// The note lines that keep what a field could not hold: cutting a note
// never splits an escape or a line break, and an original is taken back
// only while its field still is what the original gives.

#include "util/KeptOriginals.h"

#include <gtest/gtest.h>

namespace orvita {
namespace {

struct CutCase {
    const char* name;
    const char* noteForm;
    std::size_t limit;
    const char* cut;
};

class CutNoteFormTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutNoteFormTest, StopsBeforeWhatItWouldSplit) {
    EXPECT_EQ(CutNoteForm(GetParam().noteForm, GetParam().limit), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutNoteFormTest,
                         ::testing::Values(CutCase{"FitsWhole", "ab<U+011F>", 20, "ab<U+011F>"},
                                           CutCase{"InsideAnEscape", "ab<U+011F>cd", 6, "ab"},
                                           CutCase{"AfterAnEscape", "ab<U+011F>cd", 11, "ab<U+011F>c"},
                                           CutCase{"InsideALineBreak", "ab\r\ncd", 3, "ab"},
                                           CutCase{"TypedLikeAnEscape", "<U+00FC>xyz", 5, "<U+00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptOriginals, TakenOnlyWhileTheFieldStillIsItsFieldForm) {
    const std::string original = "\xC5\x9E"
                                 "ahin"; // Şahin
    bool lossy = false;
    ASSERT_EQ(FieldForm(original, 30, lossy), "Sahin");
    ASSERT_TRUE(lossy);
    const std::string note = "Erste Zeile\r\n" + KeptOriginalLine("NAME1", original);
    EXPECT_EQ(note, "Erste Zeile\r\nNAME1 vollst\xE4ndig: <U+015E>ahin");

    KeptField kept[] = {{"NAME1", "Sahin", 30}};
    EXPECT_EQ(TakeKeptOriginals(note, kept), "Erste Zeile");
    EXPECT_TRUE(kept[0].taken);
    EXPECT_EQ(kept[0].original, original);

    // Edited since: the line stays where the user can read it.
    KeptField edited[] = {{"NAME1", "Sahin-Meier", 30}};
    EXPECT_EQ(TakeKeptOriginals(note, edited), note);
    EXPECT_FALSE(edited[0].taken);
    // A line the user wrote after it hides it: what stands after is the user's.
    KeptField later[] = {{"NAME1", "Sahin", 30}};
    EXPECT_EQ(TakeKeptOriginals(note + "\r\nAnruf am Montag", later), note + "\r\nAnruf am Montag");
}

} // namespace
} // namespace orvita
