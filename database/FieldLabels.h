// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The labels the user gives the name, phone and free fields of an address
// ("Feldbezeichnungen"), the one place that knows their keys and defaults.
// They live in section "ADRESSVERWALTUNG" as "FELD"1..17, at most 14
// characters each (Windows-1252):
//
//   field       private     business
//   Name 1-3    FELD1-3     FELD4-6
//   TEL1-4      FELD7-10    FELD11-14
//   Frei 1-3    FELD15-17   FELD15-17
//
// A missing key gives the field's default label (Name, Vorname, Zusatz;
// Firma, Kontakt, Zusatz; Telefon, Telefon 2, Fax, Mobil; E-Mail,
// Internet, Geburtstag), so a fresh installation shows words, not field
// names; a label stored empty stays empty. The entry form, the list's column titles, the label dialog and the
// vCard exchange all read them here.

#include <array>
#include <cstddef>
#include <string>

namespace orvita {

inline constexpr const char* FieldLabelSection = "ADRESSVERWALTUNG";
inline constexpr const char* FieldLabelPrefix = "FELD";
inline constexpr int FieldLabelKeyCount = 17;       // FELD1..FELD17
inline constexpr std::size_t FieldLabelBuffer = 15; // 14 characters and the terminator

// The labelled fields of one address, in the order of the arrays below.
enum LabelledField : int {
    LabelName1,
    LabelName2,
    LabelName3,
    LabelTel1,
    LabelTel2,
    LabelTel3,
    LabelTel4,
    LabelFrei1,
    LabelFrei2,
    LabelFrei3
};
inline constexpr int LabelledFieldCount = 10;

// The key number (1..17) of field's label for a private or business address.
int FieldLabelKey(bool business, int field);
// The label of key (1..17) when the key is missing.
std::string DefaultFieldLabel(int key);
// The label field shows for a private or business address.
std::string ReadFieldLabel(bool business, int field);
std::array<std::string, LabelledFieldCount> ReadFieldLabels(bool business);

} // namespace orvita
