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

// Runs the dialing functions on typed numbers, dial plans, speed-dial entries and modem settings
// and compares the exact strings they give back. The number and name rules are tables of cases,
// where each row becomes a test named after its first field. A dial plan or a list is handed in
// directly where the rule needs nothing stored. The tests that go through the settings file use
// fixtures holding a test environment, and check both the raw keys and what the reading functions
// make of them.
struct NumberCase {
    const char* name;
    const char* typed;
    const char* modem; // what follows the dial prefix; empty when refused
    // Empty when refused, but also for a number with a pause: "0,0711 5555" is dialled by the
    // modem and has no tel: form.
    const char* url;
    DialNumber::Problem problem;
};

constexpr auto None = DialNumber::Problem::None;
constexpr auto NoDigits = DialNumber::Problem::NoDigits;
constexpr auto Undialable = DialNumber::Problem::Undialable;

class TypedNumber : public ::testing::TestWithParam<NumberCase> {};

// With the defaults: own country 49, international prefix 00, no outside line.
TEST_P(TypedNumber, IsDialledInFullOrRefused) {
    const NumberCase& c = GetParam();
    const DialNumber prepared = PrepareDialNumber(c.typed, DialPlan{});
    EXPECT_EQ(prepared.problem, c.problem);
    EXPECT_EQ(prepared.modemDigits, c.modem);
    EXPECT_EQ(prepared.telUrl, c.url);
    // Ties the message to the problem: a refusal without a text would leave the user uninformed,
    // and a text for a good number would be a false alarm.
    EXPECT_EQ(DialNumberMessage(prepared).empty(), c.problem == None);
}

// The same typed number takes two forms. For "+49 (0)711 / 12-34" the bracketed zero goes, the URL
// keeps +49, and the modem gets the national 0 in place of the own country code: 07111234. With
// +44 the modem gets 00 instead, then 44 and the rest without the zero. Without a country code,
// "(0)711 55" keeps its zero. Extension digits run on for the modem but go into ";ext=" in the
// URL, where "#" must be written %23. Row names become test names, so they must be unique and free
// of blanks.
INSTANTIATE_TEST_SUITE_P(
    DialString, TypedNumber,
    ::testing::Values(
        NumberCase{"SlashesHyphensBlanks", "0221 / 12-34 56", "0221123456", "tel:0221123456", None},
        NumberCase{"OwnCountryDialsNational", "+49 (711) 98 76", "07119876", "tel:+497119876", None},
        NumberCase{"TrunkZeroAfterCountryCodeDropped", "+49 (0)711 / 12-34", "07111234", "tel:+497111234", None},
        NumberCase{"OwnCountryTypedWith00", "0049 (0) 30 123", "030123", "tel:+4930123", None},
        NumberCase{"ForeignCountryThroughThePrefix", "+43 1 234 56", "0043123456", "tel:+43123456", None},
        NumberCase{"ForeignTrunkZeroDropped", "+44 (0)20 7946 0000", "00442079460000", "tel:+442079460000", None},
        NumberCase{"NationalTrunkInBracketsStays", "(0)711 55", "071155", "tel:071155", None},
        NumberCase{"CommaIsThePauseAndStays", "0,0711 5555", "0,07115555", "", None},
        NumberCase{"KeypadLetters", "0800-FLOWERS", "08003569377", "tel:08003569377", None},
        NumberCase{"LabelBeforeTheNumberSkipped", "Tel. 0711 55", "071155", "tel:071155", None},
        NumberCase{"ExtensionFollowsTheNumber", "+1-418-656-9254 App. 102", "0014186569254102",
                   "tel:+14186569254;ext=102", None},
        NumberCase{"ExtensionAsX", "0711 9876 x12", "0711987612", "tel:07119876;ext=12", None},
        NumberCase{"StarAndHashStay", "*31#0711", "*31#0711", "tel:*31%230711", None},
        NumberCase{"PlusInsideRefused", "0221+1234", "", "", Undialable},
        NumberCase{"UrlCharactersRefused", "+49 221?x=1&y#2", "", "", Undialable},
        NumberCase{"UmlautRefused", "0711 M\xFCller", "", "", Undialable},
        NumberCase{"NoDigits", "unbekannt", "", "", NoDigits}, NumberCase{"Empty", "", "", "", NoDigits},
        NumberCase{"PlusAlone", "+", "", "", NoDigits}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(DialString, PlanDecidesPrefixesAndOutsideLine) {
    // In order: outside line, own country code, international prefix.
    const DialPlan swiss{"0,", "41", "00"};
    EXPECT_EQ(PrepareDialNumber("+41 44 123", swiss).modemDigits, "0,044123");
    EXPECT_EQ(PrepareDialNumber("+49 711 123", swiss).modemDigits, "0,0049711123");
    // The outside line is the modem's: the telephone program has its own.
    EXPECT_EQ(PrepareDialNumber("+49 711 123", swiss).telUrl, "tel:+49711123");
    // With no own country code no number counts as domestic, so +49 goes out through the prefix
    // 011.
    const DialPlan noCountry{"", "", "011"};
    EXPECT_EQ(PrepareDialNumber("+49 711 123", noCountry).modemDigits, "01149711123");
    // The plan's own prefix is recognised in typed digits too: the leading 011 turns into "+".
    EXPECT_EQ(PrepareDialNumber("011 49 711", noCountry).telUrl, "tel:+49711");
    EXPECT_TRUE(IsDialableOutsideLine("0,*#W"));
    // In a Hayes dial string a semicolon returns the modem to command state, so the ATZ after it
    // would be run as a command.
    EXPECT_FALSE(IsDialableOutsideLine("0;ATZ"));
}

TEST(DialString, CommandIsPrefixDigitsCrLf) {
    EXPECT_EQ(DialCommand(ToneDialing, "0221123456"), "ATDT0221123456\r\n");
    EXPECT_EQ(DialCommand(PulseDialing, "0711"), "ATDP0711\r\n");
    // No digits: the prefix alone, as the modem takes it (dial tone).
    EXPECT_EQ(DialCommand(PulseDialing, ""), "ATDP\r\n");
    // Only the prefix is cut when it is too long: surplus commas go, while the digit and the line
    // end still follow.
    EXPECT_EQ(DialCommand("ATX3DT,,,,,,,,,,,,,,,,,,,,,", "1"), "ATX3DT,,,,,,,,,,,,,,1\r\n");
    EXPECT_EQ(HangUpCommand, "ATH\r\n");
}

class SpeedDial : public ::testing::Test {
protected:
    // Built anew for each test along with the fixture.
    TestEnvironment env;
};

struct NameCase {
    const char* name;
    // Name, five blanks, number: the form in which the list holds an entry.
    const char* entry;
    const char* dialled;
    bool found;
};

class SpeedDialName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpeedDialName, IsFoundByItsStart) {
    const NameCase& c = GetParam();
    SpeedDialList list({c.entry});
    EXPECT_EQ(list.contains(c.dialled), c.found);
    // remember() gives the position of a new entry, or nothing when the name is already found; the
    // list then stays as it was.
    EXPECT_EQ(list.remember(c.dialled, "0711").has_value(), !c.found);
    EXPECT_EQ(list.entries().size(), c.found ? 1u : 2u);
}

// An entry matches when it begins with the dialled name, not the other way round: "Meiers" fails
// against "Meier     0711" at the sixth character, a blank. An empty name begins every entry.
// Umlauts differ by case because only A to Z are folded, so the bytes DC and FC stay unequal.
INSTANTIATE_TEST_SUITE_P(SpeedDial, SpeedDialName,
                         ::testing::Values(NameCase{"CaseOfAToZIgnored", "MEIER     0711", "Meier", true},
                                           NameCase{"ShorterNameFoundInLongerEntry", "Meier     0711", "Mei", true},
                                           NameCase{"LongerNameIsNew", "Meier     0711", "Meiers", false},
                                           NameCase{"UmlautsCompareExactly", "M\xDCLLER     0711", "M\xFCller", false},
                                           NameCase{"EmptyNameCountsAsFound", "Meier     0711", "", true},
                                           NameCase{"OtherNameIsNew", "Meier     0711", "Schulz", false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// With no entry to compare against, the empty name has to be refused by itself, not by the match
// on an entry's start.
TEST(SpeedDialList, EmptyNameAddsNothingEvenToAnEmptyList) {
    SpeedDialList list;
    EXPECT_FALSE(list.remember("", "0711").has_value());
    EXPECT_TRUE(list.entries().empty());
}

TEST(SpeedDialList, EleventhEntryDropsTheFirst) {
    SpeedDialList list;
    // One-digit endings keep each name from being the start of an earlier entry, which would count
    // as found and not be added.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(list.remember("Name " + std::to_string(i), std::to_string(i)), std::size_t(i));
    // The position returned is the one after the first entry has gone, so it is 9 again and not
    // 10.
    ASSERT_EQ(list.remember("Zehnter", "0221 12"), std::size_t{9});
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries().front(), "Name 1     1");
    EXPECT_EQ(list.entries().back(), "Zehnter     0221 12");
}

TEST(SpeedDialList, EntrySplitsAtItsFirstFiveBlanks) {
    // Later runs of blanks belong to the number; only the first five separate.
    const auto entry = SplitSpeedDialEntry("Meier GmbH     0711  12      34");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Meier GmbH");
    EXPECT_EQ(entry->number, "0711  12      34");
    EXPECT_FALSE(SplitSpeedDialEntry("Meier    0711"));
}

TEST_F(SpeedDial, SavedAndLoadedInKurzwahl) {
    SpeedDialList list;
    list.remember("Meier", "0711 12");
    list.remember("Schulz", "");
    list.save();
    EXPECT_EQ(SettingsFile::ReadInt("KURZWAHL", "FELD", -1), 2);
    EXPECT_EQ(SettingsFile::ReadString("KURZWAHL", "FELD0", "", 100), "Meier     0711 12");
    // The trailing blanks must survive the file: without them the entry could no longer be split
    // into name and empty number.
    EXPECT_EQ(SettingsFile::ReadString("KURZWAHL", "FELD1", "", 100), "Schulz     ");
    EXPECT_EQ(SpeedDialList::load().entries(), list.entries());
}

TEST_F(SpeedDial, LoadTakesAtMostTenEntriesOf99Characters) {
    // The stored count is not believed beyond ten, and the positions without a key load as empty
    // entries instead of being skipped.
    SettingsFile::WriteInt("KURZWAHL", "FELD", 30000);
    SettingsFile::WriteString("KURZWAHL", "FELD0", std::string(120, 'x'));
    const SpeedDialList list = SpeedDialList::load();
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries().front(), std::string(99, 'x'));
    EXPECT_EQ(list.entries().back(), "");
}

class Modem : public ::testing::Test {
protected:
    TestEnvironment env;
};

// Expects a settings file without any MODEM keys, so nothing written by another test may show
// here.
TEST_F(Modem, NeverSetUpMeansNoPortAndPulseDialing) {
    const ModemSettings settings = ReadModemSettings();
    EXPECT_EQ(settings.port, NoModemPort);
    EXPECT_EQ(settings.dialPrefix, "ATDP");
    EXPECT_EQ(settings.initString, "ATQ0V1E1S0=0");
}

TEST_F(Modem, ComPortsMapToDevicesChangeableInTheSettings) {
    EXPECT_EQ(ModemDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ModemDevicePath(4), "/dev/ttyS3");
    // A key COM<n> replaces the device of that port alone; COM2 keeps its default.
    SettingsFile::WriteString("MODEM", "COM1", "/dev/ttyACM0");
    EXPECT_EQ(ModemDevicePath(1), "/dev/ttyACM0");
    EXPECT_EQ(ModemDevicePath(2), "/dev/ttyS1");
    // Values that stand for no serial device give an empty path, the telephone program's among
    // them.
    for (int port : {NoModemPort, PhoneProgramPort, -1, 9})
        EXPECT_EQ(ModemDevicePath(port), "") << port;
    EXPECT_EQ(ModemPortName(0), "KEINE");
    EXPECT_EQ(ModemPortName(3), "COM3");
    EXPECT_EQ(ModemPortName(5), "Telefonprogramm");
    EXPECT_EQ(ModemPortName(6), "");
}

TEST_F(Modem, WrittenKeysReadBackAndDevicesStay) {
    SettingsFile::WriteString("MODEM", "COM2", "/dev/ttyUSB0");
    WriteModemSettings({PhoneProgramPort, "ATDT", std::string(45, 'A'), DialPlan{"0,", "43", "00"}});
    EXPECT_EQ(SettingsFile::ReadInt("MODEM", "COMPORT", -1), 5);
    EXPECT_EQ(SettingsFile::ReadString("MODEM", "Waehlverfahren", "", 40), "ATDT");
    // The init string is cut to 39 of its 45 characters, although the read here would allow more.
    EXPECT_EQ(SettingsFile::ReadString("MODEM", "INITSTRING", "", 60), std::string(39, 'A'));
    // The device keys share the section with the settings just written, so writing must replace
    // single keys and not the whole section.
    EXPECT_EQ(ModemDevicePath(2), "/dev/ttyUSB0");
    const DialPlan plan = ReadDialPlan();
    EXPECT_EQ(plan.outsideLine, "0,");
    EXPECT_EQ(plan.countryCode, "43");
    EXPECT_EQ(plan.internationalPrefix, "00");
    // An outside line edited by hand into something the modem would take
    // as a command is not dialled.
    SettingsFile::WriteString("MODEM", "Amtsholung", "0;ATZ");
    // The value is dropped whole, not shortened to its harmless "0".
    EXPECT_EQ(ReadDialPlan().outsideLine, "");
    // The dial reads the prefix with at most 19 characters.
    SettingsFile::WriteString("MODEM", "Waehlverfahren", std::string(25, 'D'));
    EXPECT_EQ(ReadDialPrefix(), std::string(19, 'D'));
}

} // namespace
