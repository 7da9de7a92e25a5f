// "Jeden Werktag, an Feiertagen nicht" follows the region chosen in the
// settings, and a change of the setting is seen at once; the agenda names
// the day's holiday.

#include "database/AppointmentDay.h"
#include "database/HolidayCalendar.h"
#include "database/PeriodicRules.h"
#include "database/TableSet.h"
#include "tests/database/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace orvita::testing {
namespace {

// Builds a daily rule (RuleKind 0) whose period, 2027 to 2028, covers the dates asked in this
// file. A false answer therefore comes from the weekday or the holiday, not from the validity.
// Variant 1 means working days, Variant 2 working days without holidays.
PeriodicAppointment workingDays(std::int16_t variant) {
    PeriodicAppointment p{};
    p.RuleKind = 0;
    p.Variant = variant;
    p.StartDate = DateToDayNumber(1, 1, 2027);
    p.EndDate = DateToDayNumber(31, 12, 2028);
    p.Time = 800;
    return p;
}

struct DayCase {
    const char* name;
    const char* region;
    int day, month, year;
    bool withHolidays; // Variant 1 occurs
    bool butHolidays;  // Variant 2 occurs
};

class HolidayDays : public DatabaseFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(HolidayDays, WorkingDaysLeaveOutTheRegionsHolidays) {
    const DayCase& c = GetParam();
    // OccursOn takes no region, so the setting has to be written before the rule is asked.
    WriteHolidayRegion(c.region);
    const DayNumber day = DateToDayNumber(c.day, c.month, c.year);
    EXPECT_EQ(OccursOn(workingDays(1), day), c.withHolidays);
    EXPECT_EQ(OccursOn(workingDays(2), day), c.butHolidays);
}

// The two expected flags tell the reasons apart. On a Saturday both are false, since the weekday
// alone rules the day out. On 6 January 2028, a Thursday, Variant 2 is false for DE-BY but true
// for DE-BE. An unknown region behaves like an empty one: no day is a holiday.
INSTANTIATE_TEST_SUITE_P(Holidays, HolidayDays,
                         ::testing::Values(DayCase{"ChristmasEveIsAWorkingDay", "DE-BY", 24, 12, 2027, true, true},
                                           DayCase{"ChristmasOnASaturdayIsNone", "DE-BY", 25, 12, 2027, false, false},
                                           DayCase{"SecondChristmasDay2028", "DE-BY", 26, 12, 2028, true, false},
                                           DayCase{"EpiphanyInBavaria", "DE-BY", 6, 1, 2028, true, false},
                                           DayCase{"EpiphanyIsWorkInBerlin", "DE-BE", 6, 1, 2028, true, true},
                                           DayCase{"GoodFriday", "DE-BE", 26, 3, 2027, true, false},
                                           DayCase{"AllSaintsOnAMonday", "DE-BY", 1, 11, 2027, true, false},
                                           DayCase{"NoRegionNoHoliday", "", 1, 11, 2027, true, true},
                                           DayCase{"UnknownRegionNoHoliday", "DE-XX", 1, 11, 2027, true, true}),
                         [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

// The same day is asked under two regions within one run. A holiday answer remembered without
// regard to the region would pass the first checks and fail after the switch to DE-BE.
TEST_F(DatabaseFixture, ChangedRegionIsSeenAtOnce) {
    const DayNumber allSaints = DateToDayNumber(1, 11, 2027);
    WriteHolidayRegion("DE-BY");
    EXPECT_EQ(HolidayOn(allSaints), std::optional<std::string>("Allerheiligen"));
    EXPECT_FALSE(OccursOn(workingDays(2), allSaints));
    WriteHolidayRegion("DE-BE");
    EXPECT_EQ(HolidayOn(allSaints), std::nullopt);
    EXPECT_TRUE(OccursOn(workingDays(2), allSaints));
    EXPECT_EQ(ConfiguredHolidayRegion(), "DE-BE");
    WriteHolidayRegion("");
    EXPECT_EQ(ConfiguredHolidayRegion(), "");
}

TEST_F(DatabaseFixture, AgendaNamesTheHoliday) {
    WriteHolidayRegion("DE-BY");
    CreateDatabase();
    ASSERT_TRUE(OpenDatabase());
    std::int32_t from = 1;
    const std::string text = AgendaText(*appointmentTable(), periodicAppointments(), DateToDayNumber(1, 11, 2027),
                                        MakeDateTimeKey(DateToDayNumber(1, 1, 2027), 800), from);
    // Only the first line of the agenda is compared. The holiday follows the date after two
    // blanks; on the next day, which is none, the line ends with the date.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Montag, 01.11.2027  Allerheiligen");
    // Set back so that the second call starts from the same value, whatever the first call left in
    // it.
    from = 1;
    const std::string plain = AgendaText(*appointmentTable(), periodicAppointments(), DateToDayNumber(2, 11, 2027),
                                         MakeDateTimeKey(DateToDayNumber(1, 1, 2027), 800), from);
    EXPECT_EQ(plain.substr(0, plain.find('\n')), "Dienstag, 02.11.2027");
    CloseDatabase();
}

} // namespace
} // namespace orvita::testing
