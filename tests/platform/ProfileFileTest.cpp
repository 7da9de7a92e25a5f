/*
 * Checks reading, writing and removing keys of an INI-style settings file, by comparing values
 * read and the exact bytes left on disk. The tests share a fixture that gives each its own
 * temporary directory, so a file exists only once the test has put it there. Tables of cases cover
 * the format: line ends, blanks, quotes, comments and repeated names. The later tests turn to the
 * file system: missing directories, permissions, links, and a write that fails midway and must
 * leave the old content in place.
 */
#include "platform/ProfileFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvita;
using orvita::testing::ReadBytes;
using orvita::testing::TemporaryDirectory;
using orvita::testing::WriteBytes;

namespace {

// A settings file as a Windows program leaves it: CR LF, comments, sections we
// do not know, Windows-1252 bytes ("M\xFCnchen" is München).
const std::string windowsFile = "; ORVITA settings\r\n"
                                "[OPTIONEN]\r\n"
                                "DATENPFAD=C:\\ORVITA\\DATEN\r\n"
                                "SIDEBAR=1\r\n"
                                "\r\n"
                                "[Fremd]\r\n"
                                "Stadt = M\xFCnchen   \r\n"
                                ";Kommentar=kein Schl\xFCssel\r\n"
                                "\r\n"
                                "[LISTENDRUCK]\r\n"
                                "TITEL=1\r\n"
                                "; Ende\r\n";

class ProfileFileTest : public ::testing::Test {
protected:
    std::string path() const { return dir.path() + "ORVITA.INI"; }
    // A new object is made at each call, so a Read after a Write cannot be answered from members
    // of the object that wrote.
    ProfileFile file() const { return ProfileFile(path()); }

    TemporaryDirectory dir;
};

// ---- reading --------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    // nullopt means the key was not found, while "" means it is there with an empty value;
    // comparing optionals keeps the two apart.
    std::optional<std::string> expected;
};

class ProfileFileRead : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileFileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    WriteBytes(path(), c.content);
    EXPECT_EQ(file().Read(c.section, c.key), c.expected);
}

// A value runs from the first equals sign to the line end, so K=a=b gives "a=b". Blanks are
// trimmed and then one matching pair of quotes is taken off: \"\"a\"\" gives \"a\", while a pair
// of different quotes stays. Where a section name occurs twice only the first block is searched,
// so K in the second [A] is not found. A carriage return counts as part of the line end only
// directly before the line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileRead,
    ::testing::Values(ReadCase{"WindowsFileWithCrLf", windowsFile, "OPTIONEN", "DATENPFAD", "C:\\ORVITA\\DATEN"},
                      ReadCase{"NamesWithoutCase", windowsFile, "optionen", "Sidebar", "1"},
                      ReadCase{"BlanksAroundKeyAndValueTrimmed", windowsFile, "FREMD", "STADT", "M\xFCnchen"},
                      ReadCase{"CommentIsNoKey", windowsFile, "Fremd", ";Kommentar", std::nullopt},
                      ReadCase{"KeyOfAnotherSection", windowsFile, "LISTENDRUCK", "SIDEBAR", std::nullopt},
                      ReadCase{"MissingSection", windowsFile, "MODEM", "COMPORT", std::nullopt},
                      ReadCase{"LastLineWithoutLineEnd", "[A]\r\nK=v", "A", "K", "v"},
                      ReadCase{"LfLineEnds", "[A]\nK=v\nL=w\n", "A", "L", "w"},
                      ReadCase{"EmptyValueIsPresent", "[A]\r\nK=\r\n", "A", "K", ""},
                      ReadCase{"ValueWithEqualsSign", "[A]\r\nK=a=b\r\n", "A", "K", "a=b"},
                      ReadCase{"DoubleQuotesRemoved", "[A]\r\nK=\"a b\"\r\n", "A", "K", "a b"},
                      ReadCase{"SingleQuotesRemoved", "[A]\r\nK='a b'\r\n", "A", "K", "a b"},
                      ReadCase{"UnmatchedQuotesKept", "[A]\r\nK=\"a b'\r\n", "A", "K", "\"a b'"},
                      ReadCase{"OnlyOnePairRemoved", "[A]\r\nK=\"\"a\"\"\r\n", "A", "K", "\"a\""},
                      ReadCase{"KeyBeforeAnySection", "K=v\r\n[A]\r\n", "A", "K", std::nullopt},
                      ReadCase{"BlanksInSectionHeader", " [ A ] ; note\r\nK=v\r\n", "A", "K", "v"},
                      ReadCase{"FirstOfTwoKeys", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "1"},
                      ReadCase{"FirstOfTwoSections", "[A]\r\nX=1\r\n[B]\r\n[A]\r\nK=2\r\n", "A", "K", std::nullopt},
                      ReadCase{"CarriageReturnInsideLineKept", "[A]\r\nK=a\rb\r\n", "A", "K", "a\rb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFileTest, MissingOrUnreadableFileHasNoKeys) {
    EXPECT_EQ(file().Read("A", "K"), std::nullopt);
    // Something does exist at the path this time, but it has no content to read; the result is the
    // same as for a missing file.
    ASSERT_EQ(::mkdir(path().c_str(), 0700), 0); // a directory where the file should be
    EXPECT_EQ(file().Read("A", "K"), std::nullopt);
}

TEST_F(ProfileFileTest, AFifoInPlaceOfTheFileReadsAsMissingAtOnce) {
    ASSERT_TRUE(orvita::testing::MakeFifo(path()));
    // Starts with a value, so that the empty optional at the end can only come from the Read. A
    // plain blocking open of a FIFO without a writer would wait forever, hence the check through
    // ReturnsAtOnce.
    std::optional<std::string> value = "x";
    EXPECT_TRUE(orvita::testing::ReturnsAtOnce(path(), [&] { value = file().Read("OPTIONEN", "DATENPFAD"); }));
    EXPECT_FALSE(value.has_value());
}

TEST_F(ProfileFileTest, EveryReadSeesTheFileAsItIsNow) {
    WriteBytes(path(), "[A]\r\nK=1\r\n");
    // Both reads go through the same object: if it kept the content from its construction or first
    // read, the second would still give "1".
    const ProfileFile f = file();
    EXPECT_EQ(f.Read("A", "K"), "1");
    WriteBytes(path(), "[A]\r\nK=2\r\n"); // another program changed it
    EXPECT_EQ(f.Read("A", "K"), "2");
}

// ---- writing: the bytes on disk -------------------------------------------

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nothing: no file yet
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

class ProfileFileWrite : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileFileWrite, ChangesOnlyTheKey) {
    const WriteCase& c = GetParam();
    // Without a value no file is created at all, which is a different start from an empty file.
    if (c.before)
        WriteBytes(path(), *c.before);
    ASSERT_TRUE(file().Write(c.section, c.key, c.value));
    // The whole file is compared, so a change to a comment, a blank line or another section fails
    // the case too.
    EXPECT_EQ(ReadBytes(path()), c.after);
}

// Changes the first occurrence only. The text must contain it: otherwise find gives npos and
// replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A changed line keeps the key's spelling from the file but loses its blanks, so "Stadt = ..."
// becomes "Stadt=K\xF6ln" although the caller wrote "stadt". A new key goes right behind the
// section's last key, ahead of comments and blank lines that follow, or behind the header if there
// is no key. A new section is set off by a blank line unless the file is new or already ends with
// one. All lines come out with CR LF, including those that had only LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileWrite,
    ::testing::Values(
        WriteCase{"ExistingKeyInWindowsFile", windowsFile, "OPTIONEN", "SIDEBAR", "0",
                  replaced(windowsFile, "SIDEBAR=1", "SIDEBAR=0")},
        WriteCase{"KeyKeepsItsSpellingInTheFile", windowsFile, "fremd", "stadt", "K\xF6ln",
                  replaced(windowsFile, "Stadt = M\xFCnchen   ", "Stadt=K\xF6ln")},
        WriteCase{"NewKeyAfterLastKeyOfSection", windowsFile, "Fremd", "LAND", "D",
                  replaced(windowsFile, "   \r\n;Kommentar", "   \r\nLAND=D\r\n;Kommentar")},
        WriteCase{"NewKeyInLastSection", windowsFile, "LISTENDRUCK", "RAHMEN", "1",
                  replaced(windowsFile, "TITEL=1\r\n", "TITEL=1\r\nRAHMEN=1\r\n")},
        WriteCase{"NewKeyInSectionWithoutKeys", "[A]\r\n\r\n[B]\r\n", "A", "K", "v", "[A]\r\nK=v\r\n\r\n[B]\r\n"},
        WriteCase{"MissingSectionAppended", windowsFile, "MODEM", "COMPORT", "COM2",
                  windowsFile + "\r\n[MODEM]\r\nCOMPORT=COM2\r\n"},
        WriteCase{"MissingSectionAfterBlankLine", "[A]\r\nK=1\r\n\r\n", "B", "K", "2",
                  "[A]\r\nK=1\r\n\r\n[B]\r\nK=2\r\n"},
        WriteCase{"NoFileYet", std::nullopt, "OPTIONEN", "DATENPFAD", "/home/x/",
                  "[OPTIONEN]\r\nDATENPFAD=/home/x/\r\n"},
        WriteCase{"LineBreaksDroppedFromValue", "[A]\r\nK=1\r\nL=2\r\n", "A", "K", "zwei\r\nZeilen\n",
                  "[A]\r\nK=zweiZeilen\r\nL=2\r\n"},
        WriteCase{"LfFileWrittenWithCrLf", "[A]\nK=1\n; c\n", "A", "K", "2", "[A]\r\nK=2\r\n; c\r\n"},
        WriteCase{"LastLineGetsItsLineEnd", "[A]\r\nK=1", "A", "L", "2", "[A]\r\nK=1\r\nL=2\r\n"},
        WriteCase{"BlanksAtTheEndsKeptInQuotes", "[A]\r\n", "A", "K", " x ", "[A]\r\nK=\" x \"\r\n"},
        WriteCase{"QuotedValueQuotedAgain", "[A]\r\n", "A", "K", "'x'", "[A]\r\nK=\"'x'\"\r\n"},
        WriteCase{"FirstOfTwoKeysChanged", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "3", "[A]\r\nK=3\r\nK=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading trims blanks and removes one pair of quotes, so writing has to add a pair wherever that
// would alter the value: 'q' is stored as \"'q'\" and comes back as 'q'. A lone quote, or one at
// the end only, is no pair. The values go to the same key in turn, so each also replaces the one
// before.
TEST_F(ProfileFileTest, WrittenValuesReadBackExactly) {
    const std::string values[] = {"",   " ",   "  lead",           "trail  ", "\"q\"",      "'q'",
                                  "\"", "a=b", "\xE4\xF6\xFC\xDF", "x\"",     ";no comment"};
    for (const std::string& value : values) {
        ASSERT_TRUE(file().Write("A", "K", value));
        EXPECT_EQ(file().Read("A", "K"), value) << "value [" << value << "]";
    }
}

TEST_F(ProfileFileTest, NamesThatCannotBeWrittenAreRefused) {
    // Each of these would read back as something else: "A]" ends the header early, "K=L" would
    // become key K with the value "L=v", ";K" a comment and "[K" a section header, and a line
    // break would split the line. A name of blanks only is empty once trimmed.
    const std::pair<const char*, const char*> names[] = {{"", "K"},   {"A", ""},    {" ", "K"},
                                                         {"A]", "K"}, {"A", "K=L"}, {"A", ";K"},
                                                         {"A", "[K"}, {"A\n", "K"}, {"A", "K\r"}};
    for (const auto& [section, key] : names)
        EXPECT_FALSE(file().Write(section, key, "v")) << section << "/" << key;
    // The refusal comes before anything is created on disk.
    EXPECT_FALSE(::access(path().c_str(), F_OK) == 0);
}

TEST_F(ProfileFileTest, RemoveDeletesOnlyThatLine) {
    WriteBytes(path(), windowsFile);
    ASSERT_TRUE(file().Remove("optionen", "datenpfad"));
    EXPECT_EQ(ReadBytes(path()), replaced(windowsFile, "DATENPFAD=C:\\ORVITA\\DATEN\r\n", ""));
    EXPECT_TRUE(file().Remove("OPTIONEN", "DATENPFAD")); // already gone
    // K and k are the same key, and both lines must go. If only the first were removed, the next
    // Read would find the hidden value 3.
    WriteBytes(path(), "[A]\r\nK=1\r\nL=2\r\nk=3\r\n");
    ASSERT_TRUE(file().Remove("A", "K"));
    EXPECT_EQ(ReadBytes(path()), "[A]\r\nL=2\r\n");
    // Removing from a file that does not exist succeeds, because the key is absent afterwards, and
    // must not create the file.
    EXPECT_TRUE(ProfileFile(dir.path() + "none.ini").Remove("A", "K"));
    EXPECT_NE(::access((dir.path() + "none.ini").c_str(), F_OK), 0);
}

// ---- writing: where and how safely ----------------------------------------

TEST_F(ProfileFileTest, FirstWriteCreatesTheDirectories) {
    // None of a, b and c exists yet, so the write has to make the whole chain.
    const ProfileFile deep(dir.path() + "a/b/c/ORVITA.INI");
    ASSERT_TRUE(deep.Write("A", "K", "v"));
    EXPECT_EQ(deep.Read("A", "K"), "v");
}

TEST_F(ProfileFileTest, NoTemporaryFileRemains) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file().Write("A", "K" + std::to_string(i), "v"));
    // The exact list of entries also catches a leftover under any other name.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"ORVITA.INI"});
}

TEST_F(ProfileFileTest, WriteKeepsTheFilePermissions) {
    WriteBytes(path(), "[A]\r\n");
    // The mode is set explicitly, so the expected 0640 does not depend on the umask. A writer that
    // puts a new file in place of the old one has to carry the mode over.
    ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
    ASSERT_TRUE(file().Write("A", "K", "v"));
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The disk fills up halfway through writing the new content: the file limit
// stands in for a full disk and also works when the tests run as root.
TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFile) {
    WriteBytes(path(), windowsFile);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which would end the test program; with the
    // signal ignored, the write call fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // The new content is longer than the old by more than 200 bytes, so half the old size is
    // surely exceeded.
    small.rlim_cur = windowsFile.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after limit and handler are restored, as the limit holds
    // for the whole process and would also hit test output going to a file.
    const bool written = file().Write("OPTIONEN", "FUSSZEILENTEXT", std::string(200, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path()), windowsFile);
    // The failed attempt must not leave its partly written file behind.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"ORVITA.INI"});
}

TEST_F(ProfileFileTest, WriteIntoReadOnlyDirectoryFailsAndKeepsTheFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only directories";
    WriteBytes(path(), windowsFile);
    // Without write permission on the directory no file can be created or renamed in it, though
    // the settings file itself could still be overwritten; the refusal shows that the writer does
    // not fall back to that. The permission is given back below, before the fixture has to delete
    // the directory's entries.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    EXPECT_FALSE(file().Write("OPTIONEN", "SIDEBAR", "0"));
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(ReadBytes(path()), windowsFile);
}

TEST_F(ProfileFileTest, WriteThroughALinkKeepsTheLink) {
    const std::string real = dir.path() + "real.ini";
    WriteBytes(real, "[A]\r\n");
    ASSERT_EQ(::symlink(real.c_str(), path().c_str()), 0);
    ASSERT_TRUE(file().Write("A", "K", "v"));
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it. A rename onto the given path
    // would replace the link with a regular file and leave real.ini unchanged.
    ASSERT_EQ(::lstat(path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(real), "[A]\r\nK=v\r\n");
}

} // namespace
