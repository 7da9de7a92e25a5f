#pragma once

// The texts sent to a Hayes modem and the URL handed to a telephone
// program, built from what the user typed into the number field. No Qt.

#include <string>
#include <string_view>

namespace orvita {

// The dial prefixes "MODEMDLG" stores: tone and pulse dialing.
inline constexpr std::string_view ToneDialing = "ATDT";
inline constexpr std::string_view PulseDialing = "ATDP";
// The prefix goes into the command with at most this many characters.
inline constexpr std::size_t DialPrefixLimit = 20;

// Hangs up; the line is closed right after it.
inline constexpr std::string_view HangUpCommand = "ATH\r\n";

// The digits 0-9 of a typed number, in order: blanks, hyphens, slashes,
// brackets, plus signs, letters and commas are dropped.
std::string DialDigits(std::string_view number);

// The prefix (at most DialPrefixLimit characters) directly followed by the
// digits, then CR LF. Without digits the prefix alone takes the line.
std::string DialCommand(std::string_view prefix, std::string_view digits);

// "tel:" with the digits of the number, after a "+" when one comes before
// the first digit ("+49 (221) 12 34" gives "tel:+492211234"). Nothing
// else of the typed text reaches the URL; empty when there is no digit.
std::string TelUrl(std::string_view number);

} // namespace orvita
