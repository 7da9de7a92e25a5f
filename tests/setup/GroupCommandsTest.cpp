// The menu-group command text: one text per group, arguments that read back
// as written, and texts the shell must refuse.

#include "setup/GroupCommands.h"

#include <gtest/gtest.h>

using namespace orvita::setup;

// Checks the writer and the reader of the command text, mostly against each other.
// BuildGroupCommandText turns a group name and item paths into one text, and ParseGroupCommandText
// turns such a text back into commands with arguments. One test fixes the exact text, one sends
// awkward arguments through both, and the others expect an empty result for input that cannot be
// written or read.
TEST(GroupCommands, ThreeItemsMakeOneTextWithOneCreateGroupAndThreeAddItems) {
    const auto text = BuildGroupCommandText("ORVITA", {"/opt/ORVITA/orvita", "/opt/ORVITA/setup", "/opt/ORVITA/x"});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "[CreateGroup(ORVITA)][AddItem(/opt/ORVITA/orvita)][AddItem(/opt/ORVITA/setup)]"
                     "[AddItem(/opt/ORVITA/x)]");
}

TEST(GroupCommands, ArgumentsWithCommandCharactersReadBackWhole) {
    // Commas, brackets, parentheses, outer blanks and quotes would all end or split an argument if
    // written bare.
    const std::vector<std::string> items = {"/home/a,b/orvita", "/home/x (neu)/[1]/orvita", "/home/ blank /o",
                                            "/home/\"zitiert\"/orvita", "/home/\"\"/o\""};
    const auto text = BuildGroupCommandText("B\xFCro, Privat", items);
    ASSERT_TRUE(text);
    const auto commands = ParseGroupCommandText(*text);
    ASSERT_TRUE(commands);
    // One command more than there are items: CreateGroup comes first, so item i is command i + 1.
    ASSERT_EQ(commands->size(), items.size() + 1);
    EXPECT_EQ((*commands)[0], (GroupCommand{"CreateGroup", {"B\xFCro, Privat"}}));
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ((*commands)[i + 1], (GroupCommand{"AddItem", {items[i]}}));
}

TEST(GroupCommands, ArgumentsThatCannotBeWrittenRefuseTheText) {
    // A line break makes the whole text fail instead of being dropped from the name.
    EXPECT_FALSE(BuildGroupCommandText("OR\nVITA", {"/opt/orvita"}));
}

struct MalformedText {
    const char* name;
    const char* text;
};

class GroupCommandsMalformed : public ::testing::TestWithParam<MalformedText> {};

TEST_P(GroupCommandsMalformed, IsRefused) { EXPECT_FALSE(ParseGroupCommandText(GetParam().text)); }

// Each row breaks one rule of the syntax; its first member becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Texts, GroupCommandsMalformed,
                         ::testing::Values(MalformedText{"NoBracket", "CreateGroup(A)"},
                                           MalformedText{"UnclosedBracket", "[CreateGroup(A)"},
                                           MalformedText{"UnclosedParenthesis", "[CreateGroup(A]"},
                                           MalformedText{"UnclosedQuote", "[AddItem(\"/a)]"},
                                           MalformedText{"TextAfterQuote", "[AddItem(\"/a\"b)]"},
                                           MalformedText{"EmptyName", "[(A)]"}),
                         [](const auto& info) { return std::string(info.param.name); });
