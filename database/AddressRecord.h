#pragma once

// One address in memory, copied by value between windows, dialogs, printing
// and data exchange. Texts are Windows-1252 byte strings, each held to the
// width the record gives it (see AddressFields.h).

#include "util/Dates.h"

#include <cstdint>
#include <string>

namespace orvita {

struct AddressRecord {
    std::int32_t RecordNo = 0; // table record number, 0 when not yet stored
    std::int32_t Nummer = 0;
    std::string Kategorie;
    // The field PRIVAT says the opposite of its name: 1 (Business) for a
    // business address ("Gesch\xE4ft"), 0 (Private) for a private one. Other
    // values, which other programs may store, count as neither: such an
    // address shows only under "Alle" and is kept as it is.
    static constexpr std::int16_t Private = 0;
    static constexpr std::int16_t Business = 1;
    std::int16_t Privat = Private;
    DayNumber ErfDatum = 0;
    std::string Anrede, Name1, Name2, Name3, Strasse, Postfach;
    std::string Plz;
    std::string Ort;
    std::string Land;
    std::string Tel1, Tel2, Tel3, Tel4;
    std::string Info;
    std::string Bank;
    std::string Blz, Kto, Frei1, Frei2, Frei3;
    std::int32_t NotizBlock = 0; // first memo block of the note, 0 for none
    std::int16_t Tag = 0;        // 1 marked

    bool IsBusiness() const { return Privat == Business; }
    void SetBusiness(bool business) { Privat = business ? Business : Private; }

    friend bool operator==(const AddressRecord&, const AddressRecord&) = default;
};

// A new address: all texts empty but Land "D", ErfDatum today.
AddressRecord EmptyAddress();

} // namespace orvita
