#pragma once

// One periodic appointment: a rule (every day, every working day, chosen
// weekdays, the n-th weekday or a fixed day of each month, a day of the
// year), a time of day and
// a validity period, with the reminder state of the present day.
//
// The members are the fields of the 418-byte record of PERTERM.STM (layout in
// appointments/PeriodicFormat.h) with their stored widths, so a record read
// and written again keeps every byte, also values the dialogs never produce.
// The flag bytes (HasDocument, Remind, RemindedToday) are kept as bytes for
// the same reason; the program treats 1 as set.

#include <array>
#include <cstdint>
#include <span>

#include "database/FixedText.h"
#include "database/PeriodicFormat.h"
#include "util/Dates.h"
#include "util/Times.h"

namespace orvita {

struct PeriodicAppointment {
    DayNumber StartDate = 0;    // first day of validity, inclusive
    DayNumber EndDate = 0;      // last day of validity, inclusive
    ClockTime ReminderTime = 0; // today's reminder moment; Time at each new day
    ClockTime Time = 0;         // time of day of the appointment
    std::int16_t RuleKind = 0;  // 0 daily, 1 weekly, 2 monthly, 3 yearly
    std::int16_t Variant = 0;   // daily: 1 working days, 2 also not on holidays; monthly: 0 n-th weekday, 1 fixed day
    std::int16_t Ordinal = 0;   // monthly: 0..3 first..fourth, or day of month - 1; yearly: day - 1
    std::int16_t MonthWeekDay = 0;          // monthly n-th weekday: 0 Sunday .. 6 Saturday; yearly: month - 1
    std::array<std::int16_t, 7> WeekDays{}; // weekly: 1 = occurs on that weekday, Sunday first
    FixedText<periodic_format::TitleSize> Title;
    FixedText<periodic_format::NotesSize> Notes; // may hold CR LF
    std::uint8_t HasDocument = 0;
    FixedText<periodic_format::DocumentPathSize> DocumentPath;
    std::uint8_t Remind = 0;
    std::uint8_t RemindedToday = 0;
    // The day a reminder was last shown, narrowed to 16 bits as the file keeps
    // it. Compare it only through RemindedOnDay; write it through NarrowDay.
    std::int16_t LastReminderDay = 0;

    friend bool operator==(const PeriodicAppointment&, const PeriodicAppointment&) = default;
};

// A new appointment: all zeros (every day, no reminder, no document) except
// StartDate = EndDate = Today and Time = Now, from the installed clock.
PeriodicAppointment NewPeriodicAppointment();

using PeriodicRecordBytes = std::array<std::uint8_t, periodic_format::RecordSize>;

// The record from its 418 stored bytes, and back.
PeriodicAppointment ReadPeriodicRecord(std::span<const std::uint8_t, periodic_format::RecordSize> bytes);
PeriodicRecordBytes WritePeriodicRecord(const PeriodicAppointment& record);

// LastReminderDay keeps only the low 16 bits of a day number (days after
// 17 September 2049 wrap to negative values), and the file must keep that
// width. So the day mark is always compared in 16 bits: a day number is
// narrowed the same way before it is compared with the stored field. Two days
// compare equal only when they lie a multiple of 65536 days (179 years) apart.
std::int16_t NarrowDay(DayNumber day);
bool RemindedOnDay(const PeriodicAppointment& record, DayNumber day);

} // namespace orvita
