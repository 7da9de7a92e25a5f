#pragma once

// The rows of one day as the appointment list shows them, without widgets:
// the day's one-off appointments from the table in TERMIN order, merged by
// time with the periodic appointments that occur on the day. Each periodic
// appointment stands once, in front of the first table appointment whose
// time is equal or later; those later than every table appointment follow
// at the end, in collection order among equal times. The day view walks the
// rows with this (skipping what is scrolled away, stopping when its rows are
// full) and orvita-cli agenda walks them all, so both list the same rows.
//
// A row is a code: a table record number (positive), or -(i + 1) for the
// periodic appointment at index i of the collection. 0 is no row.

#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "util/DateTimeKey.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvita {

constexpr std::int32_t PeriodicRowCode(int index) { return -(index + 1); }
constexpr int PeriodicIndexOfCode(std::int32_t code) { return -code - 1; }

struct DayRowFilter {
    bool showDone = true;     // done appointments are rows only when set
    bool showPeriodic = true; // periodic appointments are merged only when set
};

// The one-off appointments a list accepts: not deleted, and done ones only
// when the filter shows them. The table stands on the record.
bool AcceptsAppointment(AppointmentTable& table, const DayRowFilter& filter);

// Where the walk of a day starts: the first record in TERMIN order whose
// TERMIN is not earlier than the day, searched from the record `from` (the
// list's previous top record, so a nearby day is found quickly). When none
// qualifies, the last record, on which the walk finds nothing.
std::int32_t DayStartRecord(AppointmentTable& table, std::int32_t from, DayNumber day);

class DayRowWalk {
public:
    // startRecord: where the table walk begins (DayStartRecord). Records of
    // earlier days at the start are passed over; the walk ends at the first
    // record of a later day.
    DayRowWalk(AppointmentTable& table, const PeriodicCollection& periodic, DayNumber day, const DayRowFilter& filter,
               std::int32_t startRecord);

    // The next row's code, 0 after the last row. After a table row the
    // table stands on its record.
    std::int32_t Next();

private:
    // Finds the next accepted record of the day after the pending one.
    void findTableRecord();

    AppointmentTable& table_;
    const PeriodicCollection& periodic_;
    DayRowFilter filter_;
    std::string dayKey_;
    std::vector<int> occurring_; // indexes of the day's periodic appointments
    std::size_t nextPeriodic_ = 0;
    std::int32_t startRecord_;
    bool started_ = false;
    bool tableDone_ = false;
    std::int32_t pendingRecord_ = 0; // the table row waiting its turn, 0 when none
    ClockTime pendingTime_ = 0;
    std::int32_t lastRecord_ = 0; // where the table walk goes on from
};

// What the marker column shows for a row, and orvita-cli agenda in words.
enum class RowStatus { None, Done, Passed, ReminderArmed };
struct RowMarks {
    RowStatus status = RowStatus::None;
    bool document = false;
    bool periodic = false;
};

// The marks of the table's current record at the moment nowKey: done, else
// passed when nowKey names a later moment than TERMIN, else reminder armed.
RowMarks AppointmentMarks(AppointmentTable& table, const DateTimeKey& nowKey);
RowMarks PeriodicMarks(const PeriodicAppointment& record);
// The marks as words, "erledigt, Dokument"; empty for none.
std::string MarksInWords(const RowMarks& marks);

// The row's time as the list shows it (HH:MM) and its text.
std::string AppointmentTimeText(AppointmentTable& table);
std::string AppointmentRowText(AppointmentTable& table);

// The day's rows as one text: a line "Dienstag, 22.12.2026" (with two blanks
// and the name of a public holiday of the configured region after it:
// "Montag, 01.11.2027  Allerheiligen"), then per row
// two blanks, the time, two blanks, the text and the marks in words in
// brackets ("erledigt", "vorbei", "Erinnerung", "Dokument", "periodisch").
// Every row of the day with done and periodic appointments included. from:
// where to search the day's start, updated to it (for the next day).
std::string AgendaText(AppointmentTable& table, const PeriodicCollection& periodic, DayNumber day,
                       const DateTimeKey& nowKey, std::int32_t& from);

} // namespace orvita
