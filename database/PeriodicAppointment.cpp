#include "database/PeriodicAppointment.h"

#include <algorithm>

#include "engine/LittleEndian.h"

namespace orvita {

namespace f = periodic_format;
namespace le = little_endian;

namespace {

template <std::size_t Size>
void ReadText(const std::uint8_t* p, FixedText<Size>& text) {
    std::copy(p, p + Size, reinterpret_cast<std::uint8_t*>(text.bytes.data()));
}

template <std::size_t Size>
void WriteText(std::uint8_t* p, const FixedText<Size>& text) {
    const auto* source = reinterpret_cast<const std::uint8_t*>(text.bytes.data());
    std::copy(source, source + Size, p);
}

} // namespace

PeriodicAppointment NewPeriodicAppointment() {
    PeriodicAppointment record;
    record.StartDate = Today();
    record.EndDate = record.StartDate;
    record.Time = Now();
    return record;
}

PeriodicAppointment ReadPeriodicRecord(std::span<const std::uint8_t, f::kRecordSize> bytes) {
    const std::uint8_t* p = bytes.data();
    PeriodicAppointment r;
    r.StartDate = le::ReadInt32(p + f::kStartDate);
    r.EndDate = le::ReadInt32(p + f::kEndDate);
    r.ReminderTime = le::ReadInt16(p + f::kReminderTime);
    r.Time = le::ReadInt16(p + f::kTime);
    r.RuleKind = le::ReadInt16(p + f::kRuleKind);
    r.Variant = le::ReadInt16(p + f::kVariant);
    r.Ordinal = le::ReadInt16(p + f::kOrdinal);
    r.MonthWeekDay = le::ReadInt16(p + f::kMonthWeekDay);
    for (std::size_t i = 0; i < r.WeekDays.size(); ++i)
        r.WeekDays[i] = le::ReadInt16(p + f::kWeekDays + 2 * i);
    ReadText(p + f::kTitle, r.Title);
    ReadText(p + f::kNotes, r.Notes);
    r.HasDocument = p[f::kHasDocument];
    ReadText(p + f::kDocumentPath, r.DocumentPath);
    r.Remind = p[f::kRemind];
    r.RemindedToday = p[f::kRemindedToday];
    r.LastReminderDay = le::ReadInt16(p + f::kLastReminderDay);
    return r;
}

PeriodicRecordBytes WritePeriodicRecord(const PeriodicAppointment& r) {
    PeriodicRecordBytes bytes{};
    std::uint8_t* p = bytes.data();
    le::WriteInt32(p + f::kStartDate, r.StartDate);
    le::WriteInt32(p + f::kEndDate, r.EndDate);
    le::WriteInt16(p + f::kReminderTime, r.ReminderTime);
    le::WriteInt16(p + f::kTime, r.Time);
    le::WriteInt16(p + f::kRuleKind, r.RuleKind);
    le::WriteInt16(p + f::kVariant, r.Variant);
    le::WriteInt16(p + f::kOrdinal, r.Ordinal);
    le::WriteInt16(p + f::kMonthWeekDay, r.MonthWeekDay);
    for (std::size_t i = 0; i < r.WeekDays.size(); ++i)
        le::WriteInt16(p + f::kWeekDays + 2 * i, r.WeekDays[i]);
    WriteText(p + f::kTitle, r.Title);
    WriteText(p + f::kNotes, r.Notes);
    p[f::kHasDocument] = r.HasDocument;
    WriteText(p + f::kDocumentPath, r.DocumentPath);
    p[f::kRemind] = r.Remind;
    p[f::kRemindedToday] = r.RemindedToday;
    le::WriteInt16(p + f::kLastReminderDay, r.LastReminderDay);
    return bytes;
}

std::int16_t NarrowDay(DayNumber day) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(day) & 0xFFFF));
}

bool RemindedOnDay(const PeriodicAppointment& record, DayNumber day) {
    return record.LastReminderDay == NarrowDay(day);
}

} // namespace orvita
