/*
 * Converts between the fixed-width bytes of a field in the record buffer and texts, numbers and
 * dates. Reads take the bytes through FieldRawText or FieldText, and the number and date getters
 * parse what those return. The setters format their value as text and end in SetFieldString, the
 * one place here that changes the buffer. Nothing here touches the disk, so a changed field lasts
 * only if the record is written before another one is read into the buffer.
 */
#include "engine/DbfTable.h"
#include "util/Texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/EngineErrors.h"
#include "util/DateTimeKey.h"
#include "util/NumberText.h"

namespace orvita {

namespace {
constexpr std::size_t MaxZeroTerminatedText = 255;

// Converting a double outside the range of Int is undefined in C++, so the limits are checked
// before the cast. NaN would fail both comparisons and reach the cast, hence its own test. For
// std::int16_t, 40000.7 gives 32767 and -3.9 gives -3.
template <typename Int> Int truncateClamped(double value) {
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

} // namespace

const DbfField* DbfTable::FieldAt(int n) const {
    if (n < 1 || n > FieldCount())
        return nullptr;
    return &fields_[static_cast<std::size_t>(n - 1)];
}

std::string DbfTable::FieldName(int n) const {
    return n >= 1 && n <= FieldCount() ? fieldNames_[static_cast<std::size_t>(n - 1)] : "";
}

// Only the wanted name is normalised; the stored names are compared as they stand. Leading blanks
// count, and of two equal names the first wins.
int DbfTable::FieldNumber(const std::string& name) const {
    std::string wanted = UpperAscii(name);
    while (!wanted.empty() && wanted.back() == ' ')
        wanted.pop_back();
    for (std::size_t i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i] == wanted)
            return static_cast<int>(i + 1);
    return 0;
}

std::string DbfTable::FieldType(int n) const {
    const DbfField* field = FieldAt(n);
    return field ? std::string(1, field->type) : "";
}

int DbfTable::FieldLength(int n) const {
    const DbfField* field = FieldAt(n);
    return field ? field->length : 0;
}

int DbfTable::FieldDecimals(int n) const {
    const DbfField* field = FieldAt(n);
    return field ? field->decimals : 0;
}

std::string DbfTable::FieldRawText(int n) const {
    const DbfField* field = FieldAt(n);
    if (!field)
        return "";
    return std::string(reinterpret_cast<const char*>(recordBuffer_.data() + field->offset), field->length);
}

std::string DbfTable::FieldString(int n) const {
    if (!FieldAt(n)) {
        ReportEngineError(603, NumberText(n));
        return "";
    }
    return FieldRawText(n);
}

std::string DbfTable::FieldText(int n) const {
    // Trimmed in the buffer, so a read makes one string, not two.
    const DbfField* field = FieldAt(n);
    if (!field)
        return "";
    const char* begin = reinterpret_cast<const char*>(recordBuffer_.data() + field->offset);
    const char* end = begin + field->length;
    // Only the blank 0x20 is trimmed. In a field of blanks the first loop runs to the end, so the
    // second does nothing and the result is empty.
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    return std::string(begin, end);
}

std::string DbfTable::FieldDisplayText(int n) const {
    const DbfField* field = FieldAt(n);
    if (field && field->type == dbf::TypeDate) {
        // A blank date is no date: it shows empty, not as the day it reads as.
        if (FieldRawText(n).find_first_not_of(' ') == std::string::npos)
            return "";
        return FormatDate(FieldDate(n));
    }
    return FieldText(n);
}

void DbfTable::SetFieldString(int n, const std::string& text) {
    const DbfField* field = FieldAt(n);
    if (!field) {
        ReportEngineError(605, NumberText(n));
        return;
    }
    unsigned char* start = recordBuffer_.data() + field->offset;
    // Blanking the whole field first keeps the tail of a longer old value from surviving: "AB"
    // over "12345" leaves "AB" and three blanks. Text beyond the field length is cut, so the
    // neighbouring field is never touched.
    std::memset(start, ' ', field->length);
    std::memcpy(start, text.data(), std::min<std::size_t>(text.size(), field->length));
}

void DbfTable::SetFieldText(int n, const std::string& text) {
    // Without a zero byte find returns npos, the largest value, and min falls back to the text's
    // size.
    std::size_t length = std::min(text.find('\0'), text.size());
    length = std::min(length, MaxZeroTerminatedText);
    SetFieldString(n, text.substr(0, length));
}

double DbfTable::FieldNumberValue(int n) const { return DecimalValue(FieldText(n)); }

std::int16_t DbfTable::FieldInteger(int n) const { return truncateClamped<std::int16_t>(FieldNumberValue(n)); }

std::int32_t DbfTable::FieldLong(int n) const { return truncateClamped<std::int32_t>(FieldNumberValue(n)); }

void DbfTable::SetFieldNumber(int n, double value) {
    const DbfField* field = FieldAt(n);
    if (!field)
        return;
    // to_chars: the decimal point is "." whatever locale the program runs in.
    char digits[400 + 256];
    // NaN, infinities and magnitudes from 1e300 up are stored as zero. The limit also bounds the
    // buffer: a sign, 300 digits, the point and 255 decimals make 557 characters, within the 656
    // available.
    const auto result =
        std::isfinite(value) && std::fabs(value) < 1e300
            ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, field->decimals)
            : std::to_chars(digits, digits + sizeof digits, 0.0, std::chars_format::fixed, field->decimals);
    std::string text(digits, result.ptr);
    // Numbers are right-aligned: 12.5 with length 8 and 2 decimals becomes "12.50" behind three
    // blanks.
    if (text.size() < field->length)
        text.insert(0, field->length - text.size(), ' ');
    SetFieldString(n, text);
}

void DbfTable::SetFieldInteger(int n, std::int16_t value) { SetFieldNumber(n, value); }

void DbfTable::SetFieldLong(int n, std::int32_t value) { SetFieldNumber(n, value); }

// 19950305 gives "03/05/95". A field of another length, or a number outside the fields, gives
// blanks between the slashes, so the result has eight characters either way and FieldDate can cut
// it at fixed positions.
std::string DbfTable::FieldDateText(int n) const {
    const std::string stored = FieldRawText(n);
    if (stored.size() != dbf::DateFieldLength)
        return "  /  /  ";
    return stored.substr(4, 2) + "/" + stored.substr(6, 2) + "/" + stored.substr(2, 2);
}

DayNumber DbfTable::FieldDate(int n) const {
    // The stored year is taken as it stands (19950305 is 1995, 20030305 is
    // 2003). A field of another length or with a blank year reads as month
    // and day of the year 1900, as a two-digit year field reads.
    const std::string stored = FieldRawText(n);
    if (stored.size() != dbf::DateFieldLength || stored.substr(0, 4) == "    ") {
        const std::string text = FieldDateText(n);
        return DateToDayNumber(TextNumber(text.substr(3, 2)), TextNumber(text.substr(0, 2)),
                               dbf::UpdateYearBase + TextNumber(text.substr(6, 2)));
    }
    return DateToDayNumber(TextNumber(stored.substr(6, 2)), TextNumber(stored.substr(4, 2)),
                           TextNumber(stored.substr(0, 4)));
}

void DbfTable::SetFieldDateText(int n, const std::string& text) {
    // Checked here so that a bad field number reports 603; SetFieldString would report 605.
    if (!FieldAt(n)) {
        ReportEngineError(603, NumberText(n));
        return;
    }
    // Padding to eight characters keeps substr from throwing on a short text. The separators at
    // positions 2 and 5 are skipped unchecked.
    const std::string padded = text.size() >= 8 ? text : text + std::string(8 - text.size(), ' ');
    const int year = WindowedYear(TextNumber(padded.substr(6, 2)));
    // Only the century comes from the window; the other digits are copied as given. "03/05/95"
    // gives year 1995, so "19", "95", "03" and "05" are joined to 19950305.
    SetFieldString(n, NumberText(year / 100) + padded.substr(6, 2) + padded.substr(0, 2) + padded.substr(3, 2));
}

void DbfTable::SetFieldDate(int n, DayNumber day) {
    if (!FieldAt(n)) {
        ReportEngineError(603, NumberText(n));
        return;
    }
    const CalendarDate date = DayNumberToDate(day);
    std::string year = NumberText(date.Year);
    // Leading zeros keep month and day at offsets 4 and 6, where the getters expect them: year 987
    // is stored as 0987.
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    SetFieldString(n, year + TwoDigits(date.Month) + TwoDigits(date.Day));
}

} // namespace orvita
