#pragma once

// Addresses as vCards (4.0 by RFC 6350, or 3.0 by RFC 2426 for older
// phones), UTF-8, one card per live address in the table's current order.
// Shared by "vCard-Export…" and `orvita-cli vcard`.
//
// What goes where (the labels decide the names, phones and free fields, see
// VCardLabels.h):
//   N, FN, ORG      the name lines by their roles; ANREDE leads N's prefixes;
//                   FN the person's name, the company's only without one
//   ADR             POSTFACH, STRASSE, ORT, PLZ, LAND (TYPE home or work by
//                   the partner kind)
//   TEL             TEL1..4 with TYPE home/work/cell/fax as the label says (a
//                   label that says only "phone": home or work by the
//                   partner kind)
//   EMAIL           a phone or free field holding an address with "@"
//   BDAY, URL       a free field labelled as birthday (holding DD.MM.YYYY) or web address
//   CATEGORIES      KATEGORIE (not "[ALLE]", which names no category)
//   NOTE            the address's note, whole, its line breaks kept
//   UID             the address's own (database/RecordUids.h)
//   REV             the moment of the export (UTC)
//   X-ORVITA-…      what vCard has no property for (INFO, BANK, BLZ, KTO,
//                   other free fields, the partner kind, the entry date), so
//                   the import gives the address back field for field.
//                   X-ORVITA-FIELDS names, in order, the field each TEL,
//                   EMAIL, URL and BDAY came from, for the same reason.

#include "database/AddressRecord.h"
#include "exchange/core/PassProgress.h"
#include "exchange/core/VCardLabels.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvita {

class DbfTable;

enum class VCardVersion { V3, V4 };

// One address as a card sees it: texts Windows-1252.
struct VCardAddress {
    AddressRecord record;  // NotizBlock unused
    std::string note;      // lines ended by CR LF as the notes window stores them
    std::string entryDate; // ERFDATUM as stored (YYYYMMDD), "" when blank
};

// Characters each address field takes, by field number (index 0 unused).
using AddressFieldWidths = std::array<int, 27>;
// The widths of ADRESSEN as the program creates it, or of that table.
AddressFieldWidths StandardAddressFieldWidths();
AddressFieldWidths AddressFieldWidthsOf(const DbfTable& table);

// One card, ended by CR LF. uid and rev: the values as they go into the
// card. widths: the table's, for telling a kept original that still applies
// (VCardOriginals.h).
std::string WriteVCard(const VCardAddress& address, const VCardLabels& labels, VCardVersion version,
                       const std::string& uid, const std::string& rev,
                       const AddressFieldWidths& widths = StandardAddressFieldWidths());

// The present moment (the installed clock) as REV writes it, in UTC.
std::string RevisionStamp(VCardVersion version);

struct VCardExportOptions {
    VCardVersion version = VCardVersion::V4;
    bool onlyMarked = false;
};

struct VCardExportResult {
    std::int32_t written = 0;
    bool ok = true; // false: the file could not be written (error holds the errno value; the old file stays)
    int error = 0;
};

// Writes the file where the user names it (see platform/OutputFile.h: a
// regular file is replaced whole, never half; "-" is standard output).
VCardExportResult ExportVCards(DbfTable& addresses, const std::string& path, const VCardExportOptions& options,
                               PassProgress* progress = nullptr);

} // namespace orvita
