#pragma once

// What the address entry form decides without widgets: its field labels by
// the partner choice, its salutation list, and the phone prefix carried
// over into the next phone field. All texts Windows-1252.

#include <array>
#include <optional>
#include <string>

namespace orvita {

// The ten relabelled captions: Name 1-3, TEL1-4, Frei 1-3, in that order.
inline constexpr int FormLabelCount = 10;

// From "ADRESSVERWALTUNG": private FELD1-3 and FELD7-10, business FELD4-6
// and FELD11-14, both FELD15-17; at most 14 characters each. A missing key
// gives "NAME1".."NAME3", "TEL1".."TEL4", "Frei 1:".."Frei 3:"; an empty
// stored label stays empty.
std::array<std::string, FormLabelCount> FormLabels(bool business);

// "ANREDE"1..8 of "ADRESSVERWALTUNG", at most 39 characters, default
// "Herr(in)".
std::array<std::string, 8> Salutations();

// The prefix the field below gets from the phone text above: the text (at
// most 49 characters) up to and including its first "/"; none without one.
std::optional<std::string> PhonePrefix(const std::string& above);

} // namespace orvita
