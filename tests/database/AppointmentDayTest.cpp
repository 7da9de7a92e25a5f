// The rows of one day: table appointments merged by time with the periodic
// ones, each once, filters, and the agenda text built from the same walk.

#include "tests/database/DatabaseFixture.h"
#include "tests/support/AppointmentTables.h"

#include "database/AppointmentDay.h"
#include "database/TableSet.h"
#include "util/Dates.h"

#include <vector>

namespace orvita::testing {
namespace {

// Tuesday 22 December 2026, the fixture's today.
const DayNumber Day = DateToDayNumber(22, 12, 2026);

// Runs the day walk on an opened database with table order 1, in which records come by moment and
// not in the order they were appended.
class AppointmentDay : public DatabaseFixture {
protected:
    void SetUp() override {
        // The tables must exist first, since OpenDatabase() fails on a directory without them.
        CreateDatabase();
        ASSERT_TRUE(OpenDatabase());
        appointmentTable()->SetOrder(1);
    }
    void TearDown() override { CloseDatabase(); }

    AppointmentTable& table() { return *appointmentTable(); }
    PeriodicCollection& periodic() { return periodicAppointments(); }

    // Looks up a start record, then collects the walk's codes until it returns 0. A table row is
    // given as its record number, a periodic one as PeriodicRowCode of its index. Since 0 ends the
    // loop, the code for index 0 must be something else.
    std::vector<std::int32_t> rows(DayNumber day, DayRowFilter filter = {}) {
        const std::int32_t start = DayStartRecord(table(), 1, day);
        DayRowWalk walk(table(), periodic(), day, filter, start);
        std::vector<std::int32_t> codes;
        for (std::int32_t code = walk.Next(); code != 0; code = walk.Next())
            codes.push_back(code);
        return codes;
    }
};

// Moments are written as two digits each for year, month, day, hour and minute. The table rows are
// appended as 14, 9, 11 to show that the order comes from the moment. At 11:00 the periodic row
// comes first, and 18:00 follows after the last table row.
TEST_F(AppointmentDay, PeriodicRowsGoInFrontOfTheFirstTableRowNotEarlier) {
    AppendAppointment(table(), "2612211000", "Vortag");
    const std::int32_t at14 = AppendAppointment(table(), "2612221400", "Vierzehn");
    const std::int32_t at9 = AppendAppointment(table(), "2612220900", "Neun");
    const std::int32_t at11 = AppendAppointment(table(), "2612221100", "Elf");
    AppendAppointment(table(), "2612230800", "Folgetag");
    // An index returned by Insert holds only until a later insertion goes in front of it. This one
    // ends up at 2 once 0:00 and 11:00 are in, so the rows are checked by final index.
    const int p18 = periodic().Insert(DailyAppointment(1800, "Achtzehn"));
    const int p0 = periodic().Insert(DailyAppointment(0, "Mitternacht"));
    const int p11 = periodic().Insert(DailyAppointment(1100, "Elf periodisch"));
    ASSERT_EQ(periodic().Count(), 3);
    // Indexes after all insertions: 0:00, 11:00, 18:00.
    EXPECT_EQ(p0, 0);
    (void)p11;
    (void)p18;
    EXPECT_EQ(rows(Day),
              (std::vector<std::int32_t>{PeriodicRowCode(0), at9, PeriodicRowCode(1), at11, at14, PeriodicRowCode(2)}));
    // The second filter value, false here, drops the periodic rows and leaves the table's own
    // order unchanged.
    EXPECT_EQ(rows(Day, {true, false}), (std::vector<std::int32_t>{at9, at11, at14}));
}

TEST_F(AppointmentDay, ADayWithoutTableRowsListsItsPeriodicOnesInCollectionOrder) {
    AppendAppointment(table(), "2612211000", "Vortag");
    periodic().Insert(DailyAppointment(1000, "Erster"));
    periodic().Insert(DailyAppointment(1000, "Zweiter")); // goes in front of "Erster"
    periodic().Insert(WeeklyAppointment(900, "Nur sonntags", 0));
    periodic().Insert(DailyAppointment(800, "Fr\xFCh"));
    // The collection holds 8:00 at 0, the Sunday entry of 9:00 at 1, and the two of 10:00 at 2 and
    // 3. The day is a Tuesday, so index 1 is left out without shifting the others.
    EXPECT_EQ(rows(Day), (std::vector<std::int32_t>{PeriodicRowCode(0), PeriodicRowCode(2), PeriodicRowCode(3)}));
    EXPECT_EQ(periodic().At(2)->Title.Text(), "Zweiter");
}

TEST_F(AppointmentDay, DoneAndDeletedAppointments) {
    const std::int32_t done = AppendAppointment(table(), "2612220900", "Erledigt", StatusDone);
    const std::int32_t open = AppendAppointment(table(), "2612221200", "Offen");
    const std::int32_t gone = AppendAppointment(table(), "2612221300", "Gel\xF6scht");
    ASSERT_TRUE(table().GoToRecord(gone));
    ASSERT_TRUE(table().Delete());
    periodic().Insert(DailyAppointment(1000, "Zehn"));
    // The deleted 13:00 appointment is missing although the filter shows everything else, the done
    // one included.
    EXPECT_EQ(rows(Day), (std::vector<std::int32_t>{done, PeriodicRowCode(0), open}));
    // Without the done one, the periodic row keeps its place by time.
    EXPECT_EQ(rows(Day, {false, true}), (std::vector<std::int32_t>{PeriodicRowCode(0), open}));
}

// A start record before the day is allowed: the walk moves on from 1 December to the 22nd by
// itself.
TEST_F(AppointmentDay, TheWalkPassesOverEarlierDaysAtItsStart) {
    const std::int32_t before = AppendAppointment(table(), "2612010900", "Anfang des Monats");
    const std::int32_t mine = AppendAppointment(table(), "2612220900", "Heute");
    DayRowWalk walk(table(), periodic(), Day, {}, before);
    EXPECT_EQ(walk.Next(), mine);
    EXPECT_EQ(walk.Next(), 0);
    // No record on or after the day: the walk starts on the last and finds nothing.
    EXPECT_EQ(DayStartRecord(table(), mine, DateToDayNumber(1, 1, 2027)), mine);
    // The start record found for 1 January is an appointment of 22 December, so the walk must
    // check the day of its first record instead of listing it unseen.
    EXPECT_TRUE(rows(DateToDayNumber(1, 1, 2027)).empty());
}

TEST_F(AppointmentDay, AnEmptyTableStillListsThePeriodicAppointments) {
    periodic().Insert(DailyAppointment(730, "Fr\xFChst\xFC"
                                            "ck"));
    // There is no start record to stand on here, and the periodic row must be listed all the same.
    EXPECT_EQ(rows(Day), (std::vector<std::int32_t>{PeriodicRowCode(0)}));
}

// Now is 14:30. The 9:00 row is done, which replaces the mark for being past. The 10:00 row is
// past, so its armed reminder is not named, while the one at 15:00 is. The periodic row of 12:00
// gets no mark for being past.
TEST_F(AppointmentDay, AgendaTextNamesTheMarksInWords) {
    AppendAppointment(table(), "2612220900", "Zahnarzt", StatusDone);
    AppendAppointment(table(), "2612221000", "Vorbei mit Dokument", StatusReminderArmed, "", "/tmp/brief.txt");
    AppendAppointment(table(), "2612221500", "Besprechung", StatusReminderArmed);
    AppendAppointment(table(), "2612221600", "Kaffee");
    PeriodicAppointment p = DailyAppointment(1200, "Mittag");
    p.HasDocument = 1;
    p.DocumentPath.Set("/tmp/plan.txt");
    periodic().Insert(p);
    std::int32_t from = 1;
    EXPECT_EQ(AgendaText(table(), periodic(), Day, "2612221430", from),
              "Dienstag, 22.12.2026\n"
              "  09:00  Zahnarzt  (erledigt)\n"
              "  10:00  Vorbei mit Dokument  (vorbei, Dokument)\n"
              "  12:00  Mittag  (Dokument, periodisch)\n"
              "  15:00  Besprechung  (Erinnerung)\n"
              "  16:00  Kaffee\n");
}

TEST_F(AppointmentDay, PassedComparesMomentsAcrossTheCentury) {
    // 1999 sorts after 2026 as text; as moments it lies before.
    AppendAppointment(table(), "9912311000", "Silvester 1999");
    ASSERT_TRUE(table().GoToRecord(1));
    EXPECT_EQ(AppointmentMarks(table(), "2612221430").status, RowStatus::Passed);
    // Now is 9:59 on the same day in 1999, one minute before the appointment, so it has not passed
    // yet.
    EXPECT_EQ(AppointmentMarks(table(), "9912310959").status, RowStatus::None);
}

} // namespace
} // namespace orvita::testing
