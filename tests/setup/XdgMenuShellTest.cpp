// The XDG menu taking the group command text: where the files go, that every
// desktop file passes desktop-file-validate, and the "no partner" case.

#include "setup/XdgMenuShell.h"
#include "setup/GroupCommands.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace orvita::setup;
using namespace orvita::testing;

namespace {

// Feeds group command text to an XdgMenuShell and examines the menu files it leaves under the
// redirected XDG directories. The order is fixed: the places set the environment, the shell
// connects, Execute writes, and the files are then read back from disk. Entries are checked as
// text and by desktop-file-validate, whose helper returns an empty string for a pass, so that even
// a warning with exit status 0 shows up as a difference. The last case goes further and has GLib
// load and launch an entry.
std::string validate(const std::string& path) {
    const CommandResult result = RunCommand("desktop-file-validate '" + path + "' 2>&1");
    if (result.status != 0)
        return "exit " + std::to_string(result.status) + ": " + result.output;
    return result.output;
}

// Returns paths relative to root, which must end in '/' or the results would start with one. They
// are sorted because directory iteration has no defined order. A root that doesn't exist throws.
std::vector<std::string> filesUnder(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (!e.is_directory())
            files.push_back(e.path().string().substr(root.size()));
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

class XdgMenuShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The space and the parentheses in the path force the Exec value to be quoted.
        program = places.temporary.path() + "Programme (neu)/";
        std::filesystem::create_directories(program);
        WriteBytes(program + "orvita", "#!/bin/sh\n");
        ::chmod((program + "orvita").c_str(), 0755);
        // An image beside the program with the same base name; the entry is expected to name it as
        // its icon.
        WriteBytes(program + "orvita.png", "png");
        WriteBytes(program + "index.html", "<html></html>");
    }
    SetupPlaces places;
    std::string program;
};

TEST_F(XdgMenuShellTest, GroupBecomesDirectoryMenuAndOneValidEntryPerItem) {
    XdgMenuShell shell;
    ASSERT_TRUE(shell.Connect());
    // The group name goes in as Latin-1 (FC for ü) and is expected in the files as UTF-8 (C3 BC).
    // The third item isn't created on disk and is there for its awkward name.
    const auto text = BuildGroupCommandText(
        "Adressen & B\xFCro", {program + "orvita", program + "index.html", places.temporary.path() + "100%$`x\\y"});
    ASSERT_TRUE(text);
    ASSERT_TRUE(shell.Execute(*text));

    // File names are reduced to plain characters, a run of others becoming one '-': "100%$`x\y"
    // gives "100-x-y", and "Adressen & Büro" gives "adressen-b-ro".
    EXPECT_EQ(filesUnder(places.xdgData),
              (std::vector<std::string>{"applications/de.orvita.100-x-y.desktop",
                                        "applications/de.orvita.index.desktop", "applications/de.orvita.orvita.desktop",
                                        "desktop-directories/orvita-adressen-b-ro.directory"}));
    EXPECT_EQ(filesUnder(places.xdgConfig),
              (std::vector<std::string>{"menus/applications-merged/orvita-adressen-b-ro.menu"}));
    // The .menu file is XML, not a desktop entry, so the validator doesn't apply to it.
    for (const std::string& file : shell.writtenFiles())
        if (!file.ends_with(".menu")) {
            EXPECT_EQ(validate(file), "") << file;
        }

    const std::string apps = places.xdgData + "applications/";
    const std::string program_entry = ReadBytes(apps + "de.orvita.orvita.desktop");
    EXPECT_NE(program_entry.find("Exec=\"" + program + "orvita\"\n"), std::string::npos) << program_entry;
    EXPECT_NE(program_entry.find("Icon=" + program + "orvita.png\n"), std::string::npos);
    EXPECT_NE(program_entry.find("StartupWMClass=orvita\n"), std::string::npos);
    // Listed in its submenu only: main categories would list it a second time.
    EXPECT_EQ(program_entry.find("Categories="), std::string::npos);
    // Not executable: opened with the desktop's program for it.
    EXPECT_NE(ReadBytes(apps + "de.orvita.index.desktop").find("Exec=xdg-open \""), std::string::npos);
    EXPECT_NE(ReadBytes(places.xdgData + "desktop-directories/orvita-adressen-b-ro.directory")
                  .find("Name=Adressen & B\xC3\xBCro\n"),
              std::string::npos);
    const std::string menu = ReadBytes(places.xdgConfig + "menus/applications-merged/orvita-adressen-b-ro.menu");
    // The menu file needs '&' escaped as XML, while the .directory file above carries it bare.
    EXPECT_NE(menu.find("<Name>Adressen &amp; B\xC3\xBCro</Name>"), std::string::npos) << menu;
    EXPECT_NE(menu.find("<Filename>de.orvita.orvita.desktop</Filename>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>orvita-adressen-b-ro.directory</Directory>"), std::string::npos);
}

TEST(DesktopExec, QuotesAndEscapesAsDesktopEntriesRequire) {
    // Without special characters the path stays unquoted.
    EXPECT_EQ(DesktopExecValue("/opt/ORVITA/orvita"), "/opt/ORVITA/orvita");
    EXPECT_EQ(DesktopExecValue("/home/a b/orvita"), "\"/home/a b/orvita\"");
    // $ and ` take a backslash inside quotes; that backslash and a literal
    // one are doubled once more by the string escape; % is doubled.
    EXPECT_EQ(DesktopExecValue("/x/$y`z"), "\"/x/\\\\$y\\\\`z\"");
    // One backslash becomes two by the quoting and four by the string escape; the C++ literal
    // doubles them again to eight.
    EXPECT_EQ(DesktopExecValue("/x/a\\b"), "\"/x/a\\\\\\\\b\"");
    // GLib looks for the program under "%%" itself: env starts it.
    EXPECT_EQ(DesktopExecValue("/x/100%"), "env \"/x/100%%\"");
}

TEST(XdgMenuShellPartner, NoWritableMenuLocationMeansNoPartner) {
    SetupPlaces places;
    // A plain file where the data directory should be: nothing can be made under it.
    WriteBytes(places.temporary.path() + "file", "x");
    ::setenv("XDG_DATA_HOME", (places.temporary.path() + "file/share").c_str(), 1);
    XdgMenuShell shell;
    // Creating a directory below a plain file fails even for root, which merely removing write
    // permission wouldn't ensure.
    EXPECT_FALSE(shell.Connect());
    EXPECT_FALSE(shell.Execute("[CreateGroup(ORVITA)][AddItem(/opt/orvita)]"));
    EXPECT_TRUE(shell.writtenFiles().empty());
}

TEST(XdgMenuShellPartner, RelativeXdgVariablesAreIgnored) {
    SetupPlaces places;
    ::setenv("XDG_DATA_HOME", "relative/share", 1);
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // A relative value and an empty one are both treated as unset, so the locations fall back to
    // .local/share and .config under HOME.
    const MenuLocations l = UserMenuLocations();
    EXPECT_EQ(l.applications, places.home + ".local/share/applications/");
    EXPECT_EQ(l.mergedMenus, places.home + ".config/menus/applications-merged/");
}

TEST(XdgMenuShellPartner, CommandsOtherThanTheTwoAreRefused) {
    SetupPlaces places;
    XdgMenuShell shell;
    ASSERT_TRUE(shell.Connect());
    EXPECT_FALSE(shell.Execute("[DeleteGroup(ORVITA)]"));
    EXPECT_FALSE(shell.Execute("[AddItem(/opt/orvita)]")); // no group to add to
    // A refused command must leave no files behind.
    EXPECT_TRUE(shell.writtenFiles().empty());
}

// GLib's own reader loads the program's entry and starts exactly the program,
// whatever the install path holds.
TEST(XdgMenuShellGio, EntryLoadsAndStartsThroughGlib) {
    SetupPlaces places;
    // The path text is UTF-8 here. "$HOME" and the backquotes must reach the program unexpanded,
    // and "\\n" is a backslash followed by the letter n, not a line break. The last parent is the
    // plain case.
    for (const std::string parent : {"100% sicher", "Der \"Ordner\"", "B\xC3\xBCro $HOME `x` \\n", "ORVITA"}) {
        SCOPED_TRACE(parent);
        const std::string program = places.temporary.path() + parent + "/ORVITA/";
        std::filesystem::create_directories(program);
        const std::string marker = places.temporary.path() + "started";
        // A marker left from the previous round would end the wait below at once.
        std::filesystem::remove(marker);
        // The script writes the path it was started under, without a line end, so the marker shows
        // which file was run and not just that something ran.
        WriteBytes(program + "orvita", "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker + "'\n");
        ::chmod((program + "orvita").c_str(), 0755);

        XdgMenuShell shell;
        ASSERT_TRUE(shell.Connect());
        const auto text = BuildGroupCommandText("ORVITA", {program + "orvita"});
        ASSERT_TRUE(text);
        ASSERT_TRUE(shell.Execute(*text));
        const std::string entry = shell.EntryPath(program + "orvita");
        EXPECT_EQ(validate(entry), "");
        EXPECT_NE(ReadBytes(entry).find("Name=ORVITA\n"), std::string::npos);

        // new_from_filename yields None for an entry GLib can't load, which becomes exit status 1.
        const CommandResult loaded = RunCommand(
            "/usr/bin/python3 -c \"import sys, gi; gi.require_version('Gio', '2.0'); from gi.repository import Gio; "
            "sys.exit(0 if Gio.DesktopAppInfo.new_from_filename(sys.argv[1]) else 1)\" '" +
            entry + "' 2>&1");
        EXPECT_EQ(loaded.status, 0) << loaded.output << ReadBytes(entry);
        const CommandResult launched = RunCommand("gio launch '" + entry + "' 2>&1");
        EXPECT_EQ(launched.status, 0) << launched.output;
        // The launch doesn't wait for the program to finish, so the marker is polled: 100 times 20
        // ms, about two seconds at most.
        for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i)
            ::usleep(20000);
        // An exact match proves that quoting, escaping and the env detour for '%' all came out as
        // the original path.
        EXPECT_EQ(ReadBytes(marker), program + "orvita");
    }
}
