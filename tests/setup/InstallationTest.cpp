// What "&Start" does, over real files in a temporary directory: the copy
// steps with their progress, the overwrite question, the data directory in
// the settings file, the group question, the final messages, and the rules
// that keep names and links from redirecting a write.

#include "setup/Installation.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedUserInteraction.h"
#include "setup/InstallationRecord.h"
#include "setup/SetupTexts.h"
#include "tests/setup/FilePermissionsApply.h"
#include "tests/setup/SetupFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvita;
using namespace orvita::setup;
using namespace orvita::testing;

namespace {

// Runs whole installations in temporary directories and checks the files, the messages and the
// progress they leave. A test puts files and a SETUP.INI into the distribution, queues answers for
// the questions to come, and then calls run(), which reads the description and carries it out. The
// fixture records progress and messages for the checks. Later fixtures build on it: one starts
// from an existing installation, another has already installed once so that a second installation
// or an uninstall meets its menu entries and record.
std::string fileList(const char* section, const std::vector<std::string>& names) {
    // The count precedes entries numbered from 1: {"orvita", "setup"} gives DATEIEN=2,
    // DATEI1=orvita and DATEI2=setup.
    std::string text = "[" + std::string(section) + "]\r\nDATEIEN=" + std::to_string(names.size()) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "DATEI" + std::to_string(i + 1) + "=" + names[i] + "\r\n";
    return text;
}

// The total is the size in bytes the description claims. It is passed in by hand so that a test
// can also claim a wrong one.
std::string options(int total, const char* settings = "ORVITA.INI") {
    return "[OPTIONEN]\r\nZIELVERZEICHNIS=ORVITA\r\nGROESSE=" + std::to_string(total) + "\r\nINIFILENAME=" + settings +
           "\r\n";
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits. A file that cannot be examined
    // gives 0, which matches none of the modes expected below.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool isSymlink(const std::string& path) {
    std::error_code e;
    // Looks at the link itself, not its target, so a dangling link counts too; a missing path
    // gives false.
    return std::filesystem::is_symlink(path, e);
}

} // namespace

class InstallationTest : public ::testing::Test {
protected:
    // Installs once from the current SETUP.INI; an empty parent means the home directory. Progress
    // is appended and not cleared, so after several runs in one test it holds the reports of all
    // of them.
    InstallationResult run(const std::string& name = "ORVITA", std::string parent = "") {
        Installation installation(ReadSetupDescription(places.dist + "SETUP.INI"), places.dist,
                                  [this](std::int64_t done) { progress.push_back(done); });
        const InstallationResult result =
            installation.Run({places.config, name, parent.empty() ? places.home : parent});
        programDirectory = installation.programDirectory();
        return result;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> c;
        for (const MessageRequest& m : ui.Messages())
            c.push_back(m.caption);
        return c;
    }
    std::string lastText() const { return ui.Messages().empty() ? "" : ui.Messages().back().text; }
    std::string dataPath(const char* settings = "ORVITA.INI") const {
        // A missing entry yields "(none)", so that it cannot be mistaken for an empty path.
        return ProfileFile(places.config + settings).Read("OPTIONEN", "DATENPFAD").value_or("(none)");
    }

    SetupPlaces places;
    // Answers queued with AnswerNext are used up in the order of the questions, so they must be
    // queued before run(). Messages() holds questions and plain messages alike, in the order
    // shown.
    ScriptedUserInteraction ui;
    std::vector<std::int64_t> progress;
    std::string programDirectory;
};

TEST_F(InstallationTest, CopiesEverySectionWritesTheDataPathAndCreatesTheGroup) {
    places.distFile("orvita", 25000, true);
    places.distFile("ORVITA.INI", 0);
    // Replaces the empty file from the line above with 23 bytes of settings: 12 for the section
    // line and 11 for the entry.
    WriteBytes(places.dist + "ORVITA.INI", "[OPTIONEN]\r\nSIDEBAR=1\r\n");
    places.distFile("ADRESSEN.DBF", 300);
    // 25000 + 23 + 300 bytes make 25323. fileList writes its own section line, which substr cuts
    // off here so that GRUPPE and the list share one section; the -1 leaves out the terminating
    // zero that sizeof counts.
    places.setupIni(options(25323) + fileList("PROGRAMM", {"orvita"}) + fileList("WINDOWS", {"ORVITA.INI"}) +
                    fileList("DATEN", {"ADRESSEN.DBF"}) + "[PROGMANGRUPPEN]\r\nGRUPPE=ORVITA\r\n" +
                    fileList("PROGMANGRUPPEN", {"orvita"}).substr(sizeof("[PROGMANGRUPPEN]\r\n") - 1));
    ui.AnswerNext(MessageAnswer::Yes); // the group question

    EXPECT_EQ(run(), InstallationResult::Complete);

    const std::string program = places.home + "ORVITA/";
    EXPECT_EQ(programDirectory, program);
    EXPECT_EQ(ReadBytes(program + "orvita"), ReadBytes(places.dist + "orvita"));
    EXPECT_EQ(::access((program + "orvita").c_str(), X_OK), 0) << "a program must stay executable";
    EXPECT_EQ(ReadBytes(program + "DATEN/ADRESSEN.DBF"), ReadBytes(places.dist + "ADRESSEN.DBF"));
    // With a DATEN section the data path is the subdirectory, with its closing slash.
    EXPECT_EQ(dataPath(), program + "DATEN/");
    // The default settings came first and are still there.
    EXPECT_EQ(ProfileFile(places.config + "ORVITA.INI").Read("OPTIONEN", "SIDEBAR").value_or(""), "1");
    EXPECT_TRUE(std::filesystem::exists(places.xdgData + "applications/de.orvita.orvita.desktop"));

    // 10000-byte pieces of the program, then the other two files.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{0, 10000, 25000, 25000, 25023, 25023, 25323, 25323}));
    EXPECT_EQ(captions(), (std::vector<std::string>{CaptionMessage, CaptionMessage}));
    EXPECT_EQ(ui.Messages()[0].text, AskCreateGroups);
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(lastText(), InstallationComplete);
    EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Information);
}

TEST_F(InstallationTest, WithoutDataSectionTheProgramDirectoryIsTheDataPath) {
    places.distFile("orvita", 10, true);
    places.setupIni(options(10) + fileList("PROGRAMM", {"orvita"}));
    EXPECT_EQ(run(), InstallationResult::Complete);
    // Without a DATEN section the data path is the program directory itself, and no DATEN
    // subdirectory is made.
    EXPECT_EQ(dataPath(), places.home + "ORVITA/");
    EXPECT_FALSE(std::filesystem::exists(places.home + "ORVITA/DATEN"));
}

TEST_F(InstallationTest, NoToTheGroupQuestionEndsCompleteWithoutMenuFiles) {
    places.distFile("orvita", 10, true);
    places.setupIni(options(10) + fileList("PROGRAMM", {"orvita"}) + fileList("PROGMANGRUPPEN", {"orvita"}));
    ui.AnswerNext(MessageAnswer::No);
    EXPECT_EQ(run(), InstallationResult::Complete);
    EXPECT_EQ(lastText(), InstallationComplete);
    // After No not even the menu's base directories are created, and the installation still counts
    // as complete.
    EXPECT_FALSE(std::filesystem::exists(places.xdgData));
    EXPECT_FALSE(std::filesystem::exists(places.xdgConfig));
}

TEST_F(InstallationTest, TotalSmallerThanTheFilesRunsPastIt) {
    places.distFile("orvita", 30000, true);
    // The description claims 100 bytes for a file of 30000. Progress reports bytes actually
    // handled and is not capped, so a receiver must cope with values above the total.
    places.setupIni(options(100) + fileList("PROGRAMM", {"orvita"}));
    run();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 30000);
}

TEST_F(InstallationTest, MissingFileIsReportedAndTheRestStillCopied) {
    places.distFile("setup", 5, true);
    // The missing file is listed first, so that the copy of the second one proves that the loop
    // went on.
    places.setupIni(options(10) + fileList("PROGRAMM", {"orvita", "setup"}));
    EXPECT_EQ(run(), InstallationResult::Incomplete);
    // The message in the middle is the menu question, which comes although this description has no
    // group section.
    ASSERT_EQ(captions(), (std::vector<std::string>{CaptionMissingFile, CaptionMessage, CaptionMessage}));
    EXPECT_EQ(ui.Messages()[0].text, places.dist + "orvita");
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Stop);
    EXPECT_TRUE(std::filesystem::exists(places.home + "ORVITA/setup"));
    EXPECT_EQ(lastText(), InstallationIncomplete);
    EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Stop);
}

TEST_F(InstallationTest, MissingDescriptionIsReportedAndTheDefaultSettingsFileGetsTheDataPath) {
    // No SETUP.INI was written. The run still goes through to the end, but cannot count as
    // complete.
    EXPECT_EQ(run("ORVITA"), InstallationResult::Incomplete);
    EXPECT_EQ(ui.Messages().front().caption, CaptionMissingFile);
    EXPECT_EQ(ui.Messages().front().text, places.dist + "SETUP.INI");
    // Without a description there is no settings file name, and DEFAULT.INI takes its place.
    EXPECT_EQ(dataPath("DEFAULT.INI"), places.home + "ORVITA/");
    EXPECT_EQ(lastText(), InstallationIncomplete);
}

// The parameter is the answer to the overwrite question: true for Yes, false for No.
class InstallationOverwrite : public InstallationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InstallationOverwrite, ReplacesOnlyAfterYesAndNoStillAdvances) {
    const bool yes = GetParam();
    places.distFile("orvita", 12000, true);
    places.setupIni(options(12000) + fileList("PROGRAMM", {"orvita"}));
    std::filesystem::create_directories(places.home + "ORVITA");
    WriteBytes(places.home + "ORVITA/orvita", "old");
    ui.AnswerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);

    run();

    // at() throws if no message was shown, which fails the test instead of reading past the end.
    const MessageRequest& question = ui.Messages().at(0);
    // The umlaut stands in a literal of its own because the "be" after it would be read as more
    // hexadecimal digits of the escape.
    EXPECT_EQ(question.text, "Datei\r\n\r\n" + places.home +
                                 "ORVITA/orvita\r\n\r\nexistiert bereits!\r\n\r\n"
                                 "\xDC"
                                 "berschreiben?");
    EXPECT_EQ(question.caption, CaptionWarning);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadBytes(places.home + "ORVITA/orvita"), yes ? ReadBytes(places.dist + "orvita") : "old");
    ASSERT_FALSE(progress.empty());
    // A file skipped after No still counts in full, so progress reaches the total either way.
    EXPECT_EQ(progress.back(), 12000);
}

INSTANTIATE_TEST_SUITE_P(Answers, InstallationOverwrite, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

class InstallationLinkAtDestination : public InstallationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InstallationLinkAtDestination, IsReplacedByARegularFileOnlyAfterYesAndNeverWrittenThrough) {
    const bool yes = GetParam();
    // The link's target lies outside the program directory. Its content shows whether a write went
    // through the link.
    const std::string outside = places.temporary.path() + "outside";
    WriteBytes(outside, "keep me");
    places.distFile("orvita", 50, true);
    places.setupIni(options(50) + fileList("PROGRAMM", {"orvita"}));
    std::filesystem::create_directories(places.home + "ORVITA");
    std::filesystem::create_symlink(outside, places.home + "ORVITA/orvita");
    ui.AnswerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);

    run();

    // A link in the place of the program counts as an existing file, so the overwrite question
    // comes first.
    EXPECT_EQ(ui.Messages().at(0).caption, CaptionWarning);
    EXPECT_EQ(ReadBytes(outside), "keep me");
    // After No the link stays as it was; after Yes a regular file has taken its place.
    EXPECT_EQ(isSymlink(places.home + "ORVITA/orvita"), !yes);
    if (yes) {
        EXPECT_EQ(ReadBytes(places.home + "ORVITA/orvita"), ReadBytes(places.dist + "orvita"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, InstallationLinkAtDestination, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

// A linked data directory is refused, unlike a linked program directory, which a later test
// expects to be followed.
TEST_F(InstallationTest, DataDirectoryThatIsALinkIsNotWrittenThrough) {
    const std::string outside = places.temporary.path() + "elsewhere/";
    std::filesystem::create_directories(outside);
    places.distFile("ADRESSEN.DBF", 40);
    places.setupIni(options(40) + fileList("DATEN", {"ADRESSEN.DBF"}));
    std::filesystem::create_directories(places.home + "ORVITA");
    std::filesystem::create_directory_symlink(outside, places.home + "ORVITA/DATEN");

    EXPECT_EQ(run(), InstallationResult::Incomplete);

    EXPECT_FALSE(std::filesystem::exists(outside + "ADRESSEN.DBF"));
    EXPECT_EQ(ui.Messages().at(0).caption, CaptionError);
    // The error names the directory that was refused, not just the file that could not be copied.
    EXPECT_NE(ui.Messages().at(0).text.find(places.home + "ORVITA/DATEN/"), std::string::npos);
    // The file that was not copied still moves progress on by its 40 bytes.
    EXPECT_EQ(progress.back(), 40);
}

// A file name as the description might list it, with the name its test gets.
struct UnsafeName {
    const char* name;
    const char* file;
};

class InstallationUnsafeName : public InstallationTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(InstallationUnsafeName, IsAMissingFileAndNothingIsCopied) {
    // Each name would reach this file, beside the distribution.
    WriteBytes(places.temporary.path() + "secret", "s");
    places.setupIni(options(10) + fileList("PROGRAMM", {GetParam().file}));

    EXPECT_EQ(run(), InstallationResult::Incomplete);

    EXPECT_EQ(ui.Messages().at(0).caption, CaptionMissingFile);
    // The message contains the name as it was listed, so the user can find the entry in the
    // description.
    EXPECT_NE(ui.Messages().at(0).text.find(GetParam().file), std::string::npos);
    // The iterator throws if the directory is missing, so this passes only when the program
    // directory was made and is empty. ADD_FAILURE does not stop the loop, so all the files found
    // are listed.
    for (const auto& e : std::filesystem::recursive_directory_iterator(places.home + "ORVITA"))
        ADD_FAILURE() << "copied: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(Names, InstallationUnsafeName,
                         ::testing::Values(UnsafeName{"ParentDirectory", "../secret"},
                                           UnsafeName{"AbsolutePath", "/etc/hostname"},
                                           UnsafeName{"Subdirectory", "sub/secret"},
                                           UnsafeName{"OldSeparator", "..\\secret"}, UnsafeName{"DotDot", ".."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallationTest, SettingsFileNameMustBePlain) {
    places.setupIni(options(10, "../../evil.ini"));
    EXPECT_EQ(run(), InstallationResult::Incomplete);
    EXPECT_EQ(ui.Messages().at(0).caption, CaptionError);
    EXPECT_NE(ui.Messages().at(0).text.find("../../evil.ini"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(places.home + "evil.ini"));
    // The name is rejected before anything is written: not even the settings directory exists.
    EXPECT_FALSE(std::filesystem::exists(places.config));
}

TEST_F(InstallationTest, GroupWithoutAWritableMenuGivesTheMessageOnceAndEndsIncomplete) {
    places.distFile("orvita", 10, true);
    places.setupIni(options(10) + fileList("PROGRAMM", {"orvita"}) + fileList("PROGMANGRUPPEN", {"orvita"}));
    // A regular file where a directory is needed makes creating the menu directory fail for root
    // as well, which taking away permissions would not do.
    WriteBytes(places.temporary.path() + "file", "x");
    ::setenv("XDG_DATA_HOME", (places.temporary.path() + "file/share").c_str(), 1);
    ui.AnswerNext(MessageAnswer::Yes);

    EXPECT_EQ(run(), InstallationResult::Incomplete);

    // The error appears once, between the question and the closing message, although the menu
    // consists of several files.
    ASSERT_EQ(captions(), (std::vector<std::string>{CaptionMessage, CaptionError, CaptionMessage}));
    // The directory that could not be made, and why.
    EXPECT_EQ(ui.Messages()[1].text, std::string(MenuFailed) + "\r\n\r\n" + places.temporary.path() +
                                         "file/share/applications/\r\n\r\nein Teil des Pfades ist kein Verzeichnis");
    EXPECT_EQ(ui.Messages()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(lastText(), InstallationIncomplete);
}

// One choice of program directory that must be turned down before anything is touched.
struct Refusal {
    const char* name;
    // parent and program directory name, with "<dist>" and "<tmp>" replaced.
    const char* parent;
    const char* programName;
};

class InstallationRefusal : public InstallationTest, public ::testing::WithParamInterface<Refusal> {
protected:
    // Fills in paths that are known only at run time. One replacement per placeholder is enough:
    // "<tmp>" becomes the temporary directory, and an empty name passes through unchanged.
    std::string expand(std::string text) const {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"<dist>", places.dist},
                                         std::pair<std::string, std::string>{"<tmp>", places.temporary.path()}})
            if (const auto at = text.find(key); at != std::string::npos)
                text.replace(at, key.size(), value);
        return text;
    }
};

TEST_P(InstallationRefusal, ShowsTheWarningAndDoesNothing) {
    places.distFile("orvita", 10, true);
    places.setupIni(options(10) + fileList("PROGRAMM", {"orvita"}));
    // Gives the distribution a second name, so that the row with "link" reaches it by a path that
    // differs as text.
    std::filesystem::create_directory_symlink(places.dist, places.temporary.path() + "link");
    const std::string before = ReadBytes(places.dist + "orvita");

    EXPECT_EQ(run(expand(GetParam().programName), expand(GetParam().parent)), InstallationResult::Refused);

    // The warning is the only message; a refused run has no closing message.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, CaptionWarning);
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ReadBytes(places.dist + "orvita"), before);
    EXPECT_FALSE(std::filesystem::exists(places.config));
    // The callback was not called even once, not even with the starting value 0.
    EXPECT_TRUE(progress.empty());
}

INSTANTIATE_TEST_SUITE_P(Choices, InstallationRefusal,
                         ::testing::Values(Refusal{"DistributionWithEmptyName", "<dist>", ""},
                                           Refusal{"DistributionByName", "<tmp>", "dist"},
                                           Refusal{"DistributionThroughALink", "<tmp>", "link"},
                                           Refusal{"NameWithSeparator", "<tmp>", "a/b"},
                                           Refusal{"NameGoingUp", "<tmp>", ".."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A distribution with a program, default settings, a data file and a group.
class InstallationOverExisting : public InstallationTest {
protected:
    // Prepares the distribution only: 12000 + 23 + 300 = 12323 bytes. A test that needs something
    // already installed calls existingInstallation itself, and the others start from empty
    // targets.
    void SetUp() override {
        places.distFile("orvita", 12000, true);
        WriteBytes(places.dist + "ORVITA.INI", "[OPTIONEN]\r\nSIDEBAR=1\r\n");
        places.distFile("ADRESSEN.DBF", 300);
        places.setupIni(options(12323) + fileList("PROGRAMM", {"orvita"}) + fileList("WINDOWS", {"ORVITA.INI"}) +
                        fileList("DATEN", {"ADRESSEN.DBF"}));
    }
    void existingInstallation() {
        std::filesystem::create_directories(program + "DATEN");
        WriteBytes(program + "orvita", "installed program");
        // The contents differ from those in the distribution, so a later comparison tells whether
        // a file was kept or replaced.
        WriteBytes(program + "DATEN/ADRESSEN.DBF", addresses);
        std::filesystem::create_directories(places.config);
        WriteBytes(places.config + "ORVITA.INI", settings);
    }
    // Return through every question: each one answered with its default, Yes.
    void yesToEverything() {
        // More answers than any of these runs has questions; those left over do no harm.
        for (int i = 0; i < 30; ++i)
            ui.AnswerNext(MessageAnswer::Yes);
    }

    // Members are initialised in the order they are declared, so program has to stand before
    // settings, which is built from it.
    const std::string program = places.home + "ORVITA/";
    // The explicit length is needed because of the zero byte: 15 characters of text, the zero and
    // one more byte make 17. Without it the string would end after the text.
    const std::string addresses = std::string("three addresses\0\x1A", 17);
    // DATENPFAD already names the directory this run would write, so the file can stay identical
    // byte for byte. KUNDENSORTIERUNG is not in the distribution's settings and would be lost if
    // they were copied over.
    const std::string settings = "[OPTIONEN]\r\nDATENPFAD=" + program + "DATEN/\r\nKUNDENSORTIERUNG=3\r\n";
};

TEST_F(InstallationOverExisting, YesToEveryQuestionKeepsDataAndSettingsAndReplacesThePrograms) {
    existingInstallation();
    yesToEverything();

    EXPECT_EQ(run(), InstallationResult::Complete);

    // Yes was queued for everything, yet the data and the settings are kept, because no question
    // is asked about them.
    EXPECT_EQ(ReadBytes(program + "DATEN/ADRESSEN.DBF"), addresses);
    EXPECT_EQ(ReadBytes(places.config + "ORVITA.INI"), settings);
    EXPECT_EQ(ReadBytes(program + "orvita"), ReadBytes(places.dist + "orvita"));
    // The program file was the only question before the menu's.
    ASSERT_EQ(captions(), (std::vector<std::string>{CaptionWarning, CaptionMessage, CaptionMessage}));
    EXPECT_NE(ui.Messages()[0].text.find(program + "orvita"), std::string::npos);
    // The closing message lists the files that were kept, the settings before the data, in the
    // order of the sections.
    EXPECT_EQ(lastText(), std::string(InstallationComplete) + "\r\n\r\n" + KeptFilesHeading + "\r\n" + places.config +
                              "ORVITA.INI\r\n" + program + "DATEN/ADRESSEN.DBF");
    // The kept files count in full, so progress still ends at the total.
    EXPECT_EQ(progress.back(), 12323);
}

// prepare is a plain function pointer, so the lambdas below cannot capture anything and are given
// both paths as arguments.
struct FailedTarget {
    const char* name;
    void (*prepare)(const std::string& parent, const std::string& dist);
};

class InstallationFailing : public InstallationOverExisting, public ::testing::WithParamInterface<FailedTarget> {};

TEST_P(InstallationFailing, LeavesTheSettingsOfTheWorkingInstallationByteForByte) {
    existingInstallation();
    // The new target lies apart from the working installation, whose settings file both would
    // share. If the copy fails, that file must go on pointing to the old data.
    const std::string parent = places.temporary.path() + "elsewhere/";
    GetParam().prepare(parent, places.dist);
    yesToEverything();

    InstallationResult result;
    {
        // Makes a read-only directory hold back root too. The block limits this to the run, so the
        // checks and the clean-up afterwards have their usual rights back.
        const FilePermissionsApply permissions;
        result = run("ORVITA", parent);
    }

    EXPECT_EQ(result, InstallationResult::Incomplete);
    EXPECT_EQ(ReadBytes(places.config + "ORVITA.INI"), settings);
    // The closing message has to say that the data path was not written, since the settings still
    // name the earlier data.
    EXPECT_NE(lastText().find(DataPathNotWritten), std::string::npos) << lastText();
    EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Stop);
}

INSTANTIATE_TEST_SUITE_P(Causes, InstallationFailing,
                         ::testing::Values(FailedTarget{"ReadOnlyParent",
                                                        [](const std::string& parent, const std::string&) {
                                                            // The directory has to exist before its write
                                                            // permission is taken away.
                                                            std::filesystem::create_directories(parent);
                                                            ::chmod(parent.c_str(), 0555);
                                                        }},
                                           FailedTarget{"ParentIsAFile",
                                                        [](const std::string& parent, const std::string&) {
                                                            // The path ends in a slash, which is cut off so that
                                                            // a regular file can be created under the name the
                                                            // installation expects to be a directory.
                                                            WriteBytes(parent.substr(0, parent.size() - 1), "x");
                                                        }},
                                           FailedTarget{"DataFileMissingFromTheDistribution",
                                                        [](const std::string& parent, const std::string& dist) {
                                                            std::filesystem::create_directories(parent);
                                                            // Here the target can be written and the cause lies
                                                            // in the source. One missing data file is enough to
                                                            // leave the old data path in place.
                                                            std::filesystem::remove(dist + "ADRESSEN.DBF");
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallationOverExisting, ASourceThatCannotBeReadIsToldWithItsReason) {
    ::chmod((places.dist + "orvita").c_str(), 0);
    InstallationResult result;
    {
        // Root could otherwise read the file despite its mode of 0, and the error would not occur.
        const FilePermissionsApply permissions;
        result = run();
    }
    EXPECT_EQ(result, InstallationResult::Incomplete);
    const MessageRequest& first = ui.Messages().at(0);
    // The file is there but cannot be opened, so this is an error with a reason and not the
    // message for a missing file.
    EXPECT_EQ(first.caption, CaptionError);
    EXPECT_EQ(first.text,
              std::string(UnreadableBefore) + places.dist + "orvita" + UnreadableAfter + "\r\n\r\nkeine Berechtigung");
    // No empty or partial program is left at the target.
    EXPECT_FALSE(std::filesystem::exists(program + "orvita"));
}

TEST_F(InstallationOverExisting, AProgramDirectoryThatIsALinkIsFollowed) {
    const std::string real = places.temporary.path() + "real/";
    std::filesystem::create_directories(real);
    // The user's own link for the whole program directory is followed, so the files must arrive in
    // the real directory.
    std::filesystem::create_directory_symlink(real, places.home + "ORVITA");

    EXPECT_EQ(run(), InstallationResult::Complete);

    EXPECT_EQ(ReadBytes(real + "orvita"), ReadBytes(places.dist + "orvita"));
    EXPECT_EQ(ReadBytes(real + "DATEN/ADRESSEN.DBF"), ReadBytes(places.dist + "ADRESSEN.DBF"));
    // The settings keep the path the user chose, through the link, and not the resolved one.
    EXPECT_EQ(dataPath(), program + "DATEN/");
}

TEST_F(InstallationOverExisting, DataAndSettingsAreTheOwnersOnly) {
    // Fixes the mask so that the modes do not depend on who runs the test. 022 alone would allow
    // 0755 and 0644, so the 0700 and 0600 below must come from the installation. The mask belongs
    // to the whole process and is put back afterwards.
    const mode_t previous = ::umask(022);
    EXPECT_EQ(run(), InstallationResult::Complete);
    ::umask(previous);

    EXPECT_EQ(modeOf(program + "DATEN"), 0700u);
    EXPECT_EQ(modeOf(program + "DATEN/ADRESSEN.DBF"), 0600u);
    EXPECT_EQ(modeOf(places.config), 0700u);
    EXPECT_EQ(modeOf(places.config + "ORVITA.INI"), 0600u);
    EXPECT_EQ(modeOf(program + "orvita"), 0755u);
}

// A second installation elsewhere meets the first one's menu entry; after
// Yes the first one's entries are gone and `--uninstall` of the second
// removes its programs and entries but never its data.
class InstallationTwice : public InstallationTest {
protected:
    // Installs once as ERSTE with menu entries. Clearing the interaction afterwards lets each test
    // count its messages from 0.
    void SetUp() override {
        places.distFile("orvita", 100, true);
        places.distFile("ADRESSEN.DBF", 30);
        places.setupIni(options(130) + fileList("PROGRAMM", {"orvita"}) + fileList("DATEN", {"ADRESSEN.DBF"}) +
                        "[PROGMANGRUPPEN]\r\nGRUPPE=ORVITA\r\n" +
                        fileList("PROGMANGRUPPEN", {"orvita"}).substr(sizeof("[PROGMANGRUPPEN]\r\n") - 1));
        ui.AnswerNext(MessageAnswer::Yes); // menu entries
        EXPECT_EQ(run("ERSTE"), InstallationResult::Complete);
        ui.Clear();
    }
    // Both installations use this one entry file; its Path= line tells which of them owns it.
    std::string entry() const { return ReadBytes(places.xdgData + "applications/de.orvita.orvita.desktop"); }
};

TEST_F(InstallationTwice, TheEarlierEntryIsReplacedOnlyAfterYes) {
    // The first answer is for the menu question, the second for replacing the earlier
    // installation's entries.
    ui.AnswerNext(MessageAnswer::Yes);
    ui.AnswerNext(MessageAnswer::No);
    // Keeping the earlier entry is a valid choice and still ends in a complete installation.
    EXPECT_EQ(run("ZWEITE"), InstallationResult::Complete);
    ASSERT_GE(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, ReplaceEarlierBefore + places.home + "ERSTE/" + ReplaceEarlierAfter);
    EXPECT_NE(entry().find("Path=" + places.home + "ERSTE/\n"), std::string::npos) << "kept after No";

    ui.Clear();
    for (int i = 0; i < 3; ++i) // the program file, the menu, the earlier entries
        ui.AnswerNext(MessageAnswer::Yes);
    // ZWEITE is now installed over itself, which adds the overwrite question in front of the other
    // two.
    EXPECT_EQ(run("ZWEITE"), InstallationResult::Complete);
    EXPECT_NE(entry().find("Path=" + places.home + "ZWEITE/\n"), std::string::npos);
    // Taking over the entry also removes it from the first installation's record, so that
    // uninstalling the first will not touch it.
    EXPECT_EQ(ReadInstallationRecord(places.home + "ERSTE/")->menuFiles, std::vector<std::string>{});
}

TEST_F(InstallationTwice, UninstallRemovesProgramsAndEntriesButNeverData) {
    const std::string first = places.home + "ERSTE/";
    const std::string menu = places.xdgConfig + "menus/applications-merged/orvita-orvita.menu";
    // Without this check the later one, that the file is gone, would pass even if it had never
    // existed.
    ASSERT_TRUE(std::filesystem::exists(menu));

    const UninstallReport report = Uninstall(first);

    EXPECT_TRUE(report.recordFound);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_FALSE(std::filesystem::exists(first + "orvita"));
    EXPECT_FALSE(std::filesystem::exists(first + RecordFileName));
    EXPECT_FALSE(std::filesystem::exists(places.xdgData + "applications/de.orvita.orvita.desktop"));
    EXPECT_FALSE(std::filesystem::exists(menu));
    EXPECT_FALSE(std::filesystem::exists(places.xdgData + "desktop-directories/orvita-orvita.directory"));
    // The data file is still as it was delivered, and the report names its directory so that the
    // user can be told where it is.
    EXPECT_EQ(ReadBytes(first + "DATEN/ADRESSEN.DBF"), ReadBytes(places.dist + "ADRESSEN.DBF"));
    EXPECT_EQ(report.keptDataDirectory, first + "DATEN/");
    // The record was removed with the programs, so a second call finds nothing to undo.
    EXPECT_FALSE(Uninstall(first).recordFound);
}

TEST_F(InstallationTwice, UninstallLeavesAnEntryALaterInstallationTookOver) {
    ui.AnswerNext(MessageAnswer::Yes);
    ui.AnswerNext(MessageAnswer::Yes);
    ASSERT_EQ(run("ZWEITE"), InstallationResult::Complete);
    // The first installation's record as it was before the second run.
    InstallationRecord stale = *ReadInstallationRecord(places.home + "ERSTE/");
    // Lets the first record claim files that now belong to ZWEITE. Uninstalling must therefore
    // check who owns an entry and not rely on the list alone.
    stale.menuFiles = ReadInstallationRecord(places.home + "ZWEITE/")->menuFiles;
    WriteInstallationRecord(places.home + "ERSTE/", stale);

    Uninstall(places.home + "ERSTE/");

    EXPECT_NE(entry().find("Path=" + places.home + "ZWEITE/\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(places.xdgConfig + "menus/applications-merged/orvita-orvita.menu"));
    EXPECT_TRUE(std::filesystem::exists(places.home + "ZWEITE/orvita"));
}

TEST_F(InstallationOverExisting, AnEditedSettingsDirectoryGetsTheDefaultsAndTheDataPathInOneFile) {
    const std::string elsewhere = places.temporary.path() + "einstellungen/";
    // Built directly because run() would use the usual settings directory. It also shows that an
    // installation works without a progress callback.
    Installation installation(ReadSetupDescription(places.dist + "SETUP.INI"), places.dist, nullptr);
    ASSERT_EQ(installation.Run({elsewhere, "ORVITA", places.home}), InstallationResult::Complete);

    const ProfileFile settings(elsewhere + "ORVITA.INI");
    EXPECT_EQ(settings.Read("OPTIONEN", "SIDEBAR").value_or(""), "1");
    EXPECT_EQ(settings.Read("OPTIONEN", "DATENPFAD").value_or(""), program + "DATEN/");
    // Nothing may appear in the usual directory, or the defaults and the data path would be spread
    // over two files.
    EXPECT_FALSE(std::filesystem::exists(places.config + "ORVITA.INI"));
}
