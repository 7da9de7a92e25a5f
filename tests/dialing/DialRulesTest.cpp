// The widget-free rules of dialing: what reaches the modem and the tel:
// URL from a typed number, the speed-dial list and its settings, and the
// device each COM port stands for.

#include "dialing/DialString.h"
#include "dialing/ModemSettings.h"
#include "dialing/SpeedDialList.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvita;
using namespace orvita::testing;

namespace {

// One row for both conversions: digits is what DialDigits makes of the typed text, url what TelUrl
// makes of it. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct NumberCase {
    const char* name;
    const char* typed;
    const char* digits;
    const char* url;
};

class TypedNumber : public ::testing::TestWithParam<NumberCase> {};

// A leading plus matters only to the URL: "+49 (221) 12 34" gives the digits "492211234" but
// "tel:+492211234". A plus after the first digit is lost in both. Without a single digit the URL
// is empty, not a bare "tel:", so callers can test for that.
TEST_P(TypedNumber, KeepsOnlyItsDigitsInOrder) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(DialDigits(c.typed), c.digits);
    EXPECT_EQ(TelUrl(c.typed), c.url);
}

INSTANTIATE_TEST_SUITE_P(
    DialString, TypedNumber,
    ::testing::Values(NumberCase{"SlashesHyphensBlanks", "0221 / 12-34 56", "0221123456", "tel:0221123456"},
                      NumberCase{"InternationalWithBrackets", "+49 (221) 12 34", "492211234", "tel:+492211234"},
                      NumberCase{"PlusInsideIsDropped", "0221+1234", "02211234", "tel:02211234"},
                      NumberCase{"LettersAndCommas", "Tel. 0711,55 a", "071155", "tel:071155"},
                      NumberCase{"UrlCharactersNeverPassOn", "+49 221?x=1&y#2", "4922112", "tel:+4922112"},
                      NumberCase{"NoDigits", "unbekannt", "", ""}, NumberCase{"Empty", "", "", ""}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(DialString, CommandIsPrefixDigitsCrLf) {
    EXPECT_EQ(DialCommand(ToneDialing, "0221123456"), "ATDT0221123456\r\n");
    EXPECT_EQ(DialCommand(PulseDialing, "0711"), "ATDP0711\r\n");
    // No digits: the prefix alone, as the modem takes it (dial tone).
    EXPECT_EQ(DialCommand(PulseDialing, ""), "ATDP\r\n");
    // A prefix that is too long is cut before the digits are added, so the number and its CR LF
    // still arrive whole.
    EXPECT_EQ(DialCommand("ATX3DT,,,,,,,,,,,,,,,,,,,,,", "1"), "ATX3DT,,,,,,,,,,,,,,1\r\n");
    EXPECT_EQ(HangUpCommand, "ATH\r\n");
}

class SpeedDial : public ::testing::Test {
protected:
    // Built anew for each test, as gtest makes a new fixture object every time; settings written
    // by one test must not show up in the next.
    TestEnvironment env;
};

// The list starts with entry alone; found tells whether the name in dialled already counts as
// listed there.
struct NameCase {
    const char* name;
    const char* entry;
    const char* dialled;
    bool found;
};

class SpeedDialName : public ::testing::TestWithParam<NameCase> {};

// The name is compared with the start of the whole entry. "Mei" matches "Meier     0711", while
// "Meiers" fails at its sixth character, where the entry has a blank.
TEST_P(SpeedDialName, IsFoundByItsStart) {
    const NameCase& c = GetParam();
    SpeedDialList list({c.entry});
    EXPECT_EQ(list.contains(c.dialled), c.found);
    // remember() returns an index only when it adds an entry, and it changes the list, so
    // contains() has to be asked before it.
    EXPECT_EQ(list.remember(c.dialled, "0711").has_value(), !c.found);
    EXPECT_EQ(list.entries().size(), c.found ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(SpeedDial, SpeedDialName,
                         ::testing::Values(NameCase{"CaseOfAToZIgnored", "MEIER     0711", "Meier", true},
                                           NameCase{"ShorterNameFoundInLongerEntry", "Meier     0711", "Mei", true},
                                           NameCase{"LongerNameIsNew", "Meier     0711", "Meiers", false},
                                           NameCase{"UmlautsCompareExactly", "M\xDCLLER     0711", "M\xFCller", false},
                                           NameCase{"EmptyNameCountsAsFound", "Meier     0711", "", true},
                                           NameCase{"OtherNameIsNew", "Meier     0711", "Schulz", false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(SpeedDialList, EmptyNameAddsNothingEvenToAnEmptyList) {
    SpeedDialList list;
    // An empty name counts as found even with nothing to compare it to; otherwise a nameless entry
    // would be stored.
    EXPECT_FALSE(list.remember("", "0711").has_value());
    EXPECT_TRUE(list.entries().empty());
}

TEST(SpeedDialList, EleventhEntryDropsTheFirst) {
    SpeedDialList list;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(list.remember("Name " + std::to_string(i), std::to_string(i)), std::size_t(i));
    // The index is again 9: dropping the first entry moves the others down by one, and the new one
    // takes the last place.
    ASSERT_EQ(list.remember("Zehnter", "0221 12"), std::size_t{9});
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries().front(), "Name 1     1");
    EXPECT_EQ(list.entries().back(), "Zehnter     0221 12");
}

TEST(SpeedDialList, EntrySplitsAtItsFirstFiveBlanks) {
    // Only the first run of five blanks separates; the longer run inside the number stays part of
    // it. Four blanks, as in the last check, do not separate, and no entry comes back.
    const auto entry = SplitSpeedDialEntry("Meier GmbH     0711  12      34");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Meier GmbH");
    EXPECT_EQ(entry->number, "0711  12      34");
    EXPECT_FALSE(SplitSpeedDialEntry("Meier    0711"));
}

TEST_F(SpeedDial, SavedAndLoadedInKurzwahl) {
    SpeedDialList list;
    list.remember("Meier", "0711 12");
    // With no number the entry still ends in its five blanks, so that it can be split again after
    // loading.
    list.remember("Schulz", "");
    list.save();
    EXPECT_EQ(SettingsFile::readInt("KURZWAHL", "FELD", -1), 2);
    EXPECT_EQ(SettingsFile::readString("KURZWAHL", "FELD0", "", 100), "Meier     0711 12");
    EXPECT_EQ(SettingsFile::readString("KURZWAHL", "FELD1", "", 100), "Schulz     ");
    EXPECT_EQ(SpeedDialList::load().entries(), list.entries());
}

TEST_F(SpeedDial, LoadTakesAtMostTenEntriesOf99Characters) {
    // The stored count is not believed beyond ten. Only FELD0 exists here, so the other nine
    // entries load as empty strings.
    SettingsFile::writeInt("KURZWAHL", "FELD", 30000);
    SettingsFile::writeString("KURZWAHL", "FELD0", std::string(120, 'x'));
    const SpeedDialList list = SpeedDialList::load();
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries().front(), std::string(99, 'x'));
    EXPECT_EQ(list.entries().back(), "");
}

class Modem : public ::testing::Test {
protected:
    TestEnvironment env;
};

TEST_F(Modem, NeverSetUpMeansNoPortAndPulseDialing) {
    const ModemSettings settings = ReadModemSettings();
    EXPECT_EQ(settings.port, NoModemPort);
    EXPECT_EQ(settings.dialPrefix, "ATDP");
    EXPECT_EQ(settings.initString, "ATQ0V1E1S0=0");
}

TEST_F(Modem, ComPortsMapToDevicesChangeableInTheSettings) {
    // By default COM n is /dev/ttyS(n-1). A COMn key in "MODEM" replaces the device of that port
    // alone, so COM2 keeps its default below.
    EXPECT_EQ(ModemDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ModemDevicePath(4), "/dev/ttyS3");
    SettingsFile::writeString("MODEM", "COM1", "/dev/ttyACM0");
    EXPECT_EQ(ModemDevicePath(1), "/dev/ttyACM0");
    EXPECT_EQ(ModemDevicePath(2), "/dev/ttyS1");
    // Neither "no modem" nor the phone program has a device, and numbers out of range give an
    // empty path too.
    for (int port : {NoModemPort, PhoneProgramPort, -1, 9})
        EXPECT_EQ(ModemDevicePath(port), "") << port;
    EXPECT_EQ(ModemPortName(0), "KEINE");
    EXPECT_EQ(ModemPortName(3), "COM3");
    EXPECT_EQ(ModemPortName(5), "Telefonprogramm");
    EXPECT_EQ(ModemPortName(6), "");
}

TEST_F(Modem, WrittenKeysReadBackAndDevicesStay) {
    SettingsFile::writeString("MODEM", "COM2", "/dev/ttyUSB0");
    WriteModemSettings({PhoneProgramPort, "ATDT", std::string(45, 'A')});
    EXPECT_EQ(SettingsFile::readInt("MODEM", "COMPORT", -1), 5);
    EXPECT_EQ(SettingsFile::readString("MODEM", "Waehlverfahren", "", 40), "ATDT");
    // The read allows more than the 45 characters passed in, so the cut to 39 happened before it.
    EXPECT_EQ(SettingsFile::readString("MODEM", "INITSTRING", "", 60), std::string(39, 'A'));
    // Writing the settings leaves the COMn keys alone; a device set by hand must survive it.
    EXPECT_EQ(ModemDevicePath(2), "/dev/ttyUSB0");
    // The dial reads the prefix with at most 19 characters.
    SettingsFile::writeString("MODEM", "Waehlverfahren", std::string(25, 'D'));
    EXPECT_EQ(ReadDialPrefix(), std::string(19, 'D'));
}

} // namespace
