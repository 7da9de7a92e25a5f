/*
 * Stores typed values as text under a section and key, and converts them back when read. Numbers,
 * flags, lists and fonts all pass through the string and integer functions, which end in one Read
 * or Write of a ProfileFile. The overloads without a file argument build that object for each
 * call, so nothing is cached here and no order of calls is needed. Bad text never raises an error:
 * each reader falls back to zero, a default or a shortened text.
 */
#include "util/SettingsFile.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace orvita::SettingsFile {
namespace {

// Longest texts the list and long readers look at, without the terminator that bufferSize counts,
// hence the + 1 where they are used. The longest values written fit: "-32768,-32768," has 14
// characters, a rectangle at most 28, and "-2147483648" has 11.
constexpr std::size_t pointFetchLimit = 15;
constexpr std::size_t rectFetchLimit = 40;
constexpr std::size_t longFetchLimit = 13;

ProfileFile settings() { return ProfileFile(SettingsFilePath()); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of the text, optional minus, wrapping to 16 bits.
std::int16_t leadingNumber(std::string_view text) {
    // Neither a '+' nor a leading blank is skipped, so "+5" and " 5" both give 0 here, unlike in
    // the list reader.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // Unsigned arithmetic makes the wrap well defined: "70000" ends as 70000 - 65536 = 4464. The
    // sign is applied afterwards in the same way, so "-13" becomes 65523, which is -13 as a signed
    // 16-bit value.
    std::uint16_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    if (negative)
        value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

// The text as a whole number with optional sign, or nothing.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    // Catches the empty text and a sign standing alone, which the loop below would otherwise let
    // through as 0.
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The bound is 2147483648, one more than the largest positive value, because the sign is
        // not applied yet and "-2147483648" must pass. The range check after the loop then rejects
        // the same digits without a minus. Stopping here also keeps a long row of digits from
        // overflowing 64 bits.
        if (value > std::int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Needed before wholeNumber, which takes a blank for a bad character. It makes "15, 20" read as 15
// and 20.
std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Fills values from "a,b,c,": pieces from the left, missing ones 0.
template <std::size_t N>
void readList(std::string_view section, std::string_view key, std::size_t fetchLimit, std::int16_t* (&values)[N]) {
    // A missing key reads as the empty text, so every target becomes 0. The targets are always
    // overwritten: a value the caller put there beforehand does not survive as a default.
    const std::string text = ReadString(section, key, "", fetchLimit + 1);
    std::string_view rest = text;
    for (std::int16_t* value : values) {
        // Without another comma the piece is all that is left and rest becomes empty, so the
        // remaining targets get 0: "15" read as a point gives 15 and 0. Pieces beyond the last
        // target are ignored.
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // A number beyond 16 bits is no coordinate: 0, as for any bad piece.
        const std::int32_t number = wholeNumber(withoutBlanks(piece)).value_or(0);
        *value = number < INT16_MIN || number > INT16_MAX ? 0 : static_cast<std::int16_t>(number);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
}

std::string listText(std::initializer_list<std::int16_t> values) {
    std::string text;
    for (std::int16_t v : values)
        text += std::to_string(v) + ",";
    return text;
}

// The mask keeps the low byte of a signed number: "255" stays 255, "-1" also gives 255, and "300"
// gives 44.
std::uint8_t readByte(std::string_view section, std::string_view key, std::uint8_t defaultValue) {
    return static_cast<std::uint8_t>(ReadInt(section, key, defaultValue) & 0xFF);
}

} // namespace

// The name is appended directly, so the directory text must already end with its separator.
std::string SettingsFilePath() { return ConfigDirectory() + std::string(fileName); }

// Nothing separates prefix and number, so prefixes used in one section must not run into each
// other: "A" with 12 and "A1" with 2 both give "A12".
std::string NumberedKey(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

std::string ReadString(const ProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view defaultText, std::size_t bufferSize) {
    std::string text = file.Read(section, key).value_or(std::string(defaultText));
    // The zero case is handled apart because 0 - 1 would wrap to the largest size and lift the
    // limit altogether. Sizes 0 and 1 therefore both give an empty text.
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

bool WriteString(const ProfileFile& file, std::string_view section, std::string_view key, std::string_view text) {
    return file.Write(section, key, text);
}

std::int16_t ReadInt(const ProfileFile& file, std::string_view section, std::string_view key,
                     std::int16_t defaultValue) {
    // The optional keeps a missing key apart from an empty value: the first gives defaultValue,
    // the second goes through leadingNumber and gives 0.
    const std::optional<std::string> text = file.Read(section, key);
    return text ? leadingNumber(*text) : defaultValue;
}

std::int32_t ReadLong(const ProfileFile& file, std::string_view section, std::string_view key,
                      std::int32_t defaultValue) {
    // The default travels as text and is parsed again like a stored value. That loses nothing, as
    // any 32-bit number takes at most 11 characters.
    const std::string text = ReadString(file, section, key, std::to_string(defaultValue), longFetchLimit + 1);
    return wholeNumber(text).value_or(0);
}

std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultText,
                       std::size_t bufferSize) {
    return ReadString(settings(), section, key, defaultText, bufferSize);
}

bool WriteString(std::string_view section, std::string_view key, std::string_view text) {
    return WriteString(settings(), section, key, text);
}

std::int16_t ReadInt(std::string_view section, std::string_view key, std::int16_t defaultValue) {
    return ReadInt(settings(), section, key, defaultValue);
}

bool WriteInt(std::string_view section, std::string_view key, std::int16_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
    // Only the leading number counts, so "1x" is true, while "true" and "-1" are false even when
    // the default is true.
    return ReadInt(section, key, defaultValue ? 1 : 0) == 1;
}

bool WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

std::int32_t ReadLong(std::string_view section, std::string_view key, std::int32_t defaultValue) {
    return ReadLong(settings(), section, key, defaultValue);
}

bool WriteLong(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

std::string ReadIndexedString(std::string_view section, std::string_view prefix, int number,
                              std::string_view defaultText, std::size_t bufferSize) {
    return ReadString(section, NumberedKey(prefix, number), defaultText, bufferSize);
}

bool WriteIndexedString(std::string_view section, std::string_view prefix, int number, std::string_view text) {
    return WriteString(section, NumberedKey(prefix, number), text);
}

std::int16_t ReadIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t defaultValue) {
    return ReadInt(section, NumberedKey(prefix, number), defaultValue);
}

bool WriteIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t value) {
    return WriteInt(section, NumberedKey(prefix, number), value);
}

void ReadPoint(std::string_view section, std::string_view key, std::int16_t& x, std::int16_t& y) {
    std::int16_t* values[] = {&x, &y};
    readList(section, key, pointFetchLimit, values);
}

bool WritePoint(std::string_view section, std::string_view key, std::int16_t x, std::int16_t y) {
    return WriteString(section, key, listText({x, y}));
}

void ReadIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t& x, std::int16_t& y) {
    ReadPoint(section, NumberedKey(prefix, number), x, y);
}

bool WriteIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t x, std::int16_t y) {
    return WritePoint(section, NumberedKey(prefix, number), x, y);
}

void ReadRect(std::string_view section, std::string_view key, std::int16_t& a, std::int16_t& b, std::int16_t& c,
              std::int16_t& d) {
    // The order of the pointers is the order of the pieces in the text and must match the order
    // WriteRect uses.
    std::int16_t* values[] = {&a, &b, &c, &d};
    readList(section, key, rectFetchLimit, values);
}

bool WriteRect(std::string_view section, std::string_view key, std::int16_t a, std::int16_t b, std::int16_t c,
               std::int16_t d) {
    return WriteString(section, key, listText({a, b, c, d}));
}

// Each field has its own key and default, so a partly filled section gives a mix of stored values
// and defaults. These defaults are not those of a fresh LOGFONT, whose height is 0 and face name
// empty.
void ReadFont(std::string_view section, LOGFONT& font) {
    font.lfHeight = ReadInt(section, "LFHEIGHT", 10);
    font.lfWidth = ReadInt(section, "LFWIDTH", 0);
    font.lfEscapement = ReadInt(section, "LFESCAPEMENT", 0);
    font.lfOrientation = ReadInt(section, "LFORIENTATION", 0);
    font.lfWeight = ReadInt(section, "LFWEIGHT", 0);
    font.lfItalic = readByte(section, "LFITALIC", 0);
    font.lfUnderline = readByte(section, "LFUNDERLINE", 0);
    font.lfStrikeOut = readByte(section, "LFSTRIKEOUT", 0);
    font.lfCharSet = readByte(section, "LFCHARSET", 0);
    font.lfOutPrecision = readByte(section, "LFOUTPRECISION", 3);
    font.lfClipPrecision = readByte(section, "LFCLIPPRECISION", 2);
    font.lfQuality = readByte(section, "LFQUALITY", 0);
    font.lfPitchAndFamily = readByte(section, "LFPITCHANDFAMILY", 2);
    font.lfFaceName = ReadString(section, "LFFACENAME", "Times New Roman", lfFaceNameLimit + 1);
}

bool WriteFont(std::string_view section, const LOGFONT& font) {
    const LOGFONT f = font; // the caller's record may change while we write
    bool ok = WriteInt(section, "LFHEIGHT", f.lfHeight);
    // The &= has no short circuit, so the remaining keys are still written after one fails, and
    // the result is true only if every write succeeded. With && the first failure would skip the
    // rest.
    ok &= WriteInt(section, "LFWIDTH", f.lfWidth);
    ok &= WriteInt(section, "LFESCAPEMENT", f.lfEscapement);
    ok &= WriteInt(section, "LFORIENTATION", f.lfOrientation);
    ok &= WriteInt(section, "LFWEIGHT", f.lfWeight);
    // std::to_string takes the byte as an int, so 2 is written as the digit "2" and not as a
    // control character.
    ok &= WriteString(section, "LFITALIC", std::to_string(f.lfItalic));
    ok &= WriteString(section, "LFUNDERLINE", std::to_string(f.lfUnderline));
    ok &= WriteString(section, "LFSTRIKEOUT", std::to_string(f.lfStrikeOut));
    ok &= WriteString(section, "LFCHARSET", std::to_string(f.lfCharSet));
    ok &= WriteString(section, "LFOUTPRECISION", std::to_string(f.lfOutPrecision));
    ok &= WriteString(section, "LFCLIPPRECISION", std::to_string(f.lfClipPrecision));
    ok &= WriteString(section, "LFQUALITY", std::to_string(f.lfQuality));
    ok &= WriteString(section, "LFPITCHANDFAMILY", std::to_string(f.lfPitchAndFamily));
    ok &= WriteString(section, "LFFACENAME", std::string_view(f.lfFaceName).substr(0, lfFaceNameLimit));
    return ok;
}

void DefaultHeadingFont(LOGFONT& font) {
    // Resetting the whole record first clears what the caller's font held, such as italic or a
    // character set, since only some fields are set below.
    font = LOGFONT{};
    font.lfHeight = 20;
    font.lfWeight = 700;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfPitchAndFamily = 2;
    font.lfFaceName = "Arial Fett";
}

} // namespace orvita::SettingsFile
