#pragma once

// The layout of PERTERM.STM, the file of periodic appointments in the data
// directory. The file is the stream image of the sorted collection; every
// integer is little-endian, fields lie back to back with no padding. The code
// reads and writes each field at the offset named here, never by copying a
// C++ struct, so the layout does not depend on the compiler.
//
// File:
//   offset  size        field
//   0       2           Count  - number of records, signed 16-bit
//   2       2           Limit  - the collection's capacity when written (>= Count)
//   4       2           Delta  - growth step of the capacity, 10
//   6       418 * Count the records, in collection order (ascending Time)
//   6+418*Count  1      duplicates flag, written as 1, ignored when read
//
// An empty collection is therefore the 7 bytes 00 00 0A 00 0A 00 01.
//
// Record (418 bytes):
//   offset  size  field
//   0       4     StartDate        DayNumber, signed 32-bit, first day (inclusive)
//   4       4     EndDate          DayNumber, signed 32-bit, last day (inclusive)
//   8       2     ReminderTime     ClockTime of today's reminder
//   10      2     Time             ClockTime of the appointment
//   12      2     RuleKind         0 daily, 1 weekly, 2 monthly, 3 yearly
//   14      2     Variant          daily: 1 working days, 2 working days but public holidays;
//                                  monthly: 0 n-th weekday, 1 fixed day
//   16      2     Ordinal          monthly: 0..3 first..fourth, or the day of the month - 1;
//                                  yearly: the day of the month - 1
//   18      2     MonthWeekDay     monthly n-th weekday: 0 Sunday .. 6 Saturday;
//                                  yearly: the month - 1 (0 January .. 11 December)
//   20      14    WeekDays         weekly: seven signed 16-bit flags, Sunday first
//   34      41    Title            zero-terminated, at most 40 characters
//   75      81    Notes            zero-terminated, at most 80 characters
//   156     1     HasDocument      1 when a document is linked
//   157     257   DocumentPath     zero-terminated, at most 256 characters
//   414     1     Remind           1 when the user wants a reminder
//   415     1     RemindedToday    1 while today's reminder has been shown
//   416     2     LastReminderDay  DayNumber narrowed to signed 16 bits

#include <cstddef>

namespace orvita::periodic_format {

// File header and trailer.
inline constexpr std::size_t CountOffset = 0;
inline constexpr std::size_t LimitOffset = 2;
inline constexpr std::size_t DeltaOffset = 4;
inline constexpr std::size_t HeaderSize = 6;
inline constexpr std::size_t FlagSize = 1;
inline constexpr unsigned char DuplicatesFlag = 1;

// The capacity and growth step of a new collection.
inline constexpr int InitialLimit = 10;
inline constexpr int DefaultDelta = 10;

// Record fields.
inline constexpr std::size_t RecordSize = 418;
inline constexpr std::size_t StartDate = 0;
inline constexpr std::size_t EndDate = 4;
inline constexpr std::size_t ReminderTime = 8;
inline constexpr std::size_t Time = 10;
inline constexpr std::size_t RuleKind = 12;
inline constexpr std::size_t Variant = 14;
inline constexpr std::size_t Ordinal = 16;
inline constexpr std::size_t MonthWeekDay = 18;
inline constexpr std::size_t WeekDays = 20; // 7 x 2 bytes
inline constexpr std::size_t Title = 34;
inline constexpr std::size_t TitleSize = 41;
inline constexpr std::size_t Notes = 75;
inline constexpr std::size_t NotesSize = 81;
inline constexpr std::size_t HasDocument = 156;
inline constexpr std::size_t DocumentPath = 157;
inline constexpr std::size_t DocumentPathSize = 257;
inline constexpr std::size_t Remind = 414;
inline constexpr std::size_t RemindedToday = 415;
inline constexpr std::size_t LastReminderDay = 416;

static_assert(WeekDays + 7 * 2 == Title);
static_assert(Title + TitleSize == Notes);
static_assert(Notes + NotesSize == HasDocument);
static_assert(HasDocument + 1 == DocumentPath);
static_assert(DocumentPath + DocumentPathSize == Remind);
static_assert(LastReminderDay + 2 == RecordSize);

} // namespace orvita::periodic_format
