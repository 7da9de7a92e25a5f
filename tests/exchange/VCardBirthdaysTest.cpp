// Birthdays of vCards as yearly appointments: the date forms of BDAY, the
// name, the appointment made of it, and a second import adding nothing.

#include "exchange/core/VCardBirthdays.h"

#include "database/PeriodicRules.h"

#include <gtest/gtest.h>

namespace orvita {
namespace {

// Reads birthdays from short vCard texts, turns them into yearly appointments and adds them to a
// collection. Several results of card() can be joined into one text, and the lines passed to it
// must bring their own line ends. The text goes in as UTF-8, and names come out in Windows-1252.
// The current day is passed in as a day number, so the results do not depend on when the tests
// run.
std::string card(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + lines + "END:VCARD\r\n"; }

struct DateCase {
    const char* name;
    // Starts with ':' or ';', because parameters may stand between BDAY and its value.
    const char* bday;
    int day, month, year; // day 0: no birthday read
};

class BirthdayDates : public testing::TestWithParam<DateCase> {};

TEST_P(BirthdayDates, AreReadOrLeftOut) {
    const std::vector<CardBirthday> found =
        ReadCardBirthdays(card("FN:Anna Schulz\r\nBDAY" + std::string(GetParam().bday) + "\r\n"));
    if (GetParam().day == 0) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(std::tie(found[0].day, found[0].month, found[0].year),
              std::tie(GetParam().day, GetParam().month, GetParam().year));
}

// A day is checked against its year where there is one: 1981 had no 29 February, while --0229 is
// accepted and gives year 0.
INSTANTIATE_TEST_SUITE_P(
    VCardBirthdays, BirthdayDates,
    testing::Values(DateCase{"Basic", ":19800315", 15, 3, 1980}, DateCase{"Extended", ":1980-03-15", 15, 3, 1980},
                    DateCase{"WithATime", ":19800315T103000Z", 15, 3, 1980}, DateCase{"NoYear", ":--0315", 15, 3, 0},
                    DateCase{"NoYearExtended", ":--03-15", 15, 3, 0},
                    DateCase{"LeapDayWithoutYear", ":--0229", 29, 2, 0},
                    DateCase{"DateValueParameter", ";VALUE=date:2001-12-24", 24, 12, 2001},
                    DateCase{"NoSuchDay", ":19810229", 0, 0, 0}, DateCase{"Month13", ":19801315", 0, 0, 0},
                    DateCase{"Text", ";VALUE=text:circa 1800", 0, 0, 0}, DateCase{"YearOnly", ":1980", 0, 0, 0}),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(VCardBirthdays, NameFromFnElseFromN) {
    const std::vector<CardBirthday> found = ReadCardBirthdays(
        card("FN:J\xC3\xBCrgen M\xC3\xBCller\r\nN:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\nBDAY:19700101\r\n") +
        card("N:Schulz;Anna;;;\r\nBDAY:--0512\r\n") + card("N:Nobody;;;;\r\n") +
        card("FN:\xC5\x9E\x65n \xE5\x8C\x97\r\nBDAY:--0101\r\n"));
    // Four cards give three birthdays, since the one without BDAY is left out.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "J\xFCrgen M\xFCller");
    EXPECT_EQ(found[1].name, "Anna Schulz");
    // Characters Windows-1252 lacks are marked, never dropped silently.
    EXPECT_EQ(found[2].name, "?en ?");
}

TEST(VCardBirthdays, TheAppointmentIsYearlyFromThisYear) {
    const PeriodicAppointment p = BirthdayAppointment({"Anna Schulz", 29, 2, 1980}, DateToDayNumber(3, 1, 2027));
    EXPECT_EQ(p.Title.Text(), "Geburtstag Anna Schulz");
    EXPECT_EQ(RuleText(p), "Jedes Jahr am 29. Februar, sonst am 28. Februar");
    // Starts on the first day of the current year, not on the day of the import.
    EXPECT_EQ(p.StartDate, DateToDayNumber(1, 1, 2027));
    EXPECT_EQ(p.EndDate, DateToDayNumber(31, 12, 2059));
    EXPECT_EQ(p.Notes.Text(), "geboren am 29.02.1980");
    EXPECT_EQ(p.Remind, 0);
    // 2027 is not a leap year, so the appointment moves to the 28th.
    EXPECT_TRUE(OccursOn(p, DateToDayNumber(28, 2, 2027)));
    const std::string longName(60, 'x');
    // "Geburtstag " takes 11 of the 40 characters, which leaves 29 of the 60 in the name.
    EXPECT_EQ(BirthdayAppointment({longName, 1, 1, 0}, DateToDayNumber(3, 1, 2027)).Title.Text().size(), 40u);
    EXPECT_EQ(BirthdayAppointment({"Ohne Jahr", 1, 1, 0}, DateToDayNumber(3, 1, 2027)).Notes.Text(), "");
}

TEST(VCardBirthdays, ASecondImportAddsNothing) {
    const std::vector<CardBirthday> birthdays = {{"Anna", 12, 5, 0}, {"Ben", 1, 3, 1990}};
    PeriodicCollection periodic;
    const DayNumber today = DateToDayNumber(3, 1, 2027);
    const BirthdaysAdded first = AddBirthdays(periodic, birthdays, today);
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(BirthdaysReport(first), "2 Geburtstage als j\xE4hrliche Termine \xFC"
                                      "bernommen.");
    // Another name on the same day, and the same name on another day, are new.
    const BirthdaysAdded second = AddBirthdays(
        periodic, {{"Anna", 12, 5, 0}, {"Ben", 1, 3, 1990}, {"Cora", 12, 5, 0}, {"Anna", 13, 5, 0}}, today);
    // Name and day must both match for a birthday to count as present: Cora and the Anna of the
    // 13th are added, which makes 2 + 2 = 4 in the collection.
    EXPECT_EQ(second.added, 2);
    EXPECT_EQ(second.present, 2);
    EXPECT_EQ(periodic.Count(), 4);
    EXPECT_EQ(BirthdaysReport(second), "2 Geburtstage als j\xE4hrliche Termine \xFC"
                                       "bernommen (2 waren schon vorhanden).");
}

} // namespace
} // namespace orvita
