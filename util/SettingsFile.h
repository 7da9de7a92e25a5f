#pragma once

// Typed reads and writes of the settings file ORVITA.INI, one key per call.
// Every section of the program goes through these operations with the same
// text encodings, so files written by older versions read the same:
//
//   string    the text itself; read cut to bufferSize - 1 characters (the
//             default too); a missing key gives the default
//   integer   16-bit signed, written in decimal ("-13"); read as the decimal
//             number at the start of the value with an optional minus sign
//             ("12abc" gives 12); a value without a number gives 0, only a
//             missing key gives the default. Digits beyond 16 bits wrap
//             ("65535" reads as -1)
//   long      32-bit signed, written in decimal; read from at most 13
//             characters, and the whole text must be a number (optional sign)
//             that fits in 32 bits, else 0
//   boolean   "1" / "0"; true exactly when the integer read is 1 (so "2" is
//             false); a missing key gives the default
//   byte      written as 0..255; read as an integer and cut to its low 8 bits
//   list      each value followed by a comma, the last too: "15,15,". Read
//             from at most 15 (point) or 40 (rectangle) characters, split at
//             commas; a piece that is empty or not wholly a number (blanks
//             around it allowed) gives 0, and so do pieces missing at the end
//             and numbers outside 16 bits (99999 is 0, never wrapped)
//
// Numbered keys are a prefix followed directly by a decimal number: "FELD" and
// 10 give "FELD10".
//
// The file is found through ConfigDirectory() (platform/Paths.h), so tests
// redirect it with ScopedConfigDirectory. It is read afresh on every call and
// each write is on disk, atomically, when the call returns (platform/ProfileFile.h,
// which also says how line breaks in a value are dropped).
//
// Writes return the platform's success flag. The program does not act on it:
// when the file cannot be written it goes on with its values in memory.

#include "platform/ProfileFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvita {

// The platform's logical-font record, stored as one section of fourteen keys.
struct LOGFONT {
    std::int16_t lfHeight = 0;
    std::int16_t lfWidth = 0;
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName; // at most lfFaceNameLimit characters

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

inline constexpr std::size_t lfFaceNameLimit = 31;

namespace SettingsFile {

// The fixed name of the settings file; nothing changes it.
inline constexpr std::string_view fileName = "ORVITA.INI";

// ConfigDirectory() + fileName.
std::string SettingsFilePath();

// prefix + number in decimal, no leading zeros: ("FELD", 3) gives "FELD3".
std::string NumberedKey(std::string_view prefix, int number);

std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultText,
                       std::size_t bufferSize);
bool WriteString(std::string_view section, std::string_view key, std::string_view text);

std::int16_t ReadInt(std::string_view section, std::string_view key, std::int16_t defaultValue);
bool WriteInt(std::string_view section, std::string_view key, std::int16_t value);

bool ReadBool(std::string_view section, std::string_view key, bool defaultValue);
bool WriteBool(std::string_view section, std::string_view key, bool value);

std::int32_t ReadLong(std::string_view section, std::string_view key, std::int32_t defaultValue);
bool WriteLong(std::string_view section, std::string_view key, std::int32_t value);

std::string ReadIndexedString(std::string_view section, std::string_view prefix, int number,
                              std::string_view defaultText, std::size_t bufferSize);
bool WriteIndexedString(std::string_view section, std::string_view prefix, int number, std::string_view text);

std::int16_t ReadIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t defaultValue);
bool WriteIndexedInt(std::string_view section, std::string_view prefix, int number, std::int16_t value);

void ReadPoint(std::string_view section, std::string_view key, std::int16_t& x, std::int16_t& y);
bool WritePoint(std::string_view section, std::string_view key, std::int16_t x, std::int16_t y);

void ReadIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t& x, std::int16_t& y);
bool WriteIndexedPoint(std::string_view section, std::string_view prefix, int number, std::int16_t x, std::int16_t y);

// The four values in the order the owning section defines.
void ReadRect(std::string_view section, std::string_view key, std::int16_t& a, std::int16_t& b, std::int16_t& c,
              std::int16_t& d);
bool WriteRect(std::string_view section, std::string_view key, std::int16_t a, std::int16_t b, std::int16_t c,
               std::int16_t d);

// Sets all fourteen fields; a missing key gives its default: height 10,
// output precision 3, clip precision 2, pitch and family 2, face name
// "Times New Roman", every other field 0.
void ReadFont(std::string_view section, LOGFONT& font);
// Writes the thirteen numbers (8-bit fields unsigned, so 255 stays 255) in
// record order, then the face name cut to lfFaceNameLimit characters.
bool WriteFont(std::string_view section, const LOGFONT& font);

// The string, integer and long reads over another profile file with the same
// encodings: the installer reads its own description file with them, and
// writes the data directory into the settings file it names.
std::string ReadString(const ProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view defaultText, std::size_t bufferSize);
bool WriteString(const ProfileFile& file, std::string_view section, std::string_view key, std::string_view text);
std::int16_t ReadInt(const ProfileFile& file, std::string_view section, std::string_view key,
                     std::int16_t defaultValue);
std::int32_t ReadLong(const ProfileFile& file, std::string_view section, std::string_view key,
                      std::int32_t defaultValue);

// The heading font of appointment printing (never stored): 20 units,
// weight 700, "Arial Fett", output precision 3, clip precision 2, pitch and
// family 2, the rest 0.
void DefaultHeadingFont(LOGFONT& font);

} // namespace SettingsFile
} // namespace orvita
