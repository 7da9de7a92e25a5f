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
//   12      2     RuleKind         0 daily, 1 weekly, 2 monthly
//   14      2     Variant          daily: 1 working days; monthly: 0 n-th weekday, 1 fixed day
//   16      2     Ordinal          monthly: 0..3 first..fourth, or the day of the month - 1
//   18      2     MonthWeekDay     monthly n-th weekday: 0 Sunday .. 6 Saturday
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
inline constexpr std::size_t kCountOffset = 0;
inline constexpr std::size_t kLimitOffset = 2;
inline constexpr std::size_t kDeltaOffset = 4;
inline constexpr std::size_t kHeaderSize = 6;
inline constexpr std::size_t kFlagSize = 1;
inline constexpr unsigned char kDuplicatesFlag = 1;

// The capacity and growth step of a new collection.
inline constexpr int kInitialLimit = 10;
inline constexpr int kDefaultDelta = 10;

// Record fields.
inline constexpr std::size_t kRecordSize = 418;
inline constexpr std::size_t kStartDate = 0;
inline constexpr std::size_t kEndDate = 4;
inline constexpr std::size_t kReminderTime = 8;
inline constexpr std::size_t kTime = 10;
inline constexpr std::size_t kRuleKind = 12;
inline constexpr std::size_t kVariant = 14;
inline constexpr std::size_t kOrdinal = 16;
inline constexpr std::size_t kMonthWeekDay = 18;
inline constexpr std::size_t kWeekDays = 20;      // 7 x 2 bytes
inline constexpr std::size_t kTitle = 34;
inline constexpr std::size_t kTitleSize = 41;
inline constexpr std::size_t kNotes = 75;
inline constexpr std::size_t kNotesSize = 81;
inline constexpr std::size_t kHasDocument = 156;
inline constexpr std::size_t kDocumentPath = 157;
inline constexpr std::size_t kDocumentPathSize = 257;
inline constexpr std::size_t kRemind = 414;
inline constexpr std::size_t kRemindedToday = 415;
inline constexpr std::size_t kLastReminderDay = 416;

static_assert(kWeekDays + 7 * 2 == kTitle);
static_assert(kTitle + kTitleSize == kNotes);
static_assert(kNotes + kNotesSize == kHasDocument);
static_assert(kHasDocument + 1 == kDocumentPath);
static_assert(kDocumentPath + kDocumentPathSize == kRemind);
static_assert(kLastReminderDay + 2 == kRecordSize);

} // namespace orvita::periodic_format
