// SETUP.INI as the installer reads it: the lists, the defaults of a missing
// file, and names longer than 8.3 kept whole.

#include "setup/SetupDescription.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

using namespace orvita::setup;
using orvita::testing::TemporaryDirectory;
using orvita::testing::WriteBytes;

// Parses a SETUP.INI with CRLF line ends through ReadSetupDescription and compares the resulting
// fields, then does the same for a path with no file behind it. Each case makes its own temporary
// directory, so neither sees the other's file, and the found flag tells a parsed description from
// one made of defaults.
TEST(SetupDescription, ReadsEverySection) {
    TemporaryDirectory dir;
    // DATEIEN announces how many entries a section has, and DATEI1, DATEI2 and so on hold them.
    // The group section announces 2 but carries DATEI1 alone, which leaves the second entry to its
    // default.
    WriteBytes(dir.path() + "SETUP.INI", "[OPTIONEN]\r\nZIELVERZEICHNIS=ORVITA\r\nGROESSE=123456\r\n"
                                         "INIFILENAME=ORVITA.INI\r\n[PROGRAMM]\r\nDATEIEN=2\r\nDATEI1=orvita\r\n"
                                         "DATEI2=einstellungen.html\r\n[WINDOWS]\r\nDATEIEN=1\r\nDATEI1=ORVITA.INI\r\n"
                                         "[DATEN]\r\nDATEIEN=1\r\nDATEI1=ADRESSEN.DBF\r\n[PROGMANGRUPPEN]\r\n"
                                         "GRUPPE=ORVITA\r\nDATEIEN=2\r\nDATEI1=orvita\r\n");
    const SetupDescription d = ReadSetupDescription(dir.path() + "SETUP.INI");
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.targetName, "ORVITA");
    EXPECT_EQ(d.totalBytes, 123456);
    EXPECT_EQ(d.settingsFileName, "ORVITA.INI");
    EXPECT_EQ(d.programFiles, (std::vector<std::string>{"orvita", "einstellungen.html"}));
    EXPECT_EQ(d.windowsFiles, (std::vector<std::string>{"ORVITA.INI"}));
    EXPECT_EQ(d.dataFiles, (std::vector<std::string>{"ADRESSEN.DBF"}));
    EXPECT_EQ(d.groupName, "ORVITA");
    // A group item without its key is named "DEFAULT".
    EXPECT_EQ(d.groupItems, (std::vector<std::string>{"orvita", "DEFAULT"}));
}

TEST(SetupDescription, MissingFileGivesTheDefaults) {
    TemporaryDirectory dir;
    const SetupDescription d = ReadSetupDescription(dir.path() + "SETUP.INI");
    EXPECT_FALSE(d.found);
    EXPECT_EQ(d.targetName, "DEFAULT");
    EXPECT_EQ(d.totalBytes, 10000);
    EXPECT_EQ(d.settingsFileName, "DEFAULT.INI");
    // Without a DATEIEN count the lists stay empty, whereas the names above fall back to a text.
    EXPECT_TRUE(d.programFiles.empty());
    EXPECT_TRUE(d.windowsFiles.empty());
    EXPECT_TRUE(d.dataFiles.empty());
    EXPECT_TRUE(d.groupItems.empty());
}
