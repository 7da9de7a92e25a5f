#pragma once

// The text form of vCards, without any meaning of the properties: reading
// the cards of a file (4.0 and 3.0, and 2.1 as far as it is plain) and
// writing content lines. Shared by the vCard export and import.
//
// Reading: lines may end in CR LF, LF, a lone CR or CR CR LF (as some
// phones write it); a line beginning with a blank or a tab continues the one
// before (folding). A 2.1 value in quoted-printable continues over lines
// ending in "=" (a soft line break; one before an empty line or END:VCARD
// ends the value) and is decoded, then converted from its CHARSET (UTF-8,
// ISO-8859-1, Windows-1252, US-ASCII, or any other the system's converter
// knows). A value that is not UTF-8 and names no charset is read as
// Windows-1252, as older programs wrote it.
//
// One bad line never costs the card: a line that is no content line, or a
// value in a charset nobody knows, is left out; a value that is not valid in
// its charset is read with the broken bytes as U+FFFD; control characters
// (other than tab and line breaks) become blanks. Each of these is noted in
// the entry's problems, and a line left out is kept in the card's leftOut. Only a card without END (or with a BEGIN
// inside it) cannot be read: it is reported by its position and the reading goes on with the next card; nothing of it
// is handed on.
//
// Writing: UTF-8, lines ended by CR LF and folded before 75 octets, never
// inside a UTF-8 sequence; texts escaped as RFC 6350 says.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct VCardParameter {
    std::string name; // upper case; a bare 2.1 parameter (HOME) is TYPE=HOME
    std::vector<std::string> values;
};

struct VCardProperty {
    std::string name; // upper case, without its group
    std::vector<VCardParameter> parameters;
    std::string value; // UTF-8, unfolded and decoded; backslash escapes kept

    // Whether TYPE holds that type (any letter case; TYPE=a,b and TYPE=a;TYPE=b alike).
    bool HasType(std::string_view type) const;
    // The first value of the parameter, "" when absent.
    std::string Parameter(std::string_view name) const;
};

struct VCard {
    std::string version; // "2.1", "3.0", "4.0", or "" when the card names none
    std::vector<VCardProperty> properties;
    std::vector<std::string> leftOut; // UTF-8: lines that could not be read, as they stand
};

// A line of a card that was left out or read with repairs.
struct VCardLineProblem {
    std::size_t line = 0;
    std::string text; // Windows-1252: the property and what happened to it
};

// One card as the reader found it. number counts every BEGIN:VCARD from 1;
// line is the line of its BEGIN.
struct VCardEntry {
    std::size_t number = 0;
    std::size_t line = 0;
    std::size_t endOffset = 0; // bytes of the text read so far
    bool readable = true;
    std::string fault; // Windows-1252, when not readable
    VCard card;
    std::vector<VCardLineProblem> problems; // of a readable card
};

// Visits every card in order. The entry handed over is only valid during the call.
void ReadVCards(std::string_view text, const std::function<void(VCardEntry&)>& each);

// A text value's escapes resolved: \n and \N a line break (LF), \, \; \\ the character.
std::string UnescapeText(std::string_view value);
// The parts of a structured or list value, split at unescaped separators and unescaped.
std::vector<std::string> SplitValue(std::string_view value, char separator);

// A text escaped for a value: backslash, comma, semicolon; CR LF, LF and CR as \n.
std::string EscapeText(std::string_view utf8);

// Appends one content line (name, parameters, ":" and value, already
// escaped) folded before 75 octets and ended by CR LF.
void AppendContentLine(std::string& out, std::string_view line);

} // namespace orvita
