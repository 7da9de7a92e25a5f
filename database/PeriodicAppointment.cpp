/*
 * Converts periodic appointments to and from their fixed-size stored bytes, sets up new ones and
 * handles the 16-bit day mark of the reminder. Reading and writing use the same offsets and widths
 * from the format header, so a field changed in one direction has to change in the other too.
 * Values are carried over unchecked in both directions.
 */
#include "database/PeriodicAppointment.h"

#include <algorithm>

#include "engine/LittleEndian.h"

namespace orvita {

namespace f = periodic_format;
namespace le = little_endian;

namespace {

// Copies all Size bytes, not just the text, because those after the terminator must survive a load
// and save.
template <std::size_t Size> void readText(const std::uint8_t* p, FixedText<Size>& text) {
    std::copy(p, p + Size, reinterpret_cast<std::uint8_t*>(text.bytes.data()));
}

template <std::size_t Size> void writeText(std::uint8_t* p, const FixedText<Size>& text) {
    const auto* source = reinterpret_cast<const std::uint8_t*>(text.bytes.data());
    std::copy(source, source + Size, p);
}

} // namespace

PeriodicAppointment NewPeriodicAppointment() {
    PeriodicAppointment record;
    record.StartDate = Today();
    // Copied instead of asking the clock again, so both dates agree even when midnight passes in
    // between.
    record.EndDate = record.StartDate;
    record.Time = Now();
    return record;
}

PeriodicAppointment ReadPeriodicRecord(std::span<const std::uint8_t, f::RecordSize> bytes) {
    const std::uint8_t* p = bytes.data();
    PeriodicAppointment r;
    r.StartDate = le::ReadInt32(p + f::StartDate);
    r.EndDate = le::ReadInt32(p + f::EndDate);
    r.ReminderTime = le::ReadInt16(p + f::ReminderTime);
    r.Time = le::ReadInt16(p + f::Time);
    r.RuleKind = le::ReadInt16(p + f::RuleKind);
    r.Variant = le::ReadInt16(p + f::Variant);
    r.Ordinal = le::ReadInt16(p + f::Ordinal);
    r.MonthWeekDay = le::ReadInt16(p + f::MonthWeekDay);
    // Each weekday takes two bytes, Sunday first: Wednesday, index 3, lies at WeekDays + 6.
    for (std::size_t i = 0; i < r.WeekDays.size(); ++i)
        r.WeekDays[i] = le::ReadInt16(p + f::WeekDays + 2 * i);
    readText(p + f::Title, r.Title);
    readText(p + f::Notes, r.Notes);
    r.HasDocument = p[f::HasDocument];
    readText(p + f::DocumentPath, r.DocumentPath);
    r.Remind = p[f::Remind];
    r.RemindedToday = p[f::RemindedToday];
    r.LastReminderDay = le::ReadInt16(p + f::LastReminderDay);
    return r;
}

PeriodicRecordBytes WritePeriodicRecord(const PeriodicAppointment& r) {
    // Zeroed first, so a byte that no field covered would be written as 0 and not as chance
    // content.
    PeriodicRecordBytes bytes{};
    std::uint8_t* p = bytes.data();
    le::WriteInt32(p + f::StartDate, r.StartDate);
    le::WriteInt32(p + f::EndDate, r.EndDate);
    le::WriteInt16(p + f::ReminderTime, r.ReminderTime);
    le::WriteInt16(p + f::Time, r.Time);
    le::WriteInt16(p + f::RuleKind, r.RuleKind);
    le::WriteInt16(p + f::Variant, r.Variant);
    le::WriteInt16(p + f::Ordinal, r.Ordinal);
    le::WriteInt16(p + f::MonthWeekDay, r.MonthWeekDay);
    for (std::size_t i = 0; i < r.WeekDays.size(); ++i)
        le::WriteInt16(p + f::WeekDays + 2 * i, r.WeekDays[i]);
    writeText(p + f::Title, r.Title);
    writeText(p + f::Notes, r.Notes);
    p[f::HasDocument] = r.HasDocument;
    writeText(p + f::DocumentPath, r.DocumentPath);
    p[f::Remind] = r.Remind;
    p[f::RemindedToday] = r.RemindedToday;
    le::WriteInt16(p + f::LastReminderDay, r.LastReminderDay);
    return bytes;
}

// Going through unsigned types keeps the low 16 bits and reads them as signed: day 32767 stays as
// it is, day 40000 becomes 40000 - 65536 = -25536.
std::int16_t NarrowDay(DayNumber day) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(day) & 0xFFFF));
}

bool RemindedOnDay(const PeriodicAppointment& record, DayNumber day) {
    // The day is narrowed before comparing; unnarrowed, no day from 32768 on could ever equal the
    // stored field.
    return record.LastReminderDay == NarrowDay(day);
}

} // namespace orvita
