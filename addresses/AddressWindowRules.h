#pragma once

// What the address entry form decides without widgets: its salutation list
// and the phone prefix carried over into the next phone field (its field
// labels: database/FieldLabels.h). All texts Windows-1252.

#include <array>
#include <optional>
#include <string>

namespace orvita {

// "ANREDE"1..8 of "ADRESSVERWALTUNG", at most 39 characters; a missing
// key gives DefaultSalutation.
std::array<std::string, 8> Salutations();
// The salutation n (1..8) when its key is missing: Herr, Frau, Familie,
// Firma, Herr Dr., Frau Dr., Herr Prof. Dr., Frau Prof. Dr.
std::string DefaultSalutation(int n);

// The prefix the field below gets from the phone text above: the text (at
// most 49 characters) up to and including its first "/"; none without one.
std::optional<std::string> PhonePrefix(const std::string& above);

} // namespace orvita
