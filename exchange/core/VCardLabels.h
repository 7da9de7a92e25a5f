#pragma once

// What the field labels say a field holds, for the vCard export and import.
// The user names the name, phone and free fields under "ADRESSVERWALTUNG"
// ("FELD"1..17, private and business apart, as the entry form shows them);
// a vCard needs to know which name line is the first name, which phone is
// the fax. Both directions read the same labels, so what the export puts
// into a property the import puts back into the same field.
//
// Names: a label is read for what it names (Vorname, Nachname or Name,
// Firma, Abteilung, Ansprechpartner, Titel, zweiter Vorname). A field whose
// label names nothing of these (the built-in labels "NAME1".. as a rule)
// takes, in field order, the family name then the first name of a private
// address, the company then the contact person of a business one; any
// further such field is an additional line (N's additional names, ORG's
// units).

#include <array>
#include <string>

#include "database/FieldLabels.h"

namespace orvita {

enum class NameRole { Family, Given, Additional, Prefix, Org, OrgUnit, Contact, Other };
enum class PhoneKind { Plain, Home, Work, Cell, Fax, Mail };
enum class FreeKind { Plain, Birthday, Mail, Url };

struct VCardLabels {
    // Windows-1252, as "FELD"n holds them: Name 1-3, TEL1-4, Frei 1-3.
    std::array<std::string, LabelledFieldCount> privateLabels;
    std::array<std::string, LabelledFieldCount> businessLabels;

    // The labels of the settings file, with the entry form's defaults.
    static VCardLabels FromSettings();

    // Roles of NAME1..NAME3 (Other never comes back: it is Additional or OrgUnit).
    std::array<NameRole, 3> NameRoles(bool business) const;
    PhoneKind PhoneKindOf(bool business, int phone) const; // phone 0..3 for TEL1..TEL4
    FreeKind FreeKindOf(int free) const;                   // free 0..2 for FREI1..FREI3
};

} // namespace orvita
