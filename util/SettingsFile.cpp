/*
 * Stores typed values as text under section and key, and reads them back. The calls without a file
 * argument open the settings file and hand over to those taking a ProfileFile, so each read ends
 * in file.read and each write in file.write. Indexed calls only build the key first, and points,
 * rectangles and fonts are put together from the simpler calls. Two parsers set the tolerance:
 * leadingNumber takes the digits it finds and wraps, for integers, booleans and bytes, while
 * wholeNumber rejects the whole text at the first bad character, for longs and list pieces. No
 * state is kept between calls.
 */
#include "util/SettingsFile.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace orvita::SettingsFile {
namespace {

// Character counts without a terminator; callers add 1 because readString keeps bufferSize - 1
// characters. The longest texts written here fit: "-32768,-32768," has 14 characters, a rectangle
// at most 28, and "-2147483648" has 11.
constexpr std::size_t pointFetchLimit = 15;
constexpr std::size_t rectFetchLimit = 40;
constexpr std::size_t longFetchLimit = 13;

// Built anew for each call, so a changed configuration directory takes effect with the next read
// or write.
ProfileFile settings() { return ProfileFile(settingsFilePath()); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of the text, optional minus, wrapping to 16 bits.
std::int16_t leadingNumber(std::string_view text) {
    // Neither blanks nor a plus sign are skipped, so " 12" and "+12" both give 0.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // Unsigned arithmetic makes the wrap well defined: "70000" leaves 70000 - 65536 = 4464. The
    // minus is applied to the wrapped value, so "-32768" comes out exactly.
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
    // Empty text and a sign alone stop here; without this check they would pass the loop and count
    // as 0.
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit value from overflowing on long texts. The
        // bound is 2147483648, one above the largest positive result, because "-2147483648" must
        // get through; the range check after the sign rejects the positive one.
        if (value > std::int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Needed for list pieces only, since wholeNumber itself accepts no blanks: "15, 20" gives 15 and
// 20.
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
    // The text is cut to fetchLimit characters before it is split, so whatever stands beyond the
    // limit is not seen.
    const std::string text = readString(section, key, "", fetchLimit + 1);
    std::string_view rest = text;
    // The number of targets drives the loop, not the number of pieces. For two targets "7" gives 7
    // and 0, and "7,8,9" gives 7 and 8 with the rest ignored.
    for (std::int16_t* value : values) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // A number beyond 16 bits is no coordinate: 0, as for any bad piece.
        const std::int32_t number = wholeNumber(withoutBlanks(piece)).value_or(0);
        *value = number < INT16_MIN || number > INT16_MAX ? 0 : static_cast<std::int16_t>(number);
        // After the last piece the rest becomes empty, and each remaining target then gets an
        // empty piece and so 0.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
}

// The comma after the last value does no harm on reading, because readList stops once its targets
// are filled.
std::string listText(std::initializer_list<std::int16_t> values) {
    std::string text;
    for (std::int16_t v : values)
        text += std::to_string(v) + ",";
    return text;
}

std::uint8_t readByte(std::string_view section, std::string_view key, std::uint8_t defaultValue) {
    // Only the low 8 bits survive: a stored 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(readInt(section, key, defaultValue) & 0xFF);
}

} // namespace

std::string settingsFilePath() { return configDirectory() + std::string(fileName); }

std::string numberedKey(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

std::string readString(const ProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view defaultText, std::size_t bufferSize) {
    std::string text = file.read(section, key).value_or(std::string(defaultText));
    // A buffer size of 0 is treated apart because 0 - 1 would wrap to a huge unsigned limit and
    // leave the text uncut.
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

bool writeString(const ProfileFile& file, std::string_view section, std::string_view key, std::string_view text) {
    return file.write(section, key, text);
}

std::int16_t readInt(const ProfileFile& file, std::string_view section, std::string_view key,
                     std::int16_t defaultValue) {
    const std::optional<std::string> text = file.read(section, key);
    // The default stands in for a missing key only; a key that is present but empty goes through
    // leadingNumber and gives 0.
    return text ? leadingNumber(*text) : defaultValue;
}

std::int32_t readLong(const ProfileFile& file, std::string_view section, std::string_view key,
                      std::int32_t defaultValue) {
    // The default travels as text through the same parser. At most 11 characters long, it survives
    // the cut to 13 and comes back unchanged.
    const std::string text = readString(file, section, key, std::to_string(defaultValue), longFetchLimit + 1);
    return wholeNumber(text).value_or(0);
}

std::string readString(std::string_view section, std::string_view key, std::string_view defaultText,
                       std::size_t bufferSize) {
    return readString(settings(), section, key, defaultText, bufferSize);
}

bool writeString(std::string_view section, std::string_view key, std::string_view text) {
    return writeString(settings(), section, key, text);
}

std::int16_t readInt(std::string_view section, std::string_view key, std::int16_t defaultValue) {
    return readInt(settings(), section, key, defaultValue);
}

bool writeInt(std::string_view section, std::string_view key, std::int16_t value) {
    return writeString(section, key, std::to_string(value));
}

bool readBool(std::string_view section, std::string_view key, bool defaultValue) {
    // The default is passed as 1 or 0 so that a missing key goes through the same comparison as a
    // stored value.
    return readInt(section, key, defaultValue ? 1 : 0) == 1;
}

bool writeBool(std::string_view section, std::string_view key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}

std::int32_t readLong(std::string_view section, std::string_view key, std::int32_t defaultValue) {
    return readLong(settings(), section, key, defaultValue);
}

bool writeLong(std::string_view section, std::string_view key, std::int32_t value) {
    return writeString(section, key, std::to_string(value));
}

std::string readIndexedString(std::string_view section, std::string_view prefix, int number,
                              std::string_view defaultText, std::size_t bufferSize) {
    return readString(section, numberedKey(prefix, number), defaultText, bufferSize);
}

bool writeIndexedString(std::string_view section, std::string_view prefix, int number, std::string_view text) {
    return writeString(section, numberedKey(prefix, number), text);
}

std::int16_t readIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t defaultValue) {
    return readInt(section, numberedKey(prefix, number), defaultValue);
}

bool writeIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t value) {
    return writeInt(section, numberedKey(prefix, number), value);
}

void readPoint(std::string_view section, std::string_view key, std::int16_t& x, std::int16_t& y) {
    // Pointers let readList store straight into the caller's variables, and the array length tells
    // it how many values to take. The order here must match the order in writePoint.
    std::int16_t* values[] = {&x, &y};
    readList(section, key, pointFetchLimit, values);
}

bool writePoint(std::string_view section, std::string_view key, std::int16_t x, std::int16_t y) {
    return writeString(section, key, listText({x, y}));
}

void readIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t& x, std::int16_t& y) {
    readPoint(section, numberedKey(prefix, number), x, y);
}

bool writeIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t x, std::int16_t y) {
    return writePoint(section, numberedKey(prefix, number), x, y);
}

void readRect(std::string_view section, std::string_view key, std::int16_t& a, std::int16_t& b, std::int16_t& c,
              std::int16_t& d) {
    // Same order as in writeRect; changing one without the other would swap coordinates in files
    // already stored.
    std::int16_t* values[] = {&a, &b, &c, &d};
    readList(section, key, rectFetchLimit, values);
}

bool writeRect(std::string_view section, std::string_view key, std::int16_t a, std::int16_t b, std::int16_t c,
               std::int16_t d) {
    return writeString(section, key, listText({a, b, c, d}));
}

void readFont(std::string_view section, LOGFONT& font) {
    // Each field is a separate read with its own default, so a section holding only some of the
    // keys still fills the whole record.
    font.lfHeight = readInt(section, "LFHEIGHT", 10);
    font.lfWidth = readInt(section, "LFWIDTH", 0);
    font.lfEscapement = readInt(section, "LFESCAPEMENT", 0);
    font.lfOrientation = readInt(section, "LFORIENTATION", 0);
    font.lfWeight = readInt(section, "LFWEIGHT", 0);
    font.lfItalic = readByte(section, "LFITALIC", 0);
    font.lfUnderline = readByte(section, "LFUNDERLINE", 0);
    font.lfStrikeOut = readByte(section, "LFSTRIKEOUT", 0);
    font.lfCharSet = readByte(section, "LFCHARSET", 0);
    font.lfOutPrecision = readByte(section, "LFOUTPRECISION", 3);
    font.lfClipPrecision = readByte(section, "LFCLIPPRECISION", 2);
    font.lfQuality = readByte(section, "LFQUALITY", 0);
    font.lfPitchAndFamily = readByte(section, "LFPITCHANDFAMILY", 2);
    // The extra 1 is the terminator place that readString subtracts, so up to lfFaceNameLimit
    // characters of the name are kept.
    font.lfFaceName = readString(section, "LFFACENAME", "Times New Roman", lfFaceNameLimit + 1);
}

bool writeFont(std::string_view section, const LOGFONT& font) {
    const LOGFONT f = font; // the caller's record may change while we write
    bool ok = writeInt(section, "LFHEIGHT", f.lfHeight);
    // "&=" rather than "&&" means that each key is still written after an earlier one has failed;
    // the result is true only if all writes succeeded.
    ok &= writeInt(section, "LFWIDTH", f.lfWidth);
    ok &= writeInt(section, "LFESCAPEMENT", f.lfEscapement);
    ok &= writeInt(section, "LFORIENTATION", f.lfOrientation);
    ok &= writeInt(section, "LFWEIGHT", f.lfWeight);
    // std::to_string widens the 8-bit field to an int, so the file gets digits and not a raw
    // character.
    ok &= writeString(section, "LFITALIC", std::to_string(f.lfItalic));
    ok &= writeString(section, "LFUNDERLINE", std::to_string(f.lfUnderline));
    ok &= writeString(section, "LFSTRIKEOUT", std::to_string(f.lfStrikeOut));
    ok &= writeString(section, "LFCHARSET", std::to_string(f.lfCharSet));
    ok &= writeString(section, "LFOUTPRECISION", std::to_string(f.lfOutPrecision));
    ok &= writeString(section, "LFCLIPPRECISION", std::to_string(f.lfClipPrecision));
    ok &= writeString(section, "LFQUALITY", std::to_string(f.lfQuality));
    ok &= writeString(section, "LFPITCHANDFAMILY", std::to_string(f.lfPitchAndFamily));
    // substr shortens only longer names; a shorter or empty one is written whole.
    ok &= writeString(section, "LFFACENAME", std::string_view(f.lfFaceName).substr(0, lfFaceNameLimit));
    return ok;
}

void defaultHeadingFont(LOGFONT& font) {
    // Resetting the record first clears whatever the caller had in the fields not set below.
    font = LOGFONT{};
    font.lfHeight = 20;
    font.lfWeight = 700;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfPitchAndFamily = 2;
    font.lfFaceName = "Arial Fett";
}

} // namespace orvita::SettingsFile
