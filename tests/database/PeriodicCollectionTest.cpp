/*
 * Checks the in-memory list of periodic appointments: where Insert places an item, how the stored
 * capacity grows, which indexes are refused and what Resort and ResetDailyReminders change.
 * Further tests look at a new record's defaults, the 16-bit reminder day and the fixed-size text
 * fields. Item builds the records, and Titles turns the list into strings so that one comparison
 * checks the whole order.
 */
#include "database/PeriodicCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/PeriodicRules.h"
#include "platform/Clock.h"

using namespace orvita;

namespace {

// Times are hours times 100 plus minutes, so 900 is 9:00. ReminderTime starts equal to Time, as
// for a reminder that was not put off.
PeriodicAppointment Item(ClockTime time, const char* title) {
    PeriodicAppointment r;
    r.Time = time;
    r.ReminderTime = time;
    EXPECT_TRUE(r.Title.Set(title));
    return r;
}

std::vector<std::string> Titles(const PeriodicCollection& c) {
    std::vector<std::string> titles;
    for (int i = 0; i < c.Count(); ++i)
        titles.push_back(c.At(i)->Title.Text());
    return titles;
}

TEST(PeriodicCollection, InsertsByTimeNewcomerBeforeEqualTimes) {
    PeriodicCollection c;
    EXPECT_EQ(c.Insert(Item(900, "A")), 0);
    EXPECT_EQ(c.Insert(Item(800, "B")), 0);
    // The list is B (800), A (900) at this point. An equal time goes in front, so C takes index 1
    // and pushes A to 2; D is later than both times and lands at the end, index 3.
    EXPECT_EQ(c.Insert(Item(900, "C")), 1);
    EXPECT_EQ(c.Insert(Item(1200, "D")), 3);
    EXPECT_EQ(c.Insert(Item(900, "E")), 1);
    // A negative Time (a damaged record) compares as a signed number.
    EXPECT_EQ(c.Insert(Item(-5, "F")), 0);
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"F", "B", "E", "C", "A", "D"}));
}

TEST(PeriodicCollection, CapacityStartsAtTenAndGrowsByDelta) {
    PeriodicCollection c;
    EXPECT_EQ(c.Limit(), 10);
    EXPECT_EQ(c.Delta(), 10);
    for (int i = 0; i < 10; ++i)
        c.Insert(Item(static_cast<ClockTime>(800 + i), "x"));
    EXPECT_EQ(c.Limit(), 10);
    // The eleventh item no longer fits the limit of 10, so the limit rises by one Delta to 20.
    c.Insert(Item(900, "x"));
    EXPECT_EQ(c.Limit(), 20);
    // Removing does not shrink the stored capacity.
    c.RemoveAt(0);
    c.RemoveAt(0);
    EXPECT_EQ(c.Limit(), 20);
}

TEST(PeriodicCollection, IndexOutsideTheCollectionIsRefused) {
    PeriodicCollection c;
    c.Insert(Item(800, "A"));
    c.Insert(Item(900, "B"));
    c.Insert(Item(1000, "C"));
    EXPECT_EQ(c.At(-1), nullptr);
    EXPECT_EQ(c.At(3), nullptr);
    EXPECT_FALSE(c.RemoveAt(3));
    EXPECT_FALSE(c.RemoveAt(-1));
    EXPECT_TRUE(c.RemoveAt(1));
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"A", "C"}));
}

TEST(PeriodicCollection, ResortAfterATimeWasEditedKeepsEqualTimesInOrder) {
    PeriodicCollection c;
    c.Insert(Item(900, "Neun"));
    c.Insert(Item(1200, "Zwoelf"));
    c.Insert(Item(1200, "Mittag")); // now before "Zwoelf"
    c.Insert(Item(1500, "Drei"));
    c.At(0)->Time = 1800; // 9:00 becomes 18:00
    c.At(3)->Time = 1200; // 15:00 becomes 12:00, equal to two others
    // The times now stand as 1800, 1200, 1200, 1200. The sort has to be stable: inserting the
    // items anew one by one would put each newcomer first and turn the three equal ones round.
    c.Resort();
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"Mittag", "Zwoelf", "Drei", "Neun"}));
    c.Resort();
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"Mittag", "Zwoelf", "Drei", "Neun"}));
}

TEST(PeriodicCollection, ResetDailyRemindersLetsEveryItemRemindAgain) {
    PeriodicCollection c;
    c.Insert(Item(800, "A"));
    c.Insert(Item(1400, "B"));
    c.At(0)->RemindedToday = 1;
    c.At(1)->ReminderTime = 1445; // put off
    c.At(1)->LastReminderDay = 13129;
    c.ResetDailyReminders();
    for (int i = 0; i < c.Count(); ++i) {
        EXPECT_EQ(c.At(i)->RemindedToday, 0);
        EXPECT_EQ(c.At(i)->ReminderTime, c.At(i)->Time);
    }
    // The day mark is what keeps an ended reminder from firing after a restart.
    EXPECT_EQ(c.At(1)->LastReminderDay, 13129);
}

TEST(PeriodicCollection, HoldsNoMoreThanTheFileCanCount) {
    PeriodicCollection c;
    // One record too many is handed over. The surplus is dropped, and the limit of 10 is raised to
    // the count, because a limit may not lie below it.
    c.AssignAsStored(std::vector<PeriodicAppointment>(PeriodicCollection::MaxCount + 1), 10, 10);
    EXPECT_EQ(c.Count(), PeriodicCollection::MaxCount);
    EXPECT_EQ(c.Limit(), PeriodicCollection::MaxCount);
    EXPECT_EQ(c.Insert(Item(800, "zu viel")), -1);
    EXPECT_EQ(c.Count(), PeriodicCollection::MaxCount);
}

TEST(PeriodicAppointment, NewRecordIsEveryDayFromTodayAtNow) {
    FixedClock clock(ClockReading{1995, 12, 12, 2, 20, 22, 0});
    ScopedClock installed(clock);
    const PeriodicAppointment r = NewPeriodicAppointment();
    EXPECT_EQ(r.StartDate, 13129);
    EXPECT_EQ(r.EndDate, 13129);
    EXPECT_EQ(r.Time, 2022);
    // Apart from the two dates and the time, a new record equals a default one; even ReminderTime
    // is left as it was.
    PeriodicAppointment zeros;
    zeros.StartDate = zeros.EndDate = 13129;
    zeros.Time = 2022;
    EXPECT_EQ(r, zeros);
    const PeriodicRecordBytes bytes = WritePeriodicRecord(r);
    // The fields that were set lie within the first 12 bytes, so the rest of the record must be
    // zero, unused text bytes included.
    for (std::size_t i = 12; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(RuleText(r), "Jeden Tag");
}

TEST(PeriodicAppointment, ReminderDayIsComparedInSixteenBits) {
    const DayNumber after2049 = DateToDayNumber(18, 9, 2049); // 32768
    PeriodicAppointment r;
    // 32768 is one more than a signed 16-bit number can hold and becomes -32768. RemindedOnDay has
    // to allow for this, or the day would not match its own mark.
    r.LastReminderDay = NarrowDay(after2049);
    EXPECT_EQ(r.LastReminderDay, -32768);
    EXPECT_TRUE(RemindedOnDay(r, after2049));
    EXPECT_FALSE(RemindedOnDay(r, after2049 + 1));
    EXPECT_FALSE(RemindedOnDay(r, after2049 - 1));

    r.LastReminderDay = NarrowDay(13129);
    EXPECT_EQ(r.LastReminderDay, 13129);
    EXPECT_TRUE(RemindedOnDay(r, 13129));
    EXPECT_FALSE(RemindedOnDay(r, 13130));
    // The price of 16 bits: 65536 days later looks like the same day.
    EXPECT_TRUE(RemindedOnDay(r, 13129 + 65536));
}

TEST(FixedText, SettingKeepsTheBytesAfterTheTerminator) {
    FixedText<41> t;
    ASSERT_TRUE(t.Set("Besprechung mit Team"));
    ASSERT_TRUE(t.Set("Bad"));
    EXPECT_EQ(t.Text(), "Bad");
    // "Bad" and its terminator take bytes 0 to 3; from byte 4 on the older text is still there.
    EXPECT_EQ(std::string(t.bytes.data() + 4, 16), "rechung mit Team");
}

TEST(FixedText, RefusesTextsLongerThanTheField) {
    FixedText<41> t;
    ASSERT_TRUE(t.Set("vorher"));
    const FixedText<41> before = t;
    EXPECT_FALSE(t.Set(std::string(41, 'x')));
    // The zero byte inside the eight characters would end the stored text at "mit", so the text is
    // refused. A refused Set leaves every byte as it was.
    EXPECT_FALSE(t.Set(std::string("mit\0Null", 8)));
    EXPECT_EQ(t, before);
    EXPECT_TRUE(t.Set(std::string(40, 'y')));
    EXPECT_EQ(t.Text(), std::string(40, 'y'));
    EXPECT_EQ(t.bytes[40], '\0');
}

TEST(FixedText, FieldWithoutTerminatorReadsNoFurtherThanItsMaximum) {
    FixedText<41> t;
    t.bytes.fill('z');
    EXPECT_EQ(t.Text(), std::string(40, 'z'));
}

} // namespace
